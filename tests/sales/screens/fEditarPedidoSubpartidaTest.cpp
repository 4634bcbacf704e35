// Sub-items are typed in their edit form "Editar detalle de subpartida", opened from the keyboard on
// the sub-items grid.
#include "sales/screens/fEditarPedido.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/support/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QTest>

namespace zv::test {
namespace {

using zv::data::Dataset;

class fEditarPedidoSubpartida : public dZarvekPedidosFixture {
public:
    // Sets up a new order with one element and one posted line of quantity 1 at 10, so the
    // sub-items grid has a line to belong to. The form must be active before any key, and messages
    // from setup are cleared so they do not count.
    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
        nuevoPedido(kClienteLista);
        dm->fdqElementos.append();
        dm->fdqElementos["Descripcion"].setAsString("Elemento");
        dm->fdqElementos.post();
        nuevaLinea("1", "10");
        dm->fdqDetalle.post();
        frm = std::make_unique<TfrmEditarPedido>();
        frm->show();
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        boxes.shown.clear();
    }
    void TearDown() override
    {
        // The form goes before the global is cleared and the fixture frees the module it reads.
        frm.reset();
        dmZarvek = nullptr;
        dZarvekPedidosFixture::TearDown();
    }
    // Walks the sub-items from first to eof, collecting their descriptions. This leaves the cursor
    // past the last record.
    QStringList subpartidas()
    {
        QStringList t;
        Dataset& s = dm->fdqSubpartidas;
        for (s.first(); !s.eof(); s.next())
            t << s["Descripcion"].asString();
        return t;
    }
    // The grid's inner view is what takes the focus and receives the keys.
    QWidget* vista() const { return frm->findChild<zv::ui::DataGrid*>("grdSubpartidas")->view(); }

