// The carrier dialog typed into through the host: what it enables, refuses and writes.
#include "tests/host/AccionesPedido.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace zv::test::acciones {
namespace {

// Enabling follows the mode's index, on load as well as on a choice, and clears nothing.
TEST(PaqueteriaPedido, ModeEnablesTheCarrierControlsAndIsRequired)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    // The row is loaded with a mode the combo shows no entry for (index -1 below), plus a carrier
    // and a cost that must survive the mode's changes.
    ejecutar(path, "update Pedidos set Modo_Entrega = 'Por avión', id_paqueteria = 31, Costo_Paqueteria = 40 "
                   "where id_pedido = 5150");
    // One character per control, '1' when enabled, in the order cost, carrier, carrier mode,
    // carrier payment (each with its label), then the invoice checkbox. So "110000000" means only
    // the cost and its label.
    auto habilitados = [](QWidget* w) {
        QString s;
        for (const char* c : {"dceCostoPaqueteria", "lblCostoPaqueteria", "dlcPaqueteria", "lblPaqueteria",
                              "dcbPaqueteriaModo", "lblPaqueteriaModo", "dcbPaqueteriaPago",
                              "lblPaqueteriaPago", "dchSolicitarFacturaPaqueteria"})
            s += w->findChild<QWidget*>(QString::fromLatin1(c))->isEnabled() ? '1' : '0';
        return s;
    };
    QStringList vistos;
    QStringList refusals;
    EXPECT_TRUE(llamar(host, "PaqueteriaPedido", id, "TfrmPedidoEditarPaqueteria", [&](QWidget* w) {
        auto* modo = w->findChild<QComboBox*>("dcbModoEntrega");
        EXPECT_EQ(modo->currentIndex(), -1);
        EXPECT_EQ(modo->placeholderText(), "Seleccione la forma de entrega");
        vistos << habilitados(w);
        // With no mode chosen, the only refusal is for the mode, even though the carrier fields
        // are untouched.
        refusals << clicConMensajes(w, "btnAceptar");
        escribirEn(w, "dcbModoEntrega", "Cliente");
        vistos << habilitados(w);
        escribirEn(w, "dcbModoEntrega", "Transporte p");
        vistos << habilitados(w);
        escribirEn(w, "dcbModoEntrega", "Transporte o");
        vistos << habilitados(w);
        // The prefix "Por" is stored as "Por cobrar".
        escribirEn(w, "dcbPaqueteriaPago", "Por");
        escribirEn(w, "dchSolicitarFacturaPaqueteria", "");
        // Space goes to the focused widget, taken to be the checkbox just touched. The stored 1
        // confirms it was toggled.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        clic(w, "btnAceptar");
    }));
    // On load and after "Cliente", everything is off. "Transporte p" turns on only the cost pair,
    // and "Transporte o" turns on all nine.
    EXPECT_EQ(vistos, (QStringList{"000000000", "000000000", "110000000", "111111111"}));
    EXPECT_EQ(refusals, QStringList{mensaje("Modo de entrega")});
    const auto fila = filaPedido(path, id);
    EXPECT_EQ(fila["Modo_Entrega"].toString(), "Transporte o paqueteria externa");
    EXPECT_EQ(fila["Paqueteria_Pago"].toString(), "Por cobrar");
    EXPECT_EQ(fila["SOLICITAR_FACTURA_PAQUETERIA"].toInt(), 1);
    // Kept from before, never cleared by the mode's changes.
    EXPECT_EQ(fila["id_paqueteria"].toLongLong(), 31);
    EXPECT_DOUBLE_EQ(fila["Costo_Paqueteria"].toDouble(), 40);
}

} // namespace
} // namespace zv::test::acciones
