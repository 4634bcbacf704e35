// The date-and-time control with its month: opened by the keyboard and its button, week numbers and
// Spanish texts, a day or a button handed to the field at once, Escape and a read-only field leaving
// the value alone, Delete emptying it.
#include "platform/ui/DateTimeEdit.h"
#include "tests/platform/ui/DataFixtureUi.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zv::ui;

namespace {

// Fixture that builds a window holding the date-time editor, bound to the orders' Fecha field, and
// a second editor for focus to move to. It stores 1 March 2025 09:30 and waits until the editor
// has focus. Each test, or each loop pass, builds a fresh one so no state carries over.
struct Pantalla {
    zv::test::PedidosMemoria data;
    QWidget window;
    // Members initialise in declaration order, so data and window exist before the two children
    // take window as their parent.
    DBDateTimeEdit* fecha = new DBDateTimeEdit(&window);
    QLineEdit* otro = new QLineEdit(&window);

    Pantalla()
    {
        auto* l = new QVBoxLayout(&window);
        l->addWidget(fecha);
        l->addWidget(otro);
        fecha->setDataSource(&data.pedidos);
        fecha->setDataField("Fecha");
        fecha->setDisplayFormat("dd MMM-yyyy hh:mm");
        // The value is written through edit and post, so the dataset is back in browse before any
        // test starts.
        data.pedidos.edit();
        data.pedidos["Fecha"].setAsDateTime(QDateTime(QDate(2025, 3, 1), QTime(9, 30)));
        data.pedidos.post();
        zv::test::showActive(window);
        fecha->setFocus();
        // Focus arrives through the event loop after the window is shown, hence the polling check.
        QTRY_VERIFY(fecha->hasFocus());
    }
    // Reads the field, not the control, so checks through it see only what was handed to the
    // dataset.
    QDateTime campo() { return data.pedidos["Fecha"].asDateTime(); }
    CalendarPopup* mes() { return fecha->popupWidget(); }
    QPushButton* boton(const char* nombre) { return mes()->findChild<QPushButton*>(nombre); }
};

// Opens the month with F4 or with Alt+Down, then waits until the popup is visible.
void abrirConTeclado(Pantalla& p, bool conF4)
{
    if (conF4)
        QTest::keyClick(p.fecha, Qt::Key_F4);
    else
        QTest::keyClick(p.fecha, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(p.mes()->isVisible());
}

TEST(DateTimeEdit, ShowsTheValueInSpanishWithWeekNumbers)
{
    Pantalla p;
    EXPECT_EQ(p.fecha->text(), "01 mar-2025 09:30");
    abrirConTeclado(p, true);
    QCalendarWidget* c = p.mes()->calendar();
    EXPECT_EQ(c->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    EXPECT_EQ(c->locale().language(), QLocale::Spanish);
    EXPECT_EQ(c->locale().territory(), QLocale::Mexico);
    EXPECT_EQ(c->selectedDate(), QDate(2025, 3, 1));
    // The month's name in the navigation bar, in Spanish.
    bool mesEnEspanol = false;
    // The month's name is searched for in every tool button of the calendar, so the test does not
    // depend on which button of the navigation bar holds it.
    for (QToolButton* b : c->findChildren<QToolButton*>())
        mesEnEspanol = mesEnEspanol || b->text().contains("marzo");
    EXPECT_TRUE(mesEnEspanol);
    // The assertion stops at the first missing or hidden button and names it in the message.
    for (const char* b : {"btnHoy", "btnAhora", "btnLimpiar"})
        ASSERT_TRUE(p.boton(b) && p.boton(b)->isVisible()) << b;
    EXPECT_EQ(p.boton("btnHoy")->text(), "Hoy");
    EXPECT_EQ(p.boton("btnAhora")->text(), "Ahora");
    EXPECT_EQ(p.boton("btnLimpiar")->text(), "Limpiar");
}

TEST(DateTimeEdit, ADayChosenByKeysKeepsTheTimeAndReachesTheFieldAtOnce)
{
    for (const bool conF4 : {true, false}) {
        Pantalla p;
        abrirConTeclado(p, conF4);
        // After opening, focus is expected inside the popup, so the arrow keys reach the calendar
        // and not the editor.
        QWidget* f = QApplication::focusWidget();
        ASSERT_TRUE(f && p.mes()->isAncestorOf(f));
        QTest::keyClick(f, Qt::Key_Right);
        QTest::keyClick(f, Qt::Key_Down);
        QTest::keyClick(f, Qt::Key_Return);
        QTRY_VERIFY(!p.mes()->isVisible());
        // No hand-over needed: the field already holds the day, with the time it had.
        EXPECT_EQ(p.campo(), QDateTime(QDate(2025, 3, 9), QTime(9, 30))) << conF4;
        EXPECT_EQ(p.fecha->text(), "09 mar-2025 09:30");
    }
}

TEST(DateTimeEdit, ButtonsOfTheMonthSetTheFieldAtOnce)
{
    struct Caso {
        const char* boton;
        std::function<bool(const QDateTime&)> espera;
    };
    // Hoy expects today at midnight, Ahora a time within 60 seconds of now, and Limpiar an
    // invalid, empty value.
    const Caso casos[] = {
        {"btnHoy", [](const QDateTime& v) { return v == QDateTime(QDate::currentDate(), QTime(0, 0)); }},
        {"btnAhora", [](const QDateTime& v) { return qAbs(v.secsTo(QDateTime::currentDateTime())) < 60; }},
        {"btnLimpiar", [](const QDateTime& v) { return !v.isValid(); }},
    };
    for (const Caso& c : casos) {
        Pantalla p;
        abrirConTeclado(p, true);
        QTest::mouseClick(p.boton(c.boton), Qt::LeftButton);
        QTRY_VERIFY(!p.mes()->isVisible());
        // A null field is read as an invalid QDateTime instead of through asDateTime, so the
        // Limpiar check compares like with like.
        const QDateTime v = p.data.pedidos["Fecha"].isNull() ? QDateTime() : p.campo();
        EXPECT_TRUE(c.espera(v)) << c.boton << " " << v.toString(Qt::ISODate).toStdString();
        // The control's own null state must agree with the field's.
        EXPECT_EQ(p.fecha->isNull(), !v.isValid()) << c.boton;
    }
}

TEST(DateTimeEdit, TheButtonOpensTheMonthAndEscapeClosesItUnchanged)
{
    Pantalla p;
    // The first QToolButton child of the editor is taken to be its drop-down button.
    auto* boton = p.fecha->findChild<QToolButton*>();
    ASSERT_TRUE(boton && boton->isVisible());
    QTest::mouseClick(boton, Qt::LeftButton);
    QTRY_VERIFY(p.mes()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!p.mes()->isVisible());
    EXPECT_EQ(p.campo(), QDateTime(QDate(2025, 3, 1), QTime(9, 30)));
    EXPECT_EQ(p.fecha->text(), "01 mar-2025 09:30");
}

TEST(DateTimeEdit, DeleteEmptiesWhereverTheCursorIs)
{
    Pantalla p;
    // Position 13 falls inside the time part of "01 mar-2025 09:30", yet Delete empties the whole
    // value.
    p.fecha->setCursorPosition(13);
    QTest::keyClick(p.fecha, Qt::Key_Delete);
    EXPECT_TRUE(p.fecha->isNull());
    EXPECT_EQ(p.fecha->controlText(), "");
    p.otro->setFocus();
    QTRY_VERIFY(p.otro->hasFocus());
    EXPECT_TRUE(p.data.pedidos["Fecha"].isNull());

    // Empty, the month opens on today.
    p.fecha->setFocus();
    QTRY_VERIFY(p.fecha->hasFocus());
    abrirConTeclado(p, true);
    EXPECT_EQ(p.mes()->calendar()->selectedDate(), QDate::currentDate());
}

// An empty date has no day to step from: the arrow keys start it from today, as typing a digit does,
// never from the hidden lowest date.
TEST(DateTimeEdit, ArrowKeysOnAnEmptyDateStartFromToday)
{
    // Each key is tried on a freshly emptied control; after focus leaves, the field must hold
    // today at 00:00.
    for (const Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
        Pantalla p;
        QTest::keyClick(p.fecha, Qt::Key_Delete);
        ASSERT_TRUE(p.fecha->isNull());
        QTest::keyClick(p.fecha, k);
        p.otro->setFocus();
        QTRY_VERIFY(p.otro->hasFocus());
        EXPECT_FALSE(p.fecha->isNull()) << k;
        // The values are compared as ISO strings so that a failure prints readable dates.
        EXPECT_EQ(p.campo().toString(Qt::ISODate).toStdString(),
                  QDateTime(QDate::currentDate(), QTime(0, 0)).toString(Qt::ISODate).toStdString())
            << k;
    }
}

TEST(DateTimeEdit, AReadOnlyFieldOpensNoMonthAndKeepsItsValue)
{
    Pantalla p;
    p.data.pedidos.setReadOnly(true);
    // The field is rebound after the dataset is made read-only, before any key is sent.
    p.fecha->setDataField("Fecha");
    QTest::keyClick(p.fecha, Qt::Key_F4);
    QTest::keyClick(p.fecha, Qt::Key_Delete);
    // Whatever the keys queued has run before the month is looked for.
    QCoreApplication::processEvents();
    EXPECT_FALSE(p.mes()->isVisible());
    EXPECT_FALSE(p.fecha->isNull());
    EXPECT_EQ(p.campo(), QDateTime(QDate(2025, 3, 1), QTime(9, 30)));
}

} // namespace
