// The incident folder's path and the copy into it, below the screen.
#include "sales/screens/uIncidencias.h"

#include "platform/os/Error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using zv::sales::CopiarIncidencia;
using zv::sales::UnirRutaIncidencias;

const char* const kUID = "{6A0C1B2E-0000-4000-8000-000000005150}";

// Whatever a root or a UID holds, the folder is the root joined with one upper-cased braced GUID.
TEST(RutaIncidencias, OnlyARootAndABracedGuidMakeTheFolder)
{
    const struct {
        const char* raiz;
        const char* uid;
        const char* carpeta; // null: refused
    } casos[] = {
        {"/srv/incidencias", kUID, "/srv/incidencias/{6A0C1B2E-0000-4000-8000-000000005150}"},
        {"/srv/incidencias/", kUID, "/srv/incidencias/{6A0C1B2E-0000-4000-8000-000000005150}"},
        {"/srv/incidencias\\", kUID, "/srv/incidencias/{6A0C1B2E-0000-4000-8000-000000005150}"},
        {" /srv//incidencias/./ ", kUID, "/srv/incidencias/{6A0C1B2E-0000-4000-8000-000000005150}"},
        {"/", kUID, "/{6A0C1B2E-0000-4000-8000-000000005150}"},
        {"/srv/incidencias", "{6a0c1b2e-0000-4000-8000-00000000abcd}",
         "/srv/incidencias/{6A0C1B2E-0000-4000-8000-00000000ABCD}"},
        {"", kUID, nullptr},
        {"incidencias", kUID, nullptr},
        {"./incidencias", kUID, nullptr},
        {"../incidencias", kUID, nullptr},
        {"/srv/incidencias", "../x", nullptr},
        {"/srv/incidencias", "/etc", nullptr},
        {"/srv/incidencias", "..", nullptr},
        {"/srv/incidencias", "", nullptr},
        {"/srv/incidencias", "{6A0C1B2E-0000-4000-8000-000000005150}\n", nullptr},
        {"/srv/incidencias", " {6A0C1B2E-0000-4000-8000-000000005150}", nullptr},
        {"/srv/incidencias", "{6A0C1B2E-0000-4000-8000-000000005150}/../x", nullptr},
        {"/srv/incidencias", "{6A0C1B2E/0000-4000-8000-000000005150}", nullptr},
        {"/srv/incidencias", "{..\\..\\..\\..\\..\\..\\..\\etc}", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.raiz) + " + " + c.uid);
        if (c.carpeta) {
            EXPECT_EQ(UnirRutaIncidencias(QString::fromUtf8(c.raiz), QString::fromUtf8(c.uid)).toStdString(),
                      c.carpeta);
            continue;
        }
        EXPECT_THROW(UnirRutaIncidencias(QString::fromUtf8(c.raiz), QString::fromUtf8(c.uid)), zv::Exception);
    }
}

QByteArray leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
}

void escribir(const QString& archivo, const QByteArray& datos)
{
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// A new file is readable by the other users of the shared folder as the umask allows, not private to
// its writer as a temporary file is made.
TEST(CopiarIncidencia, ANewFileIsSharedLikeAnyOther)
{
    QTemporaryDir raiz;
    const QString carpeta = raiz.filePath("carpeta");
    QDir().mkpath(carpeta);
    const mode_t previa = umask(022);
    escribir(raiz.filePath("nueva.PDF"), "%PDF-1.4");
    EXPECT_EQ(CopiarIncidencia(raiz.filePath("nueva.PDF"), carpeta), carpeta + "/nueva.PDF");
    umask(previa);
    EXPECT_TRUE(QFile::permissions(carpeta + "/nueva.PDF") & QFileDevice::ReadOther);
    EXPECT_EQ(leer(carpeta + "/nueva.PDF"), "%PDF-1.4");
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{"nueva.PDF"});
}

TEST(CopiarIncidencia, RefusesWhatIsNoImageOrPdfAndWhatDoesNotExist)
{
    QTemporaryDir raiz;
    escribir(raiz.filePath("notas.txt"), "x");
    escribir(raiz.filePath("foto.jpeg"), "x");
    for (const char* origen : {"notas.txt", "foto.jpeg", "falta.jpg", ".jpg"}) {
        SCOPED_TRACE(origen);
        EXPECT_THROW(CopiarIncidencia(raiz.filePath(QString::fromLatin1(origen)), raiz.filePath("dest")),
                     zv::Exception);
    }
    EXPECT_FALSE(QFileInfo::exists(raiz.filePath("dest")));
}

