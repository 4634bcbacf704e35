// The order editor at the keyboard: the shown screen, focus put where a person puts it, keys and
// clicks sent to the focused widget.
#include "sales/screens/fEditarPedido.h"

#include "sales/exports/CallFrame.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/support/Interaccion.h"
#include "tests/support/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace zv::test {
namespace {

using zv::data::Dataset;
using zv::ui::DataGrid;

class fEditarPedidoTeclado : public dZarvekPedidosFixture {
public:
    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
    }
    void TearDown() override
    {
        frm.reset();
        dmZarvek = nullptr;
        dZarvekPedidosFixture::TearDown();
    }

    // A new order of client 1 with the element "Tablero" and two lines (2 x 100 at 5 %, 1 x 10.5), the
    // first line with one sub-item; the screen shown and active, as the export shows it.
    void abrir(bool conLineas = true)
    {
        nuevoPedido(kClienteLista);
        dm->fdqPedidos["Vigencia"].setAsString("30 días");
        Dataset& e = dm->fdqElementos;
        e.append();
        e["Descripcion"].setAsString("Tablero");
        e.post();
        if (conLineas) {
            nuevaLinea("2", "100", "5", "Gabinete");
            dm->fdqDetalle.post();
            dm->fdqSubpartidas.append();
            dm->fdqSubpartidas["Descripcion"].setAsString("Puerta con chapa");
            dm->fdqSubpartidas.post();
            nuevaLinea("1", "10.5", "0", "Clema");
            dm->fdqDetalle.post();
            dm->fdqDetalle.first();
        }
        mostrar();
    }
    void mostrar()
    {
        boxes.shown.clear();
        frm = std::make_unique<TfrmEditarPedido>();
        frm->setNuevo(true);
        frm->resize(1300, 740);
        frm->show();
        QApplication::setActiveWindow(frm.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    }

    DataGrid* grid(const char* nombre) const
    {
        return frm->findChild<DataGrid*>(QString::fromLatin1(nombre));
    }
    DataGrid* lineas() const { return grid("grdDetalle"); }
    QModelIndex celda(DataGrid* g, const char* columna, int fila) const
    {
        return g->view()->model()->index(fila, g->modelColumn(QString::fromLatin1(columna)));
    }
    // A click on a cell, as a person puts the focus on it.
    void clic(DataGrid* g, const char* columna, int fila)
    {
        const QModelIndex i = celda(g, columna, fila);
        ASSERT_TRUE(i.isValid()) << columna;
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, g->view()->visualRect(i).center());
    }
    // The text of the cell editor that has the focus.
    static QString editor()
    {
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(foco()))
            return spin->text();
        if (auto* line = qobject_cast<QLineEdit*>(foco()))
            return line->text();
        if (auto* combo = qobject_cast<QComboBox*>(foco()))
            return combo->currentText();
        return QStringLiteral("<sin editor>");
    }
    bool enCelda(DataGrid* g, const char* columna) const
    {
        const QModelIndex i = g->view()->currentIndex();
        return i.isValid() && i.column() == g->modelColumn(QString::fromLatin1(columna));
    }
    QStringList textos() const
    {
        QStringList t;
        for (const auto& b : boxes.shown)
            t << b.text;
        return t;
    }
    Dataset& d() { return dm->fdqDetalle; }
    Dataset& p() { return dm->fdqPedidos; }
    // The export's save step once the screen has closed: what is being edited is posted, then applied.
    bool guardar()
    {
        for (Dataset* ds : {&dm->fdqSubpartidas, &dm->fdqDetalle, &dm->fdqElementos, &dm->fdqPedidos})
            if (ds->isEditing())
                ds->post();
        return zv::sales::GuardarDocumento(dm->fdcMain(), dm->fsaPedidos, QStringLiteral("Error"));
    }
    QString valor(const char* campo) { return d()[QString::fromLatin1(campo)].asCurrency().toShortString(); }

    std::unique_ptr<TfrmEditarPedido> frm;
    using dZarvekPedidosFixture::boxes;
    using dZarvekPedidosFixture::dm;
};

