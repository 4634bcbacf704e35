#include "sales/exports/ZarvekExports.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <map>
#include <set>
#include <string>

namespace {

QString modulePath()
{
    return QDir(zv::test::binDir()).filePath("libZarvek.so");
}

struct Module {
    Module() { handle = dlopen(QFile::encodeName(modulePath()).constData(), RTLD_NOW | RTLD_LOCAL); }
    void* handle;
};

const Module& module()
{
    static Module m; // never unloaded: the module's Qt objects may outlive a call
    return m;
}

// The calling interface the ERP's host was built against: every ordinal with its name and what follows the
// window and the user id. EntregarPedido answers to two ordinals; 1 and 2 are not ours.
struct Esperada {
    int ordinal;
    const char* nombre;
    ZvArgumento argumento;
};
constexpr Esperada kInterfaz[] = {
    {3, "EditarPedidoIncidencias", ZV_ID32},
    {4, "EntradasInternas", ZV_SIN_ID},
    {5, "SalidasInternas", ZV_SIN_ID},
    {6, "DenegarCalendarioServicios", ZV_ID64},
    {7, "AprobarCalendarioServicios", ZV_ID64},
    {8, "EditarCalendarioServicios", ZV_ID64_REF},
    {9, "CerrarPedido", ZV_ID32},
    {10, "SalidasPedido", ZV_ID64},
    {11, "VerPedidoProduccion", ZV_ID32},
    {12, "Comisiones", ZV_SIN_ID},
    {13, "EntregarPedido", ZV_ID32},
    {14, "SeleccionarPedidoAutorizados", ZV_ID64_REF},
    {15, "SeleccionarPedido", ZV_ID64_REF},
    {16, "CancelarPedido", ZV_ID32},
    {17, "EntregarPedido", ZV_ID32},
    {18, "PaqueteriaPedido", ZV_ID32},
    {19, "PromesaPago", ZV_ID32},
    {20, "CobranzaPedido", ZV_ID32},
    {21, "AutorizarPedido", ZV_ID32},
    {22, "CrearOrdenesProduccion", ZV_SIN_ID},
    {23, "EditarPedido", ZV_ID64_REF},
};

// Exports not built yet are absent; whatever is there must be exactly the interface's entry, under every
// ordinal the interface gives its name, and reachable by that name.
TEST(ExportTable, EveryEntryMatchesTheCallingInterface)
{
    ASSERT_NE(module().handle, nullptr) << dlerror();
    auto* table = static_cast<const ZvExport*>(dlsym(module().handle, "ZarvekExportTable"));
    auto* count = static_cast<const int*>(dlsym(module().handle, "ZarvekExportCount"));
    ASSERT_TRUE(table && count);

    std::map<int, const ZvExport*> porOrdinal;
    std::set<std::string> nombres;
    for (int i = 0; i < *count; ++i) {
        const ZvExport& e = table[i];
        EXPECT_TRUE(porOrdinal.emplace(e.ordinal, &e).second) << "ordinal repetido " << e.ordinal;
        nombres.insert(e.nombre);
        EXPECT_EQ(dlsym(module().handle, e.nombre), e.funcion) << e.nombre;
    }
    int presentes = 0;
    for (const Esperada& x : kInterfaz) {
        const auto it = porOrdinal.find(x.ordinal);
        const bool construida = nombres.count(x.nombre) || dlsym(module().handle, x.nombre);
        if (it == porOrdinal.end()) {
            EXPECT_FALSE(construida) << x.nombre << " existe, pero falta en la tabla con el ordinal "
                                     << x.ordinal;
            continue;
        }
        ++presentes;
        EXPECT_STREQ(it->second->nombre, x.nombre) << "ordinal " << x.ordinal;
        EXPECT_EQ(it->second->argumento, x.argumento) << x.nombre << " (ordinal " << x.ordinal << ")";
        porOrdinal.erase(it);
    }
    for (const auto& [ordinal, e] : porOrdinal)
        ADD_FAILURE() << e->nombre << " con el ordinal " << ordinal << " no es parte de la interfaz";
    EXPECT_TRUE(nombres.count("CrearOrdenesProduccion"));
    RecordProperty("exportaciones", presentes);
}

TEST(ExportTable, CrearOrdenesProduccionReturnsFalseWhateverItGets)
{
    auto f = reinterpret_cast<ZvExportSinId>(dlsym(module().handle, "CrearOrdenesProduccion"));
    ASSERT_NE(f, nullptr);
    for (qint32 user : {0, 1, -5, 2147483647})
        EXPECT_FALSE(f(0, user));
}

// Only the exports and their table are visible from outside the module.
TEST(ExportTable, NothingElseIsExported)
{
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", modulePath()});
    ASSERT_TRUE(nm.waitForFinished(30000));
    auto* table = static_cast<const ZvExport*>(dlsym(module().handle, "ZarvekExportTable"));
    auto* count = static_cast<const int*>(dlsym(module().handle, "ZarvekExportCount"));
    QSet<QString> expected{"ZarvekExportTable", "ZarvekExportCount"};
    for (int i = 0; i < *count; ++i)
        expected.insert(table[i].nombre);
    QSet<QString> seen;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() == 3)
            seen.insert(QString::fromLatin1(parts[2]));
    }
    EXPECT_EQ(seen, expected);
}

struct HostCase {
    const char* name;
    QStringList args;
    int exitCode;
    const char* output; // expected in stdout or stderr
};

