/*
 * Tests TConfig, which reads and writes settings stored as text rows of the config table, each
 * keyed by category and key, against a fresh SQLite test database. Table-driven cases pair each
 * getter or setter with its row. They check the parse rule the getter applies, the text the setter
 * stores, and the errors raised for bad or missing rows. Counter tests cover ParseContador and the
 * draw operations, which read a row, store the next number and return it, including draws from two
 * connections and from two child processes of this same program. A last test maps Windows folders
 * to local ones through the [Rutas] section of config.ini.
 */
#include "framework/uGral.h"

#include "foundation/Kavro.Crypt.h"
#include "platform/data/Connection.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <limits>

namespace {

// A null value of string type: bound as a parameter it stores NULL in Valor, and its toString() is
// empty, so traces show it as "".
const QVariant kNulo = QVariant(QMetaType::fromType<QString>());
// Expected outcome "the getter raises the conversion error".
const char* const kError = "!error";

// Gives each test its own SQLite database, an open connection to it, a temporary folder for
// config.ini, and a TConfig bound to that connection, plus helpers that set, delete, read and
// count config rows directly in SQL, bypassing TConfig.
struct GralFixture : ::testing::Test {
    zv::test::TestDatabase db;
    zv::data::Connection conn;
    QTemporaryDir dir;
    // Declared after dir, and members are built in declaration order, so dir already exists when
    // this initializer asks it for a path.
    TConfig config{dir.filePath(QStringLiteral("config.ini"))};

    GralFixture()
    {
        // The engine is set to SQLite and the file comes from TestDatabase; SetDataset runs only
        // after the connection is open.
        zv::data::ConnectionParams p;
        p.engine = zv::data::Engine::SQLite;
        p.database = db.path();
        conn.open(p);
        config.SetDataset(&conn);
    }

    // Deletes before inserting, so the pair holds exactly one row afterwards even if the database
    // already had one; the write tests depend on this when they count rows.
    void fila(const QString& categoria, const QString& clave, const QVariant& valor)
    {
        borrar(categoria, clave);
        conn.exec(
            QStringLiteral("INSERT INTO config (Categoria, Clave, Valor) VALUES (:c, :k, :v)"),
            {{QStringLiteral("c"), categoria}, {QStringLiteral("k"), clave}, {QStringLiteral("v"), valor}});
    }
    // Removes every row for the pair; a missing row is not an error here.
    void borrar(const QString& categoria, const QString& clave)
    {
        conn.exec(QStringLiteral("DELETE FROM config WHERE Categoria = :c AND Clave = :k"),
                  {{QStringLiteral("c"), categoria}, {QStringLiteral("k"), clave}});
    }
    // Reads Valor straight from the table, bypassing TConfig, so tests can see the exact text a
    // setter stored.
    QVariant valor(const QString& categoria, const QString& clave)
    {
        return conn.scalar(QStringLiteral("SELECT Valor FROM config WHERE Categoria = :c AND Clave = :k"),
                           {{QStringLiteral("c"), categoria}, {QStringLiteral("k"), clave}});
    }
    // Counts rows for the pair, so tests can check that a setter or draw replaced the row rather
    // than adding a second one.
    int filas(const QString& categoria, const QString& clave)
    {
        return conn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM config WHERE Categoria = :c AND Clave = :k"),
                    {{QStringLiteral("c"), categoria}, {QStringLiteral("k"), clave}})
            .toInt();
    }
};

// QVariant::toString gives "true"/"false" for a bool and plain digits for integers, which is the
// form the expected texts in the case tables use.
QString comoTexto(const QVariant& v)
{
    return v.toString();
}

// --- Read rules
// ------------------------------------------------------------------------------------------------

struct CasoLectura {
    const char* categoria;
    const char* clave;
    QVariant texto;
    // Built with LEE, so it calls one getter on the given TConfig and returns the result wrapped
    // in a QVariant.
    std::function<QVariant(TConfig&)> leer;
    const char* esperado; // the value as text, or kError
};

// Overloads chosen by the getter's return type, so each result keeps its own QVariant type;
// quint64 goes through fromValue.
QVariant v(qint64 x)
{
    return QVariant(x);
}
QVariant v(quint64 x)
{
    return QVariant::fromValue(x);
}
QVariant v(qint32 x)
{
    return QVariant(x);
}
QVariant v(bool x)
{
    return QVariant(x);
}
QVariant v(double x)
{
    return QVariant(x);
}
QVariant v(const QString& x)
{
    return QVariant(x);
}

// Builds a capture-less lambda that calls the member chain after "c." on the given TConfig and
// wraps the result with v(); for example LEE(RutaServer()) calls c.RutaServer().
#define LEE(expr) [](TConfig& c) { return v(c.expr); }

