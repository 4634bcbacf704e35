// The product picker: what it has beyond every picker.
#include "sales/screens/fBuscarProducto.h"

#include "tests/sales/screens/SelectoresTestUtil.h"

#include <QDialog>
#include <QTest>

namespace zv::test {
namespace {

// A raw material that shares a product's id comes back with its kind, so the line takes that row.
TEST_F(ClientProductPickers, ProductPickerGivesTheChosenRowsKind)
{
    // The picker searches both kinds in one catalogue, so it is refreshed to include the raw
    // material just inserted by SQL. Both cases expect the id kRefaccion, so only Tipo and the
    // description tell the two rows apart.
    sql("insert into Materia_Prima (id_materiaprima, Descripcion, Precio_Venta, Comercializacion) values "
        "(2, 'Tornillo gemelo', 3, 0)");
    dm->fdqComercializacion.refresh();
    const struct {
        const char* texto;
        const char* tipo;
    } casos[] = {{"Refaccion", "PT"}, {"Tornillo gemelo", "MP"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ModalDriver driver([&](QWidget* w) {
            // The find text leaves one row, and Return accepts the focused row.
            grid(w, kProducto)->setFindText(QString::fromLatin1(c.texto));
            QTest::keyClick(grid(w, kProducto)->view(), Qt::Key_Return);
        });
        const TArticuloCatalogo elegido = BuscarIDProducto();
        EXPECT_EQ(elegido.ID, kRefaccion);
        EXPECT_EQ(elegido.Tipo, c.tipo);
        // A pending detail line receives the choice so that ElegirProducto fills its description
        // from the row of the chosen kind. It is cancelled afterwards, so the next case starts
        // with no line open.
        dm->fdqDetalle.append();
        dm->ElegirProducto(elegido);
        EXPECT_EQ(dm->fdqDetalle["Descripcion"].asString(), c.texto);
        dm->fdqDetalle.cancel();
    }
}

// A double click in the client picker leaves the dialog open, so the driver rejects it and buscar
// returns 0. In the product picker the same double click chooses kPintura and closes the dialog.
TEST_F(ClientProductPickers, OnlyTheProductPickerChoosesOnDoubleClick)
{
    const struct {
        const Picker& picker;
        const char* texto;
        qint64 id;
    } casos[] = {{kCliente, "Banda", 0}, {kProducto, "Pintura", kPintura}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.picker.nombre);
        bool abierto = false;
        ModalDriver driver([&](QWidget* w) {
            auto* g = grid(w, c.picker);
            g->setFindText(QString::fromLatin1(c.texto));
            dobleClicEnFilaActual(g->view());
            // This is read right after the double click: a picker that chose has already closed,
            // so abierto is true only for the one that did not.
            abierto = w->isVisible();
            if (abierto)
                qobject_cast<QDialog*>(w)->reject();
        });
        EXPECT_EQ(c.picker.buscar(), c.id);
        EXPECT_EQ(abierto, c.id == 0);
    }
}

} // namespace
} // namespace zv::test
