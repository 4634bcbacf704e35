// The cancellation dialog typed into through the host: what it asks for, refuses and writes.
#include "tests/host/AccionesPedido.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace zv::test::acciones {
namespace {

// Each cancellation adds this separator and heading, then the reason's description, a CRLF, the
// detail's lines joined by CRLF, and a CRLF with *** FIN ***; the expected texts below are built
// from it.
const QString kBloque = QStringLiteral("\r\n***********************************************************\r\n"
                                       "DETALLE DE LA CANCELACIÓN\r\n");

TEST(CancelarPedido, ReasonThenDetailAreRequiredAndTheBlockIsAppendedEachTime)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    // The reason's text and key are both read with the same filter, so the expectations follow
    // whatever that row holds instead of fixing its wording.
    const QString motivo =
        ejecutar(path, "select Descripcion from tipos_cancelacion where Descripcion like 'Error%'");
    const QString idMotivo =
        ejecutar(path, "select id_tipocancelacion from tipos_cancelacion where Descripcion like 'Error%'");
    QStringList refusals;
    QString foco;
    // Aceptar is clicked three times: with nothing chosen, with only the reason, and with both;
    // only two refusals are expected, so the third click must raise no box.
    EXPECT_TRUE(llamar(host, "CancelarPedido", id, "TfrmCancelarPedido", [&](QWidget* w) {
        refusals << clicConMensajes(w, "btnAceptar");
        escribirEn(w, "dlcTipoCancelacion", "Error");
        refusals << clicConMensajes(w, "btnAceptar");
        foco = enfocado(w);
        escribirEn(w, "memCancelacion", "Capturado dos veces");
        // Return in the detail memo adds a line instead of accepting, so the detail is stored as
        // two lines joined by CRLF.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        teclear(QStringLiteral("por el vendedor"));
        refusals << clicConMensajes(w, "btnAceptar");
    }));
    EXPECT_EQ(refusals,
              (QStringList{mensaje(QStringLiteral("Motivo de cancelación")), mensaje("Detalle del motivo")}));
    EXPECT_EQ(foco, "memCancelacion");
    const QString primero = QStringLiteral("Entrega en andén 3") + kBloque + motivo +
                            QStringLiteral("\r\nCapturado dos veces\r\npor el vendedor\r\n*** FIN ***");
    auto fila = filaPedido(path, id);
    EXPECT_EQ(fila["Observaciones"].toString(), primero);
    EXPECT_EQ(fila["Status"].toInt(), 9);
    EXPECT_EQ(fila["id_tipocancelacion"].toString(), idMotivo);

    // A second cancellation appends a second block; an order without observations starts with it.
    ejecutar(path, "update Pedidos set Status = 1 where id_pedido = 5150");
    // No reason is chosen here, yet the expected block carries motivo again, so the dialog offers
    // the reason the order already keeps.
    EXPECT_TRUE(llamar(host, "CancelarPedido", id, "TfrmCancelarPedido", [&](QWidget* w) {
        escribirEn(w, "memCancelacion", "Otra vez");
        clic(w, "btnAceptar");
    }));
    EXPECT_EQ(filaPedido(path, id)["Observaciones"].toString(),
              primero + kBloque + motivo + QStringLiteral("\r\nOtra vez\r\n*** FIN ***"));
    // With Observaciones null, the stored text starts at kBloque itself; typing Pedido picks the
    // reason whose description is Pedido duplicado.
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

} // namespace
} // namespace zv::test::acciones
