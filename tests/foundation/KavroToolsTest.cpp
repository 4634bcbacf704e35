/*
 * Checks the KavroIO and KavroSystem helpers against fixed tables and against the real file system
 * and process list. Each table test runs its inputs through one method in a loop and reports the
 * input that failed. File tests work inside a fresh QTemporaryDir. EnvScope swaps TMPDIR for the
 * length of one test, so the temporary-folder methods read a known place. The process test starts
 * a renamed copy of sleep. The task-bar and network tests expect an offscreen screen with no panel
 * and no printers gathered.
 */
#include "foundation/Kavro.Tools.h"
#include "platform/os/Files.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvScope {
public:
    // Records the old value and whether the variable was set before overwriting it, since an empty
    // value and an unset variable differ for the code under test.
    EnvScope(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~EnvScope()
    {
        // Restores the prior state exactly: a variable that did not exist is removed, not left set
        // to an empty value.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// Writes a file holding the given bytes. On failure the ASSERT ends only this helper, so the
// calling test carries on and fails at its own checks.
void escribir(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

TEST(KavroIO, SizeTexts)
{
    constexpr qint64 kb = 1024;
    const struct {
        qint64 bytes;
        const char* pretty;
    } pretty[] = {
        {-5, "-5 bytes"},
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1 Kb"},
        {1048575, "1023 Kb"},
        {1048576, "1 Mb"},
        {kb * kb * kb - 1, "1023 Mb"},
        {kb * kb * kb * 5 / 2, "2 Gb"},
        {kb * kb * kb * kb - 1, "1023 Gb"},
        {kb * kb * kb * kb, "1 Tb"},
        {kb * kb * kb * kb * kb, "1125899906842624"},
    };
    // FileSizePretty truncates to whole units: 1048575 bytes is 1023.999 Kb, shown as "1023 Kb",
    // and 2.5 Gb shows as "2 Gb". A petabyte is past the last unit and comes back as the plain
    // byte count, while negative counts stay in bytes.
    for (const auto& c : pretty)
        EXPECT_EQ(KavroIO.FileSizePretty(c.bytes).toStdString(), c.pretty) << c.bytes;

    const struct {
        qint64 bytes;
        const char* text;
    } format[] = {
        {0, " bytes"},
        {1, "1 bytes"},
        {1024, "1024 bytes"},
        {1025, "1 KB"},
        {1536, "1.5 KB"},
        {1500, "1.46 KB"},
        {kb * kb, "1024 KB"},
        {kb * kb + 1, "1 MB"},
        {kb * kb * 3 + kb * kb / 4, "3.25 MB"},
        {kb * kb * kb, "1024 MB"},
        {kb * kb * kb * 10 + kb * kb * kb / 3, "10.33 GB"},
    };
    // FormatByteSize moves to a larger unit only above 1024 of the smaller one, so 1024 stays
    // "1024 bytes" and 1025 becomes "1 KB". It keeps up to two decimals and drops trailing zeros:
    // 1500 / 1024 = 1.4648 gives "1.46", and 1536 gives "1.5". Zero leaves the number out.
    for (const auto& c : format)
        EXPECT_EQ(KavroIO.FormatByteSize(c.bytes).toStdString(), c.text) << c.bytes;
}

TEST(KavroIO, PathsKeepTheirSeparator)
{
    const struct {
        const char* path;
        const char* withSeparator;
    } cases[] = {
        {"", ""},
        {"C:\\Datos", "C:\\Datos\\"},
        {"C:\\Datos\\", "C:\\Datos\\"},
        {"C:", "C:\\"},
        {"\\\\servidor\\recurso", "\\\\servidor\\recurso\\"},
        {"Reportes\\Entregas", "Reportes\\Entregas\\"},
        {"/srv/zarvek", "/srv/zarvek/"},
        {"/srv/zarvek/", "/srv/zarvek/"},
        {"reportes", "reportes/"},
    };
    // The cases show a backslash appended to paths that hold a backslash or a drive colon, and a
    // slash appended to the rest. A path already ending in its separator, and an empty path, come
    // back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(KavroIO.AddBackslash(QString::fromUtf8(c.path)).toStdString(), c.withSeparator) << c.path;
}

TEST(KavroIO, ShortPaths)
{
    const QString diez = QStringLiteral("C:\\c1\\c2\\c3\\c4\\c5\\c6\\c7\\c8\\c9\\pedido.pdf");
    const QString largo =
        QStringLiteral("C:\\Usuarios\\ventas\\Documentos\\Pedidos\\2024\\enero\\pedido.pdf");
    const struct {
        QString path;
        int count;
        const char* shortened;
    } cases[] = {
        {diez, 0, "C:\\...\\pedido.pdf"},
        {diez, int(diez.size()), "C:\\c1\\c2\\c3\\c4\\c5\\c6\\c7\\c8\\c9\\pedido.pdf"},
        {largo, 40, "C:\\Usuarios\\ventas\\...\\enero\\pedido.pdf"},
        {QStringLiteral("/home/ventas/a/b/c/pedido.pdf"), 0, "/.../pedido.pdf"},
        {QStringLiteral("/home/ventas/a/b/c/pedido.pdf"), 22, "/home/.../c/pedido.pdf"},
        // Two separators or fewer are never shortened.
        {QStringLiteral("C:\\Una carpeta de nombre largo\\pedido.pdf"), 0,
         "C:\\Una carpeta de nombre largo\\pedido.pdf"},
        {QStringLiteral("/srv/pedido.pdf"), 0, "/srv/pedido.pdf"},
        {QStringLiteral("pedido.pdf"), 0, "pedido.pdf"},
    };
    // count is a length budget. A path that fits comes back whole; otherwise middle folders give
    // way to "...", keeping the leading folders and the tail. The /home path with 22 yields
    // "/home/.../c/pedido.pdf", exactly 22 characters, while 0 keeps only the first part and the
    // file name.
    for (const auto& c : cases)
        EXPECT_EQ(KavroIO.GetShortPath(c.path, c.count).toStdString(), c.shortened)
            << c.path.toStdString() << " " << c.count;
}

TEST(KavroIO, NamesMadeSafeForAFile)
{
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"Pedido123", "Pedido123"},
        {"v1.2.3", "v1-2-3"},
        {"Factura 1/2: <A>|B_C", "Factura 1-2- -A--B-C"},
        {"..\\..\\etc", "------etc"},
        {"Año ñandú €", "Año ñandú €"},
    };
    // Each of . / : < > | _ and backslash becomes one '-', character for character, so
    // "..\\..\\etc" turns into six dashes and "etc". Spaces and non-ASCII letters pass through.
    for (const auto& c : cases)
        EXPECT_EQ(KavroIO.makeNameFileFriendly(QString::fromUtf8(c.name)).toStdString(), c.safe) << c.name;
}

TEST(KavroSystem, ProgramNameMatching)
{
    const struct {
        const char* executable;
        const char* name;
        bool matches;
    } cases[] = {
        {"/usr/bin/sleep", "sleep", true},          {"/usr/bin/sleep", "SLEEP", true},
        {"/usr/bin/sleep", "/USR/BIN/SLEEP", true}, {"/usr/bin/sleep", "bin/sleep", false},
        {"/usr/bin/sleep", "slee", false},          {"/usr/bin/sleep", "sleep.exe", false},
        {"/opt/zv/esperá", "ESPERá", true},         {"/opt/zv/esperá", "ESPERÁ", false},
    };
    // A name matches the executable's base name or its full path regardless of ASCII case. Partial
    // paths, prefixes and an added extension fail, and "ESPERÁ" fails against "esperá", so case
    // folding covers ASCII letters only.
    for (const auto& c : cases)
        EXPECT_EQ(
            TKavroSystem::EjecutableCoincide(QString::fromUtf8(c.executable), QString::fromUtf8(c.name)),
            c.matches)
            << c.executable << " / " << c.name;
}

TEST(KavroSystem, TaskBarEdgeFromTheScreenAreas)
{
    const QRect pantalla(0, 0, 1920, 1080);
    const struct {
        const char* name;
        QRect disponible;
        TTaskBarPos pos;
        int height;
    } cases[] = {
        {"abajo", QRect(0, 0, 1920, 1040), _BOTTOM, 40},
        {"arriba", QRect(0, 32, 1920, 1048), _TOP, 32},
        {"izquierda", QRect(64, 0, 1856, 1080), _LEFT, 1080},
        {"derecha", QRect(0, 0, 1856, 1080), _RIGHT, 1080},
        // A top bar and a wider dock on the left: the dock is the task bar.
        {"arriba y dock", QRect(70, 28, 1850, 1052), _LEFT, 1080},
        {"sin barra", pantalla, _BOTTOM, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // BarraDe returns the strip of the screen the available area leaves out. When two edges
        // are cut, as with a 28-pixel top bar and a 70-pixel left dock, the wider strip wins. A
        // side bar reports the full screen height as its height.
        const QRect barra = TKavroSystem::BarraDe(pantalla, c.disponible);
        EXPECT_EQ(barra.height(), c.height);
        // An empty strip has no edge, so the test expects _BOTTOM for it instead of calling
        // PosicionDe.
        EXPECT_EQ(barra.isEmpty() ? _BOTTOM : TKavroSystem::PosicionDe(barra, 1920, 1080), c.pos);
    }
    // The offscreen test screen keeps no panel.
    EXPECT_EQ(KavroSystem.TaskBarHeight(), 0);
    EXPECT_EQ(KavroSystem.GetTaskBarPos(), _BOTTOM);
}

TEST(KavroSystem, FindsAndEndsAProcessOfTheUser)
{
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sleep.isEmpty());
    QTemporaryDir dir;
    // The copy's name holds a non-ASCII letter, so the lookups below are matched against a live
    // process whose name needs Unicode handling.
    const QString programa = dir.filePath(QStringLiteral("zvEsperá"));
    ASSERT_TRUE(QFile::copy(sleep, programa));
    QProcess p;
    p.start(programa, {QStringLiteral("60")});
    ASSERT_TRUE(p.waitForStarted());

    // Lookup by name ignores ASCII case, and the full path matches as well.
    EXPECT_TRUE(KavroSystem.processExists(QStringLiteral("ZVESPERá")));
    EXPECT_TRUE(KavroSystem.processExists(programa));
    EXPECT_FALSE(KavroSystem.processExists(QStringLiteral("ZVESPERÁ")));
    // KillTask returns how many processes it ended, zero when no name matches.
    EXPECT_EQ(KavroSystem.KillTask(QStringLiteral("zvesperá-no")), 0);

    EXPECT_EQ(KavroSystem.KillTask(QStringLiteral("ZvEsperá")), 1);
    ASSERT_TRUE(p.waitForFinished(10000));
    // QProcess reports a process ended by SIGTERM as a crash whose exit code is the signal number.
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(p.exitCode(), SIGTERM);
    EXPECT_FALSE(KavroSystem.processExists(QStringLiteral("zvEsperá")));
}

TEST(KavroIO, TemporaryFileIsMadeAndListed)
{
    QTemporaryDir dir;
    // Points TMPDIR at the fresh folder, so GetTempDir must return it with a trailing slash.
    const EnvScope tmp("TMPDIR", QFile::encodeName(dir.path()));
    EXPECT_EQ(KavroIO.GetTempDir(), dir.path() + QLatin1Char('/'));

    // CreateTempFile leaves an empty file whose name starts with '~' in that folder. A second call
    // yields another name, so the folder ends up holding two files.
    const QString temporal = KavroIO.CreateTempFile();
    const QFileInfo info(temporal);
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.size(), 0);
    EXPECT_EQ(info.absolutePath(), dir.path());
    EXPECT_TRUE(info.fileName().startsWith(QLatin1Char('~'))) << temporal.toStdString();
    EXPECT_NE(KavroIO.CreateTempFile(), temporal);

    QStringList lista;
    KavroIO.ListaArchivos(dir.path(), lista, false);
    EXPECT_TRUE(lista.contains(info.fileName()));
    EXPECT_EQ(KavroIO.TotalArchivos(dir.path()), 2);
}

