// The payment promise dialog typed into through the host: what it enables, refuses and writes.
#include "tests/host/AccionesPedido.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace zv::test::acciones {
namespace {

// The stored number of payments enables payments 2 to 5; lowering it keeps the dates typed.
TEST(PromesaPago, NumberOfPaymentsEnablesTheirDatesAndLoweringItKeepsThem)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    ejecutar(
        path,
        "update Pedidos set Condiciones_Pago = 'Credito', Fecha_Promesa_Pago = '2027-01-05 00:00:00.000', "
        "Fecha_Promesa_Pago_4 = '2027-04-05 00:00:00.000', Total_Pagos = null where id_pedido = 5150");
    auto habilitados = [](QWidget* w) {
        QString s;
        for (int k = 2; k <= 5; ++k)
            s += w->findChild<QWidget*>(QStringLiteral("ddeFechaPromesaPago%1").arg(k))->isEnabled() &&
                         w->findChild<QWidget*>(QStringLiteral("dchPago%1").arg(k))->isEnabled()
                     ? '1'
                     : '0';
        return s;
    };
    QStringList vistos;
    QStringList refusals;
    EXPECT_TRUE(llamar(host, "PromesaPago", id, "TfrmPedidoPromesaPago", [&](QWidget* w) {
        vistos << habilitados(w); // Null: only the first payment
        escribirEn(w, "dcbTotalpagos", "5");
        vistos << habilitados(w);
        escribirEn(w, "ddeFechaPromesaPago5", "9 sept 27");
        escribirEn(w, "dcbTotalpagos", "3");
        vistos << habilitados(w);
        // The first date emptied: the frame's own message, and the dialog stays.
        escribirEn(w, "ddeFechaPromesaPago", "");
        borrarTodo();
        refusals << clicConMensajes(w, "btnAceptar");
        EXPECT_TRUE(w->isVisible());
        escribirEn(w, "ddeFechaPromesaPago", "12.01.2027");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    EXPECT_EQ(vistos, (QStringList{"0000", "1111", "1100"}));
    EXPECT_EQ(refusals, QStringList{mensaje("Indique la fecha de promesa de pago")});
    const auto fila = filaPedido(path, id);
    EXPECT_EQ(fila["Total_Pagos"].toInt(), 3);
    EXPECT_EQ(fila["Fecha_Promesa_Pago"].toString(), "2027-01-12 00:00:00.000");
    EXPECT_EQ(fila["Fecha_Promesa_Pago_4"].toString(), "2027-04-05 00:00:00.000");
    // A payment switched off keeps the date typed for it.
    EXPECT_EQ(fila["Fecha_Promesa_Pago_5"].toString(), "2027-09-09 00:00:00.000");
}

} // namespace
} // namespace zv::test::acciones
