/*
 * Google Test cases for how the order data module opens things: AbrirPedidos on a new (0) or an
 * existing id, its refusal of unknown ids, the order types read from a JSON file under the server
 * folder, the order list and its single-row lookup, applying a new order with its nested rows, how
 * AbrirDB picks a database, and the edit behaviour of look-up data sources. Most tests share the
 * dZarvekPedidosAbrir fixture, whose dm module, database db, config folder cfg and recorded
 * message boxes come from dZarvekPedidosFixture. The last test builds its own config folder and
 * module instead. Each test drives dm through its public calls, then checks dataset states, the
 * SQL tables through scalar(), and the warnings captured in boxes.shown. Order types are always
 * compared through tipos(), so a refused types file must leave exactly the list that was there
 * before.
 */
#include "tests/sales/data/dZarvekPedidosFixture.h"

#include "foundation/Kavro.Crypt.h"
#include "platform/data/Connection.h"
#include "tests/support/Watchdog.h"

#include <QDir>
#include <QUuid>

#include <sys/stat.h>

namespace {

using zv::Currency;
using zv::data::Dataset;
using zv::test::dZarvekPedidosFixture;

// This is the warning text expected when opening an order finds no order-types file to read; the
// stored types stay in place.
const QString kSinTipos = QStringLiteral("No se encontro la configuracion de tipos de pedidos");

// Adds two helpers to the shared fixture: one writes an order-types file where the module reads
// it, and one snapshots the types it currently holds.
class dZarvekPedidosAbrir : public dZarvekPedidosFixture {
protected:
    // Opening with WriteOnly truncates, so each call replaces the previous content. The file goes
    // into the database folder, which the tests then set as the server folder.
    void escribirTipos(const QByteArray& json)
    {
        QFile f(QDir(db.folder()).filePath("pedidos_tipos.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    // Each type becomes an "id Tipo" string, e.g. "0 Comercializacion", in dataset order. The loop
    // leaves memPedidoTipos positioned at eof.
    QStringList tipos()
    {
        QStringList t;
        Dataset& m = dm->memPedidoTipos;
        for (m.first(); !m.eof(); m.next())
            t << QStringLiteral("%1 %2").arg(m["id"].asInteger()).arg(m["Tipo"].asString());
        return t;
    }
};

TEST_F(dZarvekPedidosAbrir, NewQuotationHasItsDefaults)
{
    // Both settings run on the same module, so the second AbrirPedidos(0) must replace the first
    // new order rather than add to it; recordCount() of 1 checks that.
    for (const bool elemento : {false, true}) {
        SCOPED_TRACE(elemento ? "with default element" : "without default element");
        dm->Config().Ventas().SetElementosDefault(elemento);
        dm->AbrirPedidos(0);
        Dataset& p = dm->fdqPedidos;
        EXPECT_EQ(p.state(), Dataset::State::Edit);
        EXPECT_EQ(p.recordCount(), 1);
        // A new order carries a negative provisional key until it is applied; a later test checks
        // that no such key reaches the server.
        EXPECT_LT(p["id_pedido"].asLargeInt(), 0);
        EXPECT_EQ(p["id_usuario"].asLargeInt(), 1);
        EXPECT_EQ(p["Status"].asInteger(), 0);
        EXPECT_EQ(p["Fecha"].asDateTime(), kAhora);
        const QString uid = p["UID"].asString();
        // 38 characters is the braced form Qt gives a UUID: 32 hex digits, 4 hyphens and 2 braces.
        EXPECT_EQ(uid.size(), 38);
        EXPECT_FALSE(QUuid::fromString(uid).isNull());
        EXPECT_EQ(dm->UIDPedido(), uid);
        for (const char* f : {"Subtotal", "IVA", "Total"}) {
            EXPECT_FALSE(p[f].isNull()) << f;
            EXPECT_EQ(p[f].asCurrency(), Currency()) << f;
        }
        EXPECT_EQ(p["Porcentaje_IVA"].asCurrency(), Currency::fromInt(16));
        EXPECT_TRUE(dm->fdqDetalle.active());
        EXPECT_TRUE(dm->fdqSubpartidas.active());
        for (Dataset* d : {&dm->fdqComercializacion, &dm->fdqClientes, &dm->fdqMonedas, &dm->fdqUsuarios})
            EXPECT_TRUE(d->active()) << d->name().toStdString();
        // The default element exists only when SetElementosDefault(true). It is tied to the header
        // by both UID and the provisional id_pedido.
        ASSERT_EQ(dm->fdqElementos.recordCount(), elemento ? 1 : 0);
        if (elemento) {
            EXPECT_EQ(dm->fdqElementos["Descripcion"].asString(), " ");
            EXPECT_EQ(dm->fdqElementos["UID"].asString(), uid);
            EXPECT_EQ(dm->fdqElementos["id_pedido"].asLargeInt(), p["id_pedido"].asLargeInt());
        }
    }
    // Opening a new quotation writes nothing; all of it stays in the cached datasets.
    EXPECT_EQ(scalar("select count(*) from Pedidos").toInt(), 0);
}

TEST_F(dZarvekPedidosAbrir, ExistingOrderOpensAsItIs)
{
    dm->Config().Ventas().SetElementosDefault(true);
    // Order 6 has a null UID and no elements, so it exercises the default-element path further
    // down.
    sql("insert into Pedidos (id_pedido, UID, Status, Folio, Subtotal, Total) values "
        "(5, '{6F9619FF-8B86-D011-B42D-00C04FC964FF}', 1, 700, 10, 11.6), (6, null, 0, 701, 0, 0)");
    sql("insert into Pedidos_Elementos (id_pedido, Descripcion) values (5, 'Grupo')");
    sql("insert into Pedidos_Detalle (id_pedido, Cantidad, Descripcion, Importe) values (5, 1, 'Linea', 10)");
    dm->AbrirPedidos(5);
    EXPECT_EQ(dm->fdqPedidos.state(), Dataset::State::Edit);
    EXPECT_EQ(dm->fdqPedidos["Folio"].asLargeInt(), 700);
    EXPECT_EQ(dm->UIDPedido(), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    EXPECT_EQ(dm->fdqElementos.recordCount(), 1);
    EXPECT_EQ(dm->fdqDetalle.recordCount(), 1);
    // Opening an existing order must leave no cached change, even though its header is put in Edit
    // state.
    EXPECT_FALSE(dm->fsaPedidos.updatesPending());

    // The delivery editor's copy of the lines follows the same header.
    dm->fdqPedidoDetalle.open();
    EXPECT_EQ(dm->fdqPedidoDetalle.recordCount(), 1);
    EXPECT_EQ(dm->fdqPedidoDetalle["Descripcion"].asString(), "Linea");

    // An existing order without elements gets the default one; nothing else changes.
    dm->AbrirPedidos(6);
    EXPECT_EQ(dm->fdqElementos.recordCount(), 1);
    EXPECT_EQ(dm->fdqPedidos["Folio"].asLargeInt(), 701);
}

TEST_F(dZarvekPedidosAbrir, UnknownOrderIsRefusedAndNothingIsWritten)
{
    // The ids are one absent positive key, one negative key (the provisional range) and one beyond
    // 32 bits, so the id must not be truncated.
    for (const qint64 id : {qint64(404), qint64(-3), qint64(1) << 40}) {
        SCOPED_TRACE(id);
        try {
            dm->AbrirPedidos(id);
            ADD_FAILURE() << "opened";
        } catch (const EDocumentoNoEncontrado& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8("No se encontró el pedido %1").arg(id));
        }
        // A refused id must leave the header closed rather than showing the previous order.
        EXPECT_FALSE(dm->fdqPedidos.active());
        EXPECT_FALSE(dm->fsaPedidos.updatesPending());
    }
    EXPECT_EQ(scalar("select count(*) from Pedidos").toInt(), 0);
}

TEST_F(dZarvekPedidosAbrir, OrderTypesFromTheServerFolderOrTheStoredThree)
{
    const QStringList guardados{"0 Comercializacion", "1 Proyecto", "2 Servicio"};
    EXPECT_EQ(tipos(), guardados);

    dm->AbrirPedidos(0);
    // No server folder is configured yet, so the types file cannot be found. That yields one
    // warning and the three stored types.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, kSinTipos);
    // Masking with 0xF0 keeps only the style bits that are compared with the warning icon
    // constant.
    EXPECT_EQ(boxes.shown[0].style & 0xF0, zv::ui::mb::IconWarning);
    EXPECT_EQ(tipos(), guardados);

    // The folder with and without its trailing delimiter names the same file.
    const QString carpeta = QDir(db.folder()).absolutePath();
    dm->Config().SetRutaServer(carpeta);
    const QString sinDelimitador = dm->ArchivoTiposPedido();
    dm->Config().SetRutaServer(carpeta + "/");
    EXPECT_EQ(dm->ArchivoTiposPedido(), sinDelimitador);
    EXPECT_EQ(sinDelimitador, carpeta + "/pedidos_tipos.json");
    // An empty server folder yields an empty path, not a file name relative to the working
    // directory.
    dm->Config().SetRutaServer("");
    EXPECT_TRUE(dm->ArchivoTiposPedido().isEmpty());
    dm->Config().SetRutaServer(carpeta);

    struct Caso {
        const char* que;
        QByteArray json;
        QStringList esperado; // empty: refused, stored types kept
    };
    // Each case holds a label, the file content and the expected types. An empty expectation means
    // the file must be refused with EDatasetError.
    const Caso casos[] = {
        {"plain rows", R"([{"id": 0, "Tipo": "Venta"}, {"id": 4, "Tipo": "Renta"}])", {"0 Venta", "4 Renta"}},
        {"the data layer's table storage",
         R"({"FDBS": {"Version": 15, "Manager": {"TableList": [{"class": "Table", "Name": "memPedidoTipos",
             "ColumnList": [{"Name": "id"}, {"Name": "Tipo"}],
             "RowList": [{"RowID": 0, "Original": {"id": 0, "Tipo": "Comercial"}},
                         {"RowID": 1, "RowState": "Modified", "Original": {"id": 1, "Tipo": "Viejo"},
                          "Current": {"id": 1, "Tipo": "Obra"}},
                         {"RowID": 2, "RowState": "Deleted", "Original": {"id": 2, "Tipo": "Borrado"}}]}]}}})",
         {"0 Comercial", "1 Obra"}},
        {"not JSON", "{no", {}},
        {"type too long", R"([{"id": 1, "Tipo": "Un tipo de pedido demasiado largo"}])", {}},
        {"id not an integer", R"([{"id": 1.5, "Tipo": "Medio"}])", {}},
    };
    // For the table-storage case, the Modified row's Current values win over its Original values
    // and the Deleted row is dropped, giving "0 Comercial" and "1 Obra". Too long a Tipo or a
    // fractional id makes the whole file fail.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        escribirTipos(c.json);
        boxes.shown.clear();
        const QStringList antes = tipos();
        if (c.esperado.isEmpty()) {
            EXPECT_THROW(dm->AbrirPedidos(0), zv::data::EDatasetError);
            EXPECT_EQ(tipos(), antes);
        } else {
            dm->AbrirPedidos(0);
            // A file that loads shows no warning at all.
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_EQ(tipos(), c.esperado);
        }
    }
}

