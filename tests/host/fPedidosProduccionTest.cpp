/*
 * Tests call the exported VerPedidoProduccion through the host harness, and the callback given to
 * ModalDriver receives the dialog, inspects it and closes it. Helpers open their own named SQLite
 * connections on the harness's file to pick an order with or without production rows, and to hash
 * Produccion, Pedidos and config so the view can be shown to write nothing. Each connection handle
 * lives in an inner block, so it is gone before removeDatabase drops the connection. The checks
 * cover the row count against the file, read-only cells, header widths, a reference screenshot,
 * the parent window and two consecutive calls.
 */
#include "tests/host/ExportHarness.h"
#include "tests/support/Capturas.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScreenshotCompare.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

namespace {

using zv::test::ExportHarness;
using zv::test::ModalDriver;

// Left at zero when the file has no production rows, which the callers reject through their
// ASSERT_GT.
struct Produccion {
    qint64 pedido = 0;
    int ordenes = 0;
};

// The order with the most production orders, read straight from the file.
Produccion pedidoConProduccion(const QString& path)
{
    Produccion p;
    {
        // The handle exists only inside this block, so no copy of the connection is alive when
        // removeDatabase runs after it.
        auto db = QSqlDatabase::addDatabase("QSQLITE", "lectura");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // Most rows first, with ties going to the smaller id. For example, orders 10 and 12 with
        // three rows each give order 10.
        q.exec("SELECT id_pedido, COUNT(*) FROM Produccion GROUP BY id_pedido ORDER BY COUNT(*) DESC, "
               "id_pedido LIMIT 1");
        if (q.next()) {
            p.pedido = q.value(0).toLongLong();
            p.ordenes = q.value(1).toInt();
        }
    }
    QSqlDatabase::removeDatabase("lectura");
    return p;
}

// Every value of every row, as UTF-8 text followed by '|', from three tables in key order, hashed
// with SHA-256. The fixed ORDER BY makes an unchanged file give the same bytes on each call.
QByteArray huella(const QString& path)
{
    QByteArray all;
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "huella");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        for (const char* sql :
             {"SELECT * FROM Produccion ORDER BY id_produccion", "SELECT * FROM Pedidos ORDER BY id_pedido",
              "SELECT * FROM config ORDER BY id_config"}) {
            q.exec(sql);
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    all += q.value(i).toString().toUtf8() + '|';
        }
    }
    QSqlDatabase::removeDatabase("huella");
    return QCryptographicHash::hash(all, QCryptographicHash::Sha256);
}

using VerFn = bool (*)(ZvVentana, int32_t, int32_t);

