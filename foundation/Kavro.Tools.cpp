/*
 * Workstation and file helpers behind the global KavroSystem and KavroIO objects. The task bar is
 * found by comparing the primary screen's full and available areas: BarraDe picks the largest
 * uncovered strip, barraPrincipal moves it into screen-local coordinates, and PosicionDe names its
 * edge from that origin. Process lookups and termination walk the current user's process list,
 * matched through EjecutableCoincide. The path helpers share Separador, so a Windows-style path
 * keeps its backslashes, and the folder listings check their path through carpetaListable before
 * reading any entry.
 */
#include "foundation/Kavro.Tools.h"

#include "foundation/ATexto.h"
#include "platform/data/Formats.h"
#include "platform/os/Files.h"
#include "platform/os/Library.h"
#include "platform/os/Mounts.h"
#include "platform/os/Processes.h"
#include "platform/ui/BusyCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <cerrno>

void CursorEspera()
{
    zv::ui::setBusyCursor();
}

void CursorNormal()
{
    zv::ui::setNormalCursor();
}

// Index 0 holds January, so month m from 1 to 12 is at m - 1; MesesLargos keeps the same order.
const std::array<QString, 12> MesesCortos{
    QStringLiteral("Ene"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Abr"),
    QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Ago"),
    QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dic"),
};

const std::array<QString, 12> MesesLargos{
    QStringLiteral("Enero"),   QStringLiteral("Febrero"),   QStringLiteral("Marzo"),
    QStringLiteral("Abril"),   QStringLiteral("Mayo"),      QStringLiteral("Junio"),
    QStringLiteral("Julio"),   QStringLiteral("Agosto"),    QStringLiteral("Septiembre"),
    QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre"),
};

const TKavroSystem KavroSystem;
const TKavroIO KavroIO;

// ---- TKavroSystem ----

QRect TKavroSystem::BarraDe(const QRect& pantalla, const QRect& disponible)
{
    // There is no strip when the available area is empty or covers the whole screen.
    if (disponible.isEmpty() || disponible == pantalla)
        return {};
    const int w = pantalla.width();
    const int h = pantalla.height();
    // Candidate strips below, above, left and right of the available area, in that order. On a
    // 1920x1080 screen with available area 0,0 1920x1040, the first is 0,1040 1920x40 and the
    // other three have zero width or height.
    const QRect franjas[] = {
        QRect(pantalla.left(), disponible.bottom() + 1, w, pantalla.bottom() - disponible.bottom()),
        QRect(pantalla.left(), pantalla.top(), w, disponible.top() - pantalla.top()),
        QRect(pantalla.left(), pantalla.top(), disponible.left() - pantalla.left(), h),
        QRect(disponible.right() + 1, pantalla.top(), pantalla.right() - disponible.right(), h),
    };
    QRect mayor;
    for (const QRect& f : franjas) {
        // Areas are multiplied in 64 bits so large screens cannot overflow int. The test is
        // strict, so the earlier strip wins a tie. The default rectangle has area 0, so any
        // non-empty strip replaces it.
        if (!f.isEmpty() && qint64(f.width()) * f.height() > qint64(mayor.width()) * mayor.height())
            mayor = f;
    }
    return mayor;
}

TTaskBarPos TKavroSystem::PosicionDe(const QRect& R, int W, int H)
{
    const int left = R.x();
    const int top = R.y();
    // Right and bottom are one past the last pixel. Traced on 1920x1080, a bar at 0,1040 1920x40
    // has top 1040 > 540 and right 1920, giving _BOTTOM. A bar at 0,0 1920x40 has bottom 40 <=
    // 540, giving _TOP. A bar at 0,0 60x1080 fails both, then has left 0 < 960 and top 0, giving
    // _LEFT. A bar at 1860,0 60x1080 has left >= 960, giving _RIGHT.
    const int right = R.x() + R.width();
    const int bottom = R.y() + R.height();
    if (top > H / 2 && right >= W)
        return _BOTTOM;
    if (top < H / 2 && bottom <= H / 2)
        return _TOP;
    if (left < W / 2 && top <= 0)
        return _LEFT;
    if (left >= W / 2)
        return _RIGHT;
    // Anything the tests above miss, such as a lower bar that stops short of the right edge, is
    // taken as a bottom bar.
    return _BOTTOM;
}

namespace {

// The task bar of the primary screen in that screen's own coordinates; empty when there is none.
QRect barraPrincipal(QRect* pantalla = nullptr)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect geometria = screen->geometry();
    if (pantalla)
        *pantalla = geometria.translated(-geometria.topLeft());
    // Shifting by the negated top-left makes both rectangles start at 0,0, so PosicionDe's
    // half-width and half-height tests hold for a primary screen placed anywhere on the virtual
    // desktop.
    return TKavroSystem::BarraDe(geometria, screen->availableGeometry()).translated(-geometria.topLeft());
}

} // namespace

