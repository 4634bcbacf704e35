// AutorizarPedido through the host: the dialog typed into as a person would, its validators one at a
// time in their order, and exactly the authorisation's columns written in one transaction.
#include "tests/host/AccionesPedido.h"
#include "tests/host/ControlesValores.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QTest>

namespace zv::test::acciones {
namespace {

// Refusals come one per click in the order delivery date, payment conditions, promise date,
// delivery mode. Each step fills only what the previous refusal named, so moving a validator
// changes the expected list.
TEST(AutorizarPedido, ValidatorsRefuseOneAtATimeThenTheAuthorisationIsStoredWhole)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    const auto antes = filaPedido(path, id);
    // Taken one second back and later stripped of its milliseconds, so a timestamp stored at whole
    // seconds within the same second as the start still compares as not earlier.
    const QDateTime inicio = QDateTime::currentDateTime().addSecs(-1);

    QStringList refusals;
    QString enfocadoTrasFecha;
    bool mostrado = false;
    const bool r = llamar(
        host, "AutorizarPedido", id, "TfrmPedidoAutorizar",
        [&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Autorizar Pedido");
            // Nothing given: only the delivery date is named, although the frames are empty too.
            refusals << clicConMensajes(w, "btnAceptar");
            // Read right after the first refusal, so it shows where that refusal leaves focus.
            enfocadoTrasFecha = enfocado(w);
            escribirEn(w, "ddeFecha", "20/06/2026");
            refusals << clicConMensajes(w, "btnAceptar");
            escribirEn(w, "dcbCondiciones", QStringLiteral("Crédito a 30 días y algo más largo"));
            refusals << clicConMensajes(w, "btnAceptar");
            escribirEn(w, "ddeFechaPromesaPago", "15 jul 2026");
            refusals << clicConMensajes(w, "btnAceptar");
            // The carrier controls wait for the outside-carrier mode.
            auto* paqueteria = w->findChild<QComboBox*>("dlcPaqueteria");
            EXPECT_FALSE(paqueteria->isEnabled());
            // The typed prefix ends up as the full entry "Transporte o paqueteria externa" in the
            // row, and only this mode turns the carrier list on.
            escribirEn(w, "dcbModoEntrega", "Transporte o");
            EXPECT_TRUE(paqueteria->isEnabled());
            escribirEn(w, "dlcPaqueteria", "Fletes");
            escribirEn(w, "dceCostoPaqueteria", "250.5");
            // Every field the four refusals named is now filled, so this fifth click must go
            // through and close the dialog with a true result.
            refusals << clicConMensajes(w, "btnAceptar");
        },
        &mostrado);
    EXPECT_TRUE(mostrado);
    EXPECT_TRUE(r);
    EXPECT_EQ(refusals,
              (QStringList{mensaje("Fecha de entrega"), mensaje("Seleccione las condiciones de pago"),
                           mensaje("Indique la fecha de promesa de pago"), mensaje("Modo de entrega")}));
    EXPECT_EQ(enfocadoTrasFecha, "ddeFecha");

    const auto despues = filaPedido(path, id);
    // The list names exactly the nine columns expected to change, so any other column written, or
    // any of these left alone, fails the test.
    EXPECT_EQ(cambiadas(antes, despues),
              (QStringList{"Condiciones_Pago", "Costo_Paqueteria", "Fecha_Autorizacion", "Fecha_Entrega",
                           "Fecha_Promesa_Pago", "Modo_Entrega", "Saldo", "Status", "id_paqueteria"}));
    EXPECT_EQ(despues["Status"].toInt(), 1);
    EXPECT_DOUBLE_EQ(despues["Saldo"].toDouble(), 1160);
    // The combo stops at the column's 20 characters.
    EXPECT_EQ(despues["Condiciones_Pago"].toString(), QStringLiteral("Crédito a 30 días y "));
    EXPECT_EQ(despues["Modo_Entrega"].toString(), "Transporte o paqueteria externa");
    EXPECT_EQ(despues["id_paqueteria"].toLongLong(), 32);
    EXPECT_DOUBLE_EQ(despues["Costo_Paqueteria"].toDouble(), 250.5);
    EXPECT_EQ(despues["Fecha_Entrega"].toString().left(10), "2026-06-20");
    EXPECT_EQ(despues["Fecha_Promesa_Pago"].toString().left(10), "2026-07-15");
    const QDateTime autorizado =
        QDateTime::fromString(despues["Fecha_Autorizacion"].toString().left(19), "yyyy-MM-dd HH:mm:ss");
    // Example: a start of 10:00:05.700 is moved back to 10:00:04.700 and compared as 10:00:04.000,
    // so an authorisation stored as 10:00:04 still passes.
    EXPECT_GE(autorizado, inicio.addMSecs(-inicio.time().msec()));
    EXPECT_LE(autorizado, QDateTime::currentDateTime());
    // The client's last sale, in the same transaction.
    const QDateTime venta = QDateTime::fromString(
        ejecutar(path, "select Ultima_venta from Clientes where id_cliente = 701").left(19),
        "yyyy-MM-dd HH:mm:ss");
    // Checking this against the same start shows the client row was written during this same call.
    EXPECT_GE(venta, inicio.addMSecs(-inicio.time().msec()));
}

// The authorisation with a cost it cannot take is not made; mended, the order is authorised with it.
TEST(ValoresImporte, AutorizarNoSeHaceConUnCostoRechazado)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    // The row is pre-filled with fixed id 5150, taken to be the test order, so every validator
    // before the cost passes and only the cost can refuse.
    ejecutar(path,
             "update Pedidos set Fecha_Entrega = '2026-12-20 15:45:00.000', Condiciones_Pago = 'Contado', "
             "Fecha_Promesa_Pago = '2026-12-01 00:00:00.000', "
             "Modo_Entrega = 'Transporte propio', Costo_Paqueteria = 5100 where id_pedido = 5150");
    QStringList primero, segundo;
    bool abierto = false;
    EXPECT_TRUE(llamar(host, "AutorizarPedido", id, "TfrmPedidoAutorizar", [&](QWidget* w) {
        // The trailing x makes the text no amount. Return then brings the message naming the text
        // as typed, and the dialog stays open.
        reemplazar(w, "dceCostoPaqueteria", "1,500.50x");
        primero = tecleando(Qt::Key_Return);
        abierto = w->isVisible();
        borrarTodo();
        // The currency sign and thousands separator are taken, since this Return brings no message
        // and 1500.5 is stored.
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
    // The pre-set delivery time 15:45 survives, so the dialog does not rewrite the date it loaded.
    EXPECT_EQ(fila["Fecha_Entrega"].toString(), "2026-12-20 15:45:00.000");
}

} // namespace
} // namespace zv::test::acciones
