// What each order-action dialog asks for, refuses and writes, typed into through the host.
#include "tests/host/AccionesPedido.h"
#include "tests/host/Capturas.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace zv::test::acciones {
namespace {

// The text of a required control left empty, with its label, used to build the expected refusals.
QString mensaje(const QString& nombre)
{
    return QStringLiteral("Debe escribir o seleccionar %1 para poder continuar").arg(nombre);
}

// The control of the dialog that holds the focus (a combo's or date's inner edit counts as it).
QString enfocado(QWidget* w)
{
    // Unlike conFoco(), this reads the dialog's own focus child, which is set even when another
    // window is active. It also walks up to the nearest named widget without checking that it lies
    // under the dialog.
    QWidget* f = w->focusWidget();
    while (f && f != w && f->objectName().isEmpty())
        f = f->parentWidget();
    return f ? f->objectName() : QString();
}

// Clicks without collecting boxes, for a press that must show none.
void clic(QWidget* w, const char* boton)
{
    QTest::mouseClick(w->findChild<QAbstractButton*>(QString::fromLatin1(boton)), Qt::LeftButton);
}

// Aceptar is pressed three times: with nothing filled in, with only the date, and with a
// 25-character number. Only the first two may show a box.
TEST(EntregarPedido, NumberIsRequiredAfterTheDateAndStopsAtTwentyCharacters)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    QStringList refusals;
    QString foco;
    EXPECT_TRUE(llamar(host, "EntregarPedido", id, "TfrmEntregarPedido", [&](QWidget* w) {
        EXPECT_EQ(w->findChild<QLabel*>("lblNumeroSalida")->text(), QStringLiteral("Número de salida:"));
        refusals << clicConMensajes(w, "btnAceptar");
        // Any date satisfies the first check; the day typed is not verified below.
        escribirEn(w, "ddeFecha", "20");
        refusals << clicConMensajes(w, "btnAceptar");
        // Read right after the second refusal, so it shows where the dialog put the focus.
        foco = enfocado(w);
        // The text has 25 characters and only the first 20, "SAL-2026-00012345678", are stored.
        escribirEn(w, "dbtNumeroSalida", "SAL-2026-000123456789-XYZ");
        refusals << clicConMensajes(w, "btnAceptar");
    }));
    EXPECT_EQ(refusals,
              (QStringList{mensaje("Fecha de salida"), mensaje(QStringLiteral("Número de salida"))}));
    EXPECT_EQ(foco, "dbtNumeroSalida");
    const auto fila = filaPedido(path, id);
    EXPECT_EQ(fila["Numero_Salida"].toString(), "SAL-2026-00012345678");
    // A delivered order is stored with status 2.
    EXPECT_EQ(fila["Status"].toInt(), 2);
    // A date without its time.
    EXPECT_TRUE(fila["Fecha_Salida"].toString().endsWith("00:00:00.000"))
        << fila["Fecha_Salida"].toString().toStdString();
}

// Each cancellation adds this header with CRLF line ends; the tests below build the stored text
// from it.
const QString kBloque = QStringLiteral("\r\n***********************************************************\r\n"
                                       "DETALLE DE LA CANCELACIÓN\r\n");

