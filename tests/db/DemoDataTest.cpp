/*
 * Checks the demo filler of the schema module. fillDemoData writes orders, deliveries, internal
 * movements, payments and lookups into a database made by TestDatabase, and each check reads it
 * back with DbReader queries that count rows or count rule violations. The DemoData fixture fills
 * one database with kOrders orders before the suite and shares it, so its tests must only read.
 * The DemoDataFill tests use their own databases to check three things: equal fills give equal
 * data, a second fill adds to the first, and bad targets are refused with a SchemaError.
 */
#include "db/Schema.h"
#include "tests/db/DbTestUtil.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using zv::test::DbReader;
using zv::test::TestDatabase;

// Order count for the shared fill, and the expectations below scale with it: 80 orders must give
// 80 rows in Pedidos and 160 in Pedidos_Embarques.
constexpr int kOrders = 80;

// One filled database shared by the read-only checks of this file.
class DemoData : public ::testing::Test {
protected:
    // Runs once before the first DemoData test, so the fill cost is paid once for the suite; the
    // static pointer keeps the database alive between tests.
    static void SetUpTestSuite()
    {
        db_ = new TestDatabase;
        zv::db::fillDemoData(db_->path(), kOrders);
    }
    // Runs after the last DemoData test; resetting the pointer leaves no dangling pointer behind.
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }
    static TestDatabase* db_;
};
TestDatabase* DemoData::db_ = nullptr;

TEST_F(DemoData, EveryStatusOfEveryDocumentIsPresent)
{
    DbReader db(db_->path());
    struct Case {
        const char* sql;
        std::int64_t expected;
    };
    // A COUNT(DISTINCT ...) WHERE ... IN (...) case equals the size of its list only when every
    // listed value occurs at least once, so five order statuses must give 5. The COUNT(*) > 0
    // cases yield 1 when at least one row exists. The permission cases need eight users holding a
    // granted permission, and every stored option must match a permission type of its category.
    const Case cases[] = {
        {"SELECT COUNT(*) FROM Pedidos", kOrders},
        {"SELECT COUNT(DISTINCT Status) FROM Pedidos WHERE Status IN (0, 1, 2, 3, 9)", 5},
        {"SELECT COUNT(*) FROM Pedidos_Embarques", 2 * kOrders},
        {"SELECT COUNT(DISTINCT Status) FROM Pedidos_Embarques WHERE Status IN (0, 1, 2, 9)", 4},
        {"SELECT COUNT(DISTINCT Status) FROM Salidas_Internas WHERE COALESCE(Es_Entrada, 0) = 0 AND Status "
         "IN (0, 1, "
         "2, 9)",
         4},
        {"SELECT COUNT(DISTINCT Status) FROM Salidas_Internas WHERE Es_Entrada = 1 AND Status IN (0, 1, 2, "
         "9)",
         4},
        {"SELECT COUNT(DISTINCT State) FROM calendario_servicios WHERE State IN (0, 1, 2)", 3},
        {"SELECT COUNT(DISTINCT Status) FROM Produccion WHERE Status IN (0, 1, 2)", 3},
        {"SELECT COUNT(DISTINCT Tipo) FROM Pedidos WHERE Tipo IN (0, 1, 2)", 3},
        {"SELECT COUNT(*) > 0 FROM Pedidos_Embarques WHERE id_pedido = 0", 1},
        {"SELECT COUNT(*) > 0 FROM Pedidos WHERE COALESCE(Sufijo, '') <> ''", 1},
        {"SELECT COUNT(*) > 0 FROM Pedidos WHERE Moneda = 'USD'", 1},
        {"SELECT COUNT(*) > 0 FROM CxC_Pagos", 1},
        {"SELECT COUNT(*) > 0 FROM Calendario_Servicios_Personal", 1},
        {"SELECT COUNT(*) > 0 FROM Clientes_Contactos", 1},
        {"SELECT COUNT(*) > 0 FROM Productos_SubPartidas", 1},
        {"SELECT COUNT(*) > 0 FROM Materia_Prima WHERE Comercializacion = 1", 1},
        {"SELECT COUNT(*) > 0 FROM Notas", 1},
        // Cancelled orders carry their reason and the cancellation block.
        {"SELECT COUNT(*) FROM Pedidos WHERE Status = 9 AND (id_tipocancelacion IS NULL OR Observaciones NOT "
         "LIKE "
         "'%DETALLE DE LA CANCELACIÓN%*** FIN ***')",
         0},
        {"SELECT COUNT(DISTINCT id_usuario) FROM Usuarios_Permisos WHERE Permiso = 1", 8},
        {"SELECT COUNT(*) FROM Usuarios_Permisos p WHERE NOT EXISTS (SELECT 1 FROM Usuarios_TiposPermisos t "
         "WHERE "
         "t.Categoria = p.Categoria AND t.Permiso = p.Opcion)",
         0},
        // Demo users have no password either.
        {"SELECT COUNT(*) FROM Usuarios WHERE COALESCE(Clave, '') <> ''", 0},
        {"SELECT COUNT(*) > 1 FROM vw_listaVendedores", 1},
    };
    // SCOPED_TRACE prints the query with any failure, and EXPECT_EQ lets the loop go on, so every
    // failing case is reported by name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db.count(c.sql), c.expected);
    }
}