const QList<CasoLectura>& casosLectura()
{
    // Built once and shared by both read tests. Beyond the group notes, the rows show some less
    // obvious rules. Plantillas is read through Produccion(). Proveedores Codigo "$1F" reads 31,
    // because counters use the hex-aware lenient parse. MostrarStock is true only for the exact
    // text "Si". "2147483648" is refused by a 32-bit getter, while a 64-bit getter takes
    // "5000000000".
    static const QList<CasoLectura> casos = {
        // text: NULL gives empty text
        {"Clientes", "Ruta de Documentos", QStringLiteral("/datos/clientes"),
         LEE(Clientes().RutaDocumentos()), "/datos/clientes"},
        {"Clientes", "Ruta de Documentos", kNulo, LEE(Clientes().RutaDocumentos()), ""},
        {"Produccion", "Ruta de Documentos", QStringLiteral("p"), LEE(Produccion().RutaDocumentos()), "p"},
        {"Plantillas", "Ruta de Plantillas Documentos", QStringLiteral("pl"),
         LEE(Produccion().RutaPlantillasDocumentos()), "pl"},
        {"Materia Prima", "Ruta de Documentos", QStringLiteral("mp"), LEE(MP().RutaDocumentos()), "mp"},
        {"Reportes", "Ruta de Reportes", QStringLiteral("r"), LEE(Reportes().RutaReportes()), "r"},
        {"Servicios", "Ruta Imagenes", QStringLiteral("img"), LEE(Servicios().RutaImagenes()), "img"},
        {"CxC", "Ruta Facturas", QStringLiteral("fac"), LEE(CxC().RutaFacturas()), "fac"},
        {"General", "Ruta CRM", kNulo, LEE(RutaCRM()), ""},
        {"General", "Ruta Server", QStringLiteral("/srv"), LEE(RutaServer()), "/srv"},
        {"Stock", "Ruta imagenes", QStringLiteral("/stock"), LEE(RutaStock()), "/stock"},

        // integer: bad, empty and NULL raise; blanks and a zero fraction are taken
        {"Clientes", "Status Default", QStringLiteral("3"), LEE(Clientes().StatusDefault()), "3"},
        {"Clientes", "Status Default", QStringLiteral(" -4 "), LEE(Clientes().StatusDefault()), "-4"},
        {"Clientes", "Status Default", QStringLiteral("7.0000"), LEE(Clientes().StatusDefault()), "7"},
        {"Clientes", "Status Default", QStringLiteral(""), LEE(Clientes().StatusDefault()), kError},
        {"Clientes", "Status Default", kNulo, LEE(Clientes().StatusDefault()), kError},
        {"Clientes", "Status Default", QStringLiteral("abc"), LEE(Clientes().StatusDefault()), kError},
        {"Clientes", "Status Default", QStringLiteral("12abc"), LEE(Clientes().StatusDefault()), kError},
        {"Clientes", "Status Default", QStringLiteral("2147483648"), LEE(Clientes().StatusDefault()), kError},
        {"Clientes", "Tipo Cliente id", QStringLiteral("2"), LEE(Clientes().TipoId()), "2"},
        {"Proveedores", "Status Default", QStringLiteral("5"), LEE(Proveedores().StatusDefault()), "5"},
        {"Compras", "Identificador Cancelada", QStringLiteral("9"), LEE(Compras().IdentificadorCancelada()),
         "9"},
        {"Compras", "Identificador Orden Cerrada", QStringLiteral("3"),
         LEE(Compras().IdentificadorOrdenCerrada()), "3"},
        {"Compras", "Identificador Orden Compra", QStringLiteral("1"),
         LEE(Compras().IdentificadorOrdenCompra()), "1"},
        {"Compras", "Identificador Requisicion", QStringLiteral("4"),
         LEE(Compras().IdentificadorRequisicion()), "4"},
        {"Compras", "Identificador Requisicion Autorizada", QStringLiteral("6"),
         LEE(Compras().IdentificadorRequisicionAutorizada()), "6"},
        {"Servicios", "Version Movil 32", QStringLiteral("12"), LEE(Servicios().Versiones().Movil32()), "12"},
        {"Servicios", "Version Movil 64", QStringLiteral("13"), LEE(Servicios().Versiones().Movil64()), "13"},

        // int64: ids past 32 bits
        {"Cuentas bancarias", "Movimiento Deposito Viatico", QStringLiteral("5000000000"),
         LEE(Cuentas().IDDepositoViaticos()), "5000000000"},
        {"Cuentas bancarias", "Movimiento Abono", QStringLiteral("123.0000"),
         LEE(Cuentas().IDMovimientoAbono()), "123"},
        {"Cuentas bancarias", "Movimiento Cargo", QStringLiteral("x"), LEE(Cuentas().IDMovimientoCargo()),
         kError},
        {"Cuentas bancarias", "Pago de cliente por proyecto", QStringLiteral("8"),
         LEE(Cuentas().IDPagoCuentaCobrar()), "8"},
        {"Cuentas bancarias", "Pago a orden de compra a proveedor", QStringLiteral("9"),
         LEE(Cuentas().IDPagoCuentaPagar()), "9"},
        {"Almacen MP", "Movimiento Almacen Entradas", QStringLiteral("21"),
         LEE(AlmacenMP().IDMovimientoEntradas()), "21"},
        {"Almacen PT", "Movimiento Almacen Salidas", QStringLiteral("22"),
         LEE(AlmacenPT().IDMovimientoSalidas()), "22"},

        // uint64
        {"Compras", "Unidad de medida default", QStringLiteral("18446744073709551615"),
         LEE(Compras().IDUnidadMedidaDefault()), "18446744073709551615"},
        {"Compras", "Unidad de medida default", QStringLiteral("-1"), LEE(Compras().IDUnidadMedidaDefault()),
         kError},
        {"Compras", "Unidad de medida default", kNulo, LEE(Compras().IDUnidadMedidaDefault()), kError},

        // real, either decimal mark
        {"Produccion", "Ganancia Partida Default", QStringLiteral("12.5"),
         LEE(Produccion().PorecentajeGanancia()), "12.5"},
        {"Produccion", "Ganancia Partida Default", QStringLiteral("12,5"),
         LEE(Produccion().PorecentajeGanancia()), "12.5"},
        {"Produccion", "Ganancia Partida Default", QStringLiteral(""),
         LEE(Produccion().PorecentajeGanancia()), kError},

        // variant Boolean
        {"Almacen MP", "Permitir Salidas Negativo", QStringLiteral("-1"),
         LEE(AlmacenMP().PermitirSalidasNegativo()), "true"},
        {"Almacen MP", "Permitir Salidas Negativo", QStringLiteral("0"),
         LEE(AlmacenMP().PermitirSalidasNegativo()), "false"},
        {"Almacen MP", "Permitir Salidas Negativo", QStringLiteral("2"),
         LEE(AlmacenMP().PermitirSalidasNegativo()), "true"},
        {"Almacen MP", "Permitir Salidas Negativo", QStringLiteral("TRUE"),
         LEE(AlmacenMP().PermitirSalidasNegativo()), "true"},
        {"Almacen MP", "Permitir Salidas Negativo", QStringLiteral("False"),
         LEE(AlmacenMP().PermitirSalidasNegativo()), "false"},
        {"Almacen MP", "Permitir Salidas Negativo", QStringLiteral("si"),
         LEE(AlmacenMP().PermitirSalidasNegativo()), kError},
        {"Almacen MP", "Permitir Salidas Negativo", QStringLiteral(""),
         LEE(AlmacenMP().PermitirSalidasNegativo()), kError},
        {"Almacen PT", "Permitir Salidas Negativo", QStringLiteral("-1"),
         LEE(AlmacenPT().PermitirSalidasNegativo()), "true"},
        {"Almacen PT", "Permitir Salidas Negativo", kNulo, LEE(AlmacenPT().PermitirSalidasNegativo()),
         kError},
        {"Cuentas bancarias", "Permitir Saldo Negativo", QStringLiteral("-1"),
         LEE(Cuentas().PermitirSaldoNegativo()), "true"},

        // equals "1"
        {"Compras", "Autorizar Req a OC", QStringLiteral("1"), LEE(Compras().AutorizarRequisicionOC()),
         "true"},
        {"Compras", "Autorizar Req a OC", QStringLiteral("-1"), LEE(Compras().AutorizarRequisicionOC()),
         "false"},
        {"Compras", "Autorizar Req a OC", QStringLiteral("si"), LEE(Compras().AutorizarRequisicionOC()),
         "false"},
        {"Compras", "Autorizar Req a OC", kNulo, LEE(Compras().AutorizarRequisicionOC()), "false"},

        // "1" or "si"
        {"Compras", "Modificar O. C. Existentes", QStringLiteral("1"),
         LEE(Compras().ModificarOCsExistentes()), "true"},
        {"Compras", "Modificar O. C. Existentes", QStringLiteral("si"),
         LEE(Compras().ModificarOCsExistentes()), "true"},
        {"Compras", "Modificar O. C. Existentes", QStringLiteral("SI"),
         LEE(Compras().ModificarOCsExistentes()), "true"},
        {"Compras", "Modificar O. C. Existentes", QStringLiteral("-1"),
         LEE(Compras().ModificarOCsExistentes()), "false"},
        {"Compras", "Modificar Requisiciones Existentes", QStringLiteral("Si"),
         LEE(Compras().ModificarReqsExistentes()), "true"},
        {"Compras", "Modificar Requisiciones Existentes", QStringLiteral("no"),
         LEE(Compras().ModificarReqsExistentes()), "false"},

        // equals "true"
        {"Pedidos", "Elemento Default", QStringLiteral("true"), LEE(Ventas().ElementosDefault()), "true"},
        {"Pedidos", "Elemento Default", QStringLiteral("True"), LEE(Ventas().ElementosDefault()), "true"},
        {"Pedidos", "Elemento Default", QStringLiteral("TRUE"), LEE(Ventas().ElementosDefault()), "true"},
        {"Pedidos", "Elemento Default", QStringLiteral("1"), LEE(Ventas().ElementosDefault()), "false"},
        {"Pedidos", "Elemento Default", QStringLiteral("-1"), LEE(Ventas().ElementosDefault()), "false"},
        {"Pedidos", "Elemento Default", QStringLiteral("si"), LEE(Ventas().ElementosDefault()), "false"},
        {"Pedidos", "Elemento Default", QStringLiteral(""), LEE(Ventas().ElementosDefault()), "false"},

        // counters: lenient, never raise
        {"Pedidos", "Folio", QStringLiteral("41"), LEE(Ventas().UltimoFolio()), "41"},
        {"Pedidos", "Folio", QStringLiteral("abc"), LEE(Ventas().UltimoFolio()), "0"},
        {"Pedidos", "Folio Entregas", QStringLiteral("12abc"), LEE(Ventas().UltimoFolioEntrega()), "12"},
        {"Salidas Internas", "Folio", kNulo, LEE(Salidas().UltimoFolio()), "0"},
        {"Clientes", "Codigo", QStringLiteral("6"), LEE(Clientes().UltimoCodigo()), "6"},
        {"Proveedores", "Codigo", QStringLiteral("$1F"), LEE(Proveedores().UltimoCodigo()), "31"},
        {"Compras", "Folio OC", QStringLiteral("3"), LEE(Compras().UltimoFolioOC()), "3"},
        {"Compras", "Folio Req", QStringLiteral("4"), LEE(Compras().UltimoFolioReq()), "4"},
        {"Produccion", "Folio", QStringLiteral("5"), LEE(Produccion().UltimoFolio()), "5"},
        {"Viaticos", "Folio", QStringLiteral("6"), LEE(Viaticos().UltimoFolio()), "6"},
        {"Servicios", "Folio", QStringLiteral("7"), LEE(Servicios().UltimoFolio()), "7"},

        // TConfig's own
        {"General", "Mostrar Stock u Outlet", QStringLiteral("Si"), LEE(MostrarStock()), "true"},
        {"General", "Mostrar Stock u Outlet", QStringLiteral("si"), LEE(MostrarStock()), "false"},
        {"General", "Mostrar Stock u Outlet", QStringLiteral("SI"), LEE(MostrarStock()), "false"},
    };
    return casos;
}

} // namespace