TEST(KavroIO, TempFolderFallsBack)
{
    QTemporaryDir dir;
    escribir(dir.filePath(QStringLiteral("archivo")));
    // A path beneath a regular file can never be created, so PrimeraCarpetaUsable skips it,
    // creates the next candidate and returns it with a slash.
    const QString imposible = dir.filePath(QStringLiteral("archivo/tmp"));
    const QString nueva = dir.filePath(QStringLiteral("nueva/tmp"));

    EXPECT_EQ(TKavroIO::PrimeraCarpetaUsable({imposible, nueva}), nueva + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(nueva).isDir());
    // With no usable candidate the result is empty.
    EXPECT_EQ(TKavroIO::PrimeraCarpetaUsable({imposible}), QString());

    const EnvScope tmp("TMPDIR", QFile::encodeName(imposible));
    // An unusable TMPDIR makes GetTempDir fall back to /tmp/.
    EXPECT_EQ(KavroIO.GetTempDir(), QStringLiteral("/tmp/"));
}

TEST(KavroIO, ListsTheFilesOfAFolder)
{
    QTemporaryDir dir;
    for (const char* n : {"b.txt", "a.txt", ".oculto"})
        escribir(dir.filePath(QString::fromUtf8(n)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    escribir(dir.filePath(QStringLiteral("sub/dentro.txt")));

    // The entry already in the list shows that ListaArchivos appends. Only files of the top folder
    // are added, hidden ones included; the subfolder and its contents are not.
    QStringList asc{QStringLiteral("previo")};
    KavroIO.ListaArchivos(dir.path(), asc, false);
    ASSERT_EQ(asc.size(), 4);
    EXPECT_EQ(asc.first(), QStringLiteral("previo"));
    EXPECT_EQ(QSet<QString>(asc.begin() + 1, asc.end()),
              (QSet<QString>{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral(".oculto")}));

    QStringList desc{QStringLiteral("previo")};
    KavroIO.ListaArchivos(dir.path(), desc, true);
    // With the descending flag the whole list is reversed, the earlier entry included, so "previo"
    // ends last.
    EXPECT_EQ(desc, (QStringList{asc[3], asc[2], asc[1], QStringLiteral("previo")}));
    EXPECT_EQ(KavroIO.TotalArchivos(dir.path()), 3);

    QStringList nada;
    // An empty path raises EArgumentException. A missing folder, or a path naming a file, raises
    // EDirectoryNotFoundException.
    EXPECT_THROW(KavroIO.ListaArchivos(QString(), nada, false), EArgumentException);
    EXPECT_THROW(KavroIO.ListaArchivos(dir.filePath(QStringLiteral("no-existe")), nada, false),
                 EDirectoryNotFoundException);
    EXPECT_THROW(KavroIO.TotalArchivos(dir.filePath(QStringLiteral("a.txt"))), EDirectoryNotFoundException);
}

TEST(KavroIO, DeletesFilesByMask)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    for (const char* n : {"a.tmp", "b.TMP", "c.txt", ".d.tmp", "e.tmp", "sin-punto"})
        escribir(d.filePath(QString::fromUtf8(n)));
    // Leaves e.tmp with read permission for its owner only; the checks below expect DeleteFiles to
    // skip it.
    ASSERT_TRUE(QFile::setPermissions(d.filePath(QStringLiteral("e.tmp")), QFile::ReadOwner));
    ASSERT_TRUE(d.mkdir(QStringLiteral("f.tmp")));
    const auto quedan = [&] {
        QStringList l = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        return l.join(QLatin1Char(' ')).toStdString();
    };

    // The mask compares case-sensitively, so b.TMP stays, but it takes hidden files, so .d.tmp
    // goes. The folder f.tmp and the read-only file stay.
    KavroIO.DeleteFiles(dir.path(), QStringLiteral("*.tmp"));
    EXPECT_EQ(quedan(), "b.TMP c.txt e.tmp f.tmp sin-punto");

    // An empty path is not the working folder.
    const QString antes = QDir::currentPath();
    // The working folder is moved into the test folder, so a delete of "*" there would show in the
    // listing. It is put back before the check.
    QDir::setCurrent(dir.path());
    KavroIO.DeleteFiles(QString(), QStringLiteral("*"));
    QDir::setCurrent(antes);
    EXPECT_EQ(quedan(), "b.TMP c.txt e.tmp f.tmp sin-punto");

    // "*.*" also takes names without a dot, such as "sin-punto", so only the read-only file and
    // the folder remain.
    KavroIO.DeleteFiles(dir.path(), QStringLiteral("*.*"));
    EXPECT_EQ(quedan(), "e.tmp f.tmp");
}

TEST(KavroIO, FileDates)
{
    QTemporaryDir dir;
    const QString nuevo = dir.filePath(QStringLiteral("nuevo.txt"));
    escribir(nuevo);
    // The creation date is compared as a UTC date against the clock's current UTC date.
    EXPECT_EQ(KavroIO.GetCreationFileDate(nuevo), QDateTime::currentDateTimeUtc().date());
    EXPECT_THROW(KavroIO.GetCreationFileDate(dir.filePath(QStringLiteral("no-existe"))), zv::os::OsError);

    // A Windows image: the header's link time; a Linux one: when its file was written.
    QByteArray pe(0x60, '\0');
    // Builds the smallest header LinkerTimeStamp reads, laid out as in the PE format. "MZ" starts
    // the file, the offset at 0x3C points to the "PE\0\0" signature at 0x40, and the link time
    // sits at 0x48 as four little-endian bytes of seconds since the Unix epoch.
    pe.replace(0, 2, "MZ");
    pe[0x3C] = 0x40;
    pe.replace(0x40, 4, QByteArray("PE\0\0", 4));
    const quint32 sello = 1700000000;
    for (int i = 0; i < 4; ++i)
        pe[0x48 + i] = char((sello >> (8 * i)) & 0xFF);
    escribir(dir.filePath(QStringLiteral("programa.exe")), pe);
    EXPECT_EQ(KavroIO.LinkerTimeStamp(dir.filePath(QStringLiteral("programa.exe"))),
              QDateTime(QDate(2023, 11, 14), QTime(22, 13, 20), Qt::UTC));

    const QString propio = QCoreApplication::applicationFilePath();
    const QDateTime escrito = QFileInfo(propio).lastModified().toUTC();
    // For an executable without that header, such as this test binary, the result is the file's
    // last write time in UTC.
    EXPECT_EQ(KavroIO.LinkerTimeStamp(propio), escrito);
    EXPECT_EQ(KavroIO.LinkerTimestamp(), escrito.addDays(-1));

    // A file of neither kind raises OsError, as does a missing one.
    EXPECT_THROW(KavroIO.LinkerTimeStamp(nuevo), zv::os::OsError);
    EXPECT_THROW(KavroIO.LinkerTimeStamp(dir.filePath(QStringLiteral("no-existe"))), zv::os::OsError);
}

TEST(KavroIO, OpenFilesAndTheWindowsFolder)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("f.txt")));
    // IsOpen follows the QFile's own open state, in write and read modes alike.
    EXPECT_FALSE(KavroIO.IsOpen(f));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    EXPECT_TRUE(KavroIO.IsOpen(f));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(KavroIO.IsOpen(f));
    f.close();
    EXPECT_FALSE(KavroIO.IsOpen(f));

    // GetWindowsDir raises OsError on the platform these tests run on.
    EXPECT_THROW(KavroIO.GetWindowsDir(), zv::os::OsError);
}

TEST(KavroSystem, NetworkScanTakesSharedDisksOnly)
{
    QList<TRecursoRed> impresoras;
    // The scan with the print type is expected to return nothing, so the list stays empty.
    KavroSystem.ScanNetworkResources(TKavroSystem::RESOURCETYPE_PRINT, 0, impresoras);
    EXPECT_TRUE(impresoras.isEmpty());

    // The earlier entry must survive, showing the scan appends, and every entry the scan adds must
    // be a share.
    QList<TRecursoRed> todos{{QStringLiteral("previo"), 0}};
    KavroSystem.ScanNetworkResources(TKavroSystem::RESOURCETYPE_ANY, 0, todos);
    EXPECT_EQ(todos.first().Nombre, QStringLiteral("previo"));
    for (qsizetype i = 1; i < todos.size(); ++i)
        EXPECT_EQ(todos[i].DisplayType, TKavroSystem::RESOURCEDISPLAYTYPE_SHARE);
}

} // namespace
