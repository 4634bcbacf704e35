// What the controls of the order-action dialogs and the incidents screen take from the keyboard, read
// back from the database: amounts and numbers typed as people write them. A value a control cannot
// take is refused with one message naming the control's label and keeps the dialog open; it is never
// saved changed.
#include "tests/host/AccionesPedido.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace zv::test::acciones {
namespace {

// The named control of `w` that holds the focus (a spin box's or a date's inner edit counts as it).
QString conFoco(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    while (f && f != w && f->objectName().isEmpty())
        f = f->parentWidget();
    return f && w->isAncestorOf(f) ? f->objectName() : QString();
}

// Waits for a state, as QTRY_VERIFY does, but fails the test when it never comes.
bool hastaQue(const std::function<bool()>& estado, const char* que)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!estado()) {
        if (reloj.elapsed() > 5000) {
            ADD_FAILURE() << "no llegó: " << que;
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

// Lists compared as text, readable when they differ.
std::string t(const QStringList& l)
{
    return l.join(u'\n').toStdString();
}

void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, k, m);
}

// Presses `k` and returns the boxes it showed; the dialog is active again afterwards, as it is for a
// person once the box is closed.
QStringList tecleando(Qt::Key k)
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
void reemplazar(QWidget* w, const char* control, const QString& texto)
{
    escribirEn(w, control, "");
    borrarTodo();
    teclear(texto);
}

QString texto(QWidget* w, const char* control)
{
    if (auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(control)))
        return e->text();
    if (auto* s = w->findChild<QAbstractSpinBox*>(QString::fromLatin1(control)))
        return s->text();
    return QStringLiteral("<sin control>");
}

// A dialog a case left open (a check that failed) is cancelled, so the export returns.
void cerrar(QWidget* w)
{
    if (w->isVisible())
        conMensajes(
            [w] { QTest::mouseClick(w->findChild<QAbstractButton*>("btnCancelar"), Qt::LeftButton); });
}

// A refused text: one message on Tab and the focus back on the control, still showing the text; one
// message on Enter, the dialog still open; Esc then puts the stored value back, and the dialog is
// cancelled.
void rechazado(QWidget* w, const char* control, const QString& escrito, const QString& mensaje)
{
    EXPECT_EQ(t(tecleando(Qt::Key_Tab)), t(QStringList{mensaje}));
    hastaQue([&] { return conFoco(w) == QLatin1String(control); }, control);
    EXPECT_EQ(texto(w, control), escrito);
    EXPECT_EQ(t(tecleando(Qt::Key_Return)), t(QStringList{mensaje}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(conFoco(w), QString::fromLatin1(control));
    EXPECT_EQ(texto(w, control), escrito);
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    cerrar(w);
}

const QString kImporteNoValido =
    QStringLiteral("\"%1\" no es un importe válido para Costo; escríbalo como 1,500.50 o $ 1,500.50");

struct CasoTexto {
    const char* escrito;
    const char* mostrado; // after Tab; null: refused
    const char* guardado; // what the column holds afterwards
    QString mensaje;
};

// "Costo:" of the parcel dialog: shown in the money form, taken in every form people write it, and
// refused (with its label) when it is no amount or the column cannot hold it.
TEST(ValoresImporte, CostoDeLaPaqueteria)
{
    const CasoTexto casos[] = {
        {"$ 1,500.50", "$ 1,500.50", "1500.5", {}},
        {"1,500.50", "$ 1,500.50", "1500.5", {}},
        {"1500.5", "$ 1,500.50", "1500.5", {}},
        {"$1500", "$ 1,500.00", "1500", {}},
        {" 12.3456 ", "$ 12.35", "12.3456", {}},
        {"1e3", nullptr, "5100", kImporteNoValido.arg("1e3")},
        {"1,50,0", nullptr, "5100", kImporteNoValido.arg("1,50,0")},
        {"abc", nullptr, "5100", kImporteNoValido.arg("abc")},
        {"-20", nullptr, "5100", QStringLiteral("Costo no admite valores negativos")},
        {"12.34567", nullptr, "5100", QStringLiteral("Costo admite hasta 4 decimales")},
        {"99999999999999999999", nullptr, "5100",
         QStringLiteral("Costo admite valores de $ 0.00 a $ 922,337,203,685,477.5807")},
    };
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(c.escrito);
        ejecutar(path, "update Pedidos set Modo_Entrega = 'Transporte propio', Costo_Paqueteria = 5100 "
                       "where id_pedido = 5150");
        QString antes;
        const bool r = llamar(host, "PaqueteriaPedido", id, "TfrmPedidoEditarPaqueteria", [&](QWidget* w) {
            antes = texto(w, "dceCostoPaqueteria");
            reemplazar(w, "dceCostoPaqueteria", QString::fromUtf8(c.escrito));
            if (!c.mostrado) {
                rechazado(w, "dceCostoPaqueteria", QString::fromUtf8(c.escrito), c.mensaje);
                return;
            }
            EXPECT_EQ(t(tecleando(Qt::Key_Tab)), t(QStringList()));
            EXPECT_EQ(texto(w, "dceCostoPaqueteria"), QString::fromUtf8(c.mostrado));
            EXPECT_EQ(t(clicConMensajes(w, "btnAceptar")), t(QStringList()));
            cerrar(w);
        });
        EXPECT_EQ(antes, "$ 5,100.00");
        EXPECT_EQ(r, c.mostrado != nullptr);
        EXPECT_EQ(ejecutar(path, "select Costo_Paqueteria from Pedidos where id_pedido = 5150"),
                  QString::fromUtf8(c.guardado));
    }
}

// The authorisation with a cost it cannot take is not made; mended, the order is authorised with it.
TEST(ValoresImporte, AutorizarNoSeHaceConUnCostoRechazado)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    ejecutar(path,
             "update Pedidos set Fecha_Entrega = '2026-12-20 15:45:00.000', Condiciones_Pago = 'Contado', "
             "Fecha_Promesa_Pago = '2026-12-01 00:00:00.000', "
             "Modo_Entrega = 'Transporte propio', Costo_Paqueteria = 5100 where id_pedido = 5150");
    QStringList primero, segundo;
    bool abierto = false;
    EXPECT_TRUE(llamar(host, "AutorizarPedido", id, "TfrmPedidoAutorizar", [&](QWidget* w) {
        reemplazar(w, "dceCostoPaqueteria", "1,500.50x");
        primero = tecleando(Qt::Key_Return);
        abierto = w->isVisible();
        borrarTodo();
        teclear("$ 1,500.50");
        segundo = tecleando(Qt::Key_Return);
        cerrar(w);
    }));
    EXPECT_EQ(t(primero), t(QStringList{kImporteNoValido.arg("1,500.50x")}));
    EXPECT_TRUE(abierto);
    EXPECT_EQ(t(segundo), t(QStringList()));
    const auto fila = filaPedido(path, id);
    EXPECT_EQ(fila["Status"].toInt(), 1);
    EXPECT_EQ(fila["Costo_Paqueteria"].toString(), "1500.5");
    EXPECT_EQ(fila["Fecha_Entrega"].toString(), "2026-12-20 15:45:00.000");
}

