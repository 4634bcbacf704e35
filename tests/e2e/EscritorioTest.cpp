// The desktop the end-to-end tests run on: the host's screen comes up active with its first control
// focused, and Escape on an unchanged screen ends the call with false and writes nothing.
#include "tests/e2e/Escritorio.h"

using namespace zv::e2e;

TEST_F(PruebaEscritorio, EscapeOnAnUnchangedOrderEndsTheCallWithoutWriting)
{
    BaseDemo base;
    const QStringList antes = base.consulta("select * from Pedidos where id_pedido = 1");
    Anfitrion host(x, base, "EditarPedido", {"--id", "1"});
    ASSERT_TRUE(host.esperarVentana("TfrmEditarPedido")) << host.salida().toStdString();
    ASSERT_TRUE(host.esperarFoco("dlcCliente"));
    x.teclas("Escape");
    EXPECT_EQ(host.esperarFin(), 1) << host.salida().toStdString();
    EXPECT_EQ(base.consulta("select * from Pedidos where id_pedido = 1"), antes);
}