// Number cells open on their value, and a confirm of a cell nobody changed writes nothing and runs no
// rule: the discount stays, the quantity stays, the line stays in its element and is not even edited.
TEST_F(fEditarPedidoTeclado, CellsOpenOnTheirValueAndAnUnchangedConfirmChangesNothing)
{
    struct Caso {
        const char* nombre;
        const char* columna;
        std::function<void(fEditarPedidoTeclado&)> abrirEditor;
        const char* mostrado;
    };
    const auto f2 = [](fEditarPedidoTeclado&) { tecla(Qt::Key_F2); };
    const auto segundoClic = [](fEditarPedidoTeclado& t) {
        t.clic(t.lineas(), "grdDetalleDBTVPrecio_Unitario", 0);
        QTRY_VERIFY(qobject_cast<QLineEdit*>(foco()));
    };
    const Caso casos[] = {
        {"F2 en P. U.", "grdDetalleDBTVPrecio_Unitario", f2, "100"},
        {"F2 en Cantidad", "grdDetalleDBTVCantidad", f2, "2"},
        {"segundo clic en P. U.", "grdDetalleDBTVPrecio_Unitario", segundoClic, "100"},
        {"F2 en Porc desc", "grdDetalleDBTVPorcentaje_Descuento", f2, "5"},
        {"F2 en Descripcion", "grdDetalleDBTVDescripcion", f2, "Gabinete"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir();
        // A second element is the current one: a line posted now would move to it.
        dm->fdqElementos.append();
        dm->fdqElementos["Descripcion"].setAsString("Otro");
        dm->fdqElementos.post();
        const qint64 elemento = d()["id_pedidoelemento"].asLargeInt();
        clic(lineas(), c.columna, 0);
        c.abrirEditor(*this);
        EXPECT_EQ(editor(), c.mostrado);
        tecla(Qt::Key_Return);
        EXPECT_EQ(d().state(), Dataset::State::Browse);
        EXPECT_EQ(valor("Cantidad"), "2");
        EXPECT_EQ(valor("Precio_Unitario"), "100");
        EXPECT_EQ(valor("Porcentaje_Descuento"), "5");
        EXPECT_EQ(d()["Descripcion"].asString(), "Gabinete");
        EXPECT_EQ(d()["id_pedidoelemento"].asLargeInt(), elemento);
        EXPECT_TRUE(boxes.shown.empty()) << textos().join('\n').toStdString();
        frm.reset();
    }
}

// Walking a line with Enter over every cell, the product search column shown, changes nothing: no
// product rule, no price or description replaced, no line added.
TEST_F(fEditarPedidoTeclado, AnEnterWalkOverALineRunsNoRule)
{
    abrir();
    d().edit();
    d()["id_producto"].setAsLargeInt(kRefaccion); // the rule gives "Refaccion" at 9.25 for this client
    d().post();
    d().edit();
    d()["Descripcion"].setAsString("Refaccion especial");
    d()["Precio_Unitario"].setValue("50");
    d().post();
    const int lineasAntes = d().recordCount();
    const int subAntes = dm->fdqSubpartidas.recordCount();
    ASSERT_TRUE(lineas()->columnVisible("grdDetalleDBTVBuscarProducto"));
    clic(lineas(), "grdDetalleDBTVCantidad", 0);
    for (int i = 0; i < 8; ++i)
        tecla(Qt::Key_Return);
    EXPECT_EQ(d().recordCount(), lineasAntes);
    d().first();
    EXPECT_EQ(d()["Descripcion"].asString(), "Refaccion especial");
    EXPECT_EQ(valor("Precio_Unitario"), "50");
    EXPECT_EQ(dm->fdqSubpartidas.recordCount(), subAntes);
    EXPECT_TRUE(boxes.shown.empty()) << textos().join('\n').toStdString();
}

// Typing into number cells: the keystroke replaces the value and the line's amounts follow.
TEST_F(fEditarPedidoTeclado, TypingIntoNumberCellsReplacesTheValue)
{
    struct Caso {
        const char* columna;
        const char* escrito;
        const char* campo;
        const char* importe;
    };
    const Caso casos[] = {
        {"grdDetalleDBTVCantidad", "3", "Cantidad", "285"},
        {"grdDetalleDBTVPrecio_Unitario", "120.5", "Precio_Unitario", "228.95"},
        {"grdDetalleDBTVPorcentaje_Descuento", "10", "Porcentaje_Descuento", "180"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.columna);
        abrir();
        clic(lineas(), c.columna, 0);
        teclear(QString::fromLatin1(c.escrito));
        tecla(Qt::Key_Return);
        EXPECT_EQ(valor(c.campo), c.escrito);
        EXPECT_EQ(valor("Importe"), c.importe);
        frm.reset();
    }
}

// Keys of the grid with no cell editor open, and Esc from the innermost thing to cancel outwards.
TEST_F(fEditarPedidoTeclado, GridKeysAndEscFromTheCellOutwards)
{
    struct Caso {
        const char* nombre;
        std::function<void(fEditarPedidoTeclado&)> hacer;
        std::function<void(fEditarPedidoTeclado&)> revisar;
    };
    const Caso casos[] = {
        {"Insert: a new line, its first cell open on quantity 1",
         [](fEditarPedidoTeclado& t) {
             t.clic(t.lineas(), "grdDetalleDBTVDescripcion", 1);
             tecla(Qt::Key_Insert);
         },
         [](fEditarPedidoTeclado& t) {
             EXPECT_EQ(t.d().state(), Dataset::State::Insert);
             EXPECT_EQ(t.d().recordCount(), 3);
             EXPECT_TRUE(t.enCelda(t.lineas(), "grdDetalleDBTVCantidad"));
             EXPECT_EQ(editor(), "1");
             EXPECT_EQ(t.lineas()->navigatorInfo(), "3 de 3");
         }},
        {"Insert then Esc, Esc: the cell, then the new line; the screen stays",
         [](fEditarPedidoTeclado& t) {
             t.clic(t.lineas(), "grdDetalleDBTVDescripcion", 1);
             tecla(Qt::Key_Insert);
             teclear("7");
             tecla(Qt::Key_Escape);
             EXPECT_EQ(t.d().recordCount(), 3);
             tecla(Qt::Key_Escape);
         },
         [](fEditarPedidoTeclado& t) {
             EXPECT_EQ(t.d().recordCount(), 2);
             EXPECT_EQ(t.d().state(), Dataset::State::Browse);
             EXPECT_TRUE(t.frm->isVisible());
         }},
        {"a typed change, Esc twice: the change is undone, the screen stays",
         [](fEditarPedidoTeclado& t) {
             t.clic(t.lineas(), "grdDetalleDBTVCantidad", 0);
             teclear("9");
             tecla(Qt::Key_Tab);
             EXPECT_EQ(t.valor("Cantidad"), "9");
             tecla(Qt::Key_Escape); // the description's cell, opened by Tab
             tecla(Qt::Key_Escape);
         },
         [](fEditarPedidoTeclado& t) {
             EXPECT_EQ(t.valor("Cantidad"), "2");
             EXPECT_EQ(t.d().state(), Dataset::State::Browse);
             EXPECT_TRUE(t.frm->isVisible());
         }},
        {"Esc with nothing to cancel reaches Cancelar",
         [](fEditarPedidoTeclado& t) {
             t.clic(t.lineas(), "grdDetalleDBTVDescripcion", 1);
             tecla(Qt::Key_Escape);
         },
         [](fEditarPedidoTeclado& t) {
             EXPECT_FALSE(t.frm->isVisible());
             EXPECT_EQ(t.frm->result(), QDialog::Rejected);
         }},
        {"Tab to Cancelar and Enter closes as a cancel",
         [](fEditarPedidoTeclado& t) {
             QTest::mouseClick(t.frm->findChild<QWidget*>("dcePorcentajeIVA"), Qt::LeftButton);
             for (int i = 0; i < 5 && foco()->objectName() != "btnCancelar"; ++i)
                 tecla(Qt::Key_Tab);
             ASSERT_EQ(foco()->objectName(), "btnCancelar");
             tecla(Qt::Key_Return);
         },
         [](fEditarPedidoTeclado& t) {
             EXPECT_FALSE(t.frm->isVisible());
             EXPECT_EQ(t.frm->result(), QDialog::Rejected);
         }},
        {"Ctrl+Delete asks, No is the default",
         [](fEditarPedidoTeclado& t) {
             t.clic(t.lineas(), "grdDetalleDBTVDescripcion", 0);
             tecla(Qt::Key_Delete, Qt::ControlModifier);
         },
         [](fEditarPedidoTeclado& t) {
             ASSERT_EQ(t.textos(), QStringList{"¿Eliminar el registro?"});
             EXPECT_EQ(zv::ui::defaultResultOf(t.boxes.shown[0].style), zv::ui::mr::No);
             EXPECT_EQ(t.d().recordCount(), 2);
         }},
        {"Ctrl+Delete answered Yes, also from an open cell: the line and its sub-items go",
         [](fEditarPedidoTeclado& t) {
             t.boxes.answers = {zv::ui::mr::Yes};
             t.clic(t.lineas(), "grdDetalleDBTVDescripcion", 0);
             tecla(Qt::Key_F2);
             tecla(Qt::Key_Delete, Qt::ControlModifier);
         },
         [](fEditarPedidoTeclado& t) {
             EXPECT_EQ(t.d().recordCount(), 1);
             EXPECT_EQ(t.d()["Descripcion"].asString(), "Clema");
             EXPECT_EQ(t.p()["Subtotal"].asCurrency(), Currency::fromDouble(10.5));
             EXPECT_EQ(t.lineas()->navigatorInfo(), "1 de 1");
         }},
        {"Delete answered Yes on the sub-items grid",
         [](fEditarPedidoTeclado& t) {
             t.boxes.answers = {zv::ui::mr::Yes};
             t.clic(t.grid("grdSubpartidas"), "grdDetalleDBTVSubpartidasDescripcion", 0);
             tecla(Qt::Key_Delete);
         },
         [](fEditarPedidoTeclado& t) {
             EXPECT_EQ(t.textos(), QStringList{"¿Eliminar el registro?"});
             EXPECT_EQ(t.dm->fdqSubpartidas.recordCount(), 0);
             EXPECT_EQ(t.d().recordCount(), 2);
         }},
        {"Tab past the last cell: a new line; Shift+Tab back leaves it and it is dropped silently",
         [](fEditarPedidoTeclado& t) {
             t.clic(t.lineas(), "grdDetalleDBTVMoneda", 1);
             tecla(Qt::Key_Tab);
             EXPECT_EQ(t.d().recordCount(), 3);
             EXPECT_EQ(t.d().state(), Dataset::State::Insert);
             EXPECT_TRUE(t.enCelda(t.lineas(), "grdDetalleDBTVCantidad"));
             tecla(Qt::Key_Backtab);
         },
         [](fEditarPedidoTeclado& t) {
             EXPECT_EQ(t.d().recordCount(), 2);
             EXPECT_EQ(t.d().state(), Dataset::State::Browse);
             EXPECT_TRUE(t.boxes.shown.empty()) << t.textos().join('\n').toStdString();
         }},
        {"a new line left untouched for another control is dropped silently",
         [](fEditarPedidoTeclado& t) {
             t.clic(t.lineas(), "grdDetalleDBTVDescripcion", 1);
             tecla(Qt::Key_Insert);
             t.frm->findChild<QWidget*>("dbtTiempoEntrega")->setFocus(Qt::TabFocusReason);
         },
         [](fEditarPedidoTeclado& t) {
             EXPECT_EQ(t.d().recordCount(), 2);
             EXPECT_TRUE(t.boxes.shown.empty()) << t.textos().join('\n').toStdString();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir();
        c.hacer(*this);
        c.revisar(*this);
        frm.reset();
    }
}

// Focusing an empty grid makes no row; the rows come from the user's insert, typed or from the
// navigator.
TEST_F(fEditarPedidoTeclado, RowsComeOnlyFromTheUser)
{
    // A new order: no element, Tab into the elements grid and on, nothing is created.
    nuevoPedido(kClienteLista);
    mostrar();
    DataGrid* elementos = grid("grdElementos");
    elementos->view()->setFocus(Qt::TabFocusReason);
    frm->findChild<QWidget*>("dbtTiempoEntrega")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dm->fdqElementos.recordCount(), 0);
    EXPECT_EQ(elementos->navigatorInfo(), "0 de 0");
    // Tab in the empty grid goes on to the next control.
    elementos->view()->setFocus(Qt::TabFocusReason);
    tecla(Qt::Key_Tab);
    EXPECT_FALSE(elementos->isAncestorOf(foco()));
    EXPECT_EQ(dm->fdqElementos.recordCount(), 0);

    // Typing into the empty grid starts the element with that keystroke.
    elementos->view()->setFocus(Qt::TabFocusReason);
    teclear("Tablero");
    tecla(Qt::Key_Return); // posted; the focus waits on a new row
    tecla(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(elementos->isAncestorOf(foco()));
    ASSERT_EQ(dm->fdqElementos.recordCount(), 1);
    EXPECT_EQ(dm->fdqElementos["Descripcion"].asString(), "Tablero");
    EXPECT_TRUE(lineas()->isEnabled());

    // The empty sub-items grid clicked, then another line: no blank sub-item, no box.
    frm.reset();
    abrir();
    DataGrid* sub = grid("grdSubpartidas");
    clic(lineas(), "grdDetalleDBTVDescripcion", 1);
    EXPECT_EQ(dm->fdqSubpartidas.recordCount(), 0);
    QTest::mouseClick(sub->view()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    clic(lineas(), "grdDetalleDBTVDescripcion", 0);
    clic(lineas(), "grdDetalleDBTVDescripcion", 1);
    EXPECT_EQ(dm->fdqSubpartidas.recordCount(), 0);
    EXPECT_TRUE(boxes.shown.empty()) << textos().join('\n').toStdString();

    // The navigator's insert button opens the sub-item's edit form; typed there and accepted.
    ModalDriver forma([](QWidget* f) {
        QWidget* memo = f->findChild<QWidget*>("Descripcion");
        ASSERT_NE(memo, nullptr);
        QTest::keyClicks(memo, "Tapa lateral");
        QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    });
    QTest::mouseClick(sub->navigator()->findChild<QToolButton*>("navInsert"), Qt::LeftButton);
    EXPECT_TRUE(forma.ran());
    EXPECT_EQ(dm->fdqSubpartidas.state(), Dataset::State::Browse);
    EXPECT_EQ(dm->fdqSubpartidas["Descripcion"].asString(), "Tapa lateral");
    EXPECT_EQ(dm->fdqSubpartidas.recordCount(), 1);
    EXPECT_EQ(sub->navigatorInfo(), "1 de 1");
}

// Each grid shows its navigator with the record text; the lines' own button deletes all lines after
// asking, No being the default.
TEST_F(fEditarPedidoTeclado, NavigatorsOfTheThreeGrids)
{
    abrir();
    for (const char* g : {"grdElementos", "grdDetalle", "grdSubpartidas"}) {
        SCOPED_TRACE(g);
        QWidget* nav = grid(g)->navigator();
        EXPECT_TRUE(nav->isVisible());
        for (const char* b : {"navInsert", "navDelete", "navEdit", "navPost", "navCancel"})
            EXPECT_TRUE(nav->findChild<QWidget*>(b)->isVisible()) << b;
        for (const char* b : {"navFirst", "navPrior", "navNext", "navLast", "navRefresh"})
            EXPECT_FALSE(nav->findChild<QWidget*>(b)->isVisible()) << b;
    }
    EXPECT_EQ(grid("grdElementos")->navigatorInfo(), "1 de 1");
    EXPECT_EQ(lineas()->navigatorInfo(), "1 de 2");
    auto* todas = lineas()->navigator()->findChild<QToolButton*>("navCustom16");
    ASSERT_NE(todas, nullptr);
    EXPECT_EQ(todas->toolTip(), "Eliminar todas las partidas");
    QTest::mouseClick(todas, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{"¿Eliminar todas las partidas?"});
    EXPECT_EQ(d().recordCount(), 2);
    boxes.answers = {zv::ui::mr::Yes};
    QTest::mouseClick(todas, Qt::LeftButton);
    EXPECT_EQ(d().recordCount(), 0);
    EXPECT_EQ(dm->fdqSubpartidas.recordCount(), 0);
    EXPECT_EQ(lineas()->navigatorInfo(), "0 de 0");
}

// The product search column and the product look-up column show one field and are independent: each is
// shown and hidden on its own, and a header click goes to the column clicked.
TEST_F(fEditarPedidoTeclado, ProductSearchAndLookUpColumnsAreIndependent)
{
    abrir();
    DataGrid* g = lineas();
    EXPECT_TRUE(g->columnVisible("grdDetalleDBTVBuscarProducto"));
    EXPECT_FALSE(g->columnVisible("grdDetalleDBTVid_producto"));
    EXPECT_NE(g->modelColumn("grdDetalleDBTVBuscarProducto"), g->modelColumn("grdDetalleDBTVid_producto"));
    g->setColumnVisible("grdDetalleDBTVid_producto", true);
    EXPECT_TRUE(g->columnVisible("grdDetalleDBTVBuscarProducto"));
    g->setColumnVisible("grdDetalleDBTVBuscarProducto", false);
    EXPECT_TRUE(g->columnVisible("grdDetalleDBTVid_producto"));
    g->setColumnVisible("grdDetalleDBTVBuscarProducto", true);

    int busquedas = 0;
    frm->BuscarIDProducto = [&] {
        ++busquedas;
        return TArticuloCatalogo{kRefaccion, QStringLiteral("PT")};
    };
    QHeaderView* h = g->view()->horizontalHeader();
    auto clicEncabezado = [&](const char* columna) {
        const int m = g->modelColumn(QString::fromLatin1(columna));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(m) + h->sectionSize(m) / 2, h->height() / 2));
    };
    clicEncabezado("grdDetalleDBTVid_producto");
    EXPECT_EQ(busquedas, 0);
    clicEncabezado("grdDetalleDBTVBuscarProducto");
    EXPECT_EQ(busquedas, 1);
    EXPECT_EQ(d()["id_producto"].asLargeInt(), kRefaccion);
    EXPECT_EQ(d()["Descripcion"].asString(), "Refaccion");
    // The look-up column names the product; the search column shows only its button.
    EXPECT_EQ(g->cellText(d().currentIndex(), "grdDetalleDBTVid_producto"), "Refaccion");
    EXPECT_EQ(g->cellText(d().currentIndex(), "grdDetalleDBTVBuscarProducto"), "");

    // The button of the search cell, pressed from the keyboard (Ctrl+Enter in the open cell).
    frm->BuscarIDProducto = [&] {
        ++busquedas;
        return TArticuloCatalogo{kMaquina, QStringLiteral("PT")};
    };
    boxes.answers = {zv::ui::mr::No};
    clic(g, "grdDetalleDBTVBuscarProducto", 1);
    tecla(Qt::Key_F2);
    tecla(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(busquedas, 2);
    d().moveTo(1);
    EXPECT_EQ(d()["Descripcion"].asString(), "Maquina dobladora");
}

// Aceptar never drops a typed line: a line without a description is refused with its message and the
// screen stays on it; described, it is saved and counts in the totals.
TEST_F(fEditarPedidoTeclado, AceptarPostsATypedLineOrRefusesIt)
{
    abrir(false);
    lineas()->view()->setFocus(Qt::TabFocusReason);
    teclear("5");
    tecla(Qt::Key_Return); // Descripcion, left empty
    tecla(Qt::Key_Return);
    EXPECT_TRUE(enCelda(lineas(), "grdDetalleDBTVBuscarProducto"));
    tecla(Qt::Key_Return);
    EXPECT_TRUE(enCelda(lineas(), "grdDetalleDBTVPrecio_Unitario"));
    teclear("40");
    tecla(Qt::Key_Return);
    auto* aceptar = frm->findChild<QAbstractButton*>("btnAceptar");
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(textos(), QStringList{"Indique el producto o su descripcion"});
    ASSERT_EQ(d().recordCount(), 1);
    EXPECT_EQ(d().state(), Dataset::State::Insert);
    EXPECT_EQ(valor("Cantidad"), "5");
    EXPECT_EQ(valor("Precio_Unitario"), "40");

    boxes.shown.clear();
    clic(lineas(), "grdDetalleDBTVDescripcion", 0);
    teclear("Tornillo");
    tecla(Qt::Key_Return);
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_TRUE(boxes.shown.empty()) << textos().join('\n').toStdString();
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    EXPECT_EQ(p()["Subtotal"].asCurrency(), Currency::fromDouble(200));
}

// A quotation typed from start to end without the mouse: the client chosen by typing its name, the
// validity typed, Tab from control to control, an element and two lines typed into the grids, Space on
// Aceptar; then saved as the export saves it, with its totals.
TEST_F(fEditarPedidoTeclado, AQuotationTypedEntirelyFromTheKeyboardIsSavedWithItsTotals)
{
    nuevoPedido(0);
    mostrar();
    auto tabHasta = [&](std::function<bool(QWidget*)> llegada, const char* que) {
        for (int i = 0; i < 40 && !llegada(foco()); ++i)
            tecla(Qt::Key_Tab);
        ASSERT_TRUE(llegada(foco())) << que;
    };
    auto nombrado = [](const char* n) { return [n](QWidget* w) { return w && w->objectName() == n; }; };
    auto dentro = [](DataGrid* g) { return [g](QWidget* w) { return w && g->isAncestorOf(w); }; };

    ASSERT_EQ(foco()->objectName(), "dlcCliente");
    teclear("Banda");
    tabHasta(nombrado("dbeVigencia"), "Vigencia");
    teclear("30 días");
    tabHasta(dentro(grid("grdElementos")), "elementos");
    teclear("Tablero");
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Tab); // past the new row nobody typed into: on to the lines
    ASSERT_TRUE(lineas()->isAncestorOf(foco()));
    // Quantity, description, (product button), price, discount, currency.
    for (const char* linea : {"5\rTablero de control\r\r40\r10\r", "2\rClemas\r\r12.5"}) {
        for (const QString& parte : QString::fromUtf8(linea).split(u'\r')) {
            teclear(parte);
            tecla(Qt::Key_Return);
        }
    }
    tabHasta(nombrado("btnAceptar"), "Aceptar");
    tecla(Qt::Key_Space);

    EXPECT_TRUE(boxes.shown.empty()) << textos().join('\n').toStdString();
    ASSERT_EQ(frm->result(), QDialog::Accepted);
    EXPECT_EQ(p()["id_cliente"].asLargeInt(), kClienteSinDir);
    EXPECT_EQ(p()["Vigencia"].asString(), "30 días");
    ASSERT_EQ(dm->fdqElementos.recordCount(), 1);
    ASSERT_EQ(d().recordCount(), 2);
    const Currency iva = Currency::fromDouble(205 * p()["Porcentaje_IVA"].asCurrency().toDouble() / 100);
    frm.reset();
    // As the export saves: what is still in edit is posted, the header last.
    for (Dataset* ds : {&dm->fdqSubpartidas, &dm->fdqDetalle, &dm->fdqElementos, &dm->fdqPedidos})
        ds->post();
    ASSERT_TRUE(zv::sales::GuardarDocumento(dm->fdcMain(), dm->fsaPedidos, QStringLiteral("Guardar")));

    const QVariant id = p()["id_pedido"].value();
    EXPECT_EQ(scalar("select count(*) from Pedidos_Elementos where id_pedido = :id", {{"id", id}}).toInt(),
              1);
    EXPECT_EQ(
        scalar(
            "select group_concat(Cantidad || ' ' || Descripcion || ' ' || Precio_Unitario || ' ' || "
            "coalesce(Porcentaje_Descuento, 0) || ' ' || Importe, '; ') from (select * from Pedidos_Detalle "
            "where id_pedido = :id order by id_pedidodetalle)",
            {{"id", id}})
            .toString(),
        "5 Tablero de control 40 10 180; 2 Clemas 12.5 0 25");
    EXPECT_EQ(Currency::fromText(
                  scalar("select Subtotal from Pedidos where id_pedido = :id", {{"id", id}}).toString()),
              Currency::fromDouble(205));
    EXPECT_EQ(Currency::fromText(
                  scalar("select DESCUENTO from Pedidos where id_pedido = :id", {{"id", id}}).toString()),
              Currency::fromDouble(20));
    EXPECT_EQ(Currency::fromText(
                  scalar("select Total from Pedidos where id_pedido = :id", {{"id", id}}).toString()),
              Currency::fromDouble(205) + iva);
}

// A saved order with the element "Tablero" (two lines, the first with a sub-item) and the element
// "Motor" (one line). Deleting "Tablero" from the keyboard asks about its lines; Yes takes them and
// their sub-item along, and the saved order keeps no line of a missing element.
TEST_F(fEditarPedidoTeclado, DeletingAnElementSaysItTakesItsLinesAndTakesThem)
{
    abrir();
    Dataset& e = dm->fdqElementos;
    e.append();
    e["Descripcion"].setAsString("Motor");
    e.post();
    nuevaLinea("1", "80", "0", "Bobina");
    d().post();
    frm.reset();
    ASSERT_TRUE(guardar());
    const qint64 pedido = p()["id_pedido"].asLargeInt();
    const auto lineasDe = [&](const char* elemento) {
        return scalar(QStringLiteral("select count(*) from Pedidos_Detalle d join Pedidos_Elementos e on "
                                     "e.id_pedidoelemento = d.id_pedidoelemento where e.Descripcion = '%1'")
                          .arg(QLatin1String(elemento)))
            .toInt();
    };
    ASSERT_EQ(lineasDe("Tablero"), 2);

    for (const int respuesta : {zv::ui::mr::No, zv::ui::mr::Yes}) {
        SCOPED_TRACE(respuesta);
        dm->AbrirPedidos(pedido);
        mostrar();
        DataGrid* elementos = grid("grdElementos");
        clic(elementos, "grdElementosDBTVDescripcion", 0);
        ASSERT_EQ(e["Descripcion"].asString(), "Tablero");
        boxes.answers = {respuesta};
        tecla(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(textos(), QStringList{"¿Eliminar el elemento \"Tablero\" y sus 2 partidas?"});
        EXPECT_EQ(zv::ui::defaultResultOf(boxes.shown[0].style), zv::ui::mr::No);
        if (respuesta == zv::ui::mr::No) {
            EXPECT_EQ(e.recordCount(), 2);
            EXPECT_EQ(d().recordCount(), 3);
            frm.reset();
            continue;
        }
        EXPECT_EQ(e.recordCount(), 1);
        EXPECT_EQ(lineas()->navigatorInfo(), "1 de 1");
        EXPECT_EQ(d()["Descripcion"].asString(), "Bobina");
        EXPECT_EQ(p()["Subtotal"].asCurrency(), Currency::fromDouble(80));
        frm.reset();
        EXPECT_TRUE(guardar()) << textos().join('\n').toStdString();
    }
    EXPECT_EQ(scalar("select count(*) from Pedidos_Elementos where Descripcion = 'Tablero'").toInt(), 0);
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from Pedidos_Detalle d where id_pedido = %1 and not exists "
                              "(select 1 from Pedidos_Elementos e where e.id_pedidoelemento = "
                              "d.id_pedidoelemento)")
                   .arg(pedido))
            .toInt(),
        0);
    EXPECT_EQ(scalar("select count(*) from Pedidos_Subpartidas").toInt(), 0);
    EXPECT_EQ(lineasDe("Motor"), 1);
}

