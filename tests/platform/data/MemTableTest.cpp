/*
 * Tests MemTable, an in-memory table built from declared fields and filled from JSON text or
 * files. The fixture builds a three-row table with an Int32 "id" and a 20-character "Tipo" column,
 * and contents() renders its rows as "id=Tipo" text for comparison. A load must accept both the
 * FDBS dataset-storage layout and a plain array of objects, replace every row, and leave no
 * pending updates. Malformed text, an unreadable file or one past the size limit must raise
 * EDatasetError and leave the rows from before untouched.
 */
#include "platform/data/MemTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::data;

namespace {

class MemTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tipos.addField("id", FieldType::Int32);
        // The size of 20 is what makes the longer "Tipo" in the malformed list a refusal rather
        // than a truncation.
        tipos.addField("Tipo", FieldType::String, 20);
        tipos.open();
        tipos.appendRecord({0, "Comercializacion"});
        tipos.appendRecord({1, "Proyecto"});
        tipos.appendRecord({2, "Servicio"});
    }
    QStringList contents()
    {
        QStringList out;
        // Walks from first() to eof(), so calling it moves the cursor; a test that needs a
        // position must set it again afterwards.
        for (tipos.first(); !tipos.eof(); tipos.next())
            out << QStringLiteral("%1=%2").arg(tipos["id"].asInteger()).arg(tipos["Tipo"].asString());
        return out;
    }
    // Storage layouts are matched against this name, and the second load case shows the match
    // ignores case ("MEMPEDIDOTIPOS"), while the table named "otra" is skipped.
    MemTable tipos{"memPedidoTipos"};
};

TEST_F(MemTableTest, LoadsBothJsonLayoutsReplacingTheRows)
{
    EXPECT_EQ(contents(), QStringList({"0=Comercializacion", "1=Proyecto", "2=Servicio"}));
    EXPECT_FALSE(tipos.updatesPending());
    struct Case {
        const char* what;
        const char* json;
        QStringList expected;
    };
    // The row-state case expects a Modified row to take its Current values, a Deleted row to drop
    // out, and an Inserted row to use Current, with column names matched ignoring case ("ID",
    // "tipo"). In the plain array, keys that are not columns, such as "extra", are ignored.
    const Case cases[] = {
        {"dataset storage",
         R"({"FDBS":{"Version":15,"Manager":{"UpdatesRegistry":true,"TableList":[{"class":"Table",
            "Name":"memPedidoTipos","ColumnList":[{"class":"Column","Name":"id","DataType":"Int32"},
            {"class":"Column","Name":"Tipo","DataType":"AnsiString","Size":20}],
            "RowList":[{"RowID":0,"Original":{"id":0,"Tipo":"Venta"}},{"RowID":1,"Original":{"id":5,"Tipo":"Renta"}}]}],
            "RelationList":[],"UpdatesJournal":{"Changes":[]}}}})",
         {"0=Venta", "5=Renta"}},
        {"storage with pending row states",
         R"({"FDBS":{"Manager":{"TableList":[{"Name":"otra","RowList":[]},{"Name":"MEMPEDIDOTIPOS","RowList":[
            {"RowState":"Modified","Original":{"id":0,"Tipo":"Viejo"},"Current":{"id":0,"Tipo":"Nuevo"}},
            {"RowState":"Deleted","Original":{"id":1,"Tipo":"Borrado"}},
            {"RowState":"Inserted","Current":{"ID":7,"tipo":"Agregado"}}]}]}}})",
         {"0=Nuevo", "7=Agregado"}},
        {"plain array",
         R"([{"id": 3, "Tipo": "Uno"}, {"id": 4, "Tipo": "Dos", "extra": true}])",
         {"3=Uno", "4=Dos"}},
        {"empty array", "[]", {}},
    };
    for (const auto& c : cases) {
        tipos.loadFromJson(c.json);
        EXPECT_EQ(contents(), c.expected) << c.what;
        // Even a load that started from rows marked Modified, Deleted or Inserted must leave
        // nothing pending.
        EXPECT_FALSE(tipos.updatesPending()) << c.what;
    }
}