// A pipe put in place of the order types would hold every order export in its opening for ever: it is
// refused at once, by name, and the stored types stay.
TEST_F(dZarvekPedidosAbrir, OrderTypesThatAreAPipeAreRefusedAtOnce)
{
    const QString carpeta = QDir(db.folder()).absolutePath();
    const QString tubo = carpeta + "/pedidos_tipos.json";
    // mkfifo puts a named pipe, readable and writable only by the owner, at the exact path of the
    // types file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
    dm->Config().SetRutaServer(carpeta);
    // The watchdog lives until the end of the test body, around the one call that could block on
    // the pipe.
    zv::test::Watchdog vigia("opening an order with its types in a pipe");
    try {
        dm->AbrirPedidos(0);
        ADD_FAILURE() << "opened";
    } catch (const zv::data::EDatasetError& e) {
        EXPECT_EQ(e.message(), "El archivo \"" + tubo + "\" no es un archivo regular");
    }
    // These are the three types the module starts with.
    EXPECT_EQ(tipos(), (QStringList{"0 Comercializacion", "1 Proyecto", "2 Servicio"}));
}

// The server folder as the ERP's Windows workstations write it, mapped by config.ini; an unmapped one
// is named in a warning and the stored types stay.
TEST_F(dZarvekPedidosAbrir, OrderTypesFromAWindowsServerFolder)
{
    escribirTipos(R"([{"id": 0, "Tipo": "Venta"}, {"id": 4, "Tipo": "Renta"}])");
    const QString carpeta = QDir(db.folder()).absolutePath();
    QFile ini(cfg.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // The [Rutas] key maps a Windows share name to the local folder that holds the types file.
    ini.write("[Rutas]\n\\\\servidor\\erp=" + carpeta.toUtf8() + "\n");
    ini.close();

    // The share "\\otro\erp" has no mapping, so the warning must name it and the file is not read.
    dm->Config().SetRutaServer(QStringLiteral("\\\\otro\\erp"));
    dm->AbrirPedidos(0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("\\\\otro\\erp")))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].style & 0xF0, zv::ui::mb::IconWarning);
    EXPECT_EQ(tipos(), (QStringList{"0 Comercializacion", "1 Proyecto", "2 Servicio"}));

    boxes.shown.clear();
    // Different case and a trailing backslash still resolve to the mapped folder, so share names
    // are matched ignoring both.
    dm->Config().SetRutaServer(QStringLiteral("\\\\SERVIDOR\\erp\\"));
    EXPECT_EQ(dm->ArchivoTiposPedido(), carpeta + "/pedidos_tipos.json");
    dm->AbrirPedidos(0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(tipos(), (QStringList{"0 Venta", "4 Renta"}));
}