TEST_F(GralFixture, EveryPropertyReadsItsRowByItsRule)
{
    // Several cases share one row; fila rewrites it before each read, so the order of the cases
    // does not matter.
    for (const CasoLectura& c : casosLectura()) {
        const QString categoria = QString::fromLatin1(c.categoria);
        const QString clave = QString::fromLatin1(c.clave);
        // Names the row and its text in any failure, since one test runs every case.
        SCOPED_TRACE(
            QStringLiteral("%1 / %2 = \"%3\"").arg(categoria, clave, c.texto.toString()).toStdString());
        fila(categoria, clave, c.texto);
        // Compared as a byte array because kError is a marker string, not a value a getter could
        // return.
        if (QByteArray(c.esperado) == kError) {
            try {
                c.leer(config);
                ADD_FAILURE() << "no conversion error";
            } catch (const EConfigConversion& e) {
                // The conversion message has to name the row as "category: key"; only that
                // fragment is checked, not the whole text.
                EXPECT_TRUE(e.message().contains(categoria + QStringLiteral(": ") + clave)) << e.what();
            }
        } else {
            EXPECT_EQ(comoTexto(c.leer(config)), QString::fromUtf8(c.esperado));
        }
    }
}

// Runs every getter from the read table against a deleted row, counters included. All of them must
// raise EConfigNoExistente with exactly this message and must not fall back to a default.
TEST_F(GralFixture, EveryPropertyRaisesWhenItsRowIsMissing)
{
    for (const CasoLectura& c : casosLectura()) {
        const QString categoria = QString::fromLatin1(c.categoria);
        const QString clave = QString::fromLatin1(c.clave);
        SCOPED_TRACE((categoria + u'/' + clave).toStdString());
        // Several cases share a pair, so deleting it again is harmless.
        borrar(categoria, clave);
        try {
            c.leer(config);
            ADD_FAILURE() << "no error";
        } catch (const EConfigNoExistente& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Valor de configuracion (%1: %2) no encontrado").arg(categoria, clave));
        }
    }
}

