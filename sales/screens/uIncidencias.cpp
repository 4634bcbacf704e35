/*
 * Maps an order's UID to its incident folder under a configured root, checks that folder and the
 * names allowed in it, draws thumbnails and copies files in. UnirRutaIncidencias checks the root
 * and the UID before joining them, and RutaIncidencias feeds it the configured root mapped for
 * this workstation. CopiarIncidencia checks the folder, the name and the source's size, then
 * copies in 1 MiB blocks through a QSaveFile, so the destination changes only on commit.
 * MiniaturaIncidencia opens the file under a size limit and renders a PDF's first page or a
 * reduced image.
 */
#include "sales/screens/uIncidencias.h"

#include "framework/uGral.h"
#include "platform/os/Error.h"
#include "platform/os/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QSaveFile>

#include <filesystem>
#include <optional>
#include <system_error>

namespace zv::sales {

namespace {

// The error type for refused names, linked folders and failed copies here; configuration and UID
// errors are raised as zv::Exception instead.
ZV_DECLARE_EXCEPTION(EArchivoIncidencia, zv::Exception);

// The section and key of the root setting, also named in the configuration error message.
const char* const kCategoria = "Pedidos";
const char* const kClave = "Ruta Incidencias";

// Both separators, since the setting is shared with Windows workstations.
QString conBarras(QString r)
{
    r.replace(u'\\', u'/');
    return r;
}

bool mismoArchivo(const QString& a, const QString& b)
{
    // equivalent sets an error when either path is missing; an error is taken to mean they are not
    // the same file.
    std::error_code ec;
    const bool igual =
        std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
                                    std::filesystem::path(QFile::encodeName(b).toStdString()), ec);
    return !ec && igual;
}

} // namespace

QStringList FiltrosIncidencias()
{
    return {QStringLiteral("*.jpg"), QStringLiteral("*.png"), QStringLiteral("*.pdf")};
}

bool EsArchivoIncidencia(const QString& ANombre)
{
    // mid(1) drops the asterisk, so "*.jpg" checks ".jpg". The length test rejects a bare ".jpg"
    // of 4 characters, since the name must be longer than the suffix.
    for (const QString& f : FiltrosIncidencias())
        if (ANombre.size() > f.size() - 1 && ANombre.endsWith(f.mid(1), Qt::CaseInsensitive))
            return true;
    return false;
}

QString UnirRutaIncidencias(const QString& ARaiz, const QString& AUID)
{
    // Trimmed, then backslashes turned into slashes: "C:\Inc " becomes "C:/Inc".
    const QString raiz = conBarras(ARaiz.trimmed());
    const auto error = [](const QString& texto) {
        return zv::Exception(texto + QStringLiteral(" (configuración \"%1\"/\"%2\")")
                                         .arg(QLatin1String(kCategoria), QLatin1String(kClave)),
                             "EConfiguracion");
    };
    if (raiz.isEmpty())
        throw error(QStringLiteral("No está configurada la carpeta de incidencias de los pedidos"));
    if (!QDir::isAbsolutePath(raiz))
        throw error(QStringLiteral("La carpeta de incidencias \"%1\" no es una ruta completa").arg(ARaiz));
    // Static, so the pattern is compiled once. \A and \z anchor the whole UID, so a trailing
    // newline or an added path part fails.
    static const QRegularExpression guid(QStringLiteral(
        "\\A\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}\\z"));
    if (!guid.match(AUID).hasMatch())
        throw zv::Exception(
            QStringLiteral("El pedido no tiene un identificador (UID) válido: \"%1\"").arg(AUID),
            "EArgumento");
    // cleanPath drops a trailing slash of the root, so "C:/Inc/" and a UID give "C:/Inc/{UID}".
    // Upper case names the folder the same whatever case the UID was stored in.
    return QDir::cleanPath(raiz + u'/' + AUID.toUpper());
}

QString RutaIncidencias(TConfig& AConfig, const QString& AUID)
{
    const QVariant valor = AConfig.Leer(QString::fromLatin1(kCategoria), QString::fromLatin1(kClave));
    // RutaLocal maps the stored root for this workstation before the checks, so the checks see the
    // mapped path.
    return UnirRutaIncidencias(AConfig.RutaLocal(valor.toString()), AUID);
}

void RevisarCarpetaIncidencias(const QString& ACarpeta)
{
    // A missing path is no link, so a folder not yet created passes.
    if (QFileInfo(ACarpeta).isSymLink())
        throw EArchivoIncidencia(
            QStringLiteral("La carpeta de incidencias \"%1\" es un enlace a otra carpeta; no se abre ni se "
                           "escribe en ella")
                .arg(ACarpeta));
}

