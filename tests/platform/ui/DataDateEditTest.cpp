// Dates typed into the date controls as people type them: each form reaches the field as the date typed,
// whatever way the control was reached and left; the first key replaces the date shown; what cannot be read
// is refused with a message naming the control, stays on screen and saves nothing.
#include "platform/ui/DateTimeEdit.h"
#include "tests/platform/ui/DataFixtureUi.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace zv::ui;

namespace {

// A date control (or a date-time one) under its label, over an order whose date is 01/03/2025 09:30.
struct Pantalla {
    // Declared first, so it is built before and destroyed after every control whose messages it
    // records.
    zv::test::RecordingPresenter cajas;
    zv::test::PedidosMemoria data;
    QWidget window;
    QLabel* etiqueta = new QLabel(QStringLiteral("Fecha:"), &window);
    DBDateEdit* fecha;
    QLineEdit* otro = new QLineEdit(&window);

    // conHora picks whether a date-time control or a plain date control is made; both are held as
    // a DBDateEdit.
    explicit Pantalla(bool conHora) : fecha(conHora ? new DBDateTimeEdit(&window) : new DBDateEdit(&window))
    {
        auto* l = new QVBoxLayout(&window);
        l->addWidget(etiqueta);
        l->addWidget(fecha);
        l->addWidget(otro);
        etiqueta->setBuddy(fecha);
        // The field is set to 01/03/2025 09:30 and posted before binding, so the control starts on
        // that value and the cases can tell a kept time from a changed one.
        data.pedidos.edit();
        data.pedidos["Fecha"].setAsDateTime(QDateTime(QDate(2025, 3, 1), QTime(9, 30)));
        data.pedidos.post();
        fecha->setDataSource(&data.pedidos);
        fecha->setDataField("Fecha");
        zv::test::showActive(window);
        otro->setFocus();
        // Focus moves through the event loop, so the fixture waits until the line edit really has
        // it.
        QTRY_VERIFY(otro->hasFocus());
    }
    QDateTime campo() { return data.pedidos["Fecha"].asDateTime(); }
    void entrarConTab()
    {
        // The date control is created before the line edit, so it comes first in tab order and
        // Backtab from the line edit reaches it; the label takes no focus.
        QTest::keyClick(otro, Qt::Key_Backtab);
        QTRY_VERIFY(fecha->hasFocus());
    }
    void clicEn(int x)
    {
        // Clicks at the given x, halfway down the control, then waits until the control holds the
        // focus.
        QTest::mouseClick(fecha, Qt::LeftButton, {}, QPoint(x, fecha->height() / 2));
        QTRY_VERIFY(fecha->hasFocus());
    }
    void salirConTab()
    {
        QTest::keyClick(fecha, Qt::Key_Tab);
        QTRY_VERIFY(!fecha->hasFocus());
    }
};

TEST(DataDateEdit, EachTypedFormReachesTheFieldAsTheDateTyped)
{
    struct Caso {
        const char* texto;
        bool conHora;
        QDateTime esperado;
        const char* mostrado;
    };
    // A date typed without a time keeps the time the field holds.
    const QTime campo(9, 30);
    // Each case gives the typed text, whether the control holds a time, the value the field must
    // get and the text shown once the control is left; for example, 150326 reads as day 15, month
    // 03 and year 26, shown as 15/03/2026.
    const Caso casos[] = {
        {"15/03/2026", false, {QDate(2026, 3, 15), campo}, "15/03/2026"},
        {"15-03-2026", false, {QDate(2026, 3, 15), campo}, "15/03/2026"},
        {"15 03 2027", false, {QDate(2027, 3, 15), campo}, "15/03/2027"},
        {"15.03.2026", false, {QDate(2026, 3, 15), campo}, "15/03/2026"},
        {"20-ene-2027", false, {QDate(2027, 1, 20), campo}, "20/01/2027"},
        {"15 ene 2027", false, {QDate(2027, 1, 15), campo}, "15/01/2027"},
        {"15 ene-2027", false, {QDate(2027, 1, 15), campo}, "15/01/2027"},
        {"15 ENE 2027", false, {QDate(2027, 1, 15), campo}, "15/01/2027"},
        {"15 enero 2027", false, {QDate(2027, 1, 15), campo}, "15/01/2027"},
        {"15/03/27", false, {QDate(2027, 3, 15), campo}, "15/03/2027"},
        {"15032026", false, {QDate(2026, 3, 15), campo}, "15/03/2026"},
        {"150326", false, {QDate(2026, 3, 15), campo}, "15/03/2026"},
        {"15 ene-2027 10:30", true, {QDate(2027, 1, 15), QTime(10, 30)}, "15/01/2027 10:30"},
        {"20-ene-2027 10:30", true, {QDate(2027, 1, 20), QTime(10, 30)}, "20/01/2027 10:30"},
        {"15/03/2026 6:05 p.m.", true, {QDate(2026, 3, 15), QTime(18, 5)}, "15/03/2026 18:05"},
        {"15/03/2026", true, {QDate(2026, 3, 15), campo}, "15/03/2026 09:30"},
    };
    for (const Caso& c : casos) {
        Pantalla p(c.conHora);
        p.entrarConTab();
        QTest::keyClicks(p.fecha, QString::fromUtf8(c.texto));
        // Every key stayed in the control.
        EXPECT_TRUE(p.fecha->hasFocus()) << c.texto;
        // While focused, the text stays exactly as typed; it is rewritten to the shown form only
        // after leaving.
        EXPECT_EQ(p.fecha->text(), QString::fromUtf8(c.texto));
        p.salirConTab();
        EXPECT_EQ(p.campo(), c.esperado) << c.texto;
        EXPECT_EQ(p.fecha->text(), c.mostrado) << c.texto;
        // No accepted form may raise a message.
        EXPECT_TRUE(p.cajas.shown.empty()) << c.texto;
    }
}

TEST(DataDateEdit, TheFirstKeyReplacesTheDateShownHoweverTheControlWasReached)
{
    struct Llegada {
        const char* nombre;
        std::function<void(Pantalla&)> llegar;
    };
    const Llegada llegadas[] = {
        {"Tab", [](Pantalla& p) { p.entrarConTab(); }},
        {"click at the start", [](Pantalla& p) { p.clicEn(4); }},
        {"click in the middle",
         [](Pantalla& p) { p.clicEn(p.fecha->fontMetrics().horizontalAdvance("01/0")); }},
        {"click past the end", [](Pantalla& p) { p.clicEn(p.fecha->width() / 2); }},
        {"click, then Home",
         [](Pantalla& p) {
             p.clicEn(p.fecha->width() / 2);
             QTest::keyClick(p.fecha, Qt::Key_Home);
         }},
        {"click, then Ctrl+A",
         [](Pantalla& p) {
             p.clicEn(p.fecha->width() / 2);
             QTest::keyClick(p.fecha, Qt::Key_A, Qt::ControlModifier);
         }},
        {"click, then Right",
         [](Pantalla& p) {
             p.clicEn(4);
             QTest::keyClick(p.fecha, Qt::Key_Right);
         }},
    };
    struct Salida {
        const char* nombre;
        std::function<void(Pantalla&)> salir;
    };
    const Salida salidas[] = {
        {"Tab", [](Pantalla& p) { p.salirConTab(); }},
        {"Enter", [](Pantalla& p) { QTest::keyClick(p.fecha, Qt::Key_Return); }},
        {"a click on another control",
         [](Pantalla& p) {
             QTest::mouseClick(p.otro, Qt::LeftButton);
             QTRY_VERIFY(p.otro->hasFocus());
         }},
    };
    // Every arrival is paired with every exit, seven by three, each on a fresh screen; the typed
    // digits must replace the shown date rather than join it, and the field's 09:30 is kept.
    for (const Llegada& l : llegadas)
        for (const Salida& s : salidas) {
            Pantalla p(false);
            l.llegar(p);
            QTest::keyClicks(p.fecha, "15012027");
            EXPECT_EQ(p.fecha->text(), "15012027") << l.nombre << " / " << s.nombre;
            s.salir(p);
            EXPECT_EQ(p.campo(), QDateTime(QDate(2027, 1, 15), QTime(9, 30)))
                << l.nombre << " / " << s.nombre;
        }
}

TEST(DataDateEdit, EditingKeysChangeTheDateWhereTheCursorIsAndEscapeDropsThem)
{
    Pantalla p(false);
    p.entrarConTab();
    // From the end, four Backspaces take off 2025, and 2027 is typed in its place.
    QTest::keyClick(p.fecha, Qt::Key_End);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(p.fecha, Qt::Key_Backspace);
    QTest::keyClicks(p.fecha, "2027");
    EXPECT_EQ(p.fecha->text(), "01/03/2027");
    // Escape brings back the date shown before typing.
    QTest::keyClick(p.fecha, Qt::Key_Escape);
    EXPECT_EQ(p.fecha->text(), "01/03/2025");
    // One Backspace takes off the last 5 of 2025 and the typed 6 makes 2026, which reaches the
    // field with its time kept.
    QTest::keyClick(p.fecha, Qt::Key_End);
    QTest::keyClick(p.fecha, Qt::Key_Backspace);
    QTest::keyClicks(p.fecha, "6");
    p.salirConTab();
    EXPECT_EQ(p.campo(), QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
}

TEST(DataDateEdit, WhatCannotBeReadIsRefusedByNameStaysOnScreenAndSavesNothing)
{
    struct Caso {
        const char* texto;
        bool conHora;
        const char* mensaje;
    };
    // Each case gives the typed text, whether the control holds a time, and the one message its
    // refusal must show.
    const Caso casos[] = {
        {"15/03/3020", false, "Fecha admite fechas de 1900 a 2100; el año 3020 queda fuera"},
        {"15/03/1899", true, "Fecha admite fechas de 1900 a 2100; el año 1899 queda fuera"},
        {"31/02/2026", false, "Fecha: febrero de 2026 no tiene día 31"},
        {"15/13/2026", false, "Fecha: el mes 13 no existe; escriba un mes del 1 al 12 o su nombre"},
        {"15/03", false,
         "\"15/03\" no es una fecha completa para Fecha; escriba el día, el mes y el año, como 15/03/2026"},
        {"20-xyz-2027", false,
         "\"20-xyz-2027\" no es una fecha válida para Fecha; escríbala como 15/03/2026 o 15 mar 2026"},
        {"lun 15 marzo 2026", false, "Fecha: el 15/03/2026 es domingo, no lunes"},
        {"15/03/2026 10:30", false, "Fecha lleva solo la fecha, sin hora; escríbala como 15/03/2026"},
        {"15/03/2026 25:00", true,
         "\"15/03/2026 25:00\" no lleva una hora válida para Fecha; escríbala como 10:30 o 10:30 p.m."},
    };
    const QDateTime antes(QDate(2025, 3, 1), QTime(9, 30));
    for (const Caso& c : casos) {
        Pantalla p(c.conHora);
        p.entrarConTab();
        QTest::keyClicks(p.fecha, QString::fromUtf8(c.texto));
        // Tab is sent directly rather than through salirConTab, since the focus is expected to
        // come back instead of leaving.
        QTest::keyClick(p.fecha, Qt::Key_Tab);
        ASSERT_EQ(p.cajas.shown.size(), 1u) << c.texto;
        EXPECT_EQ(p.cajas.shown[0].text, QString::fromUtf8(c.mensaje));
        // The focus comes back to the text, left as typed to be mended.
        QTRY_VERIFY(p.fecha->hasFocus());
        EXPECT_EQ(p.fecha->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(p.campo(), antes) << c.texto;

        // Enter and accepting the screen refuse it as well.
        QTest::keyClick(p.fecha, Qt::Key_Return);
        // Enter shows a second message, while handOverFocus reports the refusal by throwing
        // EInvalidInput; either way the field keeps the value from before.
        EXPECT_EQ(p.cajas.shown.size(), 2u) << c.texto;
        EXPECT_THROW(handOverFocus(p.otro), EInvalidInput) << c.texto;
        EXPECT_EQ(p.campo(), antes) << c.texto;

        // Mended, it goes through.
        p.fecha->selectAll();
        QTest::keyClicks(p.fecha, "02/03/2025");
        p.salirConTab();
        EXPECT_EQ(p.campo().date(), QDate(2025, 3, 2)) << c.texto;
    }
}

TEST(DataDateEdit, TheMonthOpensOnTheDateTyped)
{
    Pantalla p(false);
    p.entrarConTab();
    QTest::keyClicks(p.fecha, "15 jul 2026");
    // F4 opens the month popup before the typed text has been written to the field, and the
    // calendar must select the date typed, not the field's 01/03/2025.
    QTest::keyClick(p.fecha, Qt::Key_F4);
    QTRY_VERIFY(p.fecha->popupWidget()->isVisible());
    EXPECT_EQ(p.fecha->popupWidget()->calendar()->selectedDate(), QDate(2026, 7, 15));
}

} // namespace