// Picking a line's product again replaces the sub-item of technical details (Especificacion) the product
// gave: it is never there twice, and a product without one takes the old one away.
TEST_F(fEditarPedidoTeclado, PickingALinesProductAgainReplacesItsDetailsSubItem)
{
    abrir(false);
    DataGrid* g = lineas();
    DataGrid* sub = grid("grdSubpartidas");
    const auto subpartidas = [&] {
        QStringList t;
        const int c = sub->modelColumn(QStringLiteral("grdDetalleDBTVSubpartidasDescripcion"));
        for (int i = 0; i < sub->view()->model()->rowCount(); ++i)
            t << sub->view()->model()->index(i, c).data().toString();
        return t;
    };
    TArticuloCatalogo elegido;
    frm->BuscarIDProducto = [&] { return elegido; };
    // The machine's standard items are not loaded: the question is answered No each time.
    const struct {
        qint64 producto;
        QStringList esperadas;
    } pasos[] = {{kMaquina, {"Motor de 5 HP"}},
                 {kMaquina, {"Motor de 5 HP"}},
                 {kRefaccion, {}},
                 {kMaquina, {"Motor de 5 HP"}}};
    bool primera = true;
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.producto);
        elegido = {paso.producto, QStringLiteral("PT")};
        boxes.answers = {zv::ui::mr::No};
        if (primera) {
            // The search column's header starts the line.
            QHeaderView* h = g->view()->horizontalHeader();
            const int m = g->modelColumn(QStringLiteral("grdDetalleDBTVBuscarProducto"));
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(m) + h->sectionSize(m) / 2, h->height() / 2));
            primera = false;
        } else {
            clic(g, "grdDetalleDBTVBuscarProducto", 0);
            tecla(Qt::Key_F2);
            tecla(Qt::Key_Return, Qt::ControlModifier);
        }
        EXPECT_EQ(d().recordCount(), 1);
        EXPECT_EQ(subpartidas(), paso.esperadas);
    }
}

