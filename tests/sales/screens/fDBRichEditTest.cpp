/*
 * Tests the rich text frame bound to a memo field: each test builds its own Pantalla, a two-row
 * dataset with an RTF row holding a bold word and a plain-text row, inside a window that also has
 * a second edit. Tests move the dataset between rows, drive the toolbar's buttons and boxes or
 * call its slots, then take focus away through guardado so the editor writes the field. formatoDe
 * parses the stored RTF back to check the formats that were saved, independently of the editor's
 * own state.
 */
#include "sales/screens/fDBRichEdit.h"

#include "platform/ui/ControlText.h"
#include "platform/ui/Rtf.h"
#include "tests/platform/ui/DataFixtureUi.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

using zv::data::Dataset;
using zv::data::FieldType;

namespace {

// Loads the HTML into a document and converts it with toRtf, giving the RTF the field stores. It
// seeds row 1 and is the expected value when a read-only field must stay unchanged.
QString rtfDe(const QString& html)
{
    QTextDocument d;
    d.setHtml(html);
    return zv::ui::toRtf(d);
}

// Two order texts: the first stored as RTF with a bold word, the second as plain text.
struct Pantalla {
    zv::test::RecordingPresenter boxes;
    Dataset pedidos{QStringLiteral("fdqPedidos")};
    QWidget window;
    TfraDBRichEdit* fra = new TfraDBRichEdit(&window);
    // This edit exists only to take focus away from the editor; losing focus is what writes the
    // field.
    QLineEdit* otro = new QLineEdit(&window);
    // Starts at -1 so a test can tell that BuscarNota ran; the note test expects 0 afterwards.
    int usuarioNota = -1;

    explicit Pantalla(bool soloLectura = false)
    {
        pedidos.addField(QStringLiteral("id_pedido"), FieldType::Int64).setKey();
        pedidos.addField(QStringLiteral("Inicio"), FieldType::Memo);
        pedidos.open();
        agregar(1, rtfDe(QStringLiteral("Estimado <b>cliente</b>")));
        agregar(2, QStringLiteral("texto plano"));
        pedidos.first();
        // Read-only is applied only after both rows are posted, so seeding never writes through a
        // read-only field.
        pedidos[QStringLiteral("Inicio")].setReadOnly(soloLectura);

        auto* l = new QVBoxLayout(&window);
        l->addWidget(fra);
        l->addWidget(otro);
        fra->setDataSource(&pedidos);
        fra->setDataField(QStringLiteral("Inicio"));
        // The default search declines, so a stray btnNota click changes nothing.
        fra->BuscarNota = [](WId, int, QString&) { return false; };
        window.resize(700, 300);
        zv::test::showActive(window);
        // Focus starts on otro, so the editor only gets focus when a test puts it there.
        otro->setFocus();
    }
    void agregar(qint64 id, const QString& texto)
    {
        pedidos.append();
        pedidos[QStringLiteral("id_pedido")].setAsLargeInt(id);
        pedidos[QStringLiteral("Inicio")].setAsString(texto);
        pedidos.post();
    }
    // Finds a frame child by object name. If it is missing, this records a non-fatal failure
    // naming it and returns null.
    template <typename T = QToolButton> T* w(const char* nombre) const
    {
        T* c = fra->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
    TDBRichEdit* editor() const { return fra->dreEditor(); }
    // Selects the whole document so a character format applies to every character; tests repeat it
    // before each change.
    void seleccionarTodo()
    {
        QTextCursor c = editor()->textCursor();
        c.select(QTextCursor::Document);
        editor()->setTextCursor(c);
    }
    // Hands the edit over as accepting the screen does, then reads the field back into a document.
    QString guardado()
    {
        zv::ui::handOverFocus(otro);
        return pedidos[QStringLiteral("Inicio")].asString();
    }
};

// Parses the RTF into a fresh document and returns the format of the character just before
// posicion. Position 3 falls in the first word of either row; position 12 falls in "cliente",
// which spans 9 to 16 after "Estimado ".
QTextCharFormat formatoDe(const QString& rtf, int posicion)
{
    QTextDocument d;
    zv::ui::fromRtf(rtf, d);
    QTextCursor c(&d);
    c.setPosition(posicion);
    return c.charFormat();
}

TEST(fDBRichEdit, ShowsRtfOrPlainTextAndFollowsTheRow)
{
    Pantalla p;
    EXPECT_EQ(p.editor()->toPlainText(), "Estimado cliente");
    QTextCursor c = p.editor()->textCursor();
    c.setPosition(12);
    // Position 12 reads the format of index 11, the 'i' inside the bold word.
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);

