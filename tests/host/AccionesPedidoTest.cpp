// The seven order actions through the host, each reached by its ordinal: accepted, exactly its own
// columns change; cancelled, nothing; an unknown order, a clear refusal; a change by another user
// between opening and accepting, the reason shown and nothing written.
#include "tests/host/AccionesPedido.h"
#include "tests/support/Capturas.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

namespace zv::test::acciones {
namespace {

// One order action as a row of the parameterised suite: nombre names the test, ordinal and
// exportacion must agree in the module's table, dialogo is the object name of the dialog the
// export shows, titulo its window title, and textoError the start of every refusal box.
struct Caso {
    const char* nombre;
    int ordinal;
    const char* exportacion;
    const char* dialogo;
    const char* titulo;
    const char* textoError;
    // Fills the shown dialog as a person would, and accepts it as the last step.
    std::function<void(QWidget*)> llenar;
    // Kept apart from llenar so the retry test can accept again without typing anything.
    std::function<void(QWidget*)> aceptar;
    // The Pedidos columns an accepted dialog changes, sorted as cambiadas sorts them.
    QStringList cambiadas;
};

// Eight cases for seven exports: EntregarPedido is reached under ordinals 13 and 17, filled in a
// different order and date format, and accepted with a click or with Enter. The accept steps mix a
// click on btnAceptar, Return to the focused widget and Return sent to the dialog itself.
const Caso kCasos[] = {
    {"Autorizar",
     21,
     "AutorizarPedido",
     "TfrmPedidoAutorizar",
     "Autorizar Pedido",
     "Error al autorizar el pedido",
     [](QWidget* w) {
         escribirEn(w, "ddeFecha", "20/06/2026");
         escribirEn(w, "dcbCondiciones", "Contado");
         escribirEn(w, "ddeFechaPromesaPago", "15-jul-2026");
         escribirEn(w, "dcbModoEntrega", "Cliente");
     },
     [](QWidget* w) { clic(w, "btnAceptar"); },
     {"Condiciones_Pago", "Fecha_Autorizacion", "Fecha_Entrega", "Fecha_Promesa_Pago", "Modo_Entrega",
      "Saldo", "Status"}},
    {"Entregar13",
     13,
     "EntregarPedido",
     "TfrmEntregarPedido",
     "Entregar pedido",
     "Error al entregar el pedido",
     [](QWidget* w) {
         escribirEn(w, "ddeFecha", "20/06/2026");
         escribirEn(w, "dbtNumeroSalida", "S-0001");
     },
     [](QWidget* w) { clic(w, "btnAceptar"); },
     {"Fecha_Salida", "Numero_Salida", "Status"}},
    {"Entregar17",
     17,
     "EntregarPedido",
     "TfrmEntregarPedido",
     "Entregar pedido",
     "Error al entregar el pedido",
     [](QWidget* w) {
         escribirEn(w, "dbtNumeroSalida", "S-0002");
         escribirEn(w, "ddeFecha", "3 ago 2026");
     },
     [](QWidget*) { tecla(Qt::Key_Return); },
     {"Fecha_Salida", "Numero_Salida", "Status"}},
    {"Cerrar",
     9,
     "CerrarPedido",
     "TfrmCerrarPedido",
     "Cerrar pedido",
     "Error al cerrar el pedido",
     [](QWidget*) {},
     [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); },
     {"Fecha_Cerrar", "Status"}},
    {"Cancelar",
     16,
     "CancelarPedido",
     "TfrmCancelarPedido",
     "Cancelar el pedido",
     "Error al cancelar el pedido",
     [](QWidget* w) {
         escribirEn(w, "dlcTipoCancelacion", "Error");
         escribirEn(w, "memCancelacion", "Capturado dos veces");
     },
     [](QWidget* w) { clic(w, "btnAceptar"); },
     {"Observaciones", "Status", "id_tipocancelacion"}},
    {"Cobranza",
     20,
     "CobranzaPedido",
     "TfrmPedidoCobranza",
     "Cobranza del pedido",
     "Error al modificar cobranza",
     [](QWidget* w) { escribirEn(w, "dbtCobranza", QStringLiteral(" y después a Ana")); },
     [](QWidget*) { tecla(Qt::Key_Return); },
     {"Cobranza"}},
    {"Promesa",
     19,
     "PromesaPago",
     "TfrmPedidoPromesaPago",
     "Fecha promesa de pago",
     "Error al modificar la fecha promesa de pago",
     [](QWidget* w) {
         escribirEn(w, "dcbCondiciones", "Credito");
         escribirEn(w, "ddeFechaPromesaPago", "15-jul-2026");
     },
     [](QWidget*) { tecla(Qt::Key_Return); },
     {"Condiciones_Pago", "Fecha_Promesa_Pago"}},
    {"Paqueteria",
     18,
     "PaqueteriaPedido",
     "TfrmPedidoEditarPaqueteria",
     "Editar paqueteria",
     "Error al modificar la paquetería del pedido",
     [](QWidget* w) {
         escribirEn(w, "dcbModoEntrega", "Transporte p");
         escribirEn(w, "dceCostoPaqueteria", "99.5");
     },
     [](QWidget*) { tecla(Qt::Key_Return); },
     {"Costo_Paqueteria", "Modo_Entrega"}},
};

// Each TEST_P below runs once per case, on a new ExportHarness with order 5150 seeded again.
class AccionesPedido : public ::testing::TestWithParam<Caso> {};

TEST_P(AccionesPedido, AcceptedChangesExactlyItsColumns)
{
    const Caso& c = GetParam();
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    const auto antes = filaPedido(path, id);
    // Read before the call, since the client row lies outside the order's column diff.
    const QString clienteAntes = ejecutar(path, "select Ultima_venta from Clientes where id_cliente = 701");
    bool mostrado = false;
    EXPECT_TRUE(llamar(
        porOrdinal(host, c.ordinal, c.exportacion), host, id, c.dialogo,
        [&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titulo));
            c.llenar(w);
            c.aceptar(w);
        },
        &mostrado));
    // A false mostrado means the dialog never appeared, and the column check below would then say
    // nothing about it.
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(cambiadas(antes, filaPedido(path, id)), c.cambiadas);
    // Only the authorisation stores the client's last sale.
    EXPECT_EQ(ejecutar(path, "select Ultima_venta from Clientes where id_cliente = 701") != clienteAntes,
              QLatin1String(c.exportacion) == "AutorizarPedido");
}