// Another workstation changes a line's price while this editor deletes the line: the save is refused
// with the reason and the line stays with the other's price; seen and still wanted, a second save
// deletes it.
TEST_F(fEditarPedidoTeclado, ALineChangedElsewhereIsNotDeletedUnseen)
{
    abrir();
    frm.reset();
    ASSERT_TRUE(guardar());
    dm->AbrirPedidos(p()["id_pedido"].asLargeInt());
    mostrar();
    boxes.answers = {zv::ui::mr::Yes};
    clic(lineas(), "grdDetalleDBTVDescripcion", 0);
    ASSERT_EQ(d()["Descripcion"].asString(), "Gabinete");
    tecla(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(d().recordCount(), 1);
    frm.reset();

    zv::data::Connection otra;
    zv::data::ConnectionParams datos;
    datos.database = db.path();
    otra.open(datos);
    otra.exec("update Pedidos_Detalle set Precio_Unitario = 120 where Descripcion = 'Gabinete'");
    const auto gabinete = [&] {
        return scalar(
                   "select group_concat(Precio_Unitario) from Pedidos_Detalle where Descripcion = 'Gabinete'")
            .toString();
    };
    boxes.shown.clear();
    EXPECT_FALSE(guardar());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QString::fromUtf8(
        "Otro usuario cambió este registro después de que usted lo leyó, y usted lo eliminó")))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(gabinete(), "120");
    EXPECT_EQ(scalar("select count(*) from Pedidos_Subpartidas").toInt(), 1);

    EXPECT_TRUE(guardar()) << textos().join('\n').toStdString();
    EXPECT_EQ(gabinete(), "");
    EXPECT_EQ(scalar("select count(*) from Pedidos_Subpartidas").toInt(), 0);
}

