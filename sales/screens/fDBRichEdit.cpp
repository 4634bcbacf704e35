/*
 * Provides a rich-text editor bound to one dataset field, and a frame that adds a formatting
 * toolbar around it. TDBRichEdit loads the field's RTF into its document through FieldBinding,
 * puts the row into edit on the first keystroke, and writes RTF back when it loses focus or when
 * commitValue is called. Its loading_ flag keeps its own loads and writes from counting as typing.
 * TfraDBRichEdit passes the data source and field on to the editor and keeps its font, size and
 * colour boxes and its toggle buttons following the caret's format. It also disables the toolbar
 * while the editor is read-only and can collapse the editor to a one-line label.
 */
#include "sales/screens/fDBRichEdit.h"

#include "framework/uDLL.h"
#include "platform/ui/Application.h"
#include "platform/ui/Rtf.h"
#include "ui_fDBRichEdit.h"

#include <QFontDatabase>
#include <QPixmap>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextList>

using zv::data::Field;

namespace {

// One entry of the colour box: its display name and its RGB value.
struct ColorItem {
    const char* nombre;
    QRgb rgb;
};

// The colours of the colour box; a text colour outside them is added when the caret reaches it.
constexpr ColorItem kColores[] = {
    {"Negro", 0x000000},       {"Granate", 0x800000}, {"Verde", 0x008000},         {"Oliva", 0x808000},
    {"Azul marino", 0x000080}, {"Púrpura", 0x800080}, {"Verde azulado", 0x008080}, {"Gris", 0x808080},
    {"Plata", 0xC0C0C0},       {"Rojo", 0xFF0000},    {"Lima", 0x00FF00},          {"Amarillo", 0xFFFF00},
    {"Azul", 0x0000FF},        {"Fucsia", 0xFF00FF},  {"Aguamarina", 0x00FFFF},    {"Blanco", 0xFFFFFF},
};

// A 12 by 12 swatch filled with the colour, used as the item's icon.
QIcon muestra(const QColor& c)
{
    QPixmap p(12, 12);
    p.fill(c);
    return QIcon(p);
}

void agregarColor(QComboBox& box, const QString& nombre, const QColor& c)
{
    // The QColor is stored as item data, which is what indiceDeColor compares.
    box.addItem(muestra(c), nombre, c);
}

int indiceDeColor(const QComboBox& box, const QColor& c)
{
    // Comparing rgb() ignores alpha, so a translucent colour matches its opaque entry; -1 means no
    // entry matches.
    for (int i = 0; i < box.count(); ++i)
        if (box.itemData(i).value<QColor>().rgb() == c.rgb())
            return i;
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------

TDBRichEdit::TDBRichEdit(QWidget* parent) : QTextEdit(parent), FieldBinding(this)
{
    // This default font is the fallback the toolbar shows when the caret's format names no family
    // or size.
    document()->setDefaultFont(QFont(QStringLiteral("Arial"), 9));
    // Tab moves on to the next control, as in the screen's other edits; the text takes no tab.
    setTabChangesFocus(true);
    // loading_ stops the editor's own startEdit and write from reloading the document under the
    // user.
    link_.onDataChange = [this] {
        // Another field of the row changing leaves the caret and the undo history alone.
        if (!loading_ && (modified_ || shown_ != storedText()))
            reset();
    };
    // Read-only follows whether the binding currently allows changes.
    link_.onStateChange = [this] { updateReadOnly(); };
    connect(this, &QTextEdit::textChanged, this, [this] { edited(); });
    reset();
}

QVariant TDBRichEdit::storedText() const
{
    // With no field or no current row this is an invalid QVariant, whose toString() is empty.
    const Field* f = link_.field();
    return f && link_.hasRow() ? QVariant(f->asString()) : QVariant();
}

void TDBRichEdit::edited()
{
    // Text changes made by reset or commitValue are not user edits.
    if (loading_)
        return;
    // loading_ stays set while startEdit runs, so any onDataChange it triggers is ignored rather
    // than reloading the text being typed.
    QScopedValueRollback guard(loading_, true);
    zv::ui::guarded([&] { link_.startEdit(); });
    modified_ = true;
}

void TDBRichEdit::updateReadOnly()
{
    const bool ro = !link_.canModify();
    setReadOnly(ro);
    // The frame listens to this signal to enable or disable its toolbar.
    emit readOnlyChanged(ro);
}

void TDBRichEdit::reset()
{
    {
        QScopedValueRollback guard(loading_, true);
        // Remembers what was loaded, so onDataChange can tell whether the field itself has
        // changed.
        shown_ = storedText();
        zv::ui::fromRtf(shown_.toString(), *document());
        moveCursor(QTextCursor::Start);
        modified_ = false;
    }
    // Runs after the guard is released, once loading_ is back to false.
    updateReadOnly();
}

void TDBRichEdit::commitValue()
{
    // Nothing is written when nothing was typed or no field is bound, so moving the focus alone
    // never touches the row.
    if (!modified_ || !link_.field())
        return;
    QScopedValueRollback guard(loading_, true);
    // Any data-change notice raised by this write is ignored while loading_ is set.
    link_.write(zv::ui::toRtf(*document()));
    // Re-read from the field, so later comparisons use what the field now holds.
    shown_ = storedText();
    modified_ = false;
}

void TDBRichEdit::focusOutEvent(QFocusEvent* e)
{
    // The value is written before the base class handles the focus loss.
    zv::ui::guarded([&] { commitValue(); });
    QTextEdit::focusOutEvent(e);
}

// ---------------------------------------------------------------------------------------------------------

TfraDBRichEdit::TfraDBRichEdit(QWidget* AOwner)
    : QWidget(AOwner), BuscarNota(BuscarNotaDLL), ui(std::make_unique<Ui::TfraDBRichEdit>())
{
    ui->setupUi(this);
    // The label is shown only while the editor is collapsed by btnOcultarClick.
    ui->lblVer->hide();
    ui->cmbFuente->addItems(QFontDatabase::families());
    for (const ColorItem& c : kColores)
        agregarColor(*ui->coeColor, QString::fromUtf8(c.nombre), QColor::fromRgb(c.rgb));

    const std::pair<QToolButton*, const char*> iconos[] = {
        {ui->btnNegrita, "format-text-bold"},
        {ui->btnCursiva, "format-text-italic"},
        {ui->btnSubrayado, "format-text-underline"},
        {ui->btnTacahado, "format-text-strikethrough"},
        {ui->btnLeft, "format-justify-left"},
        {ui->btnCentro, "format-justify-center"},
        {ui->btnDerecha, "format-justify-right"},
        {ui->btnBullet, "format-list-unordered"},
        {ui->btnNota, "document-open"},
    };
    // A button keeps its designer icon when the current theme has no icon of that name.
    for (const auto& [boton, nombre] : iconos) {
        const QIcon icono = QIcon::fromTheme(QString::fromLatin1(nombre));
        if (!icono.isNull())
            boton->setIcon(icono);
    }

    connect(ui->btnNegrita, &QToolButton::clicked, this, [this] { btnNegritaClick(); });
    connect(ui->btnCursiva, &QToolButton::clicked, this, [this] { btnCursivaClick(); });
    connect(ui->btnSubrayado, &QToolButton::clicked, this, [this] { btnSubrayadoClick(); });
    connect(ui->btnTacahado, &QToolButton::clicked, this, [this] { btnTacahadoClick(); });
    for (QToolButton* b : {ui->btnLeft, ui->btnCentro, ui->btnDerecha})
        connect(b, &QToolButton::clicked, this, [this, b] { btnLeftClick(b); });
    connect(ui->btnBullet, &QToolButton::clicked, this, [this] { btnBulletClick(); });
    connect(ui->btnNota, &QToolButton::clicked, this, [this] { btnNotaClick(); });
    connect(ui->btnVer, &QToolButton::clicked, this, [this] { btnVerClick(); });
    connect(ui->btnOcultar, &QToolButton::clicked, this, [this] { btnOcultarClick(); });

    TDBRichEdit* dre = ui->dreEditor;
    // Caret moves, selection changes and format changes all re-sync the toolbar.
    for (auto signal : {&QTextEdit::cursorPositionChanged, &QTextEdit::selectionChanged})
        connect(dre, signal, this, [this] { dreEditorPropertiesSelectionChange(); });
    connect(dre, &QTextEdit::currentCharFormatChanged, this,
            [this] { dreEditorPropertiesSelectionChange(); });
    connect(dre, &TDBRichEdit::readOnlyChanged, this, [this](bool ro) { EstadoEdicion(ro); });

    // The value connections are stored, so the toolbar sync can cut exactly these three and
    // restore them.
    ConectarValores();
    // The editor emitted its first readOnlyChanged in its own constructor, before this connection
    // existed, so its state is read directly here.
    EstadoEdicion(dre->isReadOnly());
    dreEditorPropertiesSelectionChange();
    PosicionarVer();
}

TfraDBRichEdit::~TfraDBRichEdit() = default;

TDBRichEdit* TfraDBRichEdit::dreEditor() const
{
    return ui->dreEditor;
}

void TfraDBRichEdit::setDataSource(zv::data::Dataset* ADataSource)
{
    // Kept here as well as passed on to the editor.
    FDataSource = ADataSource;
    ui->dreEditor->setDataSource(ADataSource);
}

void TfraDBRichEdit::setDataField(const QString& ADataField)
{
    FDataField = ADataField;
    ui->dreEditor->setDataField(ADataField);
}

void TfraDBRichEdit::ConectarValores()
{
    // The stored connections are what DesconectarValores later disconnects.
    FValores[0] = connect(ui->cmbFuente, &QComboBox::currentIndexChanged, this,
                          [this] { cmbFuentePropertiesEditValueChanged(); });
    FValores[1] = connect(ui->cmbTamano, &QComboBox::currentIndexChanged, this,
                          [this] { cmbTamanoPropertiesEditValueChanged(); });
    FValores[2] = connect(ui->coeColor, &QComboBox::currentIndexChanged, this,
                          [this] { coeColorPropertiesEditValueChanged(); });
}

void TfraDBRichEdit::DesconectarValores()
{
    for (auto& c : FValores)
        disconnect(c);
}

bool TfraDBRichEdit::Editable() const
{
    return !ui->dreEditor->isReadOnly();
}

void TfraDBRichEdit::EstadoEdicion(bool ASoloLectura)
{
    // Formatting through the toolbar would bypass the editor's read-only state.
    ui->pnlBarra->setEnabled(!ASoloLectura);
}

void TfraDBRichEdit::AplicarFormato(
    const std::function<void(QTextCharFormat&, const QTextCharFormat&)>& AFormato)
{
    // When read-only, no format is applied, but the toolbar is still re-synced, so a toggled
    // button shows the real state again.
    if (Editable()) {
        QTextCharFormat cambio;
        // The change is built from the current format and merged, so only the properties the
        // lambda sets are altered.
        AFormato(cambio, ui->dreEditor->currentCharFormat());
        ui->dreEditor->mergeCurrentCharFormat(cambio);
    }
    dreEditorPropertiesSelectionChange();
    ui->dreEditor->setFocus();
}

void TfraDBRichEdit::btnNegritaClick()
{
    AplicarFormato([](QTextCharFormat& f, const QTextCharFormat& actual) {
        // Any weight at or above Bold turns Normal and anything lighter turns Bold; a DemiBold
        // run, for example, becomes Bold.
        f.setFontWeight(actual.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
    });
}

void TfraDBRichEdit::btnCursivaClick()
{
    AplicarFormato(
        [](QTextCharFormat& f, const QTextCharFormat& actual) { f.setFontItalic(!actual.fontItalic()); });
}

void TfraDBRichEdit::btnSubrayadoClick()
{
    AplicarFormato([](QTextCharFormat& f, const QTextCharFormat& actual) {
        f.setFontUnderline(!actual.fontUnderline());
    });
}

void TfraDBRichEdit::btnTacahadoClick()
{
    AplicarFormato([](QTextCharFormat& f, const QTextCharFormat& actual) {
        f.setFontStrikeOut(!actual.fontStrikeOut());
    });
}

void TfraDBRichEdit::btnLeftClick(QAbstractButton* Sender)
{
    if (Editable()) {
        // The Tag is the alignment value: 0 left, 1 right, 2 centre.
        switch (Sender->property("Tag").toInt()) {
        case 1:
            // AlignAbsolute keeps right alignment on the right even in right-to-left layouts;
            // centre needs no such flag.
            ui->dreEditor->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
            break;
        case 2:
            ui->dreEditor->setAlignment(Qt::AlignHCenter);
            break;
        default:
            ui->dreEditor->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
            break;
        }
    }
    dreEditorPropertiesSelectionChange();
    ui->dreEditor->setFocus();
}

void TfraDBRichEdit::btnBulletClick()
{
    if (Editable()) {
        QTextCursor c = ui->dreEditor->textCursor();
        // Inside a list, the button takes every block of the selection out of its list; outside
        // one, it makes the selection a disc list.
        if (c.currentList()) {
            const QTextDocument* doc = ui->dreEditor->document();
            const QTextBlock ultimo = doc->findBlock(c.selectionEnd());
            // The removal is grouped into a single undo step.
            c.beginEditBlock();
            // The loop walks from the block holding the selection start to the one holding its
            // end, inclusive.
            for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
                if (QTextList* lista = b.textList()) {
                    lista->remove(b);
                    QTextCursor bc(b);
                    QTextBlockFormat bf = bc.blockFormat();
                    // The indent is reset so the freed paragraph goes back to the left margin.
                    bf.setIndent(0);
                    bc.setBlockFormat(bf);
                }
                if (b == ultimo)
                    break;
            }
            c.endEditBlock();
        } else {
            // A disc list is the only kind the toolbar shows as checked.
            c.createList(QTextListFormat::ListDisc);
        }
    }
    dreEditorPropertiesSelectionChange();
    ui->dreEditor->setFocus();
}

void TfraDBRichEdit::cmbFuentePropertiesEditValueChanged()
{
    const QString fuente = ui->cmbFuente->currentText();
    // An empty text, such as when the box has no current item, changes nothing.
    if (fuente.isEmpty())
        return;
    AplicarFormato([&](QTextCharFormat& f, const QTextCharFormat&) { f.setFontFamilies({fuente}); });
}

void TfraDBRichEdit::cmbTamanoPropertiesEditValueChanged()
{
    // toInt gives 0 for non-numeric text, which is skipped.
    const int tamano = ui->cmbTamano->currentText().toInt();
    if (tamano <= 0)
        return;
    AplicarFormato([&](QTextCharFormat& f, const QTextCharFormat&) { f.setFontPointSize(tamano); });
}

void TfraDBRichEdit::coeColorPropertiesEditValueChanged()
{
    // An item without colour data is skipped.
    const QVariant color = ui->coeColor->currentData();
    if (!color.isValid())
        return;
    AplicarFormato(
        [&](QTextCharFormat& f, const QTextCharFormat&) { f.setForeground(color.value<QColor>()); });
}

void TfraDBRichEdit::dreEditorPropertiesSelectionChange()
{
    const TDBRichEdit* dre = ui->dreEditor;
    {
        // The boxes follow the text without writing back into it.
        DesconectarValores();
        // The scope guard reconnects the boxes however this block is left.
        const auto reconectar = qScopeGuard([this] { ConectarValores(); });
        const QTextCharFormat f = dre->currentCharFormat();
        const QFont base = dre->document()->defaultFont();
        // With no family set, the document's default family is shown, and with no point size, its
        // default size. A plain run in the default Arial 9 therefore selects "9".
        const QStringList familias = f.fontFamilies().toStringList();
        ui->cmbFuente->setCurrentIndex(
            ui->cmbFuente->findText(familias.isEmpty() ? base.family() : familias.front()));
        const double puntos = f.fontPointSize() > 0 ? f.fontPointSize() : base.pointSizeF();
        // The size is rounded, so 10.5 looks for "11"; a size that is not listed leaves the box
        // with no selection.
        ui->cmbTamano->setCurrentIndex(ui->cmbTamano->findText(QString::number(qRound(puntos))));
        const QColor color =
            f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
        int i = indiceDeColor(*ui->coeColor, color);
        if (i < 0) {
            // A colour that is not listed is appended under its hex name, for example "#336699",
            // and then selected.
            agregarColor(*ui->coeColor, color.name(), color);
            i = ui->coeColor->count() - 1;
        }
        ui->coeColor->setCurrentIndex(i);
    }

    const QTextCharFormat f = dre->currentCharFormat();
    ui->btnNegrita->setChecked(f.fontWeight() >= QFont::Bold);
    ui->btnCursiva->setChecked(f.fontItalic());
    ui->btnSubrayado->setChecked(f.fontUnderline());
    ui->btnTacahado->setChecked(f.fontStrikeOut());
    const QTextCursor c = dre->textCursor();
    // Only the horizontal flags count. Right is checked only without Left, and justified text
    // checks none of the three alignment buttons.
    const Qt::Alignment a = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    const bool centro = a & Qt::AlignHCenter;
    const bool derecha = (a & Qt::AlignRight) && !(a & Qt::AlignLeft);
    const bool justificado = a & Qt::AlignJustify;
    ui->btnLeft->setChecked(!centro && !derecha && !justificado);
    ui->btnCentro->setChecked(centro);
    ui->btnDerecha->setChecked(derecha);
    const QTextList* lista = c.currentList();
    // Only a disc list checks the button; a numbered list leaves it up.
    ui->btnBullet->setChecked(lista && lista->format().style() == QTextListFormat::ListDisc);
}

void TfraDBRichEdit::btnNotaClick()
{
    // BuscarNota comes from BuscarNotaDLL and may be empty, in which case the button does nothing.
    if (!Editable() || !BuscarNota)
        return;
    QString texto;
    // The search is not limited to the signed-in user.
    if (!BuscarNota(zv::ui::mainWindowHandle(), 0, texto))
        return;
    TDBRichEdit* dre = ui->dreEditor;
    // The note is always appended at the end, wherever the caret was.
    dre->moveCursor(QTextCursor::End);
    // This fires textChanged, so edited() puts the row into edit and marks the editor modified,
    // which is what lets the commit below write the note.
    dre->insertPlainText(texto);
    // The editor may not have had the focus, so no leave would hand the note over.
    zv::ui::guarded([&] { dre->commitValue(); });
}

void TfraDBRichEdit::btnVerClick()
{
    ui->pnlBarra->setVisible(ui->btnVer->isChecked());
}

void TfraDBRichEdit::btnOcultarClick()
{
    TDBRichEdit* dre = ui->dreEditor;
    // An unchecked button means collapse. The current height, size limits and toolbar visibility
    // are saved before the frame is pinned to 28 pixels.
    if (!ui->btnOcultar->isChecked()) {
        // What was typed reaches the field before the editor hides.
        zv::ui::guarded([&] { dre->commitValue(); });
        FHeight = height();
        FMinimo = minimumSize();
        FMaximo = maximumSize();
        FVerDown = ui->btnVer->isChecked();
        // The open toolbar is closed through its own button, so its checked state and the panel
        // stay in step.
        if (FVerDown)
            ui->btnVer->click();
        ui->btnVer->hide();
        dre->hide();
        ui->lblVer->show();
        setFixedHeight(28);
    } else {
        // The limits are restored before resizing, because setFixedHeight had pinned both minimum
        // and maximum to 28 and would clamp the resize.
        setMinimumSize(FMinimo);
        setMaximumSize(FMaximo);
        resize(width(), FHeight);
        // The toolbar is reopened only if it was open before the collapse.
        if (FVerDown)
            ui->btnVer->click();
        ui->lblVer->hide();
        ui->btnVer->show();
        dre->show();
    }
    PosicionarVer();
}

void TfraDBRichEdit::PosicionarVer()
{
    // Skipped before the frame has a width, when the position would be meaningless.
    if (width() <= 0)
        return;
    // The toggle panel sits 3 pixels in from the top-right corner and is raised above the editor.
    ui->pnlVer->move(width() - ui->pnlVer->width() - 3, 3);
    ui->pnlVer->raise();
}

void TfraDBRichEdit::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Keeps the panel pinned to the corner as the frame changes size.
    PosicionarVer();
}

void TfraDBRichEdit::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    // Keeps the panel pinned after the frame moves.
    PosicionarVer();
}
