// Files that others can put in the module's way: only a regular file of its kind's size is read, and
// anything else is refused at once with a message naming the path. Each reader of the platform is tried
// with a named pipe in its file's place, under a watchdog: a pipe opened to be read waits for a writer
// that never comes, so a reader that opens it blocks for ever.
#include "platform/os/RegularFile.h"
#include "platform/data/MemTable.h"
#include "platform/report/Report.h"
#include "tests/support/PermisosComoUsuario.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace {

using zv::os::FileKind;
using zv::os::FileProblem;
using zv::os::FileRefused;
using zv::os::RegularFile;

void escribir(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString tuberia(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

TEST(RegularFile, OnlyARegularFileWithinItsKindsSizeIsRead)
{
    zv::test::Watchdog vigia("RegularFile");
    QTemporaryDir dir;
    const QString archivo = dir.filePath("tipos.json");
    escribir(archivo, "0123456789");
    const QString fifo = tuberia(dir, "tuberia.json");
    const auto enlace = [&](const QString& name, const QString& target) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    };
    const QString cerrada = dir.filePath("cerrada");
    ASSERT_TRUE(QDir().mkdir(cerrada));
    escribir(cerrada + "/tipos.json", "0123456789");
    ASSERT_TRUE(QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::WriteOwner));
    const FileKind kind{"la lista de prueba", 10};
    struct Case {
        const char* what;
        QString path;
        FileProblem problem;
        QString says; // with the path in quotes after the kind's noun
    };
    const Case cases[] = {
        {"a regular file", archivo, FileProblem::None, {}},
        {"a link to a regular file", enlace("enlace.json", archivo), FileProblem::None, {}},
        {"nothing", dir.filePath("falta.json"), FileProblem::Missing, "No se encontró la lista de prueba"},
        {"a link to nothing", enlace("roto.json", dir.filePath("falta.json")), FileProblem::Missing,
         "No se encontró la lista de prueba"},
        {"a folder", dir.path(), FileProblem::Folder, "es una carpeta, no un archivo"},
        {"a named pipe", fifo, FileProblem::NotRegular, "no es un archivo regular"},
        {"a link to a named pipe", enlace("a-tuberia.json", fifo), FileProblem::NotRegular,
         "no es un archivo regular"},
        {"a device without end", "/dev/zero", FileProblem::NotRegular, "no es un archivo regular"},
        {"a device that never answers", "/dev/null", FileProblem::NotRegular, "no es un archivo regular"},
        {"a file behind a folder this user may not enter", cerrada + "/tipos.json", FileProblem::Unreadable,
         "No se pudo leer la lista de prueba"},
    };
    zv::test::PermisosComoUsuario comoUsuario;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.problem == FileProblem::None) {
            EXPECT_EQ(zv::os::readRegularFile(c.path, kind), "0123456789");
            EXPECT_EQ(zv::os::pathProblem(c.path), FileProblem::None);
            continue;
        }
        EXPECT_EQ(zv::os::pathProblem(c.path), c.problem);
        try {
            zv::os::readRegularFile(c.path, kind);
            ADD_FAILURE() << "read";
        } catch (const FileRefused& e) {
            EXPECT_EQ(e.problem(), c.problem);
            EXPECT_TRUE(e.message().contains(c.says)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u'"' + c.path + u'"')) << e.message().toStdString();
        }
    }
}

// The limit holds for the size found on opening and for what is read, so a file that grows meanwhile
// is cut at the limit and refused, never read on without end.
TEST(RegularFile, AFilePastItsLimitIsRefusedAlsoWhenItGrowsWhileRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plantilla.fr3");
    escribir(path, QByteArray(2048, 'x'));
    try {
        zv::os::readRegularFile(path, {"la plantilla", 2047});
        ADD_FAILURE() << "read";
    } catch (const FileRefused& e) {
        EXPECT_EQ(e.problem(), FileProblem::TooLarge);
        EXPECT_EQ(e.message(),
                  "La plantilla \"" + path + "\" mide 2 KB y pasa de 2 KB, el tamaño que se lee");
    }
    EXPECT_EQ(zv::os::readRegularFile(path, {"la plantilla", 2048}).size(), 2048);

    RegularFile abierto(path, {"la plantilla", 2048});
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("y");
    }
    try {
        abierto.readAll();
        ADD_FAILURE() << "read";
    } catch (const FileRefused& e) {
        EXPECT_EQ(e.problem(), FileProblem::TooLarge);
    }

    escribir(path, QByteArray(17 * 1024 * 1024, 'x'));
    try {
        zv::os::readRegularFile(path, {"la plantilla", 16 * 1024 * 1024});
        ADD_FAILURE() << "read";
    } catch (const FileRefused& e) {
        EXPECT_TRUE(e.message().endsWith("mide 17 MB y pasa de 16 MB, el tamaño que se lee"))
            << e.message().toStdString();
    }
}

QByteArray plantillaConImagen(const QString& archivo)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport><TfrxReportPage "
               "Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\"><TfrxReportTitle Name=\"T\" "
               "Height=\"60\"><TfrxPictureView Name=\"Foto\" Left=\"0\" Top=\"0\" Width=\"60\" "
               "Height=\"40\" FileLink=\"%1\"/><TfrxPictureView Name=\"Picture1\" Left=\"100\" "
               "Top=\"0\" Width=\"60\" Height=\"40\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>")
        .arg(archivo)
        .toUtf8();
}

// Each reader with a named pipe where its file should be: the order types, a report template, a picture
// a template names, the company logo. Each says so at once, naming the path.
TEST(RegularFile, EveryReaderRefusesANamedPipeAtOnce)
{
    QTemporaryDir dir;
    struct Case {
        const char* reader;
        QString pipe;
        // What the reader says of the path, read or raised.
        std::function<QString(const QString& path)> says;
    };
    const Case cases[] = {
        {"order types", "pedidos_tipos.json",
         [](const QString& path) {
             zv::data::MemTable tipos("memPedidoTipos");
             tipos.addField("id", zv::data::FieldType::Int32);
             try {
                 tipos.loadFromJsonFile(path);
             } catch (const zv::data::EDatasetError& e) {
                 return e.message();
             }
             return QString();
         }},
        {"report template", "Entregas.fr3",
         [](const QString& path) {
             zv::report::Report r;
             try {
                 r.loadFromFile(path);
             } catch (const zv::report::EReportError& e) {
                 return e.message();
             }
             return QString();
         }},
        {"picture a template names", "foto.jpg",
         [&dir](const QString& path) {
             const QString plantilla = dir.filePath("ConFoto.fr3");
             escribir(plantilla, plantillaConImagen(path));
             zv::report::Report r;
             r.loadFromFile(plantilla);
             r.prepare();
             return r.prepared()->warnings.join(u'\n');
         }},
        {"company logo", "logo.jpg",
         [&dir](const QString& path) {
             const QString plantilla = dir.filePath("ConLogo.fr3");
             escribir(plantilla, plantillaConImagen({}));
             zv::report::Report r;
             r.loadFromFile(plantilla);
             try {
                 zv::report::Report::loadPicture(*r.findObject("Picture1"), path);
             } catch (const zv::report::EReportError& e) {
                 return e.message();
             }
             return QString();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        const QString path = tuberia(dir, c.pipe);
        zv::test::Watchdog vigia(c.reader);
        const QString text = c.says(path);
        EXPECT_TRUE(text.contains(u'"' + path + QStringLiteral("\" no es un archivo regular")))
            << text.toStdString();
    }
}

} // namespace