TEST(CancelarPedido, ReasonThenDetailAreRequiredAndTheBlockIsAppendedEachTime)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    // Both queries use the same filter, so the reason's text and its id come from the same row.
    const QString motivo =
        ejecutar(path, "select Descripcion from tipos_cancelacion where Descripcion like 'Error%'");
    const QString idMotivo =
        ejecutar(path, "select id_tipocancelacion from tipos_cancelacion where Descripcion like 'Error%'");
    QStringList refusals;
    QString foco;
    EXPECT_TRUE(llamar(host, "CancelarPedido", id, "TfrmCancelarPedido", [&](QWidget* w) {
        refusals << clicConMensajes(w, "btnAceptar");
        escribirEn(w, "dlcTipoCancelacion", "Error");
        refusals << clicConMensajes(w, "btnAceptar");
        foco = enfocado(w);
        escribirEn(w, "memCancelacion", "Capturado dos veces");
        // Return in the detail memo starts a new line instead of accepting, which is why the
        // stored detail has "\r\n" between its two lines.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        teclear(QStringLiteral("por el vendedor"));
        refusals << clicConMensajes(w, "btnAceptar");
    }));
    EXPECT_EQ(refusals,
              (QStringList{mensaje(QStringLiteral("Motivo de cancelación")), mensaje("Detalle del motivo")}));
    EXPECT_EQ(foco, "memCancelacion");
    // The existing observations, the block, the reason's text, the detail lines and an end marker,
    // joined with CRLF.
    const QString primero = QStringLiteral("Entrega en andén 3") + kBloque + motivo +
                            QStringLiteral("\r\nCapturado dos veces\r\npor el vendedor\r\n*** FIN ***");
    auto fila = filaPedido(path, id);
    EXPECT_EQ(fila["Observaciones"].toString(), primero);
    // A cancelled order is stored with status 9.
    EXPECT_EQ(fila["Status"].toInt(), 9);
    EXPECT_EQ(fila["id_tipocancelacion"].toString(), idMotivo);

    // A second cancellation appends a second block; an order without observations starts with it.
    ejecutar(path, "update Pedidos set Status = 1 where id_pedido = 5150");
    EXPECT_TRUE(llamar(host, "CancelarPedido", id, "TfrmCancelarPedido", [&](QWidget* w) {
        // No reason is chosen this time, yet the second block repeats it, so the one stored with
        // the order is used.
        escribirEn(w, "memCancelacion", "Otra vez");
        clic(w, "btnAceptar");
    }));
    EXPECT_EQ(filaPedido(path, id)["Observaciones"].toString(),
              primero + kBloque + motivo + QStringLiteral("\r\nOtra vez\r\n*** FIN ***"));
    // With no observations the stored text must start with the block itself. "Pedido" picks the
    // reason shown as "Pedido duplicado".
    ejecutar(path,
             "update Pedidos set Observaciones = null, id_tipocancelacion = null where id_pedido = 5150");
    EXPECT_TRUE(llamar(host, "CancelarPedido", id, "TfrmCancelarPedido", [&](QWidget* w) {
        escribirEn(w, "dlcTipoCancelacion", "Pedido");
        escribirEn(w, "memCancelacion", "Repetido");
        clic(w, "btnAceptar");
    }));
    EXPECT_EQ(filaPedido(path, id)["Observaciones"].toString(),
              kBloque + QStringLiteral("Pedido duplicado\r\nRepetido\r\n*** FIN ***"));
}

