// The picker exports driven as the host drives them: through libZarvek.so, on a fresh database.
#include "tests/host/ExportHarness.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScreenshotCompare.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

using zv::test::ExportHarness;
using zv::test::ModalDriver;

using SeleccionarFn = bool (*)(ZvVentana, int32_t, int64_t*);

// Read as a signed 32-bit value this id becomes -1294967296 (3000000000 − 2^32), so an id narrowed
// on the way to the host shows up as a negative number.
constexpr int64_t kGrande = 3000000000LL; // an id past 2^31
// Cut to 32 bits this id becomes 77, the same value as kSinTocar, so a truncated result would look
// exactly like an untouched variable; the tests therefore compare against the full 64-bit value.
constexpr int64_t kEnorme = 4294967373LL; // past 2^32: its low 32 bits are 77
// Put into the out variable before each call, so a test can tell whether the export wrote to it.
constexpr int64_t kSinTocar = 77;

// Runs `sql` on the test database outside the module; a query's first value when it has one.
QVariant ejecutar(const QString& path, const QString& sql)
{
    QVariant valor;
    {
        // The inner block destroys db and q before removeDatabase runs, because Qt keeps a
        // connection and warns while a QSqlDatabase or query still uses it. Failures of open or
        // exec are not checked here; when the statement yields no row, an empty QVariant comes
        // back.
        auto db = QSqlDatabase::addDatabase("QSQLITE", "selectores");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(sql);
        if (q.next())
            valor = q.value(0);
    }
    QSqlDatabase::removeDatabase("selectores");
    return valor;
}

class PickerExports : public ::testing::Test {
protected:
    // Both rows have status 1, so both exports list them. Each folio is unique, so the find panel
    // can narrow the list to that one row.
    void SetUp() override
    {
        // An authorised order whose id does not fit in 32 bits, with a folio nothing else shows.
        ejecutar(host.databasePath(),
                 "INSERT INTO Pedidos (id_pedido, id_cliente, Status, Folio, Fecha, Total, Saldo) "
                 "VALUES (3000000000, NULL, 1, 98765431, '2026-03-03 10:00:00.000', 1, 1), "
                 "(4294967373, NULL, 1, 98765432, '2026-03-03 11:00:00.000', 1, 1)");
    }
    SeleccionarFn exportacion(const char* nombre) { return host.exportFn<SeleccionarFn>(nombre); }
    // The caller passes the clause with its leading WHERE, or an empty string to count the whole
    // table.
    int cuenta(const char* where)
    {
        return ejecutar(host.databasePath(),
                        QStringLiteral("SELECT COUNT(*) FROM Pedidos ") + QLatin1String(where))
            .toInt();
    }
    static QTableView* vista(QWidget* w) { return w->findChild<QTableView*>("grdPedidosDBTV"); }
    // Every row's status text, as the picker shows it.
    static QStringList estados(QWidget* w)
    {
        QStringList s;
        QAbstractItemModel* m = vista(w)->model();
        // Only a visible column headed "Status" adds texts, so a hidden status column gives an
        // empty list.
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == "Status" && !vista(w)->isColumnHidden(c))
                for (int r = 0; r < m->rowCount(); ++r)
                    s << m->index(r, c).data().toString();
        return s;
    }

    ExportHarness host{25};
};

TEST_F(PickerExports, CancelGivesZeroForAllOrdersAndLeavesTheVariableForAuthorisedOnes)
{
    const struct {
        const char* exportacion;
        int64_t esperado;
    } casos[] = {{"SeleccionarPedido", 0}, {"SeleccionarPedidoAutorizados", kSinTocar}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.exportacion);
        int64_t id = kSinTocar;
        ModalDriver driver(ModalDriver::clickButton("btnCancelar"));
        auto f = exportacion(c.exportacion);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f(host.window(), 1, &id));
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(driver.title(), "Seleccionar pedido");
        EXPECT_EQ(id, c.esperado);
    }
}

