// SalidasPedido through the host: the deliveries of one order or of all orders, and a save that another
// workstation's lock refuses, with its reason shown and nothing written then or when the screen closes.
#include "tests/host/AccionesPedido.h"
#include "tests/support/Capturas.h"
#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>

namespace zv::test::acciones {
namespace {

using SalidasFn = bool (*)(ZvVentana, int32_t, int64_t);

// Ordinal 10 must be SalidasPedido and declare a 64-bit id argument, which matches SalidasFn's
// int64_t order id.
SalidasFn salidasPedido(ExportHarness& host)
{
    auto* tabla = static_cast<const ZvExport*>(host.symbol("ZarvekExportTable"));
    auto* cuantas = static_cast<const int*>(host.symbol("ZarvekExportCount"));
    for (int i = 0; tabla && cuantas && i < *cuantas; ++i)
        if (tabla[i].ordinal == 10) {
            EXPECT_STREQ(tabla[i].nombre, "SalidasPedido");
            EXPECT_EQ(tabla[i].argumento, ZV_ID64);
            return reinterpret_cast<SalidasFn>(tabla[i].funcion);
        }
    ADD_FAILURE() << "sin el ordinal 10";
    return nullptr;
}

// Returns -1 when no shown column carries the title, so a hidden column counts as absent.
int columnaDe(QTableView* v, const QString& titulo)
{
    for (int c = 0; c < v->model()->columnCount(); ++c)
        if (!v->isColumnHidden(c) && v->model()->headerData(c, Qt::Horizontal).toString() == titulo)
            return c;
    return -1;
}

// filas starts at -1 so a screen that never ran cannot pass a row-count check.
struct Vista {
    int filas = -1;
    bool pedidoVisible = false;
    bool razonVisible = false;
    bool sinPedido = false;
    bool buscarPedido = false;
};

// The label and the search button are dereferenced without a null check, so both must exist on the
// screen.
Vista mirar(QWidget* w)
{
    Vista r;
    auto* v = w->findChild<QTableView*>();
    r.filas = v->model()->rowCount();
    r.pedidoVisible = columnaDe(v, "Pedido") >= 0;
    r.razonVisible = columnaDe(v, "Razon social") >= 0;
    r.sinPedido = w->findChild<QLabel*>("lblSinPedido")->isVisible();
    r.buscarPedido = w->findChild<QWidget*>("btnBuscarPedido")->isVisible();
    return r;
}

TEST(SalidasPedido, OneOrdersDeliveriesOrEveryDeliveryWithAFolio)
{
    ExportHarness host(40);
    const QString path = host.databasePath();
    // The order with the most folio'd deliveries, so its list is as unlike the full list as the
    // data allows; id_pedido > 0 keeps out 0, which stands for every order.
    const qint64 pedido =
        ejecutar(path, "select id_pedido from Pedidos_Embarques where Folio is not null "
                       "and id_pedido > 0 group by id_pedido order by count(*) desc limit 1")
            .toLongLong();
    ASSERT_GT(pedido, 0);
    const int delPedido =
        ejecutar(path, QStringLiteral("select count(*) from Pedidos_Embarques where Folio is not null and "
                                      "id_pedido = %1")
                           .arg(pedido))
            .toInt();
    const int todas =
        ejecutar(path, "select count(*) from Pedidos_Embarques where Folio is not null").toInt();
    // Every delivery must outnumber one order's, or the two cases could not be told apart by row
    // count.
    ASSERT_GT(todas, delPedido);
    const QByteArray antes = huella(path);

    struct Caso {
        qint64 id;
        int filas;
        bool columnas;
    };
    // One order: only its rows, with no Pedido or Razon social column, no label and no search
    // button; id 0: every delivery, with all of these shown.
    for (const Caso& c : {Caso{pedido, delPedido, false}, Caso{0, todas, true}}) {
        SCOPED_TRACE(c.id);
        Vista vista;
        ModalDriver driver([&](QWidget* w) {
            vista = mirar(w);
            capturar(w,
                     c.id ? QStringLiteral("SalidasPedido-pedido") : QStringLiteral("SalidasPedido-todas"));
            QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_TRUE(salidasPedido(host)(host.window(), 1, c.id));
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(driver.title(), "Salidas del pedido");
        EXPECT_EQ(vista.filas, c.filas);
        EXPECT_EQ(vista.pedidoVisible, c.columnas);
        EXPECT_EQ(vista.razonVisible, c.columnas);
        EXPECT_EQ(vista.sinPedido, c.columnas) << "the label names every delivery";
        EXPECT_EQ(vista.buscarPedido, c.columnas);
    }
    // Both cases only look at the screen, so the database must be untouched.
    EXPECT_EQ(huella(path), antes);
}

// Editar and Nota write the delivery, so they follow the right to write deliveries ("Salidas",
// "Nuevo"); an administrator passes. Without it, a click on either opens nothing and nothing changes.
TEST(SalidasPedido, EditAndNoteFollowTheRightToWriteDeliveries)
{
    ExportHarness host(10);
    const QString path = host.databasePath();
    ejecutar(path, "insert into Usuarios (id_usuario, Usuario, Nombre, Acceso, Administrador) values "
                   "(50, 'ana', 'Ana', 1, 0), (51, 'beto', 'Beto', 1, 0)");
    // Ana holds Salidas/Nuevo; Beto holds only Imprimir, with permission 0, so he has no right to
    // write deliveries.
    ejecutar(path, "insert into Usuarios_Permisos (id_usuario, Categoria, Opcion, Permiso) values "
                   "(50, 'Salidas', 'Nuevo', 1), (51, 'Salidas', 'Imprimir', 0)");
    const QByteArray antes = huella(path);
    struct Caso {
        qint32 usuario;
        bool escribe;
    };
    for (const Caso& c : {Caso{1, true}, Caso{50, true}, Caso{51, false}}) {
        SCOPED_TRACE(c.usuario);
        // Preset to the opposite of the expected value so the checks fail if the screen never
        // runs.
        bool editar = !c.escribe, nota = !c.escribe;
        QStringList cajas;
        ModalDriver driver([&](QWidget* w) {
            auto* v = w->findChild<QTableView*>();
            // A cell in column 3 of the first row selects a delivery, so the buttons reflect its
            // rights rather than an empty selection.
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                              v->visualRect(v->model()->index(0, 3)).center());
            editar = w->findChild<QAbstractButton*>("lbtEditar")->isEnabled();
            nota = w->findChild<QAbstractButton*>("bbtNota")->isEnabled();
            capturar(w, QStringLiteral("SalidasPedido-usuario-%1").arg(c.usuario));
            // Only for a user without the right: disabled buttons are clicked anyway, and any box
            // they raise is collected so the check below can find it.
            if (!c.escribe)
                for (const char* boton : {"lbtEditar", "bbtNota"})
                    cajas << conMensajes(
                        [&] { QTest::mouseClick(w->findChild<QAbstractButton*>(boton), Qt::LeftButton); });
            QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_TRUE(salidasPedido(host)(host.window(), c.usuario, 0));
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(editar, c.escribe);
        EXPECT_EQ(nota, c.escribe);
        EXPECT_TRUE(cajas.isEmpty()) << cajas.join(" | ").toStdString();
    }
    EXPECT_EQ(huella(path), antes);
}

// Another workstation holds the delivery (a trigger of the other connection stands in for its lock):
// authorising it shows why it failed, and neither the action nor the call's final save writes it.
TEST(SalidasPedido, ASaveRefusedByAnotherWorkstationShowsWhyAndWritesNothing)
{
    ExportHarness host(40);
    const QString path = host.databasePath();
    // An unauthorised delivery with a folio, so Autorizar asks its question and the find can
    // locate it.
    const QString folio =
        ejecutar(path, "select Folio from Pedidos_Embarques where Status = 0 and Folio is not null limit 1");
    ASSERT_FALSE(folio.isEmpty());
    // Every update of Pedidos_Embarques aborts with this message, as another workstation's lock
    // would.
    ejecutar(path, "create trigger otra_estacion before update on Pedidos_Embarques begin "
                   "select raise(abort, 'la entrega está abierta en otra estación'); end");
    // Status and notes of every delivery, compared at the end so a write by the action or by the
    // save when the screen closes would show.
    const QString antes = ejecutar(path, "select group_concat(Status || ':' || coalesce(Notas, ''), ',') "
                                         "from Pedidos_Embarques");
    QStringList cajas;
    bool encontrada = false;
    ModalDriver driver([&](QWidget* w) {
        auto* v = w->findChild<QTableView*>();
        auto* buscar = w->findChild<QLineEdit*>("findPanel");
        w->activateWindow();
        buscar->setFocus();
        QTRY_VERIFY(buscar->hasFocus());
        // Row count before typing; the wait below needs fewer rows than this to know the find has
        // run.
        const int todas = v->model()->rowCount();
        teclear(folio);
        const int columna = columnaDe(v, "Folio");
        // The find runs after a pause in the typing: the list then shows fewer rows, the delivery among them.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (v->model()->rowCount() >= todas)
                return false;
            for (int i = 0; i < v->model()->rowCount(); ++i)
                if (v->model()->index(i, columna).data().toString() == folio)
                    return true;
            return false;
        }));
        // Clicks the matching folio cell so Autorizar acts on this delivery; encontrada stops at
        // the first match.
        for (int i = 0; i < v->model()->rowCount() && !encontrada; ++i)
            if (v->model()->index(i, columna).data().toString() == folio) {
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                                  v->visualRect(v->model()->index(i, columna)).center());
                encontrada = true;
            }
        // The question is answered and the failure box collected after it.
        cajas = clicConMensajes(w, "lbtAutorizar", true);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_TRUE(salidasPedido(host)(host.window(), 1, 0));
    EXPECT_TRUE(driver.ran());
    EXPECT_TRUE(encontrada);
    ASSERT_EQ(cajas.size(), 2) << cajas.join(" | ").toStdString();
    EXPECT_EQ(cajas[0], "¿Seguro de Autorizar la entrega o salida seleccionada?");
    EXPECT_TRUE(cajas[1].startsWith("No se pudo guardar la entrega o salida.")) << cajas[1].toStdString();
    EXPECT_TRUE(cajas[1].contains("la entrega está abierta en otra estación")) << cajas[1].toStdString();
    // Unchanged after the call returns, which covers the save made when the screen closes as well
    // as the action itself.
    EXPECT_EQ(ejecutar(path, "select group_concat(Status || ':' || coalesce(Notas, ''), ',') "
                             "from Pedidos_Embarques"),
              antes);
}

} // namespace
} // namespace zv::test::acciones
