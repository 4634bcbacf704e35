#include "sales/exports/ZarvekExports.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSet>

#include <dlfcn.h>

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

TEST(ExportTable, EveryEntryIsTheUndecoratedExport)
{
    ASSERT_NE(module().handle, nullptr) << dlerror();
    auto* table = static_cast<const ZvExport*>(dlsym(module().handle, "ZarvekExportTable"));
    auto* count = static_cast<const int*>(dlsym(module().handle, "ZarvekExportCount"));
    ASSERT_TRUE(table && count);
    QSet<int> ordinals;
    for (int i = 0; i < *count; ++i) {
        EXPECT_EQ(dlsym(module().handle, table[i].nombre), table[i].funcion) << table[i].nombre;
        EXPECT_FALSE(ordinals.contains(table[i].ordinal)) << "ordinal repetido " << table[i].ordinal;
        ordinals.insert(table[i].ordinal);
        EXPECT_GE(table[i].ordinal, 3);
        EXPECT_LE(table[i].ordinal, 23);
    }
    EXPECT_TRUE(ordinals.contains(22));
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
        HostCase{"Lista", {"--lista"}, 0, "22\tCrearOrdenesProduccion"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