TEST_F(PickerExports, AllOrdersOrOnlyTheAuthorisedOnes)
{
    const struct {
        const char* exportacion;
        const char* where;
    } casos[] = {{"SeleccionarPedido", ""}, {"SeleccionarPedidoAutorizados", "WHERE Status = 1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.exportacion);
        int filas = -1;
        QStringList vistos;
        QWidget* padre = nullptr;
        // The callback runs on the modal while it is shown. It records the row count, the status
        // texts and the parent, then closes the window, so the export returns false just as on
        // cancel.
        ModalDriver driver([&](QWidget* w) {
            filas = vista(w)->model()->rowCount();
            vistos = estados(w);
            padre = w->parentWidget();
            w->close();
        });
        int64_t id = kSinTocar;
        EXPECT_FALSE(exportacion(c.exportacion)(host.window(), 1, &id));
        EXPECT_EQ(filas, cuenta(c.where));
        EXPECT_EQ(padre, host.hostWindow());
        // With all orders, the picker must hold more rows than there are authorised orders, which
        // proves that non-authorised ones exist and are listed. With the authorised picker, every
        // visible status must read "Autorizado".
        if (QLatin1String(c.where).isEmpty()) {
            EXPECT_GT(filas, cuenta("WHERE Status = 1"));
        } else {
            EXPECT_FALSE(vistos.isEmpty());
            EXPECT_EQ(vistos.count("Autorizado"), vistos.size());
        }
    }
}

// Money reads as money in the picker, and the picker on the demo orders looks as its reference.
TEST_F(PickerExports, TotalYSaldoConFormatoDeMonedaYReferencia)
{
    QStringList textos;
    bool igual = false;
    ModalDriver driver([&](QWidget* w) {
        QAbstractItemModel* m = vista(w)->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString h = m->headerData(c, Qt::Horizontal).toString();
            if ((h == "Total" || h == "Saldo") && !vista(w)->isColumnHidden(c))
                for (int r = 0; r < std::min(5, m->rowCount()); ++r)
                    textos << m->index(r, c).data().toString();
        }
        // The window is set to a fixed size so that the screenshot is always compared at the same
        // dimensions.
        w->resize(900, 601);
        igual = zv::test::matchesReference(w, "sales/fSelecionarPedido/demo");
        ModalDriver::clickButton("btnCancelar")(w);
    });
    int64_t id = kSinTocar;
    EXPECT_FALSE(exportacion("SeleccionarPedido")(host.window(), 1, &id));
    EXPECT_TRUE(driver.ran());
    // Ten texts means five rows from each of Total and Saldo, so this check also fails if either
    // column is hidden or fewer than five rows are listed.
    ASSERT_EQ(textos.size(), 10);
    for (const QString& t : textos)
        EXPECT_TRUE(QRegularExpression(R"(^\$ \d{1,3}(,\d{3})*\.\d\d$)").match(t).hasMatch())
            << t.toStdString();
    EXPECT_TRUE(igual);
}

TEST_F(PickerExports, AChosenIdPast32BitsReachesTheHostWhole)
{
    const struct {
        int64_t id;
        const char* folio;
    } grandes[] = {{kGrande, "98765431"}, {kEnorme, "98765432"}};
    for (const auto& grande : grandes)
        for (const char* nombre : {"SeleccionarPedido", "SeleccionarPedidoAutorizados"}) {
            SCOPED_TRACE(nombre);
            SCOPED_TRACE(grande.folio);
            int filas = -1;
            ModalDriver driver([&](QWidget* w) {
                // The picker starts on another row: the find panel narrows the list to the big one.
                auto* find = w->findChild<QLineEdit*>("findPanel");
                // A failed ASSERT inside the lambda only leaves the lambda, so filas stays -1 and
                // the checks after the call report the failure.
                ASSERT_NE(find, nullptr);
                find->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY(find->hasFocus());
                QTest::keyClicks(find, QString::fromLatin1(grande.folio));
                // Typing filters after a pause.
                EXPECT_TRUE(QTest::qWaitFor([&] { return vista(w)->model()->rowCount() == 1; }, 5000));
                filas = vista(w)->model()->rowCount();
                auto* seleccionar =
                    qobject_cast<QAbstractButton*>(zv::test::findChildOrFail(w, "btnSeleccionar"));
                ASSERT_TRUE(seleccionar && seleccionar->isVisible());
                QTest::mouseClick(seleccionar, Qt::LeftButton);
            });
            int64_t id = kSinTocar;
            EXPECT_TRUE(exportacion(nombre)(host.window(), 1, &id));
            EXPECT_EQ(filas, 1);
            // Only the whole 64-bit id passes this check: truncation would give 77 for kEnorme and
            // a negative number for kGrande.
            EXPECT_EQ(id, grande.id);
        }
}

TEST_F(PickerExports, ANullVariableIsRefusedWithoutShowingAnything)
{
    for (const char* nombre : {"SeleccionarPedido", "SeleccionarPedidoAutorizados"}) {
        SCOPED_TRACE(nombre);
        ModalDriver driver(ModalDriver::reject(), 300);
        // A screen would have been shown, and acted on, inside the call.
        EXPECT_FALSE(exportacion(nombre)(host.window(), 1, nullptr));
        EXPECT_FALSE(driver.ran());
    }
}

} // namespace