    std::unique_ptr<TfrmEditarPedido> frm;
};

// What is done in the open form, with the form and its memo.
using EnForma = std::function<void(QWidget* forma, QWidget* memo)>;

// Converts from Latin-1, so the case texts are plain ASCII.
void teclear(QWidget* w, const char* texto)
{
    QTest::keyClicks(w, QString::fromLatin1(texto));
}

TEST_F(fEditarPedidoSubpartida, FormaDeSubpartidaDesdeElTeclado)
{
    // Ctrl+Enter accepts the form from the memo. A plain Return stays in the memo as a new line,
    // as the Enter case relies on.
    const auto ctrlEnter = [](QWidget*, QWidget* memo) {
        QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    };
    // Each case gives the sub-items before, the key pressed on the grid, what is done in the
    // opened form, the expected sub-items after and the expected message texts.
    const struct Caso {
        const char* nombre;
        QStringList antes;
        Qt::Key tecla;
        EnForma accion;
        QStringList despues;
        QStringList cajas;
    } casos[] = {
        {"Insert, texto y Ctrl+Enter agrega",
         {},
         Qt::Key_Insert,
         [&](QWidget* f, QWidget* m) {
             teclear(m, "Placa de 3/8");
             ctrlEnter(f, m);
         },
         {"Placa de 3/8"},
         {}},
        {"Insert, texto, Tab y Enter en Aceptar agrega tras las que hay",
         {"Uno"},
         Qt::Key_Insert,
         [](QWidget*, QWidget* m) {
             teclear(m, "Tornillos");
             QTest::keyClick(m, Qt::Key_Tab);
             // Tab from the memo must land on btnAceptar, so Return there accepts the form.
             QWidget* boton = QApplication::focusWidget();
             ASSERT_NE(boton, nullptr);
             EXPECT_EQ(boton->objectName(), "btnAceptar");
             QTest::keyClick(boton, Qt::Key_Return);
         },
         {"Uno", "Tornillos"},
         {}},
        {"Insert, texto y Esc no agrega",
         {"Uno"},
         Qt::Key_Insert,
         [](QWidget*, QWidget* m) {
             teclear(m, "Descartada");
             QTest::keyClick(m, Qt::Key_Escape);
         },
         {"Uno"},
         {}},
        {"Enter edita la enfocada",
         {"Uno"},
         Qt::Key_Return,
         [&](QWidget* f, QWidget* m) {
             EXPECT_EQ(qobject_cast<zv::ui::DBMemo*>(m)->toPlainText(), "Uno");
             // Ctrl+End puts the cursor after "Uno", so Return and "Dos" append a second line and
             // give "Uno\nDos".
             QTest::keyClick(m, Qt::Key_End, Qt::ControlModifier);
             QTest::keyClick(m, Qt::Key_Return);
             teclear(m, "Dos");
             ctrlEnter(f, m);
         },
         {"Uno\nDos"},
         {}},
        {"F2 y Esc no cambia nada",
         {"Uno"},
         Qt::Key_F2,
         [](QWidget*, QWidget* m) {
             teclear(m, " cambiada");
             QTest::keyClick(m, Qt::Key_Escape);
         },
         {"Uno"},
         {}},
        {"Una subpartida en blanco se rechaza y la forma sigue abierta",
         {},
         Qt::Key_Insert,
         [&](QWidget* f, QWidget* m) {
             // With a blank memo, Ctrl+Enter shows the blank-description message and leaves the
             // form open. Esc then closes it with nothing added.
             ctrlEnter(f, m);
             EXPECT_TRUE(f->isVisible());
             QTest::keyClick(m, Qt::Key_Escape);
         },
         {},
         {"La descripcion no puede estar en blanco"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Dataset& s = dm->fdqSubpartidas;
        // Every case starts from its own sub-items. All existing ones are removed, then c.antes is
        // appended and posted one by one.
        while (!s.isEmpty())
            s.remove();
        for (const QString& t : c.antes) {
            s.append();
            s["Descripcion"].setAsString(t);
            s.post();
        }
        boxes.shown.clear();
        frm->activateWindow();
        vista()->setFocus();
        // The key below goes to the view, so the test waits until the view really has the focus.
        ASSERT_TRUE(QTest::qWaitFor([&] { return vista()->hasFocus(); }));
        QString titulo;
        QSize tamano;
        // The driver records the form's title and size and waits for the memo to have the focus
        // before running the case's action. An ASSERT failing in here only leaves the lambda.
        ModalDriver driver([&](QWidget* forma) {
            titulo = forma->windowTitle();
            tamano = forma->size();
            auto* memo = forma->findChild<zv::ui::DBMemo*>("Descripcion");
            ASSERT_NE(memo, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == memo; }));
            c.accion(forma, memo);
        });
        // This key opens the modal form, and the driver's action closes it. The checks below
        // therefore see the outcome.
        QTest::keyClick(vista(), c.tecla);
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(titulo, "Editar detalle de subpartida");
        EXPECT_EQ(tamano, QSize(540, 480));
        EXPECT_EQ(subpartidas(), c.despues);
        // Whether the form was accepted or cancelled, the sub-items dataset must be left out of
        // edit.
        EXPECT_FALSE(s.isEditing());
        QStringList cajas;
        for (const auto& b : boxes.shown)
            cajas << b.text;
        EXPECT_EQ(cajas, c.cajas);
        EXPECT_TRUE(frm->isVisible());
    }
}

// The editor opens whole on a 1366 x 768 screen, and the lines grid shows a large amount whole in its
// amount columns, which the user neither moves nor sizes.
TEST_F(fEditarPedidoSubpartida, TamanoYColumnasDeImportes)
{
    EXPECT_LE(frm->width(), 1366);
    EXPECT_LE(frm->height(), 768 - 70); // task bar and title bar
    EXPECT_LE(frm->minimumSizeHint().width(), 1366);
    EXPECT_LE(frm->minimumSizeHint().height(), 768 - 70);

    Dataset& d = dm->fdqDetalle;
    d.first();
    d.edit();
    // With quantity 1, a price of 17479721.1 makes the amount the same. Both columns must then
    // show "$ 17,479,721.10".
    d["Precio_Unitario"].setValue("17479721.1");
    d.post();
    auto* lineas = frm->findChild<zv::ui::DataGrid*>("grdDetalle");
    QHeaderView* h = lineas->view()->horizontalHeader();
    EXPECT_FALSE(h->sectionsMovable());
    for (const char* columna : {"grdDetalleDBTVPrecio_Unitario", "grdDetalleDBTVImporte"}) {
        SCOPED_TRACE(columna);
        const QString texto = lineas->cellText(0, QLatin1String(columna));
        EXPECT_EQ(texto, "$ 17,479,721.10");
        EXPECT_EQ(h->sectionResizeMode(lineas->modelColumn(QLatin1String(columna))), QHeaderView::Fixed);
        // The column must be at least the text's width plus an 8-pixel margin, so the whole amount
        // shows.
        EXPECT_GE(lineas->columnWidth(QLatin1String(columna)),
                  lineas->view()->fontMetrics().horizontalAdvance(texto) + 8);
    }
}

} // namespace
} // namespace zv::test