// A name in the folder that is a link (to a file elsewhere, to nothing yet) is replaced by the upload
// as any same-named file is; what the link pointed at is never written.
TEST(CopiarIncidencia, ALinkInTheFolderIsReplacedNotFollowed)
{
    const struct {
        const char* caso;
        bool destinoExiste;
    } casos[] = {{"link to a file outside", true}, {"link to a file not yet made", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir raiz;
        const QString carpeta = raiz.filePath("carpeta");
        QDir().mkpath(carpeta);
        const QString ajeno = raiz.filePath("ajeno.jpg");
        if (c.destinoExiste)
            escribir(ajeno, "del usuario");
        ASSERT_TRUE(QFile::link(ajeno, carpeta + "/foto.jpg"));
        escribir(raiz.filePath("foto.jpg"), "subida");

        EXPECT_EQ(CopiarIncidencia(raiz.filePath("foto.jpg"), carpeta), carpeta + "/foto.jpg");
        EXPECT_FALSE(QFileInfo(carpeta + "/foto.jpg").isSymLink());
        EXPECT_EQ(leer(carpeta + "/foto.jpg"), "subida");
        EXPECT_EQ(leer(ajeno), c.destinoExiste ? QByteArray("del usuario") : QByteArray("<sin archivo>"));
    }
}

// The order's folder itself a link (to a folder outside the root): nothing is copied through it, as
// nothing is through a linked file.
TEST(CopiarIncidencia, AFolderThatIsALinkIsRefused)
{
    QTemporaryDir raiz;
    const QString fuera = raiz.filePath("fuera");
    QDir().mkpath(fuera);
    const QString carpeta = raiz.filePath("incidencias/" + QString::fromLatin1(kUID));
    QDir().mkpath(raiz.filePath("incidencias"));
    ASSERT_TRUE(QFile::link(fuera, carpeta));
    escribir(raiz.filePath("foto.jpg"), "subida");
    try {
        CopiarIncidencia(raiz.filePath("foto.jpg"), carpeta);
        ADD_FAILURE() << "copied";
    } catch (const zv::Exception& e) {
        EXPECT_TRUE(e.message().contains("es un enlace a otra carpeta")) << e.message().toStdString();
    }
    EXPECT_THROW(zv::sales::RevisarCarpetaIncidencias(carpeta), zv::Exception);
    EXPECT_NO_THROW(zv::sales::RevisarCarpetaIncidencias(fuera));
    EXPECT_NO_THROW(zv::sales::RevisarCarpetaIncidencias(raiz.filePath("aun-no")));
    EXPECT_EQ(QDir(fuera).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// A copy stopped half-way (the user cancelled it) leaves the old file of that name whole and no part
// of the new one; the progress counts up to the file's size.
TEST(CopiarIncidencia, AStoppedCopyLeavesTheOldFileAndNoPart)
{
    QTemporaryDir raiz;
    const QString carpeta = raiz.filePath("carpeta");
    QDir().mkpath(carpeta);
    escribir(carpeta + "/foto.jpg", "la de ayer");
    const QByteArray grande(5 * 1024 * 1024 + 10, 'x');
    escribir(raiz.filePath("foto.jpg"), grande);

    QList<qint64> avances;
    EXPECT_EQ(CopiarIncidencia(raiz.filePath("foto.jpg"), carpeta,
                               [&](qint64 copiado, qint64 total) {
                                   EXPECT_EQ(total, grande.size());
                                   avances << copiado;
                                   return avances.size() < 2;
                               }),
              QString());
    EXPECT_EQ(avances, (QList<qint64>{1 << 20, 2 << 20}));
    EXPECT_EQ(leer(carpeta + "/foto.jpg"), "la de ayer");
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{"foto.jpg"});

    avances.clear();
    EXPECT_EQ(CopiarIncidencia(raiz.filePath("foto.jpg"), carpeta,
                               [&](qint64 copiado, qint64) {
                                   avances << copiado;
                                   return true;
                               }),
              carpeta + "/foto.jpg");
    EXPECT_EQ(avances.size(), 6);
    EXPECT_EQ(avances.constLast(), grande.size());
    EXPECT_EQ(leer(carpeta + "/foto.jpg"), grande);
}

} // namespace