TEST_F(DemoData, TotalsAreConsistent)
{
    DbReader db(db_->path());
    // Each query counts the rows that break a rule, so every one must return 0. Amounts are
    // compared as rounded ten-thousandths: a line of 3 × 12.5 with a 2.5 discount gives 375000 −
    // 25000 = 350000, which matches an Importe of 35. Porcentaje_IVA is a percentage, so Importe ×
    // 16 × 100 is set against IVA × 10000, as in 100 × 16 × 100 = 160000 = 16.00 × 10000. The
    // Es_Comercializacion rule holds when the flag is 1 exactly for Tipo 0, because the comparison
    // yields 1 or 0.
    const char* violations[] = {
        // Line: gross rounded to four decimals, less discount; tax at the order's rate.
        "SELECT COUNT(*) FROM Pedidos_Detalle d JOIN Pedidos p ON p.id_pedido = d.id_pedido WHERE "
        "ROUND(d.Cantidad * d.Precio_Unitario * 10000) - ROUND(d.Descuento * 10000) <> ROUND(d.Importe * "
        "10000) "
        "OR ROUND(d.Importe * p.Porcentaje_IVA * 100) <> ROUND(d.IVA * 10000)",
        // Header: sums of its lines.
        "SELECT COUNT(*) FROM Pedidos p WHERE ROUND(p.Subtotal * 10000) <> (SELECT ROUND(SUM(d.Importe) * "
        "10000) "
        "FROM Pedidos_Detalle d WHERE d.id_pedido = p.id_pedido) OR ROUND(p.DESCUENTO * 10000) <> (SELECT "
        "ROUND(SUM(d.Descuento) * 10000) FROM Pedidos_Detalle d WHERE d.id_pedido = p.id_pedido)",
        "SELECT COUNT(*) FROM Pedidos WHERE Porcentaje_IVA <> 16 OR ROUND(Subtotal * Porcentaje_IVA * 100) "
        "<> "
        "ROUND(IVA * 10000) OR ROUND((Subtotal + IVA) * 10000) <> ROUND(Total * 10000) OR Total <= 0",
        // Paid is the sum of the payments, the balance what is left.
        "SELECT COUNT(*) FROM Pedidos p WHERE ROUND(p.Pagado * 10000) <> COALESCE((SELECT ROUND(SUM(Monto) * "
        "10000) FROM CxC_Pagos c WHERE c.id_pedido = p.id_pedido), 0) OR ROUND((p.Total - p.Pagado) * 10000) "
        "<> "
        "ROUND(p.Saldo * 10000)",
        "SELECT COUNT(*) FROM Pedidos WHERE Status = 3 AND ROUND(Saldo * 10000) <> 0",
        "SELECT COUNT(*) FROM Pedidos WHERE Es_Comercializacion <> (Tipo = 0)",
        "SELECT COUNT(*) FROM Pedidos WHERE Comision >= Total",
    };
    for (const char* sql : violations) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(db.count(sql), 0);
    }
}

