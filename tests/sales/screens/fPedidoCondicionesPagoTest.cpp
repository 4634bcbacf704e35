// The payment conditions frame as the payment-promise dialog shows it over an order: the number of
// payments typed or chosen with the arrows enables their marks and dates, the conditions and the first
// promised date are asked for in Spanish, and what is typed reaches the order.
#include "sales/screens/fPedidoCondicionesPago.h"

#include "sales/screens/fPedidoPromesaPago.h"
#include "tests/sales/screens/DialogoPedidoTestUtil.h"

namespace zv::test {
namespace {

class fPedidoCondicionesPago : public DialogoPedido<TfrmPedidoPromesaPago> {
protected:
    // "1" for each of payments 2 to 5 whose mark and date are both enabled.
    QString habilitados() const
    {
        QString s;
        for (int k = 2; k <= 5; ++k) {
            const QByteArray pago = "dchPago" + QByteArray::number(k);
            const QByteArray fecha = "ddeFechaPromesaPago" + QByteArray::number(k);
            s += control(pago.constData())->isEnabled() && control(fecha.constData())->isEnabled() ? u'1'
                                                                                                   : u'0';
        }
        return s;
    }
};

// The number of payments is stored as soon as it is chosen and enables the marks and dates of exactly
// that many payments; the first is always there. Fewer payments keep the dates of the others.
TEST_F(fPedidoCondicionesPago, TheNumberOfPaymentsEnablesTheirMarksAndDatesAndClearsNothing)
{
    abrir(QStringLiteral("Condiciones_Pago = 'Credito', Fecha_Promesa_Pago = '2027-01-05 00:00:00.000', "
                         "Fecha_Promesa_Pago_4 = '2027-04-05 00:00:00.000', "
                         "Fecha_Promesa_Pago_5 = '2027-05-05 00:00:00.000'"));
    // No number stored: only the first payment.
    EXPECT_EQ(habilitados(), "0000");
    EXPECT_TRUE(control("dchPago1")->isEnabled());
    EXPECT_TRUE(control("ddeFechaPromesaPago")->isEnabled());

    // The dialog opens on the conditions; the number is two Tabs away.
    ASSERT_TRUE(enfocado("dcbCondiciones"));
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(enfocado("dcbTotalpagos"));
    const struct {
        const char* tecleado; // typed, or empty for the arrow
        Qt::Key flecha;
        int pagos;
        const char* habilitados;
    } casos[] = {
        {"5", Qt::Key_unknown, 5, "1111"}, {"", Qt::Key_Up, 4, "1110"}, {"", Qt::Key_Up, 3, "1100"},
        {"", Qt::Key_Up, 2, "1000"},       {"", Qt::Key_Up, 1, "0000"}, {"", Qt::Key_Down, 2, "1000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagos);
        teclearOPulsar(c.tecleado, c.flecha);
        EXPECT_EQ(pedido("Total_Pagos").asInteger(), c.pagos);
        EXPECT_EQ(habilitados(), c.habilitados);
    }
    EXPECT_TRUE(aceptar());
    EXPECT_EQ(pedido("Total_Pagos").asInteger(), 2);
    EXPECT_EQ(pedido("Fecha_Promesa_Pago_4").asDateTime().date(), QDate(2027, 4, 5));
    EXPECT_EQ(pedido("Fecha_Promesa_Pago_5").asDateTime().date(), QDate(2027, 5, 5));
}

// Typed from the keyboard, Tab after Tab: Aceptar asks for the conditions, then for the first promised
// date, each time in Spanish and with the focus on what is missing; then every value is on the order as
// typed, the conditions in the customer's own words.
TEST_F(fPedidoCondicionesPago, TheConditionsAndTheirPromisesAreTypedAndHandedToTheOrder)
{
    abrir();
    EXPECT_FALSE(aceptar());
    EXPECT_EQ(textos(), QStringList{"Debe escribir o seleccionar Seleccione las condiciones de pago para "
                                    "poder continuar"});
    ASSERT_TRUE(enfocado("dcbCondiciones"));

    ASSERT_NO_FATAL_FAILURE(recorrer({{"dcbCondiciones", "Crédito a 30 días"},
                                      {"dtwAnticipo", "", Qt::Key_Space},
                                      {"dcbTotalpagos", "3"},
                                      {"dchPago1", "", Qt::Key_Space}}));
    ASSERT_TRUE(enfocado("ddeFechaPromesaPago"));
    EXPECT_FALSE(aceptar());
    EXPECT_EQ(textos().value(1), "Debe escribir o seleccionar Indique la fecha de promesa de pago para poder "
                                 "continuar");
    ASSERT_TRUE(enfocado("ddeFechaPromesaPago"));
    // Three payments: Tab walks the marks and dates of the second and the third.
    ASSERT_NO_FATAL_FAILURE(recorrer({{"ddeFechaPromesaPago", "15/07/2026"},
                                      {"dchPago2", ""},
                                      {"ddeFechaPromesaPago2", ""},
                                      {"dchPago3", ""}}));
    ASSERT_TRUE(enfocado("ddeFechaPromesaPago3"));
    teclear(QStringLiteral("20 ago 2026"));
    EXPECT_TRUE(aceptar());
    EXPECT_EQ(textos().size(), 2);

    EXPECT_EQ(pedido("Condiciones_Pago").asString(), QStringLiteral("Crédito a 30 días"));
    EXPECT_TRUE(pedido("Anticipo").asBoolean());
    EXPECT_EQ(pedido("Total_Pagos").asInteger(), 3);
    EXPECT_TRUE(pedido("Pago_1").asBoolean());
    EXPECT_FALSE(pedido("Pago_2").asBoolean());
    // Dates without their time.
    EXPECT_EQ(pedido("Fecha_Promesa_Pago").asDateTime(), QDateTime(QDate(2026, 7, 15), QTime(0, 0)));
    EXPECT_EQ(pedido("Fecha_Promesa_Pago_3").asDateTime(), QDateTime(QDate(2026, 8, 20), QTime(0, 0)));
    EXPECT_TRUE(pedido("Fecha_Promesa_Pago_2").isNull());
}

} // namespace
} // namespace zv::test