// MP and PT read the same key under different categories; writing PT must leave the MP row alone.
TEST_F(GralFixture, WarehousesReadAndWriteTheirOwnRows)
{
    fila(QStringLiteral("Almacen MP"), QStringLiteral("Permitir Salidas Negativo"), QStringLiteral("-1"));
    fila(QStringLiteral("Almacen PT"), QStringLiteral("Permitir Salidas Negativo"), QStringLiteral("0"));
    EXPECT_TRUE(config.AlmacenMP().PermitirSalidasNegativo());
    EXPECT_FALSE(config.AlmacenPT().PermitirSalidasNegativo());
    // A true Boolean of this kind is stored as "-1", so after this write both rows hold the same
    // text, from different sources.
    config.AlmacenPT().SetPermitirSalidasNegativo(true);
    EXPECT_EQ(valor(QStringLiteral("Almacen MP"), QStringLiteral("Permitir Salidas Negativo")),
              QStringLiteral("-1"));
    EXPECT_EQ(valor(QStringLiteral("Almacen PT"), QStringLiteral("Permitir Salidas Negativo")),
              QStringLiteral("-1"));
}

// --- Write forms
// -----------------------------------------------------------------------------------------------

namespace {

// One setter call and the getter that reads its row back: guardado is checked against the raw
// Valor text and leido against the getter's result as text.
struct CasoEscritura {
    const char* categoria;
    const char* clave;
    std::function<void(TConfig&)> escribir;
    const char* guardado; // the text the row holds afterwards
    std::function<QVariant(TConfig&)> leer;
    const char* leido; // what the getter gives back
};

// Like LEE, but it only calls the member chain and discards any result.
#define ESCRIBE(expr) [](TConfig& c) { c.expr; }

const QList<CasoEscritura>& casosEscritura()
{
    // Boolean setters store different texts depending on the setting: "-1"/"0", "1"/"0",
    // "True"/"False" or "Si"/"No". Each case pins the exact form its getter accepts back. The IVA
    // case reads raw() through its own lambda, because v() has no overload for the currency type.
    // Its stored "16.5" for raw 165000 shows raw counts ten-thousandths.
    static const QList<CasoEscritura> casos = {
        // text
        {"Clientes", "Ruta de Documentos",
         ESCRIBE(Clientes().SetRutaDocumentos(QStringLiteral("a, b; \"c\""))), "a, b; \"c\"",
         LEE(Clientes().RutaDocumentos()), "a, b; \"c\""},
        {"Plantillas", "Ruta de Plantillas Documentos",
         ESCRIBE(Produccion().SetRutaPlantillasDocumentos("p")), "p",
         LEE(Produccion().RutaPlantillasDocumentos()), "p"},
        {"Reportes", "Ruta de Reportes", ESCRIBE(Reportes().SetRutaReportes(QStringLiteral("/r"))), "/r",
         LEE(Reportes().RutaReportes()), "/r"},
        {"General", "Ruta Server", ESCRIBE(SetRutaServer(QStringLiteral("/srv"))), "/srv", LEE(RutaServer()),
         "/srv"},
        {"Stock", "Ruta imagenes", ESCRIBE(SetRutaStock(QStringLiteral("/s"))), "/s", LEE(RutaStock()), "/s"},
        {"General", "Mostrar Stock u Outlet", ESCRIBE(SetMostrarStock(true)), "Si", LEE(MostrarStock()),
         "true"},
        {"General", "Mostrar Stock u Outlet", ESCRIBE(SetMostrarStock(false)), "No", LEE(MostrarStock()),
         "false"},

        // unsigned
        {"Compras", "Unidad de medida default",
         ESCRIBE(Compras().SetIDUnidadMedidaDefault(std::numeric_limits<quint64>::max())),
         "18446744073709551615", LEE(Compras().IDUnidadMedidaDefault()), "18446744073709551615"},
        {"Pedidos", "Folio", ESCRIBE(Ventas().SetUltimoFolio(41)), "41", LEE(Ventas().UltimoFolio()), "41"},
        {"Servicios", "Version Movil 32", ESCRIBE(Servicios().Versiones().SetMovil32(7)), "7",
         LEE(Servicios().Versiones().Movil32()), "7"},
        // A negative version stays readable instead of becoming a huge unsigned number.
        {"Servicios", "Version Movil 64", ESCRIBE(Servicios().Versiones().SetMovil64(-1)), "-1",
         LEE(Servicios().Versiones().Movil64()), "-1"},
        {"Compras", "Autorizar Req a OC", ESCRIBE(Compras().SetAutorizarRequisicionOC(true)), "1",
         LEE(Compras().AutorizarRequisicionOC()), "true"},
        {"Compras", "Autorizar Req a OC", ESCRIBE(Compras().SetAutorizarRequisicionOC(false)), "0",
         LEE(Compras().AutorizarRequisicionOC()), "false"},

        // currency: ids as whole numbers, amounts to four decimals
        {"Cuentas bancarias", "Movimiento Abono",
         ESCRIBE(Cuentas().SetIDMovimientoAbono(9000000000000000000LL)), "9000000000000000000",
         LEE(Cuentas().IDMovimientoAbono()), "9000000000000000000"},
        {"Almacen PT", "Movimiento Almacen Entradas", ESCRIBE(AlmacenPT().SetIDMovimientoEntradas(77)), "77",
         LEE(AlmacenPT().IDMovimientoEntradas()), "77"},
        {"Produccion", "Ganancia Partida Default", ESCRIBE(Produccion().SetPorecentajeGanancia(12.34565)),
         "12.3456", LEE(Produccion().PorecentajeGanancia()), "12.3456"},
        {"Produccion", "Ganancia Partida Default", ESCRIBE(Produccion().SetPorecentajeGanancia(30)), "30",
         LEE(Produccion().PorecentajeGanancia()), "30"},
        {"General", "Porcentaje IVA", ESCRIBE(SetPorcentajeIVA(zv::Currency::fromRaw(165000))), "16.5",
         [](TConfig& c) { return QVariant(c.PorcentajeIVA().raw()); }, "165000"},

        // Boolean: "-1"/"0"
        {"Almacen MP", "Permitir Salidas Negativo", ESCRIBE(AlmacenMP().SetPermitirSalidasNegativo(true)),
         "-1", LEE(AlmacenMP().PermitirSalidasNegativo()), "true"},
        {"Cuentas bancarias", "Permitir Saldo Negativo", ESCRIBE(Cuentas().SetPermitirSaldoNegativo(false)),
         "0", LEE(Cuentas().PermitirSaldoNegativo()), "false"},

        // "1"/"0"
        {"Compras", "Modificar O. C. Existentes", ESCRIBE(Compras().SetModificarOCsExistentes(true)), "1",
         LEE(Compras().ModificarOCsExistentes()), "true"},
        {"Compras", "Modificar Requisiciones Existentes",
         ESCRIBE(Compras().SetModificarReqsExistentes(false)), "0", LEE(Compras().ModificarReqsExistentes()),
         "false"},

        // "True"/"False"
        {"Pedidos", "Elemento Default", ESCRIBE(Ventas().SetElementosDefault(true)), "True",
         LEE(Ventas().ElementosDefault()), "true"},
        {"Pedidos", "Elemento Default", ESCRIBE(Ventas().SetElementosDefault(false)), "False",
         LEE(Ventas().ElementosDefault()), "false"},
    };
    return casos;
}

} // namespace