TEST_F(DemoData, EveryDetailPointsAtItsMaster)
{
    DbReader db(db_->path());
    EXPECT_TRUE(db.column("PRAGMA foreign_key_check").isEmpty());
    // The first query uses LEFT JOIN with IS NOT, so a detail whose element row is missing also
    // counts: a NULL e.id_pedido IS NOT any stored id. Deliveries with id_pedido 0 are exempt from
    // the order link. The others must belong to an order of the same client whose status is 1, 2
    // or 3. Order UIDs must be 38 upper-case characters in braces (36 plus the two braces),
    // internal movement UIDs must be 36 characters, and every order line must have at least one
    // sub-item row.
    const char* orphans[] = {
        "SELECT COUNT(*) FROM Pedidos_Detalle d LEFT JOIN Pedidos_Elementos e ON e.id_pedidoelemento = "
        "d.id_pedidoelemento WHERE e.id_pedido IS NOT d.id_pedido",
        "SELECT COUNT(*) FROM Pedidos_Embarques e WHERE e.id_pedido <> 0 AND NOT EXISTS (SELECT 1 FROM "
        "Pedidos p "
        "WHERE p.id_pedido = e.id_pedido AND p.id_cliente = e.id_cliente AND p.Status IN (1, 2, 3))",
        "SELECT COUNT(*) FROM Pedidos_EmbarquesDetalle d JOIN Pedidos_Embarques e USING (id_pedido_embarque) "
        "WHERE d.id_pedido <> e.id_pedido",
        "SELECT COUNT(*) FROM CxC_Pagos c WHERE NOT EXISTS (SELECT 1 FROM Pedidos p WHERE p.id_pedido = "
        "c.id_pedido)",
        "SELECT COUNT(*) FROM Produccion c WHERE NOT EXISTS (SELECT 1 FROM Pedidos p WHERE p.id_pedido = "
        "c.id_pedido)",
        "SELECT COUNT(*) FROM Pedidos p WHERE NOT EXISTS (SELECT 1 FROM vw_clientes_lista c WHERE "
        "c.id_cliente = "
        "p.id_cliente AND c.Status = 1) OR NOT EXISTS (SELECT 1 FROM vw_listaVendedores v WHERE v.id_usuario "
        "= "
        "p.id_usuariovendedor)",
        "SELECT COUNT(*) FROM Calendario_Servicios_Personal s WHERE NOT EXISTS (SELECT 1 FROM vw_personal v "
        "WHERE "
        "v.id_personal = s.id_personal)",
        "SELECT COUNT(*) FROM Clientes_Direcciones d WHERE NOT EXISTS (SELECT 1 FROM Clientes c WHERE "
        "c.id_cliente "
        "= d.id_cliente)",
        // The catalogue id of a line opens its product or raw material.
        "SELECT COUNT(*) FROM Pedidos_Detalle d WHERE NOT EXISTS (SELECT 1 FROM vw_comercializacion k WHERE "
        "k.ID = "
        "d.id_producto AND k.Tipo = d.Tipo_Comercializacion)",
        "SELECT COUNT(*) FROM Pedidos_Detalle d WHERE d.Tipo_Comercializacion IN ('MP', 'Comercializaci') "
        "AND NOT "
        "EXISTS (SELECT 1 FROM Materia_Prima m WHERE m.id_materiaprima = d.id_producto)",
        // Documents repeat their header's UID; orders braced, internal movements not.
        "SELECT COUNT(*) FROM Pedidos WHERE length(UID) <> 38 OR UID <> upper(UID) OR UID NOT LIKE '{%}'",
        "SELECT COUNT(*) FROM Pedidos_Detalle d JOIN Pedidos p USING (id_pedido) WHERE d.UID <> p.UID",
        "SELECT COUNT(*) FROM Pedidos_Subpartidas s JOIN Pedidos_Detalle d USING (id_pedidodetalle) WHERE "
        "s.UID <> "
        "d.UID",
        "SELECT COUNT(*) FROM Salidas_Internas WHERE length(UID) <> 36",
        "SELECT COUNT(*) FROM Salidas_InternasDetalle d JOIN Salidas_Internas s USING (id_salidainterna) "
        "WHERE "
        "d.UID <> s.UID",
        "SELECT COUNT(*) FROM Pedidos_Detalle d WHERE NOT EXISTS (SELECT 1 FROM Pedidos_Subpartidas s WHERE "
        "s.id_pedidodetalle = d.id_pedidodetalle)",
    };
    for (const char* sql : orphans) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(db.count(sql), 0);
    }
}

