// The order pickers over the order list: the choice is the focused row the find panel leaves.
#include "sales/screens/fSelecionarPedido.h"

#include "tests/sales/screens/SelectoresTestUtil.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace zv::test {
namespace {

TEST_F(OrderPickers, TheChoiceIsTheFocusedRowTheFindPanelLeaves)
{
    // Each order is found by its client's name or its folio, whatever row the list stood on.
    const struct {
        const char* texto;
        qint64 id;
    } casos[] = {{"Banda", kAutorizado}, {"503", kGrande}, {"501", kNuevo}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Closing the list before each case makes the picker start from a closed list;
        // AnOpenListIsShownAsItIs shows that an already open list is shown as it stands, so it
        // could hide some orders.
        dm->smqListaPedidos.close();
        // The value -1 is one no grid reports, so the row-count check fails if the callback never
        // runs.
        int filas = -1;
        ModalDriver driver([&](QWidget* w) {
            buscar(w, QString::fromLatin1(c.texto));
            // One row proves the text narrowed the list to the single order expected, whether it
            // matched the client's name or the folio.
            filas = grid(w)->rowCount();
            QTest::mouseClick(seleccionar(w), Qt::LeftButton);
        });
        // SeleccionarIDPedido returns the chosen id; the other tests show it returns 0 when the
        // picker is cancelled.
        EXPECT_EQ(SeleccionarIDPedido(), c.id);
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(driver.title(), "Seleccionar pedido");
        EXPECT_EQ(filas, 1);
    }
}

TEST_F(OrderPickers, NoVisibleRowLeavesOnlyCancel)
{
    // Each flag starts at the opposite of what the test expects, so the checks fail if the
    // callback did not run.
    bool habilitadoAlMostrar = false, habilitadoSinFilas = true, abiertoTrasEnter = false;
    ModalDriver driver([&](QWidget* w) {
        habilitadoAlMostrar = seleccionar(w)->isEnabled();
        buscar(w, "no existe tal pedido");
        habilitadoSinFilas = seleccionar(w)->isEnabled();
        QTest::keyClick(grid(w)->view(), Qt::Key_Return);
        abiertoTrasEnter = w->isVisible();
        QTest::keyClick(grid(w)->view(), Qt::Key_Escape);
    });
    EXPECT_EQ(SeleccionarIDPedido(), 0);
    EXPECT_TRUE(habilitadoAlMostrar);
    EXPECT_FALSE(habilitadoSinFilas);
    EXPECT_TRUE(abiertoTrasEnter);
}

TEST_F(OrderPickers, AnEmptyListCannotBeChosenByDoubleClickOrEnter)
{
    // With every order deleted, the grid has no rows from the moment it opens, unlike the previous
    // test, where the find text empties it.
    sql("delete from Pedidos");
    bool habilitado = true, abierto = false;
    ModalDriver driver([&](QWidget* w) {
        habilitado = seleccionar(w)->isEnabled();
        QTest::mouseDClick(grid(w)->view()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::keyClick(grid(w)->view(), Qt::Key_Enter);
        abierto = w->isVisible();
        QTest::mouseClick(findChildOrFail(w, "btnCancelar"), Qt::LeftButton);
    });
    EXPECT_EQ(SeleccionarIDPedido(), 0);
    EXPECT_TRUE(driver.ran());
    EXPECT_FALSE(habilitado);
    EXPECT_TRUE(abierto);
}

TEST_F(OrderPickers, DoubleClickChoosesTheRowAndCancelChoosesNothing)
{
    ModalDriver elige([&](QWidget* w) {
        buscar(w, "Banda");
        dobleClic(w);
        // If the double click did not close the picker, it is rejected here so SeleccionarIDPedido
        // returns and the check below reports the miss.
        if (w->isVisible())
            qobject_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(SeleccionarIDPedido(), kAutorizado);

    ModalDriver cancela(
        [](QWidget* w) { QTest::mouseClick(findChildOrFail(w, "btnCancelar"), Qt::LeftButton); });
    EXPECT_EQ(SeleccionarIDPedido(), 0);
    EXPECT_TRUE(cancela.ran());
}

TEST_F(OrderPickers, AnOpenListIsShownAsItIs)
{
    // The data module opens the list itself before the picker shows, so the picker must use the
    // rows already loaded instead of reopening the list.
    dm->AbrirPedidos(true);
    int filas = -1;
    ModalDriver driver([&](QWidget* w) {
        filas = grid(w)->rowCount();
        QTest::keyClick(grid(w)->view(), Qt::Key_Escape);
    });
    EXPECT_EQ(SeleccionarIDPedido(), 0);
    EXPECT_EQ(filas, 2); // the two authorised orders, not all three

    // Once closed, the list is opened by the picker itself and shows all three orders.
    dm->smqListaPedidos.close();
    ModalDriver todas([&](QWidget* w) {
        filas = grid(w)->rowCount();
        QTest::keyClick(grid(w)->view(), Qt::Key_Escape);
    });
    // Only the row count matters here; the returned id is not checked.
    SeleccionarIDPedido();
    EXPECT_EQ(filas, 3);
}

// Thousands of orders: the picker reads them a page at a time, and the find panel, typed into, asks
// the server.
TEST_F(OrderPickers, ThousandsOfOrdersAreFoundAndWalkedByKeys)
{
    // The recursive CTE adds 2500 orders: for i from 1 to 2500 the id is 100 + i (101 to 2600),
    // the client alternates between 1 and 2, the status cycles 0 to 3, and the folio is 1000 + i;
    // for example, i = 1677 gives id 1777.
    sql("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2500) "
        "insert into Pedidos (id_pedido, id_cliente, Status, Folio, Fecha, Total, Saldo, Observaciones) "
        "select 100 + i, 1 + i % 2, i % 4, 1000 + i, '2026-01-01 10:00:00.000', i, i, 'Entrega normal' "
        "from n");
    sql("update Pedidos set Observaciones = 'Grúa para montaje' where id_pedido = 1777");
    // The last order's id is read from the table rather than assumed, since it depends on the
    // fixture's own ids as well.
    const qint64 ultimo = scalar("select max(id_pedido) from Pedidos").toLongLong();
    struct Caso {
        const char* nombre;
        const char* buscar;
        std::function<void(QTableView*)> teclas;
        qint64 elegido;
    };
    const Caso casos[] = {
        {"a text of one order, typed into the find panel", "GRÚA", [](QTableView*) {}, 1777},
        {"Ctrl+End to the last order", nullptr,
         [](QTableView* v) { QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier); }, ultimo},
        {"pages down and back to the first", nullptr,
         [](QTableView* v) {
             // Thirty PageDowns walk deep into the list before Ctrl+Home brings the cursor back to
             // kNuevo, the first order.
             for (int i = 0; i < 30; ++i)
                 QTest::keyClick(v, Qt::Key_PageDown);
             QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
         },
         kNuevo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dm->smqListaPedidos.close();
        int filas = -1;
        ModalDriver driver([&](QWidget* w) {
            w->activateWindow();
            if (c.buscar) {
                QLineEdit* buscador = grid(w)->findPanel();
                buscador->setFocus();
                QTest::keyClicks(buscador, QString::fromUtf8(c.buscar));
                // QTRY_COMPARE keeps polling until the grid shows a single row, because the find
                // panel's answer from the server arrives after the keys are typed.
                QTRY_COMPARE(grid(w)->rowCount(), 1);
            }
            QTableView* vista = grid(w)->view();
            vista->setFocus();
            c.teclas(vista);
            filas = grid(w)->rowCount();
            QTest::keyClick(vista, Qt::Key_Return);
        });
        EXPECT_EQ(SeleccionarIDPedido(), c.elegido);
        EXPECT_TRUE(driver.ran());
        // 2503 is the 2500 orders inserted plus the three the list shows without a filter in
        // AnOpenListIsShownAsItIs.
        EXPECT_EQ(filas, c.buscar ? 1 : 2503);
    }
}

} // namespace
} // namespace zv::test