TEST_F(dZarvekPedidosAbrir, OrderListAllOrAuthorised)
{
    sql("insert into Pedidos (Folio, Status, Razon_Social) values (3, 1, 'X'), (1, 0, 'Y'), (2, 1, 'Z'), (4, "
        "9, 'W')");
    auto& lista = dm->smqListaPedidos;
    // The bool overload fills the list view. false lists every status, here all 4 rows.
    dm->AbrirPedidos(false);
    EXPECT_EQ(lista.baseSelect(), "select * from vw_listaPedidos WITH (NOLOCK)");
    EXPECT_EQ(lista.rowCount(), 4);
    EXPECT_TRUE(dm->fdqMonedas.active());
    dm->AbrirPedidos(true);
    // With true, "where Status = 1" is appended, which keeps folios 3 and 2 of the four inserted.
    EXPECT_EQ(lista.baseSelect(), "select * from vw_listaPedidos WITH (NOLOCK)\nwhere Status = 1");
    EXPECT_EQ(lista.rowCount(), 2);
    for (int i = 0; i < lista.rowCount(); ++i)
        EXPECT_EQ(lista.value(i, lista.columnIndex("Status")).toInt(), 1);

    // One order of the list, read alone: only while the list holds it.
    const qint64 autorizado = scalar("select id_pedido from Pedidos where Folio = 3").toLongLong();
    const qint64 nuevo = scalar("select id_pedido from Pedidos where Folio = 1").toLongLong();
    // AbrirPedidoLista answers only for ids the current list holds. Folio 1 has Status 0, so it is
    // missing from the authorised list: the call returns false and fdqListaPedidos comes back
    // empty.
    EXPECT_TRUE(dm->AbrirPedidoLista(autorizado));
    EXPECT_EQ(dm->fdqListaPedidos["Folio"].asLargeInt(), 3);
    EXPECT_FALSE(dm->AbrirPedidoLista(nuevo));
    EXPECT_TRUE(dm->fdqListaPedidos.isEmpty());
    // Reopening the full list brings folio 1 back, so the same lookup now succeeds.
    dm->AbrirPedidos(false);
    EXPECT_TRUE(dm->AbrirPedidoLista(nuevo));
    EXPECT_EQ(dm->fdqListaPedidos["Folio"].asLargeInt(), 1);
}