// Checks that each setter writes its own text form into its row and that the getter parses that
// same text back to the value that was set.
TEST_F(GralFixture, EveryWriteFormStoresItsTextAndReadsBack)
{
    for (const CasoEscritura& c : casosEscritura()) {
        const QString categoria = QString::fromLatin1(c.categoria);
        const QString clave = QString::fromLatin1(c.clave);
        SCOPED_TRACE((categoria + u'/' + clave + QStringLiteral(" <- ") + QString::fromUtf8(c.guardado))
                         .toStdString());
        // Seeded with a placeholder first, so the setter must replace an existing row; the count
        // below shows it did not add a second one.
        fila(categoria, clave, QStringLiteral("anterior"));
        c.escribir(config);
        EXPECT_EQ(valor(categoria, clave).toString(), QString::fromUtf8(c.guardado));
        EXPECT_EQ(filas(categoria, clave), 1);
        EXPECT_EQ(comoTexto(c.leer(config)), QString::fromUtf8(c.leido));
    }
}

TEST_F(GralFixture, EveryWrittenSettingLandsInItsOwnRow)
{
    // A setter whose row is missing adds it, under the category and key its getter reads.
    for (const CasoEscritura& c : casosEscritura()) {
        const QString categoria = QString::fromLatin1(c.categoria);
        const QString clave = QString::fromLatin1(c.clave);
        SCOPED_TRACE((categoria + u'/' + clave).toStdString());
        // With the row gone, the count of 1 shows the setter inserted under exactly the pair the
        // case names.
        borrar(categoria, clave);
        c.escribir(config);
        EXPECT_EQ(filas(categoria, clave), 1);
    }
}

// --- Tax rate
// --------------------------------------------------------------------------------------------------

TEST_F(GralFixture, TaxRateReadsEitherDecimalMarkAndFallsBackTo16)
{
    // raw is the rate in ten-thousandths: "16.5" is 165000.
    const struct {
        QVariant texto;
        qint64 raw;
    } casos[] = {
        {QStringLiteral("16"), 160000},
        {QStringLiteral("8"), 80000},
        {QStringLiteral("16.5"), 165000},
        {QStringLiteral("16,5"), 165000},
        {QStringLiteral(" 16.5 "), 165000},
        {QStringLiteral("0"), 0},
        {QStringLiteral("abc"), 160000},
        {QStringLiteral(""), 160000},
        {kNulo, 160000},
        {QStringLiteral("16.5.1"), 160000},
        {QStringLiteral("1,000.5"), 160000},
        {QStringLiteral("16.00005"), 160000},
        {QStringLiteral("16.00015"), 160002},
    };
    // Unparseable text falls back to 160000 (16%) and does not raise, unlike the other numeric
    // getters. "1,000.5" and "16.5.1" count as unparseable. The last two rows are consistent with
    // rounding half to even: 160000.5 gives 160000 and 160001.5 gives 160002.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toString().toStdString());
        fila(QStringLiteral("General"), QStringLiteral("Porcentaje IVA"), c.texto);
        EXPECT_EQ(config.PorcentajeIVA().raw(), c.raw);
    }
    // The fallback covers bad text only; a missing row still raises.
    borrar(QStringLiteral("General"), QStringLiteral("Porcentaje IVA"));
    try {
        config.PorcentajeIVA();
        ADD_FAILURE() << "no error";
    } catch (const EConfigNoExistente& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Valor de configuracion (General: Porcentaje IVA) no encontrado"));
    }
}