TEST_P(AccionesPedido, CancelledWithEscapeWritesNothing)
{
    const Caso& c = GetParam();
    ExportHarness host;
    const qint64 id = pedidoDePrueba(host.databasePath());
    // A fingerprint over every table the actions could touch, not just the order row, so a stray
    // write anywhere fails the test.
    const QByteArray antes = huella(host.databasePath());
    bool mostrado = false;
    EXPECT_FALSE(llamar(
        porOrdinal(host, c.ordinal, c.exportacion), host, id, c.dialogo,
        [&](QWidget* w) {
            c.llenar(w);
            // A first Escape may only drop the edit being typed.
            for (int i = 0; i < 3 && w->isVisible(); ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                                Qt::Key_Escape);
            EXPECT_FALSE(w->isVisible());
        },
        &mostrado));
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(huella(host.databasePath()), antes);
}

// Cancelar reached with Tab and pressed with Enter cancels: it must not press the default Aceptar
// (which saved) nor leave the dialog open.
TEST_P(AccionesPedido, TabToCancelarAndEnterWritesNothing)
{
    const Caso& c = GetParam();
    ExportHarness host;
    const qint64 id = pedidoDePrueba(host.databasePath());
    const QByteArray antes = huella(host.databasePath());
    bool mostrado = false;
    EXPECT_FALSE(llamar(
        porOrdinal(host, c.ordinal, c.exportacion), host, id, c.dialogo,
        [&](QWidget* w) {
            c.llenar(w);
            w->activateWindow();
            // Tab only moves focus in the active window, so activation is waited for first.
            QTRY_VERIFY(w->isActiveWindow());
            QWidget* cancelar = w->findChild<QWidget*>("btnCancelar");
            QStringList paso;
            // At most 30 Tabs; paso records where focus landed after each one, printed if
            // btnCancelar is never reached.
            for (int i = 0; i < 30 && QApplication::focusWidget() != cancelar; ++i) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Tab);
                paso << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "-");
            }
            EXPECT_EQ(QApplication::focusWidget(), cancelar) << paso.join(' ').toStdString();
            // Enter is pressed only on Cancelar, never on whatever else holds focus, which could
            // be the default Aceptar.
            if (QApplication::focusWidget() == cancelar)
                tecla(Qt::Key_Return);
            EXPECT_FALSE(w->isVisible());
            // If the dialog is still open, Escape closes it so the call returns and the
            // fingerprint can be checked.
            for (int i = 0; i < 3 && w->isVisible(); ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                                Qt::Key_Escape);
        },
        &mostrado));
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(huella(host.databasePath()), antes);
}