QImage MiniaturaIncidencia(const QString& ARuta, int ALado)
{
    zv::os::RegularFile archivo(ARuta, {QStringLiteral("el archivo"), MaxMiniaturaIncidencia});
    if (ARuta.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPdfDocument pdf;
        pdf.load(&archivo.device());
        // A PDF that fails to load or has no pages gives a null image rather than an error.
        if (pdf.status() != QPdfDocument::Status::Ready || pdf.pageCount() < 1)
            return {};
        // The page size in points is scaled to fit an ALado square: a 612×792 page with ALado 200
        // gives about 155×200.
        const QSize tamano = pdf.pagePointSize(0).scaled(ALado, ALado, Qt::KeepAspectRatio).toSize();
        if (tamano.isEmpty())
            return {};
        QImage pagina(tamano, QImage::Format_ARGB32_Premultiplied);
        // The render is drawn onto white, so parts it leaves transparent show as paper.
        pagina.fill(Qt::white);
        QPainter p(&pagina);
        p.drawImage(0, 0, pdf.render(0, tamano));
        return pagina;
    }
    QImageReader lector(&archivo.device());
    lector.setAutoTransform(true);
    const QSize original = lector.size();
    // Asking the reader for the scaled size lets it decode smaller. expandedTo keeps a thin image
    // at least 1 pixel wide: 4000×2 at 200 gives 200×1, not 200×0.
    if (original.isValid())
        lector.setScaledSize(original.scaled(ALado, ALado, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage imagen = lector.read();
    // Scales again when the reader gave no size or the decoded image is still larger than ALado.
    if (!imagen.isNull() && (imagen.width() > ALado || imagen.height() > ALado))
        imagen = imagen.scaled(ALado, ALado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return imagen;
}

QString CopiarIncidencia(const QString& AOrigen, const QString& ACarpeta, const ProgresoCopia& AProgreso)
{
    RevisarCarpetaIncidencias(ACarpeta);
    const QFileInfo origen(AOrigen);
    const QString nombre = origen.fileName();
    if (!EsArchivoIncidencia(nombre))
        throw EArchivoIncidencia(
            QStringLiteral("Sólo se pueden subir imágenes JPG o PNG y documentos PDF: \"%1\"").arg(AOrigen));
    std::optional<zv::os::RegularFile> abierto;
    try {
        // FileRefused from opening becomes EArchivoIncidencia, so callers catch a single type for
        // refusals.
        abierto.emplace(AOrigen, zv::os::FileKind{QStringLiteral("el archivo"), MaxSubidaIncidencia});
    } catch (const zv::os::FileRefused& e) {
        throw EArchivoIncidencia(e.message());
    }
    const QString destino = QDir(ACarpeta).filePath(nombre);
    // When source and destination are the same file, even under another path, the path is returned
    // with nothing written.
    if (QFileInfo::exists(destino) && mismoArchivo(AOrigen, destino))
        return destino;

    QFile& entrada = abierto->device();
    // A link of that name is replaced like a file, never followed: the save would write where it points.
    if (QFileInfo(destino).isSymLink() && !QFile::remove(destino))
        throw EArchivoIncidencia(QStringLiteral("No se pudo reemplazar \"%1\"").arg(destino));
    QSaveFile salida(destino);
    const auto falla = [&](const QString& porque) {
        salida.cancelWriting();
        return EArchivoIncidencia(
            QStringLiteral("No se pudo copiar \"%1\" a \"%2\": %3").arg(AOrigen, ACarpeta, porque));
    };
    if (!salida.open(QIODevice::WriteOnly))
        throw falla(salida.errorString());
    // total is the size at opening; the loop reads to the end regardless, so copiado can pass it
    // for a growing file.
    const qint64 total = abierto->size();
    qint64 copiado = 0;
    QByteArray bloque;
    while (!entrada.atEnd()) {
        // 1 << 20 is 1 MiB per block, which bounds memory and gives the progress callback one call
        // per block.
        bloque = entrada.read(1 << 20);
        if (bloque.isEmpty() && entrada.error() != QFileDevice::NoError)
            throw falla(entrada.errorString());
        if (salida.write(bloque) != bloque.size())
            throw falla(salida.errorString());
        copiado += bloque.size();
        // One that grows while it is copied is held to the same limit.
        if (copiado > MaxSubidaIncidencia)
            throw falla(QStringLiteral("creció mientras se copiaba y pasa del tamaño que se sube"));
        // Stopping cancels the save, so the old destination stays as it was, and an empty path is
        // returned.
        if (AProgreso && !AProgreso(copiado, total)) {
            salida.cancelWriting();
            return {};
        }
    }
    // A read error can end the loop through atEnd, so it is checked once more before committing.
    if (entrada.error() != QFileDevice::NoError)
        throw falla(entrada.errorString());
    // Only commit replaces the destination with the finished temporary file.
    if (!salida.commit())
        throw falla(salida.errorString());
    return destino;
}

} // namespace zv::sales