// --- Counters
// --------------------------------------------------------------------------------------------------

TEST(ParseContador, LenientLastNumber)
{
    // Expected rules: leading blanks and "+" are skipped, and a negative number gives 0. "$", "x"
    // or "0x" in either case start hex. Reading stops at the first character that is not a digit.
    // A digit that would overflow ends the number, so "18446744073709551616" keeps its first 19
    // digits, 1844674407370955161.
    const struct {
        const char* texto;
        quint64 valor;
    } casos[] = {
        {"41", 41},
        {"", 0},
        {"abc", 0},
        {"41abc", 41},
        {"  7", 7},
        {"+7", 7},
        {"-5", 0},
        {"-0", 0},
        {"$1F", 31},
        {"x1f", 31},
        {"X10", 16},
        {"0x10", 16},
        {"0X1g", 1},
        {"0x", 0},
        {"12.9", 12},
        {"18446744073709551615", std::numeric_limits<quint64>::max()},
        {"18446744073709551616", 1844674407370955161ULL},
        {"$FFFFFFFFFFFFFFFFF", std::numeric_limits<quint64>::max()},
    };
    // The raw text is streamed as the failure message so the failing input is visible.
    for (const auto& c : casos)
        EXPECT_EQ(ParseContador(QString::fromLatin1(c.texto)), c.valor) << c.texto;
}

// Each draw parses the row leniently, adds one, writes the result back as plain decimal and
// returns it. For example, "$1F" parses to 31 and yields 32, and bad or NULL text counts as 0 and
// yields 1.
TEST_F(GralFixture, DrawingAFolioStoresAndReturnsTheNextNumber)
{
    const struct {
        QVariant texto;
        qint64 folio;
    } casos[] = {
        {QStringLiteral("41"), 42},
        {QStringLiteral(""), 1},
        {QStringLiteral("abc"), 1},
        {kNulo, 1},
        {QStringLiteral("41abc"), 42},
        {QStringLiteral(" 7"), 8},
        {QStringLiteral("$1F"), 32},
        {QStringLiteral("0x10"), 17},
        {QStringLiteral("-5"), 1},
        // Past 32 bits the folio stays whole instead of turning negative.
        {QStringLiteral("2147483647"), 2147483648LL},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toString().toStdString());
        fila(QStringLiteral("Pedidos"), QStringLiteral("Folio"), c.texto);
        // The draw's result must match the stored text, and the row must not be duplicated.
        EXPECT_EQ(config.Ventas().NuevoFolio(), c.folio);
        EXPECT_EQ(valor(QStringLiteral("Pedidos"), QStringLiteral("Folio")).toString(),
                  QString::number(c.folio));
        EXPECT_EQ(filas(QStringLiteral("Pedidos"), QStringLiteral("Folio")), 1);
    }
}

// Maps each draw operation to the row it advances.
TEST_F(GralFixture, EveryDrawOperationUsesItsOwnCounter)
{
    const struct {
        const char* categoria;
        const char* clave;
        std::function<qint64(TConfig&)> sacar;
    } casos[] = {
        {"Pedidos", "Folio", [](TConfig& c) { return c.Ventas().NuevoFolio(); }},
        {"Pedidos", "Folio Entregas", [](TConfig& c) { return c.Ventas().NuevoFolioEntrega(); }},
        {"Salidas Internas", "Folio", [](TConfig& c) { return c.Salidas().NuevoFolio(); }},
        {"Compras", "Folio OC", [](TConfig& c) { return c.Compras().NuevoFolioOC(); }},
        {"Compras", "Folio Req", [](TConfig& c) { return c.Compras().NuevoFolioReq(); }},
        {"Produccion", "Folio", [](TConfig& c) { return c.Produccion().NuevoFolio(); }},
        {"Viaticos", "Folio", [](TConfig& c) { return c.Viaticos().NuevoFolio(); }},
        {"Servicios", "Folio", [](TConfig& c) { return c.Servicios().NuevoFolio(); }},
        {"Clientes", "Codigo", [](TConfig& c) { return c.Clientes().NuevoCodigo(false).toLongLong(); }},
        {"Proveedores", "Codigo", [](TConfig& c) { return c.Proveedores().NuevoCodigo(false).toLongLong(); }},
    };
    // Distinct starting points show that each draw moves only its own row.
    qint64 inicio = 100;
    // Seeds 200, 300, … in case order, and the checking loop below repeats the same steps: the
    // first case must return 201 and store "201". A draw that touched a neighbour's row would
    // break a later expectation.
    for (const auto& c : casos)
        fila(QString::fromLatin1(c.categoria), QString::fromLatin1(c.clave), QString::number(inicio += 100));
    inicio = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.categoria + std::string("/") + c.clave);
        inicio += 100;
        // Codes come back as a QVariant converted with toLongLong; the stored text is checked
        // separately.
        EXPECT_EQ(c.sacar(config), inicio + 1);
        EXPECT_EQ(valor(QString::fromLatin1(c.categoria), QString::fromLatin1(c.clave)).toString(),
                  QString::number(inicio + 1));
    }
}

TEST_F(GralFixture, CodesComeAsNumbersOrZeroPaddedText)
{
    fila(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("6"));
    // With true, the code comes back as text padded with zeros to five digits, but the row stores
    // the plain number "7".
    const QVariant texto = config.Clientes().NuevoCodigo(true);
    EXPECT_EQ(texto.typeId(), QMetaType::QString);
    EXPECT_EQ(texto.toString(), QStringLiteral("00007"));
    EXPECT_EQ(valor(QStringLiteral("Clientes"), QStringLiteral("Codigo")).toString(), QStringLiteral("7"));
    // With false, the same counter yields an unsigned 64-bit number; this is the next draw after
    // 7.
    const QVariant numero = config.Clientes().NuevoCodigo(false);
    EXPECT_EQ(numero.typeId(), QMetaType::ULongLong);
    EXPECT_EQ(numero.toULongLong(), 8u);

    fila(QStringLiteral("Proveedores"), QStringLiteral("Codigo"), QStringLiteral("123455"));
    // Padding only widens, so a six-digit code is returned whole.
    EXPECT_EQ(config.Proveedores().NuevoCodigo(true).toString(), QStringLiteral("123456"));
}