// "IVA:" is a whole percentage, shown as "16%": what it shows is what is saved. A percentage with decimals
// (which would show rounded), a negative one or one past 100 is refused with its label, and stays as typed.
TEST_F(fEditarPedidoTeclado, VatTakesWholePercentagesOnly)
{
    struct Caso {
        const char* escrito;
        const char* mostrado; // after Tab; null: refused
        const char* mensaje;
    };
    const Caso casos[] = {
        {"8", "8%", ""},
        {"16 %", "16%", ""},
        {"0", "0%", ""},
        {"16.5", nullptr, "IVA admite solo números enteros"},
        {"-8", nullptr, "IVA no admite valores negativos"},
        {"160", nullptr, "IVA admite valores de 0 a 100"},
        {"x", nullptr, "\"x\" no es un número válido para IVA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escrito);
        abrir();
        const QString antes = p()["Porcentaje_IVA"].asCurrency().toShortString();
        auto* iva = frm->findChild<QLineEdit*>("dcePorcentajeIVA");
        ASSERT_NE(iva, nullptr);
        QTest::mouseClick(iva, Qt::LeftButton);
        QTRY_VERIFY(iva->hasFocus());
        tecla(Qt::Key_A, Qt::ControlModifier);
        tecla(Qt::Key_Delete);
        teclear(QString::fromUtf8(c.escrito));
        tecla(Qt::Key_Tab);
        if (c.mostrado) {
            EXPECT_EQ(textos(), QStringList());
            EXPECT_EQ(p()["Porcentaje_IVA"].asCurrency().toShortString(),
                      QString::fromUtf8(c.escrito).remove(u'%').trimmed());
            EXPECT_EQ(iva->text(), QString::fromUtf8(c.mostrado));
            frm.reset();
            continue;
        }
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensaje)});
        QTRY_VERIFY(iva->hasFocus());
        EXPECT_EQ(iva->text(), QString::fromUtf8(c.escrito));
        EXPECT_EQ(p()["Porcentaje_IVA"].asCurrency().toShortString(), antes);
        frm.reset();
    }
}

