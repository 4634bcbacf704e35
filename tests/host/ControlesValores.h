#pragma once
// Values typed into the controls of a shown dialog and read back: a text put in place of the control's
// own with the keys, one refused the same way on Tab, Enter and Aceptar, and a date's month opened
// from the keyboard.
#include "tests/host/AccionesPedido.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace zv::test::acciones {

// The named control of `w` that holds the focus (a spin box's or a date's inner edit counts as it).
inline QString conFoco(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    while (f && f != w && f->objectName().isEmpty())
        f = f->parentWidget();
    return f && w->isAncestorOf(f) ? f->objectName() : QString();
}

// Waits for a state, as QTRY_VERIFY does, but fails the test when it never comes.
inline bool hastaQue(const std::function<bool()>& estado, const char* que)
{
    if (QTest::qWaitFor(estado, 5000))
        return true;
    ADD_FAILURE() << "no llegó: " << que;
    return false;
}

// Presses `k` and returns the boxes it showed; the dialog is active again afterwards, as it is for a
// person once the box is closed.
inline QStringList tecleando(Qt::Key k)
{
    QWidget* ventana = QApplication::activeWindow();
    const QStringList textos = conMensajes([k] { tecla(k); });
    if (ventana && ventana->isVisible()) {
        ventana->activateWindow();
        hastaQue([ventana] { return ventana->isAncestorOf(QApplication::focusWidget()); },
                 "el foco en el diálogo");
    }
    return textos;
}

// Puts `texto` in place of what the control holds, with the keys.
inline void reemplazar(QWidget* w, const char* control, const QString& texto)
{
    escribirEn(w, control, "");
    borrarTodo();
    teclear(texto);
}

inline QString texto(QWidget* w, const char* control)
{
    if (auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(control)))
        return e->text();
    if (auto* s = w->findChild<QAbstractSpinBox*>(QString::fromLatin1(control)))
        return s->text();
    return QStringLiteral("<sin control>");
}

// A dialog a case left open (a check that failed) is cancelled, so the export returns.
inline void cerrar(QWidget* w)
{
    if (w->isVisible())
        conMensajes(
            [w] { QTest::mouseClick(w->findChild<QAbstractButton*>("btnCancelar"), Qt::LeftButton); });
}

// A refused text: one message on Tab and the focus back on the control, still showing the text; one
// message on each Enter, however often it is pressed, and on Aceptar, the dialog still open with the
// focus on the control; Esc then puts the stored value back, and the dialog is cancelled.
inline void rechazado(QWidget* w, const char* control, const QString& escrito, const QString& mensaje)
{
    EXPECT_EQ(t(tecleando(Qt::Key_Tab)), t(QStringList{mensaje}));
    hastaQue([&] { return conFoco(w) == QLatin1String(control); }, control);
    EXPECT_EQ(texto(w, control), escrito);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t(tecleando(Qt::Key_Return)), t(QStringList{mensaje}));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(conFoco(w), QString::fromLatin1(control));
        EXPECT_EQ(texto(w, control), escrito);
    }
    EXPECT_EQ(t(clicConMensajes(w, "btnAceptar")), t(QStringList{mensaje}));
    EXPECT_TRUE(w->isVisible());
    hastaQue([&] { return conFoco(w) == QLatin1String(control); }, control);
    EXPECT_EQ(texto(w, control), escrito);
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    cerrar(w);
}

inline const QString kImporteNoValido =
    QStringLiteral("\"%1\" no es un importe válido para Costo; escríbalo como 1,500.50 o $ 1,500.50");

struct CasoTexto {
    const char* escrito;
    const char* mostrado; // after Tab; null: refused
    const char* guardado; // what the column holds afterwards
    QString mensaje;
};

// Types the case's text into the control. Taken: Tab shows it as the case says and Aceptar saves it,
// or with `conEnter` Enter in the control hands it over and accepts the dialog. Refused: as
// rechazado() says.
inline void escribirYAceptar(QWidget* w, const char* control, const CasoTexto& c, bool conEnter = false)
{
    reemplazar(w, control, QString::fromUtf8(c.escrito));
    if (!c.mostrado) {
        rechazado(w, control, QString::fromUtf8(c.escrito), c.mensaje);
        return;
    }
    if (conEnter) {
        EXPECT_EQ(t(conMensajes([] { tecla(Qt::Key_Return); })), t(QStringList()));
        hastaQue([w] { return !w->isVisible(); }, "el diálogo aceptado");
        cerrar(w);
        return;
    }
    EXPECT_EQ(t(tecleando(Qt::Key_Tab)), t(QStringList()));
    EXPECT_EQ(texto(w, control), QString::fromUtf8(c.mostrado));
    EXPECT_EQ(t(clicConMensajes(w, "btnAceptar")), t(QStringList()));
    cerrar(w);
}

// The month of the date that has the focus, shown; fails when none is.
inline QCalendarWidget* mesAbierto()
{
    QCalendarWidget* mes = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        for (QCalendarWidget* c : w->findChildren<QCalendarWidget*>())
            if (c->isVisible())
                mes = c;
    return mes;
}

// Opens the month with `abrir`, checks it shows `mesEsperado`, and takes the day it opened on.
inline std::function<void(QWidget*)> conElMes(Qt::Key abrir, Qt::KeyboardModifiers m, QDate mesEsperado)
{
    return [=](QWidget*) {
        tecla(abrir, m);
        QCalendarWidget* mes = mesAbierto();
        ASSERT_NE(mes, nullptr);
        EXPECT_EQ(mes->yearShown(), mesEsperado.year());
        EXPECT_EQ(mes->monthShown(), mesEsperado.month());
        tecla(Qt::Key_Return);
        hastaQue([mes] { return !mes->isVisible(); }, "el mes cerrado");
    };
}

inline std::function<void(QWidget*)> teclas(const QString& texto)
{
    return [=](QWidget*) { teclear(texto); };
}

} // namespace zv::test::acciones