int TKavroSystem::TaskBarHeight() const
{
    // For a bar on the left or right edge this is the full screen height, since those strips span
    // it.
    return barraPrincipal().height();
}

TTaskBarPos TKavroSystem::GetTaskBarPos() const
{
    QRect pantalla;
    const QRect barra = barraPrincipal(&pantalla);
    // With no strip the answer falls back to _BOTTOM, so this method never returns _NONE.
    if (barra.isEmpty())
        return _BOTTOM;
    return PosicionDe(barra, pantalla.width(), pantalla.height());
}

bool TKavroSystem::EjecutableCoincide(const QString& ejecutable, const QString& nombre)
{
    const QString buscado = zv::texto::upperAZ(nombre);
    // lastIndexOf gives -1 when there is no '/', so the whole text is taken as the file name;
    // backslash paths are not split.
    const QString archivo = ejecutable.mid(ejecutable.lastIndexOf(QLatin1Char('/')) + 1);
    return zv::texto::upperAZ(archivo) == buscado || zv::texto::upperAZ(ejecutable) == buscado;
}

int TKavroSystem::KillTask(const QString& ExeFileName) const
{
    int resultado = 0;
    for (const zv::os::ProcessEntry& p : zv::os::ownProcesses()) {
        // Every match gets a request even after an earlier one fails; only the last outcome is
        // kept.
        if (EjecutableCoincide(p.executable, ExeFileName))
            resultado = zv::os::requestTermination(p.pid) ? 1 : 0;
    }
    return resultado;
}

bool TKavroSystem::processExists(const QString& exeFileName) const
{
    // The list is held in one variable so that begin and end refer to the same container.
    const auto procesos = zv::os::ownProcesses();
    return std::any_of(procesos.begin(), procesos.end(), [&](const zv::os::ProcessEntry& p) {
        return EjecutableCoincide(p.executable, exeFileName);
    });
}

void TKavroSystem::ScanNetworkResources(quint32 ResourceType, quint32 DisplayType,
                                        QList<TRecursoRed>& List) const
{
    // A print scan returns here because every mount is reported as a shared disk; List is only
    // appended to, never cleared.
    if (ResourceType != RESOURCETYPE_ANY && ResourceType != RESOURCETYPE_DISK)
        return;
    if (DisplayType != 0 && DisplayType != RESOURCEDISPLAYTYPE_SHARE)
        return;
    for (const zv::os::MountEntry& m : zv::os::networkMounts())
        List.append({m.source, RESOURCEDISPLAYTYPE_SHARE});
}

// ---- TKavroIO ----

QChar TKavroIO::Separador(const QString& APath)
{
    // A drive letter wins even over forward slashes, so C:/Datos gives a backslash; a path
    // starting with two backslashes does too, while a path mixing both kinds gives '/'.
    const bool unidad = APath.size() >= 2 && APath[1] == QLatin1Char(':') && APath[0].isLetter();
    if (unidad || APath.startsWith(QLatin1String("\\\\")))
        return QLatin1Char('\\');
    if (APath.contains(QLatin1Char('\\')) && !APath.contains(QLatin1Char('/')))
        return QLatin1Char('\\');
    return QLatin1Char('/');
}

QString TKavroIO::AddBackslash(const QString& APath) const
{
    // An empty path is returned as it is rather than becoming a bare separator; /home/u becomes
    // /home/u/.
    if (APath.isEmpty() || APath.endsWith(QLatin1Char('\\')) || APath.endsWith(QLatin1Char('/')))
        return APath;
    return APath + Separador(APath);
}

QString TKavroIO::FileSizePretty(qint64 aBytes) const
{
    constexpr qint64 kb = 1024;
    struct Escalon {
        qint64 limite;
        qint64 divisor;
        const char* unidad;
    };
    static constexpr Escalon escalones[] = {
        {kb, 1, " bytes"},
        {kb * kb, kb, " Kb"},
        {kb * kb * kb, kb * kb, " Mb"},
        {kb * kb * kb * kb, kb * kb * kb, " Gb"},
        {kb * kb * kb * kb * kb, kb * kb * kb * kb, " Tb"},
    };
    // The first tier whose limit exceeds the size sets the divisor, and the division is by
    // integers: 1536 is below 1024*1024, so it prints 1536/1024 = 1 Kb. Negative sizes fall in the
    // bytes tier.
    for (const Escalon& e : escalones) {
        if (aBytes < e.limite)
            return QString::number(aBytes / e.divisor) + QLatin1String(e.unidad);
    }
    // Sizes of 1024^5 bytes and above come out as a bare number with no unit.
    return QString::number(aBytes);
}

