// The client picker: what it has beyond every picker.
#include "sales/screens/fBuscarCliente.h"

#include "tests/sales/screens/SelectoresTestUtil.h"
#include "tests/support/ScreenshotCompare.h"

#include <QTableView>
#include <QTest>

namespace zv::test {
namespace {

// Business names get the width the short columns leave, instead of an equal share that cut them all.
// The picker looks as its reference.
TEST_F(ClientProductPickers, RazonesSocialesCompletasYReferencia)
{
    dm->fdqClientes.close();
    sql("insert into Clientes (id_cliente, Status, Codigo, Razon_Social, Razon_Comercial, RFC) values "
        "(11, 1, 'C11', 'Comercializadora de Occidente S.A.P.I. de C.V. Planta Norte', 'Occidente Norte', "
        "'COC110101AB1'), "
        "(12, 1, 'C12', 'Comercializadora de Occidente S.A.P.I. de C.V. Planta Sur', 'Occidente Sur', "
        "'COC120101AB1')");
    dm->fdqClientes.open();
    QStringList cortados;
    int anchoRazon = 0;
    bool igual = false;
    ModalDriver driver([&](QWidget* w) {
        QTableView* v = grid(w, kCliente)->view();
        QAbstractItemModel* m = v->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (v->isColumnHidden(c))
                continue;
            for (int r = 0; r < m->rowCount(); ++r) {
                const QString t = m->index(r, c).data().toString();
                if (v->fontMetrics().horizontalAdvance(t) + 8 <= v->columnWidth(c))
                    continue;
                cortados << m->headerData(c, Qt::Horizontal).toString();
                anchoRazon = v->columnWidth(c);
            }
        }
        igual = matchesReference(w, "sales/fBuscarCliente/lista");
        QTest::keyClick(grid(w, kCliente)->view(), Qt::Key_Escape);
    });
    EXPECT_EQ(BuscarIDCliente(), 0);
    EXPECT_TRUE(driver.ran());
    // Only the two longest names are cut, and they keep every pixel the short columns leave.
    EXPECT_EQ(cortados, (QStringList{"Razon social", "Razon social"}));
    EXPECT_GE(anchoRazon, 250);
    EXPECT_TRUE(igual);
}

} // namespace
} // namespace zv::test
