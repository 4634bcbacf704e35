#pragma once
// What the tests of the pickers share: a double click as a mouse gives it, and the fixtures of the
// client and product pickers, of the order pickers and of the delivery's line picker and note.
#include "platform/ui/DataGrid.h"
#include "sales/screens/Selectores.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/support/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>

namespace zv::test {

// A double click on the focused row of a grid, in its first shown column, delivered the way a mouse
// delivers it: press, release, press, double click, release.
inline void dobleClicEnFilaActual(QTableView* v)
{
    QHeaderView* h = v->horizontalHeader();
    int visual = 0;
    while (visual < h->count() && v->isColumnHidden(h->logicalIndex(visual)))
        ++visual;
    const QPoint p =
        v->visualRect(v->model()->index(v->currentIndex().row(), h->logicalIndex(visual))).center();
    QWidget* vp = v->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, p);
    QTest::mousePress(vp, Qt::LeftButton, {}, p);
    QMouseEvent doble(QEvent::MouseButtonDblClick, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &doble);
    if (vp->isVisible())
        QTest::mouseRelease(vp, Qt::LeftButton, {}, p);
}

// The client and product pickers over the catalogue of a new order; each case names its picker.
class ClientProductPickers : public dZarvekPedidosFixture {
protected:
    struct Picker {
        const char* nombre;
        qint64 (*buscar)();
        const char* grid;
        const char* titulo;
    };
    static inline const Picker kCliente{"cliente", &BuscarIDCliente, "grdCliente", "Buscar cliente"};
    static inline const Picker kProducto{"producto", [] { return BuscarIDProducto().ID; },
                                         "grdComercializacion", "Buscar producto o materia prima"};

    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
        dm->AbrirPedidos(qint64(0));
    }
    static zv::ui::DataGrid* grid(QWidget* w, const Picker& p)
    {
        return w->findChild<zv::ui::DataGrid*>(p.grid);
    }
    static QAbstractButton* aceptar(QWidget* w)
    {
        return qobject_cast<QAbstractButton*>(findChildOrFail(w, "btnAceptar"));
    }
};

// The order pickers over three orders: a new one, an authorised one and one whose id is past 2^31.
class OrderPickers : public dZarvekPedidosFixture {
protected:
    static constexpr qint64 kNuevo = 10;
    static constexpr qint64 kAutorizado = 11;
    static constexpr qint64 kGrande = 3000000000LL; // past 2^31

    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
        sql("insert into Pedidos (id_pedido, id_cliente, Status, Folio, Fecha, Total, Saldo) values "
            "(10, 1, 0, 501, '2026-03-01 10:00:00.000', 100, 100), "
            "(11, 2, 1, 502, '2026-03-02 10:00:00.000', 200, 200), "
            "(3000000000, 1, 1, 503, '2026-03-03 10:00:00.000', 300, 300)");
    }

    static zv::ui::DataGrid* grid(QWidget* w) { return w->findChild<zv::ui::DataGrid*>("grdPedidos"); }
    static QAbstractButton* seleccionar(QWidget* w)
    {
        return qobject_cast<QAbstractButton*>(findChildOrFail(w, "btnSeleccionar"));
    }
    // Narrows the list with the find panel.
    static void buscar(QWidget* w, const QString& texto) { grid(w)->setFindText(texto); }
    static void dobleClic(QWidget* w) { dobleClicEnFilaActual(grid(w)->view()); }
};

// The order-line picker and the note dialog, on the lines of order 11.
class DialogosEntrega : public dZarvekPedidosFixture {
protected:
    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
        // Order 12 has no lines.
        sql("insert into Pedidos (id_pedido, Status, id_cliente) values (11, 1, 1), (12, 1, 2)");
        sql("insert into Pedidos_Detalle (id_pedidodetalle, id_pedido, Cantidad, Descripcion) values "
            "(21, 11, 2, 'Motor'), (22, 11, 1, 'Chasis')");
    }
    void TearDown() override
    {
        dmZarvek = nullptr;
        dZarvekPedidosFixture::TearDown();
    }
    void abrirPartidas(qint64 pedido)
    {
        zv::data::Dataset& d = dm->fdqPedidoDetalle;
        d.close();
        d.setParam(QStringLiteral("id_pedido"), pedido);
        d.open();
    }
};

} // namespace zv::test