// A failing case is named in gtest's output by its name, not by the struct's bytes.
void PrintTo(const HostCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostCommandLine : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostCommandLine, CallsOrRefuses)
{
    const HostCase& c = GetParam();
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    host.setProcessEnvironment(env);
    host.start(QDir(zv::test::binDir()).filePath("zarvek-host"), c.args);
    ASSERT_TRUE(host.waitForFinished(60000));
    const QString out = QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError());
    EXPECT_EQ(host.exitCode(), c.exitCode) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(c.output))) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, HostCommandLine,
    ::testing::Values(
        HostCase{
            "PorNombre", {"CrearOrdenesProduccion", "--usuario", "1"}, 1, "CrearOrdenesProduccion: falso"},
        HostCase{"PorOrdinal", {"--ordinal", "22"}, 1, "CrearOrdenesProduccion: falso"},
        HostCase{"NombreDesconocido", {"BorrarTodo"}, 2, "no exporta la función \"BorrarTodo\""},
        HostCase{"OrdinalDesconocido", {"--ordinal", "99"}, 2, "no hay una función con el ordinal 99"},
        HostCase{"OrdinalNoNumerico", {"--ordinal", "x"}, 2, "no es un número"},
        HostCase{"UsuarioFueraDeRango", {"CrearOrdenesProduccion", "--usuario", "9999999999"}, 2, "32 bits"},
        HostCase{"Lista", {"--lista"}, 0, "22\tCrearOrdenesProduccion"},
        // A 32-bit export never receives an id cut to its low bits (4294967300 would be order 4).
        HostCase{"IdPasado2a31EnExport32",
                 {"VerPedidoProduccion", "--id", "2147483725"},
                 2,
                 "el id 2147483725 no cabe en el argumento de 32 bits de VerPedidoProduccion"},
        HostCase{"IdPasado2a32EnExport32",
                 {"VerPedidoProduccion", "--id", "4294967300"},
                 2,
                 "el id 4294967300 no cabe en el argumento de 32 bits de VerPedidoProduccion"},
        // The same refusal for every order action, by name or by ordinal.
        HostCase{"AutorizarIdPasado2a32",
                 {"AutorizarPedido", "--id", "4294972446"},
                 2,
                 "el id 4294972446 no cabe"},
        HostCase{"EntregarIdPasado2a31", {"--ordinal", "13", "--id", "2147488798"}, 2, "de EntregarPedido"},
        HostCase{"EntregarIdPasado2a32", {"--ordinal", "17", "--id", "4294972446"}, 2, "de EntregarPedido"},
        HostCase{"CerrarIdPasado2a32", {"CerrarPedido", "--id", "4294972446"}, 2, "de CerrarPedido"},
        HostCase{"CancelarIdPasado2a32", {"--ordinal", "16", "--id", "4294972446"}, 2, "de CancelarPedido"},
        HostCase{"CobranzaIdPasado2a32", {"CobranzaPedido", "--id", "-4294962146"}, 2, "de CobranzaPedido"},
        HostCase{"PromesaIdPasado2a32", {"--ordinal", "19", "--id", "4294972446"}, 2, "de PromesaPago"},
        HostCase{
            "PaqueteriaIdPasado2a32", {"PaqueteriaPedido", "--id", "4294972446"}, 2, "de PaqueteriaPedido"},
        HostCase{"IdPasado2a32PorOrdinal",
                 {"--ordinal", "11", "--id", "-4294967296"},
                 2,
                 "el id -4294967296 no cabe"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Every export whose id argument is 32 bits: an id past 2^31 or 2^32 is refused by name, never cut.
TEST(HostIds, EveryThirtyTwoBitExportRefusesAnIdThatDoesNotFit)
{
    auto* table = static_cast<const ZvExport*>(dlsym(module().handle, "ZarvekExportTable"));
    auto* count = static_cast<const int*>(dlsym(module().handle, "ZarvekExportCount"));
    ASSERT_TRUE(table && count);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    int exports32 = 0;
    for (int i = 0; i < *count; ++i) {
        if (table[i].argumento != ZV_ID32)
            continue;
        ++exports32;
        for (const char* id : {"2147483725", "4294967300", "-2147483649"}) {
            SCOPED_TRACE(std::string(table[i].nombre) + " " + id);
            QProcess host;
            host.setProcessEnvironment(env);
            host.start(QDir(zv::test::binDir()).filePath("zarvek-host"),
                       {"--ordinal", QString::number(table[i].ordinal), "--id", id});
            ASSERT_TRUE(host.waitForFinished(60000));
            const QString out = QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError());
            EXPECT_EQ(host.exitCode(), 2) << out.toStdString();
            EXPECT_TRUE(out.contains(QStringLiteral("el id %1 no cabe en el argumento de 32 bits de %2")
                                         .arg(QLatin1String(id), QLatin1String(table[i].nombre))))
                << out.toStdString();
        }
    }
    EXPECT_GT(exports32, 0);
}

} // namespace

namespace {

// Listing, creating a base and the help are used from scripts on machines without a screen.
TEST(HostSinPantalla, ListaCreaBaseYAyudaSinDisplay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath("nueva.sqlite");
    const struct {
        QStringList args;
        const char* output;
    } casos[] = {
        {{"--lista"}, "22\tCrearOrdenesProduccion"},
        {{"--crear-base", base}, "Base creada"},
        {{"--help"}, "--crear-base"},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(v);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess host;
        host.setProcessEnvironment(env);
        host.start(QDir(zv::test::binDir()).filePath("zarvek-host"), c.args);
        ASSERT_TRUE(host.waitForFinished(60000));
        const QString out = QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError());
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(host.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.output))) << out.toStdString();
    }
    EXPECT_TRUE(QFileInfo(base).isFile());
}

} // namespace
