// The incident folder's path and the copy into it, below the screen.
#include "sales/screens/uIncidencias.h"

#include "platform/os/Error.h"
#include "platform/os/RegularFile.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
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

TEST(CopiarIncidencia, RefusesWhatIsNoImageOrPdfAndWhatIsNoFile)
{
    QTemporaryDir raiz;
    escribir(raiz.filePath("notas.txt"), "x");
    escribir(raiz.filePath("foto.jpeg"), "x");
    ASSERT_EQ(::mkfifo(QFile::encodeName(raiz.filePath("tubo.jpg")).constData(), 0600), 0);
    QDir().mkpath(raiz.filePath("carpeta.pdf"));
    {
        // Sparse: past the limit without taking the room.
        QFile enorme(raiz.filePath("enorme.pdf"));
        ASSERT_TRUE(enorme.open(QIODevice::WriteOnly));
        ASSERT_TRUE(enorme.resize(zv::sales::MaxSubidaIncidencia + 1));
    }
    const struct {
        const char* origen;
        const char* dice;
    } casos[] = {
        {"notas.txt", "Sólo se pueden subir imágenes JPG o PNG y documentos PDF"},
        {"foto.jpeg", "Sólo se pueden subir imágenes JPG o PNG y documentos PDF"},
        {".jpg", "Sólo se pueden subir imágenes JPG o PNG y documentos PDF"},
        {"falta.jpg", "No se encontró el archivo"},
        {"tubo.jpg", "no es un archivo regular"},
        {"carpeta.pdf", "es una carpeta"},
        {"enorme.pdf", "mide 8,193 MB y pasa de 8,192 MB"},
    };
    zv::test::Watchdog vigia("uploading what is no file");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.origen);
        const QString origen = raiz.filePath(QString::fromLatin1(c.origen));
        try {
            CopiarIncidencia(origen, raiz.filePath("dest"));
            ADD_FAILURE() << "copied";
        } catch (const zv::Exception& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.dice))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(origen)) << e.message().toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(raiz.filePath("dest")));
}

// A thumbnail is drawn from the file opened once and checked: a picture reduced to the side, a PDF's
// first page; a damaged one gives nothing to draw, and a pipe put where a listed file was is refused at
// once, naming it.
TEST(MiniaturaIncidencia, DrawsPicturesAndPdfsAndRefusesWhatIsNoFile)
{
    QTemporaryDir raiz;
    QImage grande(400, 200, QImage::Format_RGB32);
    grande.fill(Qt::green);
    ASSERT_TRUE(grande.save(raiz.filePath("foto.jpg"), "JPG"));
    {
        QPdfWriter pdf(raiz.filePath("dictamen.pdf"));
        QPainter p(&pdf);
        p.fillRect(QRect(0, 0, pdf.width(), pdf.height()), Qt::darkBlue);
    }
    escribir(raiz.filePath("roto.png"), "no es una imagen");
    {
        QFile enorme(raiz.filePath("enorme.pdf"));
        ASSERT_TRUE(enorme.open(QIODevice::WriteOnly));
        ASSERT_TRUE(enorme.resize(zv::sales::MaxMiniaturaIncidencia + 1));
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(raiz.filePath("tubo.png")).constData(), 0600), 0);

    const QImage foto = zv::sales::MiniaturaIncidencia(raiz.filePath("foto.jpg"), 96);
    EXPECT_EQ(foto.size(), QSize(96, 48));
    const QImage pagina = zv::sales::MiniaturaIncidencia(raiz.filePath("dictamen.pdf"), 96);
    ASSERT_FALSE(pagina.isNull());
    EXPECT_EQ(pagina.height(), 96);
    EXPECT_EQ(pagina.pixelColor(pagina.width() / 2, 48), QColor(Qt::darkBlue));
    EXPECT_TRUE(zv::sales::MiniaturaIncidencia(raiz.filePath("roto.png"), 96).isNull());
    EXPECT_THROW(zv::sales::MiniaturaIncidencia(raiz.filePath("enorme.pdf"), 96), zv::os::FileRefused);

    zv::test::Watchdog vigia("drawing a named pipe");
    try {
        zv::sales::MiniaturaIncidencia(raiz.filePath("tubo.png"), 96);
        ADD_FAILURE() << "drawn";
    } catch (const zv::Exception& e) {
        EXPECT_EQ(e.message(), "El archivo \"" + raiz.filePath("tubo.png") + "\" no es un archivo regular");
    }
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