TEST_F(DemoData, ViewsReturnRowsAndTheirTexts)
{
    DbReader db(db_->path());
    // Each listed view must return at least one row from the demo data.
    for (const char* view :
         {"vw_listaPedidos", "vw_lista_pedidosembarque", "vw_salidas_internas", "vw_entradas_internas",
          "vw_clientes_lista", "vw_clientes_domicilios", "vw_cliente_domiciliofiscal",
          "vw_clientes_direcciones", "vw_comercializacion", "vw_listaSoloProductos", "vw_listaVendedores",
          "vw_personal", "vw_status_clientes"}) {
        SCOPED_TRACE(view);
        EXPECT_GT(db.count((std::string("SELECT COUNT(*) FROM ") + view).c_str()), 0);
    }
    struct Case {
        const char* sql;
        std::int64_t expected;
    };
    // FolioSufijo must be the plain folio as text when the order has no suffix, and folio, dash
    // and suffix otherwise, so folio 15 with suffix A gives '15-A'. A delivery's FolioPedido is
    // NULL exactly for rows with id_pedido 0. The last case yields 1 when the outgoing and
    // incoming views together have as many rows as Salidas_Internas.
    const Case cases[] = {
        {"SELECT COUNT(*) FROM vw_listaPedidos WHERE StatusTexto = ''", 0},
        {"SELECT COUNT(*) FROM vw_listaPedidos WHERE COALESCE(Sufijo, '') = '' AND FolioSufijo <> CAST(Folio "
         "AS "
         "TEXT)",
         0},
        {"SELECT COUNT(*) FROM vw_listaPedidos WHERE COALESCE(Sufijo, '') <> '' AND FolioSufijo <> Folio || "
         "'-' || "
         "Sufijo",
         0},
        {"SELECT COUNT(*) FROM vw_lista_pedidosembarque WHERE StatusTexto = '' OR Folio IS NULL", 0},
        {"SELECT COUNT(*) FROM vw_lista_pedidosembarque WHERE (id_pedido = 0) <> (FolioPedido IS NULL)", 0},
        {"SELECT COUNT(*) FROM vw_lista_pedidosembarque WHERE id_pedido <> 0 AND Razon_Social IS NULL", 0},
        {"SELECT COUNT(*) FROM vw_clientes_direcciones WHERE TRIM(Domicilio) = ''", 0},
        {"SELECT (SELECT COUNT(*) FROM vw_salidas_internas) + (SELECT COUNT(*) FROM vw_entradas_internas) = "
         "(SELECT COUNT(*) FROM Salidas_Internas)",
         1},
        {"SELECT COUNT(*) FROM vw_clientes_lista WHERE Status = 1 AND (Tipo_Texto IS NULL OR Status_Texto IS "
         "NULL "
         "OR nombre IS NULL)",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db.count(c.sql), c.expected);
    }
}