// "Numero de incidencias:", a spin box: whole numbers typed as people write them; anything else is
// refused with its label, never cut or changed into another number.
TEST(ValoresNumero, NumeroDeIncidencias)
{
    const QString etiqueta = QStringLiteral("Numero de incidencias");
    const CasoTexto casos[] = {
        {"12", "12", "12", {}},
        {"1,200", "1200", "1200", {}},
        {"-5", nullptr, "3", etiqueta + QStringLiteral(" no admite valores negativos")},
        {"abc", nullptr, "3", QStringLiteral("\"abc\" no es un número válido para %1").arg(etiqueta)},
        {"2.5", nullptr, "3", etiqueta + QStringLiteral(" admite solo números enteros")},
        {"99999999999", nullptr, "3", etiqueta + QStringLiteral(" admite valores de 0 a 2,147,483,647")},
    };
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(c.escrito);
        ejecutar(path, "update Pedidos set Numero_Incidencias = 3 where id_pedido = 5150");
        const bool r =
            llamar(porOrdinal(host, 3, "EditarPedidoIncidencias"), host, qint32(id),
                   "TfrmEditarPedidoIncidencias", [&](QWidget* w) {
                       reemplazar(w, "dseNumeroIncidencias", QString::fromUtf8(c.escrito));
                       if (!c.mostrado) {
                           rechazado(w, "dseNumeroIncidencias", QString::fromUtf8(c.escrito), c.mensaje);
                           return;
                       }
                       EXPECT_EQ(t(tecleando(Qt::Key_Tab)), t(QStringList()));
                       EXPECT_EQ(texto(w, "dseNumeroIncidencias"), QString::fromUtf8(c.mostrado));
                       EXPECT_EQ(t(clicConMensajes(w, "btnAceptar")), t(QStringList()));
                       cerrar(w);
                   });
        EXPECT_EQ(r, c.mostrado != nullptr);
        EXPECT_EQ(ejecutar(path, "select Numero_Incidencias from Pedidos where id_pedido = 5150"),
                  QString::fromUtf8(c.guardado));
    }
}

} // namespace
} // namespace zv::test::acciones