TEST_F(MemTableTest, MalformedFilesAreClearErrorsAndChangeNothing)
{
    // Each entry must be refused whole. It covers broken JSON, a bare number, storage with no
    // Manager, a table with no RowList, a string, fractional or out-of-Int32 id, a Tipo past 20
    // characters, a row that is not an object, and a Tipo that is an array. Several entries put a
    // valid row before the bad one, so a partial load would show in the contents check.
    const char* bad[] = {
        "{not json",
        "42",
        R"({"FDBS":{}})",
        R"({"FDBS":{"Manager":{"TableList":[{"Name":"memPedidoTipos"}]}}})",
        R"([{"id": 1, "Tipo": "bien"}, {"id": "uno", "Tipo": "mal"}])",
        R"([{"id": 1.5, "Tipo": "x"}])",
        R"([{"id": 3000000000, "Tipo": "x"}])",
        // Past the 64-bit range: refused before any conversion.
        R"([{"id": 1e300, "Tipo": "x"}])",
        R"([{"id": -1e300, "Tipo": "x"}])",
        R"([{"id": 9223372036854775808, "Tipo": "x"}])",
        R"([{"id": 1, "Tipo": "un tipo de pedido demasiado largo"}])",
        R"([{"id": 1, "Tipo": "x"}, 7])",
        R"([{"id": 1, "Tipo": ["x"]}])",
    };
    for (const char* json : bad) {
        try {
            // The second argument is the file name the error message quotes.
            tipos.loadFromJson(json, "pedidos_tipos.json");
            ADD_FAILURE() << "loaded " << json;
        } catch (const EDatasetError& e) {
            EXPECT_TRUE(e.message().startsWith(
                QString::fromUtf8("El archivo pedidos_tipos.json no tiene un formato válido")))
                << e.message().toStdString();
        }
        // Checked after every refused text: the three fixture rows must survive even when the
        // refused text began with valid rows.
        EXPECT_EQ(contents(), QStringList({"0=Comercializacion", "1=Proyecto", "2=Servicio"})) << json;
    }
    // A file that cannot be opened raises the same EDatasetError type as a malformed one.
    EXPECT_THROW(tipos.loadFromJsonFile("/no/such/dir/pedidos_tipos.json"), EDatasetError);
}

TEST_F(MemTableTest, LoadsFromAFile)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("pedidos_tipos.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"([{"id": 9, "Tipo": "Mantenimiento"}])");
    f.close();
    tipos.loadFromJsonFile(f.fileName());
    EXPECT_EQ(contents(), QStringList({"9=Mantenimiento"}));
    // With caseInsensitive, "mantenimiento" finds "Mantenimiento"; with partialKey false, the
    // whole value must match.
    EXPECT_TRUE(tipos.locate("Tipo", "mantenimiento", {.caseInsensitive = true, .partialKey = false}));
}

// A file past the limit is refused before it is read, and the rows already there stay; one just
// within it loads.
TEST_F(MemTableTest, AFileLargerThanTheLimitIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pedidos_tipos.json");
    const QByteArray fila = R"({"id": 9, "Tipo": "Mantenimiento"})";
    // Builds a file of exactly tamano bytes that is still valid JSON, by padding spaces between
    // the row and the closing bracket. tamano must exceed the row plus both brackets.
    const auto escribir = [&](qint64 tamano) {
        QByteArray json = "[" + fila;
        json += QByteArray(tamano - json.size() - 1, ' ');
        json += "]";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    };
    // One byte past the limit; the message reports both sizes in KB with es-MX thousands
    // separators.
    escribir(MaxJsonFileBytes + 1);
    try {
        tipos.loadFromJsonFile(path);
        ADD_FAILURE() << "loaded";
    } catch (const EDatasetError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("El archivo \"%1\" mide 1,025 KB y pasa de 1,024 KB, el tamaño que se lee")
                      .arg(path));
    }
    EXPECT_EQ(contents(), QStringList({"0=Comercializacion", "1=Proyecto", "2=Servicio"}));
    // A file of exactly the limit is still read and replaces the rows.
    escribir(MaxJsonFileBytes);
    tipos.loadFromJsonFile(path);
    EXPECT_EQ(contents(), QStringList({"9=Mantenimiento"}));
}

} // namespace