TEST(CobranzaPedido, EmptyIsAcceptedAndTextStopsAtFiftyCharacters)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    EXPECT_TRUE(llamar(host, "CobranzaPedido", id, "TfrmPedidoCobranza", [&](QWidget* w) {
        // The control opens on the stored text.
        EXPECT_EQ(w->findChild<QLineEdit*>("dbtCobranza")->text(), "Llamar a Juan");
        escribirEn(w, "dbtCobranza", "");
        borrarTodo();
        // An emptied field is accepted with Return and stored as an empty text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    EXPECT_EQ(filaPedido(path, id)["Cobranza"].toString(), "");
    EXPECT_TRUE(llamar(host, "CobranzaPedido", id, "TfrmPedidoCobranza", [&](QWidget* w) {
        escribirEn(w, "dbtCobranza", "");
        borrarTodo();
        // Typing stops at 50 of the 60 characters.
        teclear(QString(60, u'x'));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    EXPECT_EQ(filaPedido(path, id)["Cobranza"].toString(), QString(50, u'x'));
}

// The stored number of payments enables payments 2 to 5; lowering it keeps the dates typed.
TEST(PromesaPago, NumberOfPaymentsEnablesTheirDatesAndLoweringItKeepsThem)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    // With Total_Pagos null only the first payment is open, while promise 4 already holds a date
    // that must survive.
    ejecutar(
        path,
        "update Pedidos set Condiciones_Pago = 'Credito', Fecha_Promesa_Pago = '2027-01-05 00:00:00.000', "
        "Fecha_Promesa_Pago_4 = '2027-04-05 00:00:00.000', Total_Pagos = null where id_pedido = 5150");
    // Gives one digit per payment 2 to 5: '1' only when both its date and its check box are
    // enabled, e.g. "1100" for three payments.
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
        // Typed while five payments are open. Lowering the count to 3 then disables the date
        // without clearing it, as the last check shows.
        escribirEn(w, "ddeFechaPromesaPago5", "9");
        escribirEn(w, "dcbTotalpagos", "3");
        vistos << habilitados(w);
        // The first date emptied: the frame's own message, and the dialog stays.
        escribirEn(w, "ddeFechaPromesaPago", "");
        borrarTodo();
        refusals << clicConMensajes(w, "btnAceptar");
        EXPECT_TRUE(w->isVisible());
        // "12" alone gives day 12 of today's month, so only the day and the time are checked
        // below.
        escribirEn(w, "ddeFechaPromesaPago", "12");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    EXPECT_EQ(vistos, (QStringList{"0000", "1111", "1100"}));
    EXPECT_EQ(refusals, QStringList{mensaje("Indique la fecha de promesa de pago")});
    const auto fila = filaPedido(path, id);
    EXPECT_EQ(fila["Total_Pagos"].toInt(), 3);
    // Typing into an emptied date starts from today's month.
    EXPECT_EQ(fila["Fecha_Promesa_Pago"].toString().mid(8), "12 00:00:00.000");
    EXPECT_EQ(fila["Fecha_Promesa_Pago_4"].toString(), "2027-04-05 00:00:00.000");
    EXPECT_FALSE(fila["Fecha_Promesa_Pago_5"].isNull());
}

// Enabling follows the mode's index, on load as well as on a choice, and clears nothing.
TEST(PaqueteriaPedido, ModeEnablesTheCarrierControlsAndIsRequired)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    // "Por avión" matches no entry of the mode list, so the combo opens with no choice and every
    // carrier control disabled.
    ejecutar(path, "update Pedidos set Modo_Entrega = 'Por avión', id_paqueteria = 31, Costo_Paqueteria = 40 "
                   "where id_pedido = 5150");
    // One digit per control in this order: cost and its label, carrier, its mode and payment, and
    // the invoice check box.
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
        refusals << clicConMensajes(w, "btnAceptar");
        escribirEn(w, "dcbModoEntrega", "Cliente");
        vistos << habilitados(w);
        // "Transporte p" enables only the cost and its label; "Transporte o" enables all nine.
        escribirEn(w, "dcbModoEntrega", "Transporte p");
        vistos << habilitados(w);
        escribirEn(w, "dcbModoEntrega", "Transporte o");
        vistos << habilitados(w);
        escribirEn(w, "dcbPaqueteriaPago", "Por");
        // Focuses the check box, and Space then ticks it, so SOLICITAR_FACTURA_PAQUETERIA is
        // stored as 1.
        escribirEn(w, "dchSolicitarFacturaPaqueteria", "");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        clic(w, "btnAceptar");
    }));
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

// Pictures of each dialog on a demo order, for people to look at: written only when ZV_CAPTURAS names a
// folder (run under xvfb-run with QT_QPA_PLATFORM=xcb for real fonts).
TEST(AccionesPedidoCapturas, Capturas)
{
    // The pictures are only for viewing, so the test is skipped rather than failed when no folder
    // is named.
    if (qEnvironmentVariable("ZV_CAPTURAS").isEmpty())
        GTEST_SKIP() << "ZV_CAPTURAS no está puesta";
    ExportHarness host(40);
    const QString path = host.databasePath();
    // A demo order with a client that has addresses, an outside carrier and payment promises.
    const QString id =
        ejecutar(path, "select p.id_pedido from Pedidos p where p.Modo_Entrega like 'Transporte o%' "
                       "and p.Total_Pagos >= 2 order by p.id_pedido limit 1");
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
        // Each dialog is captured once it is exposed and then closed with Esc. The flag records
        // whether the export showed the window at all.
        llamar(
            host, d.exportacion, id.toInt(), d.dialogo,
            [&](QWidget* w) {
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
