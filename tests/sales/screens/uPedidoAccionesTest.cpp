/*
 * Checks TSoloLectura and FormatoFecha on real widgets. Each read-only test builds a fresh
 * Ventana, marks its combo and check box read-only through one TSoloLectura on the window, then
 * drives them with QTest mouse and key events. It checks that the value stays put, no list pops
 * up, the combo stays enabled and Tab still passes through. The date test formats under a US
 * English default locale and expects Spanish text.
 */
#include "sales/screens/uPedidoAcciones.h"

#include "platform/ui/DataControls.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <vector>

namespace {

// A combo and a check box between two plain fields, shown and active.
struct Ventana {
    // The focus and key checks below need an active window, so the constructor waits for the
    // window system and reports if the window never becomes active.
    Ventana()
    {
        // The layout is parented to w, so every control added becomes a child of w and goes away
        // with it.
        auto* l = new QVBoxLayout(&w);
        l->addWidget(antes = new QLineEdit);
        l->addWidget(combo = new QComboBox);
        l->addWidget(casilla = new QCheckBox(QStringLiteral("Crédito")));
        l->addWidget(despues = new QLineEdit);
        // Starting at index 0, Down would move to "Estafeta" and typing "p" would match
        // "Paquetexpress", so each case has a value it could change to.
        combo->addItems({QStringLiteral("DHL"), QStringLiteral("Estafeta"), QStringLiteral("Paquetexpress")});
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    QWidget w;
    QLineEdit* antes = nullptr;
    QComboBox* combo = nullptr;
    QCheckBox* casilla = nullptr;
    QLineEdit* despues = nullptr;
};

// Where a user clicks: a check box takes a click on its box or its label only.
QPoint donde(QWidget* c)
{
    // For a check box, a point 6 pixels in from the left edge and halfway down lands inside the
    // box itself; a combo takes a click anywhere, so its centre is used.
    return qobject_cast<QCheckBox*>(c) ? QPoint(6, c->height() / 2) : c->rect().center();
}

// Each way a user changes a combo or a check box, while the control stays enabled and in the Tab order.
TEST(TSoloLectura, NoKeyOrClickChangesTheValueButTabStillMovesOn)
{
    struct Caso {
        const char* nombre;
        std::function<void(QWidget*)> accion;
    };
    const std::vector<Caso> casos = {
        {"click", [](QWidget* c) { QTest::mouseClick(c, Qt::LeftButton, {}, donde(c)); }},
        {"espacio", [](QWidget* c) { QTest::keyClick(c, Qt::Key_Space); }},
        {"abajo", [](QWidget* c) { QTest::keyClick(c, Qt::Key_Down); }},
        {"letra", [](QWidget* c) { QTest::keyClicks(c, QStringLiteral("p")); }},
        {"alt+abajo", [](QWidget* c) { QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A fresh window per case keeps a value changed or a list opened by one case from carrying
        // into the next.
        Ventana v;
        TSoloLectura solo(&v.w);
        solo.Aplicar(v.combo, true);
        solo.Aplicar(v.casilla, true);
        // Focus is set and waited for before each action, since keys such as Space and Down only
        // act on a control that really holds the focus.
        for (QWidget* c : {static_cast<QWidget*>(v.combo), static_cast<QWidget*>(v.casilla)}) {
            c->setFocus();
            QTRY_VERIFY(c->hasFocus());
            caso.accion(c);
        }
        // Lets a popup that the action opened actually show before it is checked.
        QApplication::processEvents();
        EXPECT_EQ(v.combo->currentIndex(), 0);
        EXPECT_FALSE(v.combo->view()->isVisible());
        EXPECT_FALSE(v.casilla->isChecked());
        EXPECT_TRUE(v.combo->isEnabled());

        // Tab to despues and Shift+Tab back shows the read-only check box is still in the Tab
        // chain both ways.
        v.casilla->setFocus();
        QTRY_VERIFY(v.casilla->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(v.despues->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_VERIFY(v.casilla->hasFocus());
    }
}

// Aplicar with false undoes an earlier true: Down moves the combo from index 0 to "Estafeta" and a
// click checks the box.
TEST(TSoloLectura, TakenOffTheControlsTakeValuesAgain)
{
    Ventana v;
    TSoloLectura solo(&v.w);
    solo.Aplicar(v.combo, true);
    solo.Aplicar(v.casilla, true);
    solo.Aplicar(v.combo, false);
    solo.Aplicar(v.casilla, false);
    v.combo->setFocus();
    QTRY_VERIFY(v.combo->hasFocus());
    QTest::keyClick(v.combo, Qt::Key_Down);
    EXPECT_EQ(v.combo->currentText(), QStringLiteral("Estafeta"));
    QTest::mouseClick(v.casilla, Qt::LeftButton, {}, donde(v.casilla));
    EXPECT_TRUE(v.casilla->isChecked());
}

// The order's dates are shown in Spanish, with the month's name, whatever the workstation's language.
TEST(FormatoFecha, ShowsTheMonthInSpanishWithoutTheTime)
{
    // The default locale is kept to be restored after the date is formatted.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    zv::ui::DBDateEdit fecha;
    FormatoFecha(&fecha, QStringLiteral("dd MMM yyyy"));
    fecha.setValue(QDateTime(QDate(2027, 1, 15), QTime(15, 45)));
    // The default is restored before the text is read, so the text was made under English; "15
    // ene" still shows the month in Spanish.
    QLocale::setDefault(antes);
    const QString texto = fecha.text();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("15 ene")) && texto.endsWith(QStringLiteral("2027")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("15:45")));
}

} // namespace