TEST_F(dZarvekPedidosAbrir, ApplyingANewOrderPutsEveryServerKeyInPlace)
{
    dm->Config().Ventas().SetElementosDefault(true);
    // The default element is enabled first, so the new order starts with one element. Editing it
    // below names it "Primero" instead of appending a third.
    nuevoPedido(kClienteLista);
    dm->fdqPedidos["Folio"].setAsLargeInt(900);
    // Two elements, lines under each, sub-items under the lines.
    dm->fdqElementos.edit();
    dm->fdqElementos["Descripcion"].setAsString("Primero");
    dm->fdqElementos.post();
    for (const char* linea : {"A1", "A2"}) {
        // Lines and sub-items attach to whichever element and line are current, so the order of
        // these appends decides the nesting checked below.
        nuevaLinea("2", "10", "0", linea);
        dm->fdqDetalle.post();
        dm->fdqSubpartidas.append();
        dm->fdqSubpartidas["Descripcion"].setAsString(QStringLiteral("sub ") + linea);
        dm->fdqSubpartidas.post();
    }
    dm->fdqElementos.append();
    dm->fdqElementos["Descripcion"].setAsString("Segundo");
    dm->fdqElementos.post();
    nuevaLinea("1", "5", "0", "B1");
    dm->fdqDetalle.post();
    dm->fdqSubpartidas.append();
    dm->fdqSubpartidas["Descripcion"].setAsString("sub B1");
    dm->fdqSubpartidas.post();
    dm->fdqPedidos.post();

    {
        // The cached updates are applied inside a database transaction. They are marked committed
        // only after that transaction commits, and an applyUpdates error count other than 0 stops
        // the test with the collected errors.
        zv::data::Transaction t(dm->fdcMain());
        ASSERT_EQ(dm->fsaPedidos.applyUpdates(0), 0) << dm->fsaPedidos.errors().join("\n").toStdString();
        t.commit();
        dm->fsaPedidos.commitUpdates();
    }
    const qint64 id = dm->fdqPedidos["id_pedido"].asLargeInt();
    EXPECT_GT(id, 0);
    // With the default 16 percent rate, 52.2 is a subtotal of 45 plus 7.2 of tax.
    EXPECT_DOUBLE_EQ(scalar("select Total from Pedidos where id_pedido = :id", {{"id", id}}).toDouble(),
                     52.2);
    EXPECT_EQ(scalar("select count(*) from Pedidos_Elementos where id_pedido = :id", {{"id", id}}).toInt(),
              2);
    // Every line names its own element by its server key, and every sub-item its line.
    const QVariant huerfanas =
        scalar("select count(*) from Pedidos_Detalle d left join Pedidos_Elementos e "
               "on e.id_pedidoelemento = d.id_pedidoelemento and e.id_pedido = d.id_pedido "
               "where d.id_pedido = :id and e.id_pedidoelemento is null",
               {{"id", id}});
    EXPECT_EQ(huerfanas.toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from Pedidos_Detalle d join Pedidos_Elementos e "
                     "on e.id_pedidoelemento = d.id_pedidoelemento where e.Descripcion = 'Segundo' "
                     "and d.Descripcion = 'B1'")
                  .toInt(),
              1);
    // The three sub-items (two under the "A" lines, one under B1) each match their own line's
    // description and carry the order's UID.
    EXPECT_EQ(scalar("select count(*) from Pedidos_Subpartidas s join Pedidos_Detalle d "
                     "on d.id_pedidodetalle = s.id_pedidodetalle "
                     "where d.id_pedido = :id and s.Descripcion = 'sub ' || d.Descripcion and s.UID = :uid",
                     {{"id", id}, {"uid", dm->UIDPedido()}})
                  .toInt(),
              3);
    // No provisional (negative) key reached the server.
    EXPECT_EQ(
        scalar("select count(*) from Pedidos_Detalle where id_pedido <= 0 or id_pedidoelemento <= 0").toInt(),
        0);
    EXPECT_EQ(scalar("select count(*) from Pedidos_Elementos where id_pedido <= 0").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from Pedidos_Subpartidas where id_pedidodetalle <= 0").toInt(), 0);
}