QString TKavroIO::FormatByteSize(qint64 bytes) const
{
    constexpr qint64 kb = 1024;
    const double valor = static_cast<double>(bytes);
    using zv::data::Formats;
    // The limits are inclusive: exactly 1024 stays in the bytes pattern, while 1025 is divided by
    // 1024 for the KB pattern. Everything above a gigabyte is shown in GB.
    if (bytes <= kb)
        return Formats::formatNumber(valor, QStringLiteral("#.## bytes"));
    if (bytes <= kb * kb)
        return Formats::formatNumber(valor / kb, QStringLiteral("#.## KB"));
    if (bytes <= kb * kb * kb)
        return Formats::formatNumber(valor / (kb * kb), QStringLiteral("#.## MB"));
    return Formats::formatNumber(valor / (kb * kb * kb), QStringLiteral("#.## GB"));
}

QString TKavroIO::PrimeraCarpetaUsable(const QStringList& candidatas)
{
    for (const QString& c : candidatas) {
        // An empty entry is skipped rather than passed to mkpath.
        if (c.isEmpty())
            continue;
        // A folder is accepted when it already exists or when mkpath can create it with any
        // missing parents.
        if (QFileInfo(c).isDir() || QDir().mkpath(c))
            return c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/');
    }
    return {};
}