TEST(VerPedidoProduccion, ShowsTheOrdersProductionReadOnlyAndWritesNothing)
{
    ExportHarness host(60);
    const Produccion p = pedidoConProduccion(host.databasePath());
    ASSERT_GT(p.ordenes, 0);
    const QByteArray antes = huella(host.databasePath());

    int filas = -1;
    QString estado, promedio;
    // Starting values that the callback must overwrite, so a dialog that never appears fails the
    // checks instead of passing by default.
    bool editable = true;
    QWidget* padre = nullptr;
    ModalDriver driver([&](QWidget* w) {
        padre = w->parentWidget();
        auto* vista = w->findChild<QTableView*>();
        ASSERT_NE(vista, nullptr);
        filas = vista->model()->rowCount();
        // Counted as editable only when the view has edit triggers and cell (0, 1) also carries
        // the editable flag. Either one missing gives false.
        editable = vista->editTriggers() != QAbstractItemView::NoEditTriggers &&
                   (vista->model()->flags(vista->model()->index(0, 1)) & Qt::ItemIsEditable);
        // The status column shows the text of the status, not its number.
        for (int c = 0; c < vista->model()->columnCount(); ++c)
            if (vista->model()->headerData(c, Qt::Horizontal).toString() == "Status")
                estado = vista->model()->index(0, c).data().toString();
        promedio = w->findChild<QLabel*>("lblPromedioAvance")->text();
        // Every caption shows whole; "Promesa entrega" was cut.
        QHeaderView* h = vista->horizontalHeader();
        for (int c = 0; c < vista->model()->columnCount(); ++c)
            if (!vista->isColumnHidden(c)) {
                const QString t = vista->model()->headerData(c, Qt::Horizontal).toString();
                // Each visible caption needs its text width plus 8 pixels, and the caption that
                // fails is printed.
                EXPECT_GE(h->sectionSize(c), h->fontMetrics().horizontalAdvance(t) + 8) << t.toStdString();
            }
        EXPECT_TRUE(zv::test::matchesReference(w, "sales/fPedidosProduccion/demo"));
        zv::test::capturar(w, "VerPedidoProduccion");
        ModalDriver::clickButton("btnCancelar")(w);
    });
    auto ver = host.exportFn<VerFn>("VerPedidoProduccion");
    ASSERT_NE(ver, nullptr);
    // The order id is narrowed to int32_t to fit the export's signature.
    EXPECT_TRUE(ver(host.window(), 1, int32_t(p.pedido)));
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(driver.title(), "Ver produccion del pedido");
    EXPECT_EQ(filas, p.ordenes);
    EXPECT_FALSE(editable);
    EXPECT_TRUE(estado == "En produccion" || estado == "Cerrado" || estado == "Cancelado")
        << estado.toStdString();
    EXPECT_TRUE(promedio.endsWith(" %")) << promedio.toStdString();
    EXPECT_EQ(padre, host.hostWindow());
    // An equal hash shows that opening and cancelling the view changed none of the three tables.
    EXPECT_EQ(huella(host.databasePath()), antes);
}

TEST(VerPedidoProduccion, OrderWithoutProductionShowsAnEmptyListAndNoAverage)
{
    ExportHarness host(30);
    qint64 sinProduccion = 0;
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "sin");
        db.setDatabaseName(host.databasePath());
        db.open();
        QSqlQuery q(db);
        // An order with no row in Produccion, so the list must come up empty.
        q.exec("SELECT id_pedido FROM Pedidos WHERE id_pedido NOT IN (SELECT id_pedido FROM Produccion) "
               "LIMIT 1");
        if (q.next())
            sinProduccion = q.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase("sin");
    ASSERT_GT(sinProduccion, 0);

    int filas = -1;
    // Starts non-empty, so only the dialog's own empty label can make the final check pass.
    QString promedio = "x";
    ModalDriver driver([&](QWidget* w) {
        filas = w->findChild<QTableView*>()->model()->rowCount();
        promedio = w->findChild<QLabel*>("lblPromedioAvance")->text();
        w->close();
    });
    auto ver = host.exportFn<VerFn>("VerPedidoProduccion");
    EXPECT_TRUE(ver(host.window(), 1, int32_t(sinProduccion)));
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(filas, 0);
    EXPECT_TRUE(promedio.isEmpty());
}

// Two calls in a row: each builds its own data module and sees only its own order.
TEST(VerPedidoProduccion, TwoCallsInARowAreIndependent)
{
    ExportHarness host(60);
    const Produccion p = pedidoConProduccion(host.databasePath());
    // At least two rows, so a second call that saw a leftover or different data set would be
    // likely to show a different count.
    ASSERT_GT(p.ordenes, 1);
    auto ver = host.exportFn<VerFn>("VerPedidoProduccion");
    auto crear = host.exportFn<bool (*)(ZvVentana, int32_t)>("CrearOrdenesProduccion");
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        int filas = -1;
        ModalDriver driver([&](QWidget* w) {
            filas = w->findChild<QTableView*>()->model()->rowCount();
            // Rejecting closes the dialog without accepting it, before the next round opens a
            // fresh one.
            static_cast<QDialog*>(w)->reject();
        });
        EXPECT_TRUE(ver(host.window(), 1, int32_t(p.pedido)));
        EXPECT_EQ(filas, p.ordenes);
        // Called between the two views on each round, and the second view must still show the same
        // count.
        EXPECT_FALSE(crear(host.window(), 1));
    }
}

} // namespace
