#include "sales/exports/CallFrame.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/support/EnlaceRoto.h"

namespace {

using zv::test::dZarvekPedidosFixture;

class GuardarDocumento : public dZarvekPedidosFixture {
protected:
    qint64 pedidos() { return scalar("select count(*) from Pedidos").toLongLong(); }
    qint64 lineas() { return scalar("select count(*) from Pedidos_Detalle").toLongLong(); }
};

// An order typed while the link to the server drops saves on a new connection, whether the link went
// before the save or in the middle of it, and only once.
TEST_F(GuardarDocumento, AnOrderTypedWhileTheLinkDropsSavesOnANewConnection)
{
    const qint64 antes = pedidos();
    // Steps of the virtual machine the link lasts into the save: none, or enough for the start of
    // the transaction and not for the first insert.
    for (int pasos : {0, 4}) {
        SCOPED_TRACE(pasos);
        nuevoPedido(kClienteLista);
        nuevaLinea("2", "10");
        dm->fdqDetalle.post();
        nuevaLinea("1", "5");
        dm->fdqDetalle.post();
        dm->fdqPedidos.post();
        zv::test::romperEnlace(dm->fdcMain(), pasos);
        boxes.shown.clear();
        EXPECT_TRUE(zv::sales::GuardarDocumento(dm->fdcMain(), dm->fsaPedidos, QStringLiteral("Pedido")));
        EXPECT_TRUE(boxes.shown.empty());
        const qint64 id = dm->fdqPedidos["id_pedido"].asLargeInt();
        EXPECT_GT(id, 0);
        EXPECT_EQ(
            scalar("select count(*) from Pedidos_Detalle where id_pedido = :p", {{"p", id}}).toLongLong(), 2);
        EXPECT_EQ(scalar("select Total from Pedidos where id_pedido = :p", {{"p", id}}).toString(), "29");
    }
    EXPECT_EQ(pedidos(), antes + 2);
}

} // namespace