TEST_F(dZarvekPedidosAbrir, AbrirDBTakesTheDatabaseListWhenConfigured)
{
    // The branch database is a copy of the test database in another folder. Finding the copy's
    // path in the connection proves which entry AbrirDB chose.
    QTemporaryDir otra;
    const QString copia = otra.filePath("sucursal.sqlite");
    ASSERT_TRUE(QFile::copy(db.path(), copia));
    QFile ini(cfg.filePath("config.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Multibase=1 with Actual=Sucursal makes the [Sucursal] section of bases.ini under BaseINI
    // take over from the [DB] Base entry.
    ini.write("[DB]\nServidor=\nBase=" + db.path().toUtf8() +
              "\n[Bases]\nMultibase=1\nActual=Sucursal\nBaseINI=" + otra.path().toUtf8() + "\n");
    ini.close();
    QFile bases(otra.filePath("bases.ini"));
    ASSERT_TRUE(bases.open(QIODevice::WriteOnly));
    bases.write("[Sucursal]\nDescripcion=Sucursal\nServidor=\nBase=" + copia.toUtf8() + "\n");
    bases.close();

    TdmZarvek otro;
    ASSERT_TRUE(otro.AbrirDB());
    EXPECT_EQ(otro.fdcMain().params().database, copia);
    EXPECT_EQ(otro.DatosBase().Base(), copia);
}

} // namespace

namespace {

TEST_F(dZarvekPedidosAbrir, LookUpSourcesNeverStartAnEdit)
{
    dm->AbrirPedidos(0);
    // Look-up sources must neither start editing on their own nor accept an explicit edit, so
    // choosing a client or currency cannot dirty those tables.
    for (zv::data::DataSource* s : {&dm->dtsComercializacion, &dm->dtsClientes, &dm->dtsMonedas,
                                    &dm->dtsTiposCancelacion, &dm->dtsPaqueteria, &dm->dtsProductos}) {
        EXPECT_FALSE(s->autoEdit()) << s->objectName().toStdString();
        EXPECT_FALSE(s->edit()) << s->objectName().toStdString();
    }
    dm->fdqDetalle.append();
    dm->fdqDetalle["Descripcion"].setAsString("Linea");
    dm->fdqDetalle.post();
    // The detail source is the one that does auto-edit: setting a field through it puts the line
    // into Edit. Importe stays "0" because the line has no amount to multiply.
    ASSERT_TRUE(dm->dtsDetalle.autoEdit());
    dm->dtsDetalle.setFieldValue("Cantidad", 4);
    EXPECT_EQ(dm->fdqDetalle.state(), Dataset::State::Edit);
    EXPECT_EQ(txt(dm->fdqDetalle["Importe"]), "0");
}

} // namespace

namespace {

// A SQLite connection uses no password: a garbage stored one, or no crypto library at all, opens it.
TEST(dZarvekAbrirDB, SQLiteOpensWhateverThePasswordOrTheCryptoLibrary)
{
    QTemporaryDir cfg;
    zv::test::TestDatabase db;
    // The config folder comes from this environment variable. It is saved here and restored at the
    // end, and unset again if it was absent before.
    const QByteArray saved = qgetenv("ZARVEK_CONFIG_DIR");
    qputenv("ZARVEK_CONFIG_DIR", cfg.path().toUtf8());
    QFile ini(cfg.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The empty Servidor selects the SQLite file in Base. The Clave value is not valid encrypted
    // data.
    ini.write("[DB]\nServidor=\nClave=esto no es una clave cifrada\nBase=" + db.path().toUtf8() + "\n");
    ini.close();
    zv::test::RecordingPresenter boxes;
    for (const bool sinBiblioteca : {false, true}) {
        SCOPED_TRACE(sinBiblioteca ? "sin biblioteca" : "clave basura");
        if (sinBiblioteca)
            TKavroCrypt::SetLibraryPath(QStringLiteral("/no/existe/libKavroCrypt.so"));
        TdmZarvek dm;
        EXPECT_TRUE(dm.AbrirDB());
        // The message is streamed only when the expectation fails, that is, when a box was shown.
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
        EXPECT_EQ(dm.fdcMain().scalar(QStringLiteral("select count(*) from Empresa")).toInt(), 1);
    }
    // An empty path is passed back so later tests are not left with the unavailable library.
    TKavroCrypt::SetLibraryPath({});
    qputenv("ZARVEK_CONFIG_DIR", saved);
    if (saved.isNull())
        qunsetenv("ZARVEK_CONFIG_DIR");
}

} // namespace