// An order that is not there, and 0, which would make a new blank order: only EditarPedido makes
// orders.
TEST_P(AccionesPedido, UnknownOrderOrZeroIsRefusedByItsNumber)
{
    const Caso& c = GetParam();
    ExportHarness host;
    pedidoDePrueba(host.databasePath());
    const QByteArray antes = huella(host.databasePath());
    // 987654 has no row in the seeded base; 0 is the id that would make a new order. The
    // fingerprint is taken once before the loop and must hold after each id.
    for (const qint32 id : {987654, 0}) {
        SCOPED_TRACE(id);
        QString texto;
        // The refusal comes as a message box; the handler keeps its text and closes it with
        // Return.
        cuandoAparezca(esCaja, [&](QWidget* caja) {
            texto = qobject_cast<QMessageBox*>(caja)->text();
            QTest::keyClick(caja, Qt::Key_Return);
        });
        // Called directly as user 1 with no dialog handler, since no dialog may open before the
        // refusal.
        EXPECT_FALSE(porOrdinal(host, c.ordinal, c.exportacion)(host.window(), 1, id));
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.textoError))) << texto.toStdString();
        // The closing quote after the number pins its end, so the message must name this id and
        // not a longer one that starts with it.
        EXPECT_TRUE(texto.contains(QStringLiteral("No se encontró el pedido %1\"").arg(id)))
            << texto.toStdString();
        EXPECT_EQ(huella(host.databasePath()), antes);
    }
}

// The save is refused: the reason, then the dialog again to try once more or leave; left, the call
// is false and the other user's values stay.
TEST_P(AccionesPedido, AChangeByAnotherUserIsRefusedWithItsReason)
{
    const Caso& c = GetParam();
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    QString texto;
    bool mostrado = false, otraVez = false;
    const bool r = llamar(
        porOrdinal(host, c.ordinal, c.exportacion), host, id, c.dialogo,
        [&](QWidget* w) {
            // The other user writes every column any of the actions changes.
            ejecutar(path, "update Pedidos set Status = 5, Cobranza = 'del otro', "
                           "Condiciones_Pago = 'Otro', Modo_Entrega = 'Otro' "
                           "where id_pedido = 5150");
            // Armed before accepting, since the refusal box appears during aceptar. Inside it the
            // handler for the dialog's return is armed before Return dismisses the box, because
            // the dialog comes back right after; that handler leaves it discarding.
            cuandoAparezca(esCaja, [&](QWidget* caja) {
                texto = qobject_cast<QMessageBox*>(caja)->text();
                cuandoAparezca(porNombre(c.dialogo), [&](QWidget* d) {
                    otraVez = true;
                    salirDescartando(d);
                });
                QTest::keyClick(caja, Qt::Key_Return);
            });
            c.llenar(w);
            c.aceptar(w);
        },
        &mostrado);
    EXPECT_TRUE(mostrado);
    EXPECT_TRUE(otraVez) << "the dialog comes back after the reason";
    EXPECT_FALSE(r);
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.textoError))) << texto.toStdString();
    // Longer than the title plus a few characters, so the box carries a reason after it.
    EXPECT_GT(texto.size(), qsizetype(strlen(c.textoError)) + 4) << "sin la razón";
    const auto despues = filaPedido(path, id);
    // All four columns keep the other user's values, so nothing of the refused save was written.
    EXPECT_EQ(despues["Status"].toInt(), 5);
    EXPECT_EQ(despues["Cobranza"].toString(), "del otro");
    EXPECT_EQ(despues["Modo_Entrega"].toString(), "Otro");
    EXPECT_EQ(despues["Condiciones_Pago"].toString(), "Otro");
    // The client's last sale keeps its seeded value too.
    EXPECT_EQ(ejecutar(path, "select Ultima_venta from Clientes where id_cliente = 701"),
              "2020-01-02 03:04:05.000");
}

