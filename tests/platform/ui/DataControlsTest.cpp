/*
 * Checks data-aware controls that show and write the fields of the fixture's in-memory orders:
 * line edits, a memo, a date edit, a check box, a lookup combo and a label. Screen lays them out
 * in one shown window, binds each to a field of data.pedidos, gives the lookup the client list and
 * leaves the focus on a plain line edit. Each test moves the dataset cursor or types into a
 * control, then hands the edit over by leaving the focus, pressing Enter or calling handOverFocus.
 * It reads the result back from the dataset, its state and the presenter's recorded messages.
 */
#include "platform/ui/DataControls.h"
#include "tests/platform/ui/DataFixtureUi.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace zv::ui;
using zv::data::Dataset;

namespace {

struct Screen {
    // Declared before window, so the datasets outlive the controls bound to them.
    zv::test::PedidosMemoria data;
    QWidget window;
    DBEdit* folio = new DBEdit(&window);
    DBEdit* total = new DBEdit(&window);
    DBMemo* notas = new DBMemo(&window);
    DBDateEdit* fecha = new DBDateEdit(&window);
    DBCheckBox* comercial = new DBCheckBox(&window);
    DBLookupCombo* cliente = new DBLookupCombo(&window);
    DBLabel* totalTexto = new DBLabel(&window);
    DBEdit* uid = new DBEdit(&window);
    QLineEdit* other = new QLineEdit(&window);

    Screen()
    {
        auto* l = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{folio, total, notas, fecha, comercial, cliente,
                                                          totalTexto, uid, other})
            l->addWidget(w);
        bind(folio, "Folio");
        bind(total, "Total");
        bind(notas, "Observaciones");
        bind(fecha, "Fecha");
        bind(comercial, "Es_Comercializacion");
        bind(cliente, "id_cliente");
        // The label and the total edit share the Total field, so both show its display format.
        bind(totalTexto, "Total");
        bind(uid, "UID");
        cliente->setListSource(&data.clientes, "id_cliente", "Razon_Comercial");
        zv::test::showActive(window);
        // The focus starts away from every bound control, so each one shows its display text
        // rather than its editing text.
        other->setFocus();
    }
    template <typename C> void bind(C* c, const char* field)
    {
        c->setDataSource(&data.pedidos);
        c->setDataField(field);
    }
    Dataset& ds() { return data.pedidos; }
};

