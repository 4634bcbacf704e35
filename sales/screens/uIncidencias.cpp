#include "sales/screens/uIncidencias.h"

#include "framework/uGral.h"
#include "platform/os/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace zv::sales {

namespace {

ZV_DECLARE_EXCEPTION(EArchivoIncidencia, zv::Exception);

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
    for (const QString& f : FiltrosIncidencias())
        if (ANombre.size() > f.size() - 1 && ANombre.endsWith(f.mid(1), Qt::CaseInsensitive))
            return true;
    return false;
}

QString UnirRutaIncidencias(const QString& ARaiz, const QString& AUID)
{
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
    static const QRegularExpression guid(QStringLiteral(
        "\\A\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}\\z"));
    if (!guid.match(AUID).hasMatch())
        throw zv::Exception(
            QStringLiteral("El pedido no tiene un identificador (UID) válido: \"%1\"").arg(AUID),
            "EArgumento");
    return QDir::cleanPath(raiz + u'/' + AUID.toUpper());
}

QString RutaIncidencias(TConfig& AConfig, const QString& AUID)
{
    const QVariant valor = AConfig.Leer(QString::fromLatin1(kCategoria), QString::fromLatin1(kClave));
    return UnirRutaIncidencias(AConfig.RutaLocal(valor.toString()), AUID);
}

void RevisarCarpetaIncidencias(const QString& ACarpeta)
{
    if (QFileInfo(ACarpeta).isSymLink())
        throw EArchivoIncidencia(
            QStringLiteral("La carpeta de incidencias \"%1\" es un enlace a otra carpeta; no se abre ni se "
                           "escribe en ella")
                .arg(ACarpeta));
}

QString CopiarIncidencia(const QString& AOrigen, const QString& ACarpeta, const ProgresoCopia& AProgreso)
{
    RevisarCarpetaIncidencias(ACarpeta);
    const QFileInfo origen(AOrigen);
    const QString nombre = origen.fileName();
    if (!EsArchivoIncidencia(nombre))
        throw EArchivoIncidencia(
            QStringLiteral("Sólo se pueden subir imágenes JPG o PNG y documentos PDF: \"%1\"").arg(AOrigen));
    if (!origen.isFile())
        throw EArchivoIncidencia(QStringLiteral("No existe el archivo \"%1\"").arg(AOrigen));
    const QString destino = QDir(ACarpeta).filePath(nombre);
    if (QFileInfo::exists(destino) && mismoArchivo(AOrigen, destino))
        return destino;

    QFile entrada(AOrigen);
    if (!entrada.open(QIODevice::ReadOnly))
        throw EArchivoIncidencia(
            QStringLiteral("No se pudo leer \"%1\": %2").arg(AOrigen, entrada.errorString()));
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
    const qint64 total = entrada.size();
    qint64 copiado = 0;
    QByteArray bloque;
    while (!entrada.atEnd()) {
        bloque = entrada.read(1 << 20);
        if (bloque.isEmpty() && entrada.error() != QFileDevice::NoError)
            throw falla(entrada.errorString());
        if (salida.write(bloque) != bloque.size())
            throw falla(salida.errorString());
        copiado += bloque.size();
        if (AProgreso && !AProgreso(copiado, total)) {
            salida.cancelWriting();
            return {};
        }
    }
    if (entrada.error() != QFileDevice::NoError)
        throw falla(entrada.errorString());
    if (!salida.commit())
        throw falla(salida.errorString());
    return destino;
}

} // namespace zv::sales