// The server refuses the first save (a trigger stands in for another workstation's lock, gone once
// the reason is read): the dialog comes back on what was typed, and accepting it again, without typing
// anything more, saves exactly the action's columns, the cancellation's block once.
TEST_P(AccionesPedido, ARefusedSaveOpensTheDialogAgainOnWhatWasTyped)
{
    const Caso& c = GetParam();
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    const auto antes = filaPedido(path, id);
    // While this trigger exists, every update of Pedidos aborts with this reason.
    ejecutar(path, "create trigger otra_estacion before update on Pedidos begin "
                   "select raise(abort, 'el pedido está abierto en otra estación'); end");
    QString texto;
    bool otraVez = false;
    const bool r = llamar(porOrdinal(host, c.ordinal, c.exportacion), host, id, c.dialogo, [&](QWidget* w) {
        cuandoAparezca(esCaja, [&](QWidget* caja) {
            texto = qobject_cast<QMessageBox*>(caja)->text();
            // Dropped while the box is up, so the second accept finds nothing in its way.
            ejecutar(path, "drop trigger otra_estacion");
            cuandoAparezca(porNombre(c.dialogo), [&](QWidget* d) {
                otraVez = true;
                d->activateWindow();
                QTRY_VERIFY(d->isActiveWindow());
                capturar(d, QStringLiteral("Rechazo-") + QLatin1String(c.nombre));
                // Accepts again on what the first attempt typed; llenar is not run a second time.
                c.aceptar(d);
            });
            QTest::keyClick(caja, Qt::Key_Return);
        });
        c.llenar(w);
        c.aceptar(w);
    });
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.textoError))) << texto.toStdString();
    EXPECT_TRUE(texto.contains("el pedido está abierto en otra estación")) << texto.toStdString();
    EXPECT_TRUE(otraVez);
    // The retry saved, so the call reports success.
    EXPECT_TRUE(r);
    const auto despues = filaPedido(path, id);
    EXPECT_EQ(cambiadas(antes, despues), c.cambiadas);
    // Counted so that text kept from the refused attempt and added again by the retry shows up as
    // a second copy.
    if (QLatin1String(c.exportacion) == "CancelarPedido") {
        EXPECT_EQ(despues["Observaciones"].toString().count("Capturado dos veces"), 1)
            << despues["Observaciones"].toString().toStdString();
    }
}

// Test names come from nombre, so each case's nombre must be unique and a valid test name; the two
// Entregar cases differ by their ordinal for that reason.
INSTANTIATE_TEST_SUITE_P(Exportaciones, AccionesPedido, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nombre); });

// Pictures of each dialog on a demo order, for people to look at: written only when ZV_CAPTURAS names a
// folder (run under xvfb-run with QT_QPA_PLATFORM=xcb for real fonts).
TEST(AccionesPedidoPictures, EveryDialogOnADemoOrder)
{
    if (qEnvironmentVariable("ZV_CAPTURAS").isEmpty())
        GTEST_SKIP() << "ZV_CAPTURAS no está puesta";
    ExportHarness host(40);
    const QString path = host.databasePath();
    // A demo order with a client that has addresses, an outside carrier and payment promises.
    const QString id =
        ejecutar(path, "select p.id_pedido from Pedidos p where p.Modo_Entrega like 'Transporte o%' "
                       "and p.Total_Pagos >= 2 order by p.id_pedido limit 1");
    // Without such an order in the demo base there is nothing to picture.
    ASSERT_FALSE(id.isEmpty());
    const struct {
        const char* exportacion;
        const char* dialogo;
        const char* archivo;
    } dialogos[] = {
        {"AutorizarPedido", "TfrmPedidoAutorizar", "fPedidoAutorizar"},
        {"EntregarPedido", "TfrmEntregarPedido", "fEntregarPedido"},
        {"CerrarPedido", "TfrmCerrarPedido", "fCerrarPedido"},
        {"CancelarPedido", "TfrmCancelarPedido", "fCancelarPedido"},
        {"CobranzaPedido", "TfrmPedidoCobranza", "fPedidoCobranza"},
        {"PromesaPago", "TfrmPedidoPromesaPago", "fPedidoPromesaPago"},
        {"PaqueteriaPedido", "TfrmPedidoEditarPaqueteria", "fPedidoEditarPaqueteria"},
    };
    for (const auto& d : dialogos) {
        bool mostrado = false;
        // The call's result is ignored: each dialog is only pictured and then left with Escape.
        llamar(
            host, d.exportacion, id.toInt(), d.dialogo,
            [&](QWidget* w) {
                // Waits until the window is exposed so the picture shows the painted dialog.
                EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
                capturar(w, QString::fromLatin1(d.archivo));
                QTest::keyClick(w, Qt::Key_Escape);
            },
            &mostrado);
        EXPECT_TRUE(mostrado) << d.exportacion;
    }
}

} // namespace
} // namespace zv::test::acciones