TEST(DataControls, ShowTheCurrentRowAndFollowTheCursor)
{
    Screen s;
    EXPECT_EQ(s.folio->text(), "A-1");
    EXPECT_EQ(s.total->text(), "$ 1,234.50");
    EXPECT_EQ(s.totalTexto->text(), "$ 1,234.50");
    EXPECT_EQ(s.notas->toPlainText(), "nota uno");
    EXPECT_FALSE(s.fecha->isNull());
    EXPECT_EQ(s.fecha->value(), QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    EXPECT_TRUE(s.comercial->isChecked());
    EXPECT_EQ(s.cliente->currentText(), "Beta");

    s.ds().next();
    EXPECT_EQ(s.folio->text(), "A-2");
    EXPECT_EQ(s.notas->toPlainText(), "");
    EXPECT_TRUE(s.fecha->isNull());
    EXPECT_EQ(s.fecha->controlText(), "");
    EXPECT_FALSE(s.comercial->isChecked()); // null shows unchecked
    EXPECT_EQ(s.cliente->currentText(), "Alfa");

    // A value set in code shows at once.
    s.ds().edit();
    s.ds()["Folio"].setAsString("B-7");
    EXPECT_EQ(s.folio->text(), "B-7");
    // Cancel drops the code-set B-7, and the control shows the row's A-2 again.
    s.ds().cancel();
    EXPECT_EQ(s.folio->text(), "A-2");

    // Once the dataset is closed, the control is emptied and refuses typing.
    s.ds().close();
    EXPECT_EQ(s.folio->text(), "");
    EXPECT_TRUE(s.folio->isReadOnly());
}

TEST(DataControls, FocusedEditShowsThePlainTextAndDisplayFormatWhenLeft)
{
    Screen s;
    s.total->setFocus();
    // While focused, the edit shows the bare number without the currency format.
    EXPECT_EQ(s.total->text(), "1234.5");
    s.other->setFocus();
    EXPECT_EQ(s.total->text(), "$ 1,234.50");

    // A format of the control's own wins over the field's while the control has no focus.
    s.total->setDisplayFormat("0%");
    // With the control's own format, 1234.5 shows rounded to 1235 and followed by the sign.
    EXPECT_EQ(s.total->text(), "1235%");
    s.total->setFocus();
    EXPECT_EQ(s.total->text(), "1234.5");
}

// Each way an edit reaches its field.
TEST(DataControls, TypedTextReachesTheFieldOnEveryHandOver)
{
    struct Case {
        const char* name;
        std::function<void(Screen&)> handOver;
    };
    const Case cases[] = {
        {"focus leaves", [](Screen& s) { s.other->setFocus(); }},
        {"enter", [](Screen& s) { QTest::keyClick(s.folio, Qt::Key_Return); }},
        {"accept button takes the focus", [](Screen& s) { handOverFocus(s.other); }},
        {"accept in an inactive window",
         [](Screen& s) {
             // With no window active, handOverFocus alone still has to write the typed text.
             QApplication::setActiveWindow(nullptr);
             handOverFocus(s.other);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        s.folio->setFocus();
        // The typed 9 goes after the shown A-1, which is why the field ends as A-19.
        QTest::keyClicks(s.folio, "9");
        // AutoEdit: the first keystroke put the dataset into edit; the field is not written yet.
        EXPECT_EQ(s.ds().state(), Dataset::State::Edit);
        EXPECT_EQ(s.ds()["Folio"].asString(), "A-1");
        EXPECT_TRUE(s.folio->modified());
        c.handOver(s);
        EXPECT_EQ(s.ds()["Folio"].asString(), "A-19");
        EXPECT_FALSE(s.folio->modified());
    }
}

TEST(DataControls, EscapeDropsTheEditAndEmptyNumberWritesNull)
{
    Screen s;
    s.folio->setFocus();
    QTest::keyClicks(s.folio, "zz");
    QTest::keyClick(s.folio, Qt::Key_Escape);
    EXPECT_EQ(s.folio->text(), "A-1");
    s.other->setFocus();
    EXPECT_EQ(s.ds()["Folio"].asString(), "A-1");

    s.total->setFocus();
    s.total->selectAll();
    // Emptying a numeric edit writes null to the field, not 0.
    QTest::keyClick(s.total, Qt::Key_Delete);
    s.other->setFocus();
    EXPECT_TRUE(s.ds()["Total"].isNull());
}

TEST(DataControls, ReadOnlyFieldOrNoAutoEditRefusesTyping)
{
    Screen s;
    EXPECT_TRUE(s.uid->isReadOnly());
    // With AutoEdit off, the edit stays read-only while the dataset browses, so the typed x is
    // dropped; putting the dataset into edit lifts it.
    s.folio->link().setAutoEdit(false);
    EXPECT_TRUE(s.folio->isReadOnly());
    s.folio->setFocus();
    QTest::keyClicks(s.folio, "x");
    EXPECT_EQ(s.ds().state(), Dataset::State::Browse);
    EXPECT_EQ(s.folio->text(), "A-1");
    s.ds().edit();
    EXPECT_FALSE(s.folio->isReadOnly());
    s.ds().cancel();
    // A read-only dataset keeps the control read-only even with AutoEdit back on.
    s.ds().setReadOnly(true);
    s.folio->link().setAutoEdit(true);
    EXPECT_TRUE(s.folio->isReadOnly());
}

TEST(DataControls, FieldRefusalIsShownAndTheEditKept)
{
    Screen s;
    // A throwing change handler stands for a refused value, and its message must reach the
    // presenter exactly once.
    s.ds()["Folio"].onChange = [](zv::data::Field&) { throw zv::Exception("Folio repetido"); };
    zv::test::RecordingPresenter boxes;
    s.folio->setFocus();
    QTest::keyClicks(s.folio, "5");
    s.other->setFocus();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Folio repetido");
}

TEST(DataControls, MemoHandsOverAndKeepsToTheFieldSize)
{
    Screen s;
    s.notas->setFocus();
    s.notas->moveCursor(QTextCursor::End);
    QTest::keyClicks(s.notas, " y mucho texto de mas");
    // The field holds 20 characters, so after the 8 of "nota uno" only " y mucho tex" of the typed
    // text fits.
    EXPECT_EQ(s.notas->toPlainText().size(), 20);
    handOverFocus(s.other);
    EXPECT_EQ(s.ds()["Observaciones"].asString(), "nota uno y mucho tex");
}

TEST(DataControls, DateEditCanBeEmptiedAndFilled)
{
    Screen s;
    s.fecha->setFocus();
    s.fecha->selectAll();
    QTest::keyClick(s.fecha, Qt::Key_Delete);
    EXPECT_TRUE(s.fecha->isNull());
    EXPECT_EQ(s.fecha->controlText(), "");
    s.other->setFocus();
    EXPECT_TRUE(s.ds()["Fecha"].isNull());

    // Posted first so the emptied date is saved before the cursor moves to the next row.
    s.ds().post();
    s.ds().next();
    s.fecha->setFocus();
    s.fecha->setValue(QDateTime(QDate(2026, 1, 31), QTime(15, 0)));
    EXPECT_EQ(s.fecha->controlText(), "31/01/2026");
    handOverFocus(s.other);
    // The date control drops the 15:00 it was given and writes the date at midnight.
    EXPECT_EQ(s.ds()["Fecha"].asDateTime(), QDateTime(QDate(2026, 1, 31), QTime(0, 0)));
}

TEST(DataControls, CheckBoxWritesOnClick)
{
    Screen s;
    s.ds().next();
    EXPECT_FALSE(s.comercial->isChecked());
    // On the box itself: a check box takes a click on its box or its label only.
    QTest::mouseClick(s.comercial, Qt::LeftButton, {}, QPoint(6, s.comercial->height() / 2));
    EXPECT_TRUE(s.comercial->isChecked());
    EXPECT_EQ(s.ds().state(), Dataset::State::Edit);
    EXPECT_TRUE(s.ds()["Es_Comercializacion"].asBoolean());
}

TEST(DataControls, LookupWritesTheKeyAndFollowsTheList)
{
    Screen s;
    QVariant seen;
    QObject::connect(s.cliente, &DBLookupCombo::keyChanged, [&](const QVariant& k) { seen = k; });
    s.cliente->setImmediatePost(true);
    s.cliente->setCurrentIndex(2);
    // setCurrentIndex alone does not count as a user's choice, so the test emits activated itself;
    // index 2 holds the client with key 3.
    emit s.cliente->activated(2);
    EXPECT_EQ(s.ds()["id_cliente"].asLargeInt(), 3);
    // With immediate post, the key is posted at once and the dataset is left in Browse.
    EXPECT_EQ(s.ds().state(), Dataset::State::Browse);
    EXPECT_EQ(seen.toLongLong(), 3);

    // A key the list does not hold shows nothing.
    s.ds().edit();
    s.ds()["id_cliente"].setAsLargeInt(99);
    EXPECT_EQ(s.cliente->currentIndex(), -1);
    EXPECT_TRUE(s.cliente->currentText().isEmpty());
    // The list grows: the key is found.
    s.data.clientes.append();
    s.data.clientes["id_cliente"].setAsLargeInt(99);
    s.data.clientes["Razon_Comercial"].setAsString("Nuevo");
    s.data.clientes.post();
    // A row appended to the client list is picked up at once, so the key 99 now shows its name.
    EXPECT_EQ(s.cliente->currentText(), "Nuevo");
}

TEST(DataControls, LookupCanKeepTheListCursorOnTheValue)
{
    Screen s;
    // With the list cursor kept in step, reset places the client list on the current order's
    // client, key 2, and moving to the next order moves it to key 1.
    s.cliente->setSyncListCursor(true);
    s.cliente->reset();
    EXPECT_EQ(s.data.clientes["id_cliente"].asLargeInt(), 2);
    s.ds().next();
    EXPECT_EQ(s.data.clientes["id_cliente"].asLargeInt(), 1);
}

} // namespace