    p.pedidos.next();
    EXPECT_EQ(p.editor()->toPlainText(), "texto plano");
    // Looking is not editing: plain text stays as it was stored.
    EXPECT_EQ(p.guardado(), "texto plano");
    EXPECT_FALSE(p.pedidos.isEditing());

    p.pedidos.first();
    EXPECT_EQ(p.editor()->toPlainText(), "Estimado cliente");
}

// Each style button must apply its style to the selection, show as checked, and survive as RTF in
// the field; a second click must remove all three again.
TEST(fDBRichEdit, StyleButtonsToggleAndReachTheFieldAsRtf)
{
    struct Caso {
        const char* boton;
        std::function<bool(const QTextCharFormat&)> tiene;
    };
    const Caso casos[] = {
        {"btnNegrita", [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }},
        {"btnCursiva", [](const QTextCharFormat& f) { return f.fontItalic(); }},
        {"btnSubrayado", [](const QTextCharFormat& f) { return f.fontUnderline(); }},
        {"btnTacahado", [](const QTextCharFormat& f) { return f.fontStrikeOut(); }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.boton);
        // Each case gets a fresh Pantalla, so a style left by a previous case cannot make its
        // check pass.
        Pantalla p;
        p.pedidos.next(); // the plain-text row
        p.seleccionarTodo();
        QToolButton* b = p.w(k.boton);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(k.tiene(p.editor()->currentCharFormat()));
        EXPECT_TRUE(b->isChecked());
        const QString rtf = p.guardado();
        // Once styled, the plain-text row is stored as RTF.
        EXPECT_TRUE(zv::ui::isRtf(rtf));
        EXPECT_TRUE(k.tiene(formatoDe(rtf, 3)));

        // Twice on the same selection: the style is gone again.
        p.seleccionarTodo();
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_FALSE(k.tiene(p.editor()->currentCharFormat()));
        EXPECT_FALSE(b->isChecked());
        EXPECT_FALSE(k.tiene(formatoDe(p.guardado(), 3)));
    }
}

TEST(fDBRichEdit, AlignmentAndBulletsRoundTripAndPressTheirButtons)
{
    Pantalla p;
    p.pedidos.next();
    // No selection is needed here: alignment and bullets apply to the caret's paragraph.
    QTest::mouseClick(p.w("btnCentro"), Qt::LeftButton);
    QTest::mouseClick(p.w("btnBullet"), Qt::LeftButton);
    EXPECT_TRUE(p.w("btnCentro")->isChecked());
    const QString rtf = p.guardado();
    EXPECT_TRUE(rtf.contains(QLatin1String("\\qc")));
    EXPECT_TRUE(rtf.contains(QLatin1String("\\pnlvlblt")));

    // Read back from the field: a caret in the centred bulleted paragraph presses exactly those two.
    p.pedidos.first();
    // Leaving the row and coming back reloads it from the field, so these checks read the saved
    // RTF, not the editor's earlier state.
    p.pedidos.next();
    QTextCursor c = p.editor()->textCursor();
    c.setPosition(2);
    p.editor()->setTextCursor(c);
    EXPECT_TRUE(p.w("btnCentro")->isChecked());
    EXPECT_TRUE(p.w("btnBullet")->isChecked());
    EXPECT_FALSE(p.w("btnLeft")->isChecked());
    EXPECT_FALSE(p.w("btnDerecha")->isChecked());

    // Right uses Tag 1; bullets toggle off.
    QTest::mouseClick(p.w("btnDerecha"), Qt::LeftButton);
    QTest::mouseClick(p.w("btnBullet"), Qt::LeftButton);
    EXPECT_TRUE(p.w("btnDerecha")->isChecked());
    EXPECT_FALSE(p.w("btnCentro")->isChecked());
    EXPECT_FALSE(p.w("btnBullet")->isChecked());
    // A null list means the paragraph has left the bullet list, not just that the button was
    // unchecked.
    EXPECT_EQ(p.editor()->textCursor().currentList(), nullptr);
    const QString otra = p.guardado();
    EXPECT_TRUE(otra.contains(QLatin1String("\\qr")));
    EXPECT_FALSE(otra.contains(QLatin1String("\\pnlvlblt")));
}

TEST(fDBRichEdit, SizeColourAndFontBoxesFormatTheSelectionAndFollowTheCaret)
{
    Pantalla p;
    p.pedidos.next();
    p.seleccionarTodo();
    auto* tamano = p.w<QComboBox>("cmbTamano");
    auto* color = p.w<QComboBox>("coeColor");
    auto* fuente = p.w<QComboBox>("cmbFuente");
    // The size box offers 16 sizes, and "14" must be one of them.
    ASSERT_EQ(tamano->count(), 16);
    tamano->setCurrentText(QStringLiteral("14"));
    p.seleccionarTodo();
    color->setCurrentText(QStringLiteral("Rojo"));
    QString familia;
    // A font is applied only when the box offers more than one family; otherwise familia stays
    // empty and the family check is skipped.
    if (fuente->count() > 1) {
        p.seleccionarTodo();
        fuente->setCurrentIndex(fuente->count() - 1);
        familia = fuente->currentText();
    }
    const QString rtf = p.guardado();
    const QTextCharFormat f = formatoDe(rtf, 3);
    EXPECT_EQ(f.fontPointSize(), 14);
    EXPECT_EQ(f.foreground().color(), QColor(Qt::red));
    if (!familia.isEmpty()) {
        EXPECT_EQ(f.font().family(), familia);
    }

    // The caret in the bold word of the other row: the boxes follow without writing into the text.
    p.pedidos.first();
    QTextCursor c = p.editor()->textCursor();
    c.setPosition(12);
    p.editor()->setTextCursor(c);
    // Text from rtfDe carries no explicit size or colour, and the boxes show 9 and "Negro" for it.
    EXPECT_EQ(tamano->currentText(), "9");
    EXPECT_EQ(color->currentText(), "Negro");
    EXPECT_TRUE(p.w("btnNegrita")->isChecked());
    // Syncing the boxes to the caret must not mark the text modified.
    EXPECT_FALSE(p.editor()->modified());
    p.pedidos.next();
    c = p.editor()->textCursor();
    c.setPosition(3);
    p.editor()->setTextCursor(c);
    // Back on row 2, the boxes show 14 and "Rojo" read from the saved RTF.
    EXPECT_EQ(tamano->currentText(), "14");
    EXPECT_EQ(color->currentText(), "Rojo");
    EXPECT_FALSE(p.editor()->modified());
}

TEST(fDBRichEdit, InsertedNoteIsAppendedAfterTheText)
{
    Pantalla p;
    p.fra->BuscarNota = [&p](WId, int usuario, QString& texto) {
        p.usuarioNota = usuario;
        texto = QStringLiteral(" Precios sujetos a cambio.");
        return true;
    };
    QTextCursor c = p.editor()->textCursor();
    c.setPosition(3); // the caret anywhere: the note still goes to the end
    p.editor()->setTextCursor(c);
    QTest::mouseClick(p.w("btnNota"), Qt::LeftButton);
    // The frame passes user 0 to the search.
    EXPECT_EQ(p.usuarioNota, 0);
    // The note starts with a space, so it joins "Estimado cliente" directly at the end.
    EXPECT_EQ(p.editor()->toPlainText(), "Estimado cliente Precios sujetos a cambio.");
    QTextDocument d;
    zv::ui::fromRtf(p.guardado(), d);
    EXPECT_EQ(d.toPlainText(), "Estimado cliente Precios sujetos a cambio.");

    // A cancelled search changes nothing.
    p.fra->BuscarNota = [](WId, int, QString& texto) {
        texto = QStringLiteral("no");
        return false;
    };
    p.pedidos.next();
    QTest::mouseClick(p.w("btnNota"), Qt::LeftButton);
    EXPECT_EQ(p.editor()->toPlainText(), "texto plano");
    EXPECT_FALSE(p.editor()->modified());
}

TEST(fDBRichEdit, CollapseAndExpandRestoreHeightAndToolbar)
{
    // The test runs once with the toolbar shown and once with it hidden before collapsing, so
    // expanding must restore whichever state was there.
    for (const bool barraVisible : {true, false}) {
        SCOPED_TRACE(barraVisible);
        Pantalla p;
        QWidget* barra = p.w<QWidget>("pnlBarra");
        QToolButton* ver = p.w("btnVer");
        QToolButton* ocultar = p.w("btnOcultar");
        QLabel* hint = p.w<QLabel>("lblVer");
        ASSERT_TRUE(ver->isChecked());
        ASSERT_TRUE(ocultar->isChecked());
        if (!barraVisible) {
            QTest::mouseClick(ver, Qt::LeftButton);
            EXPECT_TRUE(barra->isHidden());
            EXPECT_FALSE(ver->isChecked());
        }
        // The height is measured after any toolbar toggle, because expanding must return exactly
        // to it.
        const int alto = p.fra->height();
        ASSERT_GT(alto, 28);

        QTest::mouseClick(ocultar, Qt::LeftButton);
        // Collapsed, the frame is 28 pixels tall, with only the hint and the collapse button
        // shown.
        EXPECT_EQ(p.fra->height(), 28);
        EXPECT_TRUE(p.editor()->isHidden());
        EXPECT_TRUE(ver->isHidden());
        EXPECT_TRUE(barra->isHidden());
        EXPECT_FALSE(hint->isHidden());
        EXPECT_EQ(hint->text(), "Editor minimizado, haga clic en ver ->");

        QTest::mouseClick(ocultar, Qt::LeftButton);
        EXPECT_EQ(p.fra->height(), alto);
        EXPECT_FALSE(p.editor()->isHidden());
        EXPECT_FALSE(ver->isHidden());
        EXPECT_TRUE(hint->isHidden());
        EXPECT_EQ(barra->isHidden(), !barraVisible);
        EXPECT_EQ(ver->isChecked(), barraVisible);

        // The view buttons stay in the top right corner.
        QWidget* pnlVer = p.w<QWidget>("pnlVer");
        // Because right() is x plus width minus 1, equality with width minus 4 leaves a 3-pixel
        // gap on the right, matching the 3-pixel gap at the top.
        EXPECT_EQ(pnlVer->geometry().right(), p.fra->width() - 4);
        EXPECT_EQ(pnlVer->y(), 3);
    }
}

TEST(fDBRichEdit, ReadOnlyFieldCannotBeChangedThroughTheToolbar)
{
    Pantalla p(true);
    EXPECT_TRUE(p.editor()->isReadOnly());
    EXPECT_FALSE(p.w("btnNegrita")->isEnabled());
    EXPECT_FALSE(p.w("btnNota")->isEnabled());
    bool buscada = false;
    p.fra->BuscarNota = [&](WId, int, QString& t) {
        buscada = true;
        t = QStringLiteral("x");
        return true;
    };
    p.seleccionarTodo();
    // Calling the slots directly bypasses the disabled buttons, so the frame itself must refuse to
    // change a read-only field.
    p.fra->btnNegritaClick();
    p.fra->btnBulletClick();
    p.fra->btnNotaClick();
    EXPECT_FALSE(buscada);
    EXPECT_FALSE(p.editor()->modified());
    // The field must still hold exactly the seeded RTF.
    EXPECT_EQ(p.pedidos[QStringLiteral("Inicio")].asString(),
              rtfDe(QStringLiteral("Estimado <b>cliente</b>")));
    EXPECT_FALSE(p.pedidos.isEditing());
    // The refusal must not show any message box.
    EXPECT_TRUE(p.boxes.shown.empty());
}

} // namespace