// Unlike setters, a draw on a missing row raises and does not create the row.
TEST_F(GralFixture, MissingCounterRaisesAndAddsNoRow)
{
    borrar(QStringLiteral("Salidas Internas"), QStringLiteral("Folio"));
    try {
        config.Salidas().NuevoFolio();
        ADD_FAILURE() << "no error";
    } catch (const EConfigNoExistente& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Valor de configuracion (Salidas Internas: Folio) no encontrado"));
    }
    EXPECT_EQ(filas(QStringLiteral("Salidas Internas"), QStringLiteral("Folio")), 0);
}

TEST_F(GralFixture, ACounterAtItsLimitRefusesInsteadOfWrapping)
{
    fila(QStringLiteral("Pedidos"), QStringLiteral("Folio"), QStringLiteral("9223372036854775807"));
    // Folios are signed 64-bit: at the largest value the draw throws EConfigContador and the row
    // keeps its text.
    EXPECT_THROW(config.Ventas().NuevoFolio(), EConfigContador);
    EXPECT_EQ(valor(QStringLiteral("Pedidos"), QStringLiteral("Folio")).toString(),
              QStringLiteral("9223372036854775807"));

    // Codes use the unsigned 64-bit range, so their limit is higher than the folio limit.
    fila(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("18446744073709551615"));
    EXPECT_THROW(config.Clientes().NuevoCodigo(false), EConfigContador);
    // One below the maximum still draws, and the result is exactly the maximum.
    fila(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("18446744073709551614"));
    EXPECT_EQ(config.Clientes().NuevoCodigo(false).toULongLong(), std::numeric_limits<quint64>::max());
}

// The folio is drawn when the order is validated, before the save's transaction: a save that writes it and
// then fails rolls its own writes back, and the number stays spent, never handed out a second time.
TEST_F(GralFixture, AFailedSaveAfterTheDrawKeepsTheNumberSpent)
{
    fila(QStringLiteral("Pedidos"), QStringLiteral("Folio"), QStringLiteral("10"));
    // Drawn outside the transaction, so the counter write does not depend on the save committing.
    const qint64 folio = config.Ventas().NuevoFolio();
    const QString guardar = QStringLiteral("INSERT INTO Pedidos (id_pedido, Folio) VALUES (77, :folio)");
    // The transaction is never committed: the exception leaves the block before t.commit().
    EXPECT_THROW(
        {
            zv::data::Transaction t(conn);
            conn.exec(guardar, {{QStringLiteral("folio"), folio}});
            // The second write is refused (the same key again): the save fails before its commit.
            conn.exec(guardar, {{QStringLiteral("folio"), folio}});
            t.commit();
        },
        zv::data::EDatabaseError);
    EXPECT_EQ(folio, 11);
    // The count shows the first insert, made inside the transaction, was undone.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Pedidos WHERE id_pedido = 77")).toInt(), 0);
    // The draw survived the failed save, so the next draw gives 12 and not 11 again.
    EXPECT_EQ(config.Ventas().UltimoFolio(), 11u);
    EXPECT_EQ(config.Ventas().NuevoFolio(), 12);
}

// Two TConfig objects on separate connections to one database. Each draw must read the stored
// counter at the time of the call, so alternating draws never return the same number twice.
TEST_F(GralFixture, DrawsFromTwoConnectionsInterleavedNeverRepeat)
{
    zv::data::Connection otra;
    otra.open(conn.params());
    // Same config.ini path, but bound to the other connection.
    TConfig segunda(dir.filePath(QStringLiteral("config.ini")));
    segunda.SetDataset(&otra);
    fila(QStringLiteral("Pedidos"), QStringLiteral("Folio Entregas"), QStringLiteral("0"));
    QSet<qint64> vistos;
    for (int i = 0; i < 50; ++i) {
        vistos.insert(config.Ventas().NuevoFolioEntrega());
        vistos.insert(segunda.Ventas().NuevoFolioEntrega());
    }
    // 100 distinct values, and the stored counter ends at 100, so no number was skipped or reused.
    EXPECT_EQ(vistos.size(), 100);
    EXPECT_EQ(segunda.Ventas().UltimoFolioEntrega(), 100u);
}

// Two programs drawing from one database file at the same moment: the test program runs itself twice as the
// drawing child (selected by the environment) and checks the numbers both handed out.
namespace {
// Number of folios each child draws; the parent expects the merged results to be exactly 1 to
// twice this number.
constexpr int kFoliosPorProceso = 1000;
// The parent sets this variable only for its children; it carries three fields separated by "|".
const char* const kVarHijo = "ZV_FOLIOS_HIJO";
} // namespace

// Runs only as a child of the two-process test and is skipped otherwise. It opens the shared
// database, signals that it is ready, waits for the start file, then draws kFoliosPorProceso
// folios and writes them to its output file.
TEST(ConfigFoliosChild, DrawsItsShare)
{
    // Fields: database path, output file path, and the path of the start file the parent creates.
    const QStringList args = qEnvironmentVariable(kVarHijo).split(u'|');
    if (args.size() != 3)
        GTEST_SKIP() << "only run as the child of TwoProcessesDrawDistinctConsecutiveFolios";
    const QString base = args[0], salida = args[1], arranque = args[2];
    zv::data::Connection conn;
    zv::data::ConnectionParams p;
    p.database = base;
    conn.open(p);
    // config.ini is looked up next to the database file.
    TConfig config(QDir(QFileInfo(base).absolutePath()).filePath(QStringLiteral("config.ini")));
    config.SetDataset(&conn);
    // Both children start drawing together, so that their draws overlap: each says it is ready, then waits
    // for the parent's signal.
    QFile(salida + QStringLiteral(".listo")).open(QIODevice::WriteOnly);
    // Polls up to 6000 × 5 ms, about 30 seconds, before the assertion below gives up.
    for (int i = 0; i < 6000 && !QFile::exists(arranque); ++i)
        QThread::msleep(5);
    ASSERT_TRUE(QFile::exists(arranque));
    QStringList folios;
    for (int i = 0; i < kFoliosPorProceso; ++i)
        folios << QString::number(config.Ventas().NuevoFolio());
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Joined with newlines and no trailing one, so the parent's split yields exactly one entry per
    // folio.
    f.write(folios.join(u'\n').toUtf8());
}

