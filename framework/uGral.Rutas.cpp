// The [Rutas] section of config.ini: Windows folders of the shared `config` table read as local ones.
#include "framework/uGral.h"

#include "platform/os/IniFile.h"

#include <QDir>

namespace {

const QString kSeccionRutas = QStringLiteral("Rutas");

// A drive must be an ASCII letter followed by ':' ("C:", "d:\x"); UNC paths may start with "\\" or
// "//".
bool esRutaWindows(const QString& r)
{
    const bool unidad = r.size() >= 2 && r.at(1) == u':' && r.at(0).unicode() < 128 && r.at(0).isLetter();
    return unidad || r.startsWith(QLatin1String("\\\\")) || r.startsWith(QLatin1String("//"));
}

// Backslashes only and no trailing separator, so prefixes compare component by component.
QString formaWindows(QString r)
{
    r.replace(u'/', u'\\');
    // Trailing separators are dropped except at a drive root: "C:\" stays, and "\\srv\erp\"
    // becomes "\\srv\erp".
    while (r.size() > 1 && r.endsWith(u'\\') && !r.endsWith(QLatin1String(":\\")))
        r.chop(1);
    return r;
}

} // namespace

// Non-Windows text comes back trimmed and unchanged. A Windows path is matched case-insensitively
// against the [Rutas] keys and the longest match supplies the local folder. With key \\srv\erp set
// to /mnt/erp, \\srv\erp\docs\a.pdf maps to /mnt/erp/docs/a.pdf.
QString TConfig::RutaLocal(const QString& ARuta) const
{
    const QString ruta = ARuta.trimmed();
    if (!esRutaWindows(ruta))
        return ruta;
    const QString windows = formaWindows(ruta);
    const zv::os::IniFile& ini = INIConfig();
    QString prefijo;
    QString carpeta;
    for (const QString& clave : ini.readSection(kSeccionRutas)) {
        const QString p = formaWindows(clave.trimmed());
        // Keys no longer than the best match so far are skipped, which is how the longest prefix
        // wins.
        if (p.isEmpty() || p.size() <= prefijo.size() || !windows.startsWith(p, Qt::CaseInsensitive))
            continue;
        // Whole components only: \\srv\erp maps \\srv\erp\x, never \\srv\erp2.
        if (windows.size() > p.size() && !p.endsWith(u'\\') && !p.endsWith(u':') &&
            windows.at(p.size()) != u'\\')
            continue;
        prefijo = p;
        carpeta = ini.readString(kSeccionRutas, clave, QString()).trimmed();
    }
    const auto rechazo = [&](const QString& por) {
        return zv::Exception(QStringLiteral("La ruta \"%1\" %2 (sección [%3] de %4)")
                                 .arg(ruta, por, kSeccionRutas, QDir::toNativeSeparators(Archivo())));
    };
    if (prefijo.isEmpty() || carpeta.isEmpty())
        throw rechazo(QStringLiteral("es de Windows y no tiene una carpeta local asignada"));
    QString resto = windows.mid(prefijo.size());
    resto.replace(u'\\', u'/');
    const QString base = QDir::cleanPath(carpeta);
    const QString local = QDir::cleanPath(base + u'/' + resto);
    // cleanPath resolves ".." in the remainder, so this throws when a path like \\srv\erp\..\x
    // would land outside the mapped folder.
    if (local != base && !local.startsWith(base.endsWith(u'/') ? base : base + u'/'))
        throw rechazo(QStringLiteral("sale de la carpeta local asignada"));
    return local;
}