TEST_F(DemoData, CountersContinueAfterTheDemoDocuments)
{
    DbReader db(db_->path());
    struct Case {
        const char* counter;
        const char* highest;
    };
    // Each case pairs a counter stored as text in config with the highest number used in its
    // table. toLongLong converts the counter before the comparison, and a counter equal to the
    // highest folio lets new documents continue after the demo ones.
    const Case cases[] = {
        {"SELECT Valor FROM config WHERE Categoria = 'Pedidos' AND Clave = 'Folio'",
         "SELECT MAX(Folio) FROM Pedidos"},
        {"SELECT Valor FROM config WHERE Categoria = 'Pedidos' AND Clave = 'Folio Entregas'",
         "SELECT MAX(Folio) FROM Pedidos_Embarques"},
        {"SELECT Valor FROM config WHERE Categoria = 'Salidas Internas' AND Clave = 'Folio'",
         "SELECT MAX(Folio) FROM Salidas_Internas"},
        {"SELECT Valor FROM config WHERE Categoria = 'Produccion' AND Clave = 'Folio'",
         "SELECT MAX(Folio) FROM Produccion"},
        {"SELECT Valor FROM config WHERE Categoria = 'Clientes' AND Clave = 'Codigo'",
         "SELECT MAX(CAST(Codigo AS INTEGER)) FROM Clientes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        EXPECT_EQ(db.text(c.counter).toLongLong(), db.count(c.highest));
        // The highest number must also be positive, so an empty table cannot pass the equality
        // with a zero counter.
        EXPECT_GT(db.count(c.highest), 0);
    }
    // Groups delivery folios and counts those used more than once, which must be none.
    EXPECT_EQ(
        db.count(
            "SELECT COUNT(*) FROM (SELECT Folio FROM Pedidos_Embarques GROUP BY Folio HAVING COUNT(*) > 1)"),
        0);
    // The fill leaves the database in write-ahead logging mode.
    EXPECT_EQ(db.text("PRAGMA journal_mode"), QStringLiteral("wal"));
}

// Printing stops when the company's logo file is missing, so the demo company has one beside the templates.
TEST_F(DemoData, TheCompanyHasALogoBesideTheTemplates)
{
    DbReader db(db_->path());
    // QFileInfo(...).absolutePath gives the folder that holds the logo, while
    // QDir(...).absolutePath gives the report folder itself. Equality therefore means the logo
    // lies directly in the report folder.
    const QString logo = db.text("SELECT Logo FROM Empresa");
    const QString reportes =
        db.text("SELECT Valor FROM config WHERE Categoria = 'Reportes' AND Clave = 'Ruta de Reportes'");
    EXPECT_EQ(QFileInfo(logo).absolutePath(), QDir(reportes).absolutePath());
    QFile f(logo);
    // ASSERT ends the test when the file cannot be opened, so the read below never runs on a
    // closed file.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << logo.toStdString();
    // The first bytes must be the PNG signature, so an empty or truncated file also fails here.
    EXPECT_TRUE(f.read(8).startsWith("\x89PNG"));
}

TEST(DemoDataFill, IsDeterministicAndAddsToExistingData)
{
    // Two fresh databases filled with the same order count must give the same digest. The digest
    // joins the UID, folio, total and company name of every order, in id order.
    TestDatabase a, b;
    zv::db::fillDemoData(a.path(), 12);
    zv::db::fillDemoData(b.path(), 12);
    const char* digest =
        "SELECT group_concat(UID || '|' || Folio || '|' || Total || '|' || Razon_Social, ';') FROM "
        "(SELECT * FROM Pedidos ORDER BY id_pedido)";
    EXPECT_EQ(DbReader(a.path()).text(digest), DbReader(b.path()).text(digest));

    // A second fill adds documents with new folios.
    zv::db::fillDemoData(a.path(), 5);
    DbReader db(a.path());
    // The second fill of 5 adds to the 12 already there (12 + 5 = 17), and the folio check shows
    // the new deliveries got folios not used before.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM Pedidos"), 17);
    EXPECT_EQ(
        db.count(
            "SELECT COUNT(*) FROM (SELECT Folio FROM Pedidos_Embarques GROUP BY Folio HAVING COUNT(*) > 1)"),
        0);
}

TEST(DemoDataFill, RefusesWhatIsNoModuleDatabase)
{
    // The temporary folder holds the path of a file that does not exist and a database that has a
    // table but not the module's schema.
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("otra.sqlite"));
    {
        zv::db::sqlite::Connection c(other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        c.exec("CREATE TABLE x (a)", QStringLiteral("x"));
    }
    struct Case {
        QString path;
        int orders;
        const char* textPart;
    };
    TestDatabase good;
    // Three refusals: a path with no file, a database without the module's tables, and a negative
    // order count on a valid database. Each must throw a SchemaError whose message contains the
    // given text.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("no-existe.sqlite")), 5, "No existe la base de datos"},
        {other, 5, "no tiene el esquema"},
        {good.path(), -1, "negativo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textPart);
        try {
            zv::db::fillDemoData(c.path, c.orders);
            // Reached only when the fill did not throw.
            ADD_FAILURE() << "no error";
        } catch (const zv::db::SchemaError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.textPart))) << e.what();
        }
    }
    // The refused fill must not create the missing file, and the negative count must leave the
    // valid database without orders.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no-existe.sqlite"))));
    EXPECT_EQ(DbReader(good.path()).count("SELECT COUNT(*) FROM Pedidos"), 0);
}

} // namespace