// Amounts and numbers typed into the lines as people write them and as the grid shows them ("$ 8,750.00")
// are taken; what a cell cannot take is refused with one message naming its column, on Enter and again on
// Aceptar, while the cell keeps what was typed and the line its value. Nothing is dropped in silence.
TEST_F(fEditarPedidoTeclado, NumberAndMoneyCellsTakeWhatTheGridShows)
{
    struct Caso {
        const char* columna;
        const char* escrito;
        const char* campo;
        const char* guardado; // null: refused, the line keeps its value
        QString mensaje;
    };
    const QString importe =
        QStringLiteral("\"%1\" no es un importe válido para P. U.; escríbalo como 1,500.50 o "
                       "$ 1,500.50");
    const Caso casos[] = {
        {"grdDetalleDBTVPrecio_Unitario", "8,750.00", "Precio_Unitario", "8750", {}},
        {"grdDetalleDBTVPrecio_Unitario", "$ 8,750.00", "Precio_Unitario", "8750", {}},
        {"grdDetalleDBTVPrecio_Unitario", "$8750.5", "Precio_Unitario", "8750.5", {}},
        {"grdDetalleDBTVPrecio_Unitario", "8.750,00", "Precio_Unitario", nullptr, importe.arg("8.750,00")},
        {"grdDetalleDBTVPrecio_Unitario", "1e3", "Precio_Unitario", nullptr, importe.arg("1e3")},
        {"grdDetalleDBTVPrecio_Unitario", "1500.5", "Precio_Unitario", "1500.5", {}},
        {"grdDetalleDBTVPrecio_Unitario", "-100", "Precio_Unitario", nullptr,
         "P. U. no admite valores negativos"},
        {"grdDetalleDBTVPrecio_Unitario", "99999999999999999999", "Precio_Unitario", nullptr,
         "P. U. admite valores de $ 0.00 a $ 922,337,203,685,477.5807"},
        {"grdDetalleDBTVPrecio_Unitario", "8,750.123456", "Precio_Unitario", nullptr,
         "P. U. admite hasta 4 decimales"},
        {"grdDetalleDBTVCantidad", "1,000", "Cantidad", "1000", {}},
        {"grdDetalleDBTVCantidad", "-5", "Cantidad", nullptr, "Cantidad no admite valores negativos"},
        {"grdDetalleDBTVCantidad", "abc", "Cantidad", nullptr,
         "\"abc\" no es un número válido para Cantidad"},
        {"grdDetalleDBTVCantidad", "9999999", "Cantidad", nullptr, "Cantidad admite valores de 0 a 999,999"},
        {"grdDetalleDBTVPorcentaje_Descuento", "12.5", "Porcentaje_Descuento", "12.5", {}},
        {"grdDetalleDBTVPorcentaje_Descuento", "12.345", "Porcentaje_Descuento", nullptr,
         "Porc desc admite hasta 2 decimales"},
        {"grdDetalleDBTVPorcentaje_Descuento", "150", "Porcentaje_Descuento", nullptr,
         "Porc desc admite valores de 0 a 100"},
        {"grdDetalleDBTVPorcentaje_Descuento", "-5", "Porcentaje_Descuento", nullptr,
         "Porc desc no admite valores negativos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " " + c.escrito);
        abrir();
        const QString antes = valor(c.campo);
        clic(lineas(), c.columna, 0);
        teclear(QString::fromUtf8(c.escrito));
        tecla(Qt::Key_Return);
        if (c.guardado) {
            EXPECT_EQ(valor(c.campo), c.guardado);
            EXPECT_TRUE(boxes.shown.empty()) << textos().join('\n').toStdString();
            frm.reset();
            continue;
        }
        EXPECT_EQ(textos().join('\n').toStdString(), c.mensaje.toStdString());
        EXPECT_TRUE(enCelda(lineas(), c.columna));
        EXPECT_EQ(editor().toStdString(), c.escrito);
        EXPECT_EQ(valor(c.campo), antes);
        boxes.shown.clear();
        QTest::mouseClick(frm->findChild<QAbstractButton*>("btnAceptar"), Qt::LeftButton);
        EXPECT_EQ(textos().join('\n').toStdString(), c.mensaje.toStdString());
        EXPECT_TRUE(frm->isVisible());
        EXPECT_EQ(editor().toStdString(), c.escrito);
        EXPECT_EQ(valor(c.campo), antes);
        frm.reset();
    }

    // A new line takes its price as the grid shows it.
    abrir(false);
    lineas()->view()->setFocus(Qt::TabFocusReason);
    teclear("2");
    tecla(Qt::Key_Return);
    teclear("Tornillo");
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(enCelda(lineas(), "grdDetalleDBTVPrecio_Unitario"));
    teclear("$ 8,750.00");
    tecla(Qt::Key_Return);
    EXPECT_TRUE(boxes.shown.empty()) << textos().join('\n').toStdString();
    EXPECT_EQ(valor("Precio_Unitario"), "8750");
    EXPECT_EQ(valor("Importe"), "17500");
}

// "Descuentos" is the sum of the lines' discounts, written again by every save: it shows the sum and
// takes no typing, so nothing typed there can be lost at the save.
TEST_F(fEditarPedidoTeclado, DescuentosShowsTheLinesSumAndTakesNoTyping)
{
    abrir();
    auto* descuentos = frm->findChild<QLineEdit*>("dceDescuentos");
    ASSERT_NE(descuentos, nullptr);
    const QString antes = descuentos->text();
    const QString campo = p()["DESCUENTO"].asCurrency().toShortString();
    descuentos->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return foco() == descuentos; }));
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear("500");
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(descuentos->isReadOnly());
    EXPECT_EQ(descuentos->text(), antes);
    EXPECT_EQ(p()["DESCUENTO"].asCurrency().toShortString(), campo);
    EXPECT_TRUE(boxes.shown.empty()) << textos().join('\n').toStdString();
}

} // namespace
} // namespace zv::test