QString TKavroIO::GetTempDir() const
{
    const QString carpeta =
        PrimeraCarpetaUsable({QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp")});
    // It raises instead of returning an empty folder, so CreateTempFile never builds a path on
    // nothing.
    if (carpeta.isEmpty())
        throw zv::os::osError(QStringLiteral("No hay una carpeta temporal disponible"), errno);
    return carpeta;
}

QString TKavroIO::CreateTempFile() const
{
    return zv::os::createUniqueFile(GetTempDir(), QStringLiteral("~"), QStringLiteral(".tmp"));
}

QString TKavroIO::GetWindowsDir() const
{
    throw zv::os::OsError(QStringLiteral("Este sistema no tiene carpeta de Windows"));
}

bool TKavroIO::IsOpen(const QIODevice& F) const
{
    // ReadWrite is the union of the read and write bits, so any device open for reading, writing
    // or both passes.
    return F.isOpen() && (F.openMode() & QIODevice::ReadWrite);
}

QString TKavroIO::makeNameFileFriendly(const QString& inName) const
{
    // The backslash too: the path helpers take it for a separator, so it would lead into a folder.
    static const QString cambiar = QStringLiteral("./:<>_|\\");
    QString r = inName;
    // Each listed character becomes '-' in place, so the length never changes: a.b/c gives a-b-c.
    for (QChar& c : r) {
        if (cambiar.contains(c))
            c = QLatin1Char('-');
    }
    return r;
}

QString TKavroIO::GetShortPath(const QString& Path, int Count) const
{
    const QChar sep = Separador(Path);
    const QString puntos = QStringLiteral("...");
    QString r = Path;
    // n starts as the separator count and drops by one each pass. At 2 or fewer the text is
    // returned even when it is still longer than Count.
    qsizetype n = Path.count(sep);
    while (r.size() > Count && n > 2) {
        const qsizetype m = n / 2;
        const QStringList partes = r.split(sep);
        QStringList cola = partes.mid(m);
        // Drops the two parts after the middle, but always keeps the last part, the file name.
        cola = cola.mid(std::min<qsizetype>(2, cola.size() - 1));
        // Traced with '/' and Count 10: /a/b/c/d/e/f (n 6, m 3) becomes /a/b/.../e/f. That is
        // still 12 long, so with n 5 and m 2 it becomes /a/.../e/f, 10 long, and the loop ends.
        r = QStringList(partes.mid(0, m)).join(sep) + sep + puntos + sep + cola.join(sep);
        --n;
    }
    return r;
}

namespace {

// Reads a little-endian 32-bit number at `offset`.
std::optional<quint32> leer32(QFile& f, qint64 offset)
{
    unsigned char b[4];
    if (!f.seek(offset) || f.read(reinterpret_cast<char*>(b), 4) != 4)
        return std::nullopt;
    // Byte 0 is the least significant.
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

} // namespace

QDateTime TKavroIO::LinkerTimeStamp(const QString& FileName) const
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw zv::os::OsError(QStringLiteral("No se puede abrir %1: %2").arg(FileName, f.errorString()));
    // The first bytes tell the format: MZ begins a Windows image, and 0x7F followed by ELF begins
    // a Linux one.
    const QByteArray inicio = f.read(4);
    if (inicio.startsWith("MZ")) {
        // In the PE format, the value at 0x3C is the offset of the PE header. Its signature reads
        // as 0x00004550, and the link time, in seconds since 1970, sits 8 bytes in, after the
        // signature and two 16-bit fields.
        const auto pe = leer32(f, 0x3C);
        if (pe && *pe != 0 && leer32(f, *pe) == 0x00004550u) {
            if (const auto sello = leer32(f, qint64(*pe) + 8))
                return QDateTime::fromSecsSinceEpoch(*sello, Qt::UTC);
        }
    } else if (inicio == QByteArrayLiteral("\x7f"
                                           "ELF")) {
        // A Linux image carries no link time; the linker wrote the file last.
        return QFileInfo(f).lastModified().toUTC();
    }
    // Reached for any other format, and for an MZ file whose PE header cannot be read or lacks its
    // signature.
    throw zv::os::OsError(QStringLiteral("%1 no es un programa ni una biblioteca").arg(FileName));
}

QDateTime TKavroIO::LinkerTimestamp() const
{
    static const int ancla = 0;
    // The address of a static in this module makes moduleFileOf return the file this code was
    // loaded from, not the calling program's file.
    return LinkerTimeStamp(zv::os::moduleFileOf(&ancla)).addSecs(-24 * 60 * 60);
}

QDate TKavroIO::GetCreationFileDate(const QString& FileName) const
{
    return zv::os::creationOrModificationTime(FileName).date();
}

namespace {

QDir carpetaListable(const QString& ARuta)
{
    // A path made only of spaces counts as empty.
    if (ARuta.trimmed().isEmpty())
        throw EArgumentException(QStringLiteral("La ruta de la carpeta está vacía"));
    if (ARuta.contains(QChar(0)))
        throw EArgumentException(QStringLiteral("La ruta de la carpeta no es válida: %1").arg(ARuta));
    // A path that names a file rather than a folder also raises EDirectoryNotFoundException.
    if (!QFileInfo(ARuta).isDir())
        throw EDirectoryNotFoundException(QStringLiteral("No se encontró la carpeta %1").arg(ARuta));
    return QDir(ARuta);
}

// Regular, hidden and system files only; folders and the . and .. entries are left out.
constexpr QDir::Filters kArchivos = QDir::Files | QDir::Hidden | QDir::System;

} // namespace

void TKavroIO::ListaArchivos(const QString& ARuta, QStringList& ALista, bool ADesc) const
{
    // The order is whatever the file system gives, and ADesc only reverses it. New names go before
    // or after whatever ALista already held.
    const QStringList nombres = carpetaListable(ARuta).entryList(kArchivos, QDir::Unsorted);
    for (const QString& n : nombres) {
        if (ADesc)
            ALista.prepend(n);
        else
            ALista.append(n);
    }
}

int TKavroIO::TotalArchivos(const QString& ARuta) const
{
    QStringList lista;
    ListaArchivos(ARuta, lista, false);
    // A bad path raises the same exceptions as ListaArchivos.
    return static_cast<int>(lista.size());
}

void TKavroIO::DeleteFiles(const QString& APath, const QString& AFileSpec) const
{
    // An empty path would mean the working folder: nothing is deleted by accident.
    if (APath.isEmpty() || AFileSpec.isEmpty())
        return;
    const QDir carpeta(APath);
    // A *.* filter would require a dot in the name, so it becomes * to take files without an
    // extension as well.
    const QString mascara = AFileSpec == QLatin1String("*.*") ? QStringLiteral("*") : AFileSpec;
    // Names that differ in case are different files here, and the mask deletes no more than it names.
    const QFileInfoList archivos =
        carpeta.entryInfoList({mascara}, kArchivos | QDir::CaseSensitive, QDir::Unsorted);
    // A failed removal is ignored, and the loop goes on with the next file.
    for (const QFileInfo& a : archivos) {
        // A file without its owner's write permission is the Linux form of a read-only file, which stays.
        if (a.permissions() & QFileDevice::WriteOwner)
            QFile::remove(a.filePath());
    }
}