TEST(ConfigFoliosProcesos, TwoProcessesDrawDistinctConsecutiveFolios)
{
    zv::test::TestDatabase db;
    {
        zv::data::Connection conn;
        zv::data::ConnectionParams p;
        p.database = db.path();
        conn.open(p);
        // Folio is reset to 0 so the two children together must hand out 1 to 2 ×
        // kFoliosPorProceso.
        conn.exec(
            QStringLiteral("UPDATE config SET Valor = '0' WHERE Categoria = 'Pedidos' AND Clave = 'Folio'"));
    }
    const QString arranque = QDir(db.folder()).filePath(QStringLiteral("arranque"));
    // Each child is this same executable, filtered to run only the child test; its standard error
    // is forwarded and its standard output is kept for the checks below.
    QProcess hijos[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(
            QString::fromLatin1(kVarHijo),
            QStringList{db.path(), QDir(db.folder()).filePath(QStringLiteral("folios%1").arg(i)), arranque}
                .join(u'|'));
        hijos[i].setProcessEnvironment(env);
        hijos[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        hijos[i].start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=ConfigFoliosChild.*")});
        ASSERT_TRUE(hijos[i].waitForStarted());
    }
    const auto listo = [&](int i) {
        return QFile::exists(QDir(db.folder()).filePath(QStringLiteral("folios%1.listo").arg(i)));
    };
    // Waits up to about 30 seconds for both ready markers, then releases both children at once by
    // creating the start file.
    for (int espera = 0; espera < 6000 && !(listo(0) && listo(1)); ++espera)
        QThread::msleep(5);
    QFile(arranque).open(QIODevice::WriteOnly);
    QList<qint64> todos;
    for (int i = 0; i < 2; ++i) {
        // Allows each child up to 240 seconds to finish its draws.
        ASSERT_TRUE(hijos[i].waitForFinished(240000));
        const QByteArray salida = hijos[i].readAllStandardOutput();
        EXPECT_EQ(hijos[i].exitCode(), 0) << salida.toStdString();
        // A skipped child would also exit with 0, so its output is checked to make sure the child
        // test really ran.
        EXPECT_FALSE(salida.contains("[  SKIPPED ]")) << salida.toStdString();
        QFile f(QDir(db.folder()).filePath(QStringLiteral("folios%1").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lineas = f.readAll().split('\n');
        // Exactly one line per draw, which depends on the child writing no trailing newline.
        EXPECT_EQ(lineas.size(), kFoliosPorProceso);
        qint64 previo = 0;
        for (const QByteArray& l : lineas) {
            const qint64 n = l.toLongLong();
            EXPECT_GT(n, previo); // each program sees its own numbers rise
            previo = n;
            todos << n;
        }
    }
    // After sorting, position i must hold i + 1: any repeated folio would appear twice and push
    // later values out of place, and any gap would show as a jump.
    std::sort(todos.begin(), todos.end());
    ASSERT_EQ(todos.size(), 2 * kFoliosPorProceso);
    for (int i = 0; i < todos.size(); ++i)
        ASSERT_EQ(todos[i], i + 1) << "repeated or skipped folio";
}

namespace {

// Windows folders of the shared configuration reach this workstation through [Rutas] of config.ini.
TEST_F(GralFixture, WindowsFoldersAreMappedThroughConfigIni)
{
    // The fixture built config before this file was written, so these expectations need the
    // [Rutas] section to be read after construction.
    QFile ini(dir.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Windows prefixes on the left, local folders on the right; the backslashes are escaped for
    // C++, so the first key is \\servidor\erp.
    ini.write("[DB]\nBase=erp.sqlite\n[Rutas]\n\\\\servidor\\erp=/mnt/erp\n\\\\servidor\\erp\\reportes=/srv/"
              "reportes/\n"
              "Z:=/mnt/z\n");
    ini.close();
    // Expected matching: case-insensitive, either slash kind, and a trailing separator dropped.
    // Only whole path components count as a prefix, and the longest one wins. A path that is not
    // in Windows form comes back unchanged, and "" stays "".
    const struct {
        const char* ruta;
        const char* local; // null: refused
    } casos[] = {
        {"\\\\servidor\\erp", "/mnt/erp"},
        {"\\\\SERVIDOR\\Erp\\config\\", "/mnt/erp/config"},
        {"//servidor/erp/config", "/mnt/erp/config"},
        {"\\\\servidor\\erp\\reportes\\ventas", "/srv/reportes/ventas"}, // the longest prefix wins
        {"z:\\datos\\tipos", "/mnt/z/datos/tipos"},
        {"Z:", "/mnt/z"},
        {"/home/erp/compartido", "/home/erp/compartido"}, // not a Windows path: as it stands
        {"", ""},
        {"\\\\servidor\\erp2\\x", nullptr}, // a prefix is whole components
        {"\\\\otro\\erp", nullptr},
        {"Y:\\datos", nullptr},
        {"Z:\\..\\etc", nullptr}, // never out of the mapped folder
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta);
        // Mapped cases compare the local path exactly; the rest must raise.
        if (c.local) {
            EXPECT_EQ(config.RutaLocal(QString::fromUtf8(c.ruta)), QString::fromUtf8(c.local));
            continue;
        }
        try {
            config.RutaLocal(QString::fromUtf8(c.ruta));
            ADD_FAILURE() << "mapped";
        } catch (const zv::Exception& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.ruta))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("[Rutas]"))) << e.message().toStdString();
        }
    }
}

} // namespace
