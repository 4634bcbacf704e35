// The delivery frame as the parcel dialog shows it over an order: the mode chosen from the keyboard
// enables what it needs, the carrier's data typed as people write it reaches the order, and what it
// cannot take is refused in Spanish.
#include "sales/screens/fPedidoPaqueteria.h"

#include "sales/screens/fPedidoEditarPaqueteria.h"
#include "tests/sales/screens/DialogoPedidoTestUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace zv::test {
namespace {

class fPedidoPaqueteria : public DialogoPedido<TfrmPedidoEditarPaqueteria> {
protected:
    void SetUp() override
    {
        DialogoPedido::SetUp();
        sql("insert into paqueterias (id_paqueteria, Nombre) values (31, 'Envíos Rápidos'), (32, 'Fletes')");
        // As the export opens it besides the order.
        dm->fdqPaqueteria.open();
    }
    // "1" for each enabled control: the cost and its label, then the carrier's controls and labels.
    QString habilitados() const
    {
        QString s;
        for (const char* c : {"dceCostoPaqueteria", "lblCostoPaqueteria", "dlcPaqueteria", "lblPaqueteria",
                              "dcbPaqueteriaModo", "lblPaqueteriaModo", "dcbPaqueteriaPago",
                              "lblPaqueteriaPago", "dchSolicitarFacturaPaqueteria"})
            s += control(c)->isEnabled() ? u'1' : u'0';
        return s;
    }
};

// The dialog opens on the mode box; each mode chosen there with the keys reaches the order at once and
// enables what it needs: the cost for any transport, the carrier's controls only for an outside one.
TEST_F(fPedidoPaqueteria, TheModeChosenByKeysIsStoredAndEnablesWhatItNeeds)
{
    // A stored mode that is none of the three shows no choice and enables nothing.
    abrir(QStringLiteral("Modo_Entrega = 'Por avión'"));
    EXPECT_EQ(control<QComboBox>("dcbModoEntrega")->currentIndex(), -1);
    EXPECT_EQ(habilitados(), "000000000");
    ASSERT_EQ(foco(), control("dcbModoEntrega"));
    const struct {
        const char* teclas; // typed, or empty for the arrow
        Qt::Key flecha;
        const char* modo;
        const char* habilitados;
    } casos[] = {
        {"", Qt::Key_Down, "Cliente recoge en planta", "000000000"},
        {"", Qt::Key_Down, "Transporte propio", "110000000"},
        {"", Qt::Key_Down, "Transporte o paqueteria externa", "111111111"},
        {"", Qt::Key_Up, "Transporte propio", "110000000"},
        {"C", Qt::Key_unknown, "Cliente recoge en planta", "000000000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        teclearOPulsar(c.teclas, c.flecha);
        EXPECT_EQ(pedido("Modo_Entrega").asString(), c.modo);
        EXPECT_EQ(habilitados(), c.habilitados);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// A whole delivery by an outside carrier typed from the keyboard, Tab after Tab: refused without a mode
// and with a negative cost, each time in Spanish and with the focus on what to mend; accepted, every
// value is on the order as typed.
TEST_F(fPedidoPaqueteria, ADeliveryByCarrierIsTypedAndHandedToTheOrder)
{
    abrir();
    EXPECT_EQ(control<QComboBox>("dcbModoEntrega")->placeholderText(), "Seleccione la forma de entrega");
    EXPECT_FALSE(aceptar());
    EXPECT_EQ(textos(), QStringList{"Debe escribir o seleccionar Modo de entrega para poder continuar"});
    EXPECT_EQ(foco(), control("dcbModoEntrega"));

    ASSERT_NO_FATAL_FAILURE(recorrer({{"dcbModoEntrega", "", Qt::Key_Down, 3},
                                      {"dlcPaqueteria", "F"},
                                      {"dcbPaqueteriaModo", "", Qt::Key_Down, 2},
                                      {"dcbPaqueteriaPago", "", Qt::Key_Down, 2},
                                      {"dchSolicitarFacturaPaqueteria", "", Qt::Key_Space}}));
    ASSERT_EQ(foco(), control("dceCostoPaqueteria"));
    teclear(QStringLiteral("-250"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(textos().value(1), "Costo no admite valores negativos");
    // The refused cost gets the focus back, its text as typed.
    QTRY_COMPARE(foco(), control("dceCostoPaqueteria"));
    EXPECT_EQ(control<QLineEdit>("dceCostoPaqueteria")->text(), "-250");
    EXPECT_TRUE(pedido("Costo_Paqueteria").isNull());
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(QStringLiteral("$ 1,500.50"));
    EXPECT_TRUE(aceptar());
    EXPECT_EQ(textos().size(), 2);

    EXPECT_EQ(pedido("Modo_Entrega").asString(), "Transporte o paqueteria externa");
    EXPECT_EQ(pedido("id_paqueteria").asLargeInt(), 32);
    EXPECT_EQ(pedido("Paqueteria_Modo").asString(), "Ocurre");
    EXPECT_EQ(pedido("Paqueteria_Pago").asString(), "Por cobrar");
    EXPECT_TRUE(pedido("SOLICITAR_FACTURA_PAQUETERIA").asBoolean());
    EXPECT_EQ(pedido("Costo_Paqueteria").asCurrency(), Currency::fromText("1500.5"));
}

// The stored outside carrier opens enabled; another mode chosen disables the carrier's controls but
// clears nothing the order holds.
TEST_F(fPedidoPaqueteria, AnotherModeClearsNothing)
{
    abrir(QStringLiteral(
        "Modo_Entrega = 'Transporte o paqueteria externa', id_paqueteria = 31, "
        "Paqueteria_Pago = 'Pagado', SOLICITAR_FACTURA_PAQUETERIA = 1, Costo_Paqueteria = 40"));
    EXPECT_EQ(habilitados(), "111111111");
    EXPECT_EQ(control<QComboBox>("dlcPaqueteria")->currentText(), "Envíos Rápidos");
    ASSERT_EQ(foco(), control("dcbModoEntrega"));
    tecla(Qt::Key_Up);
    tecla(Qt::Key_Up);
    EXPECT_EQ(habilitados(), "000000000");
    EXPECT_TRUE(aceptar());
    EXPECT_EQ(pedido("Modo_Entrega").asString(), "Cliente recoge en planta");
    EXPECT_EQ(pedido("id_paqueteria").asLargeInt(), 31);
    EXPECT_EQ(pedido("Paqueteria_Pago").asString(), "Pagado");
    EXPECT_TRUE(pedido("SOLICITAR_FACTURA_PAQUETERIA").asBoolean());
    EXPECT_EQ(pedido("Costo_Paqueteria").asCurrency(), Currency::fromInt(40));
}

} // namespace
} // namespace zv::test
