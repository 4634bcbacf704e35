// The order list: the chosen order is reported, and nothing without a visible row.
#include "sales/screens/fListaPedido.h"

#include "platform/ui/BusyCursor.h"
#include "tests/sales/screens/SelectoresTestUtil.h"

#include <QDialog>
#include <QTest>

namespace zv::test {
namespace {

TEST_F(OrderPickers, OrderListReportsTheChosenOrder)
{
    dm->AbrirPedidos(false);
    bool cancelarHabilitado = false;
    QStringList columnas;
    ModalDriver driver([&](QWidget* w) {
        cancelarHabilitado = findChildOrFail(w, "btnCancelar")->isEnabled();
        columnas = grid(w)->visibleColumns();
        buscar(w, "502");
        QTest::mouseClick(seleccionar(w), Qt::LeftButton);
    });
    TfrmListaPedido lista;
    EXPECT_EQ(zv::ui::execModal(lista), QDialog::Accepted);
    EXPECT_EQ(driver.title(), "Lista de pedidos");
    EXPECT_EQ(lista.IDPedido(), kAutorizado);
    EXPECT_TRUE(cancelarHabilitado);
    EXPECT_EQ(columnas,
              QStringList({"grdPedidosDBTVFolio", "grdPedidosDBTVEs_Comercializacion", "grdPedidosDBTVFecha",
                           "grdPedidosDBTVRazon_Social", "grdPedidosDBTVVendedor"}));

    // Filtered down to nothing, OK is refused and nothing is chosen.
    ModalDriver vacio([&](QWidget* w) {
        buscar(w, "no existe");
        seleccionar(w)->setEnabled(true); // even if something enabled it
        QTest::mouseClick(seleccionar(w), Qt::LeftButton);
        if (w->isVisible())
            qobject_cast<QDialog*>(w)->reject();
    });
    TfrmListaPedido otra;
    EXPECT_EQ(zv::ui::execModal(otra), QDialog::Rejected);
    EXPECT_EQ(otra.IDPedido(), 0);
}

} // namespace
} // namespace zv::test
