/*
 * Reads a Windows executable's version numbers and link date straight from the file's bytes. The
 * whole file is loaded into an Image whose little-endian reads give nothing past the end, so a
 * truncated or malformed file ends each helper with an empty result instead of a read out of
 * bounds. peHeader finds the PE header; versionResource follows the optional header's data
 * directories and the three-level resource tree down to the version data, and rvaToOffset maps
 * every relative address to a file offset through the section table. Actualizar parses the fixed
 * block in that data, and FechaEXE reads the header's time stamp.
 */
#include "foundation/Kavro.VersionInfo.h"

#include <QDate>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The bytes of a file, with reads that never pass its end.
class Image {
public:
    explicit Image(QByteArray bytes) : bytes_(std::move(bytes)) {}

    bool has(qint64 offset, qint64 size) const
    {
        // The check is written as size against size() - offset so that offset + size cannot
        // overflow. With 10 bytes, has(8, 2) holds and has(9, 2) does not.
        return offset >= 0 && size >= 0 && offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    std::optional<std::uint16_t> u16(qint64 offset) const
    {
        if (!has(offset, 2))
            return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData()) + offset;
        // Little-endian, low byte first: the bytes 0x34 then 0x12 give 0x1234.
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    std::optional<std::uint32_t> u32(qint64 offset) const
    {
        if (!has(offset, 4))
            return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData()) + offset;
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }

private:
    QByteArray bytes_;
};

// Offset of the PE header: the MZ signature, a non-zero pointer to the new header and "PE\0\0" there.
std::optional<qint64> peHeader(const Image& img)
{
    // Any read that falls past the end, a wrong first word or a zero pointer ends the search with
    // nothing.
    const auto mz = img.u16(0);
    const auto lfanew = img.u32(0x3C);
    if (!mz || *mz != 0x5A4D || !lfanew || *lfanew == 0)
        return std::nullopt;
    const auto sig = img.u32(*lfanew);
    if (!sig || *sig != 0x00004550)
        return std::nullopt;
    return static_cast<qint64>(*lfanew);
}

// File offset of a relative virtual address, through the section table.
std::optional<qint64> rvaToOffset(const Image& img, qint64 pe, std::uint32_t rva)
{
    // The section count and the optional-header size are read 6 and 20 bytes past the signature.
    const auto sections = img.u16(pe + 6);
    const auto optSize = img.u16(pe + 20);
    if (!sections || !optSize)
        return std::nullopt;
    // The table starts after the 24 bytes before the optional header plus that header's stated
    // size, and each entry is 40 bytes.
    const qint64 table = pe + 24 + *optSize;
    for (int i = 0; i < *sections; ++i) {
        const qint64 s = table + qint64(i) * 40;
        const auto vsize = img.u32(s + 8);
        const auto va = img.u32(s + 12);
        const auto rawSize = img.u32(s + 16);
        const auto rawPtr = img.u32(s + 20);
        // One unreadable section entry ends the whole search with nothing, even if a later section
        // would have matched.
        if (!vsize || !va || !rawSize || !rawPtr)
            return std::nullopt;
        // An address matches a section within the larger of its virtual and raw sizes, but only
        // the raw part lies in the file. With va 0x1000, raw size 0x200 and virtual size 0x800,
        // rva 0x1100 maps to rawPtr + 0x100, while rva 0x1300 matches yet gives nothing.
        const std::uint64_t extent = std::max(*vsize, *rawSize);
        if (rva >= *va && rva < std::uint64_t(*va) + extent) {
            const std::uint32_t delta = rva - *va;
            if (delta >= *rawSize)
                return std::nullopt;
            return qint64(*rawPtr) + delta;
        }
    }
    return std::nullopt;
}

struct DirEntry {
    std::uint32_t name;
    std::uint32_t offset;
};

// The entries of one resource directory (offset relative to the resource section's start).
std::optional<std::vector<DirEntry>> resourceDir(const Image& img, qint64 base, std::uint32_t dir)
{
    // The named-entry and id-entry counts sit at bytes 12 and 14 of the directory. The 8-byte
    // entries follow its 16-byte header, named ones first.
    const auto named = img.u16(base + dir + 12);
    const auto ids = img.u16(base + dir + 14);
    if (!named || !ids)
        return std::nullopt;
    std::vector<DirEntry> out;
    // At most 131070 entries are read, and one read past the file end discards all of them.
    for (int i = 0; i < *named + *ids; ++i) {
        const qint64 e = base + dir + 16 + qint64(i) * 8;
        const auto name = img.u32(e);
        const auto off = img.u32(e + 4);
        if (!name || !off)
            return std::nullopt;
        out.push_back({*name, *off});
    }
    return out;
}

constexpr std::uint32_t SubDirectory = 0x80000000u;
constexpr std::uint32_t RtVersion = 16;

// Offset and size of the first version resource, or nothing when the image has none.
std::optional<std::pair<qint64, std::uint32_t>> versionResource(const Image& img, qint64 pe)
{
    const auto magic = img.u16(pe + 24);
    if (!magic)
        return std::nullopt;
    qint64 dirs;
    qint64 countAt;
    // The two accepted magic values place the directory count and the directory table at different
    // offsets; any other value counts as no resource.
    if (*magic == 0x10B) {
        countAt = pe + 24 + 92;
        dirs = pe + 24 + 96;
    } else if (*magic == 0x20B) {
        countAt = pe + 24 + 108;
        dirs = pe + 24 + 112;
    } else {
        return std::nullopt;
    }
    const auto count = img.u32(countAt);
    // The resource entry is the directory at index 2, eight bytes each, so fewer than three
    // directories means there is none. An RVA of zero means the image carries no resources.
    if (!count || *count < 3)
        return std::nullopt;
    const auto rsrcRva = img.u32(dirs + 2 * 8);
    if (!rsrcRva || *rsrcRva == 0)
        return std::nullopt;
    const auto base = rvaToOffset(img, pe, *rsrcRva);
    if (!base)
        return std::nullopt;

    // Type, then name, then language: the version type by id, the first entry below it.
    std::uint32_t dir = 0;
    // Each entry's offset is relative to the resource section's start, and its top bit marks a
    // subdirectory. Levels 0 and 1 must lead to a subdirectory, while level 2 must lead to a data
    // entry.
    for (int level = 0; level < 3; ++level) {
        const auto entries = resourceDir(img, *base, dir);
        if (!entries || entries->empty())
            return std::nullopt;
        const DirEntry* chosen = nullptr;
        if (level == 0) {
            for (const auto& e : *entries) {
                // Only an id entry equal to RtVersion is taken, and names are never matched; an
                // image without one has no version.
                if (!(e.name & SubDirectory) && e.name == RtVersion) {
                    chosen = &e;
                    break;
                }
            }
        } else {
            // Below the type, the first name and then the first language are taken, whatever they
            // are.
            chosen = &entries->front();
        }
        if (!chosen)
            return std::nullopt;
        const bool isDir = chosen->offset & SubDirectory;
        if (level < 2 && !isDir)
            return std::nullopt;
        if (level == 2 && isDir)
            return std::nullopt;
        dir = chosen->offset & ~SubDirectory;
    }
    // The data entry holds the data's RVA and then its size.
    const auto dataRva = img.u32(*base + dir);
    const auto dataSize = img.u32(*base + dir + 4);
    if (!dataRva || !dataSize)
        return std::nullopt;
    const auto data = rvaToOffset(img, pe, *dataRva);
    // The whole version data must lie inside the file before its position is returned.
    if (!data || !img.has(*data, *dataSize))
        return std::nullopt;
    return std::make_pair(*data, *dataSize);
}

QByteArray readAll(const QString& fileName)
{
    QFile f(fileName);
    // An empty name raises before any open is tried, and the message says "sin nombre" in place of
    // an error text.
    if (fileName.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw EKavroFileVersion(
            QStringLiteral("No se pudo abrir el archivo \"%1\": %2")
                .arg(fileName, fileName.isEmpty() ? QStringLiteral("sin nombre") : f.errorString()));
    return f.readAll();
}

} // namespace

TKavroFileVersion::TKavroFileVersion(const QString& AFileName) : FFileName(AFileName)
{
    Actualizar();
}

void TKavroFileVersion::SetFileName(const QString& AFileName)
{
    FFileName = AFileName;
    Actualizar();
}

QString TKavroFileVersion::Version() const
{
    return QStringLiteral("%1%2.%3.%4.%5 %6")
        .arg(FPrefijo)
        .arg(FFileVersion.Major)
        .arg(FFileVersion.Minor)
        .arg(FFileVersion.Release)
        .arg(FFileVersion.Build)
        .arg(FSufijo);
}

void TKavroFileVersion::Actualizar()
{
    // The file is read again on every call, so a changed file on disk is seen.
    const Image img(readAll(FFileName));
    const auto pe = peHeader(img);
    const auto res = pe ? versionResource(img, *pe) : std::nullopt;
    if (!res)
        throw EKavroFileVersion(
            QStringLiteral("El archivo \"%1\" no tiene información de versión").arg(FFileName));

    // VS_VERSIONINFO: length, value length, type, the key in UTF-16 up to its null, then the fixed
    // block aligned to four bytes. Without a fixed block the root query finds nothing.
    const auto [at, size] = *res;
    const auto valueLength = img.u16(at + 2);
    // A value length under 52 bytes cannot hold the fixed block, so the method returns without
    // raising.
    if (!valueLength || *valueLength < 52)
        return;
    qint64 p = at + 6;
    // Walks the UTF-16 key from offset 6 two bytes at a time up to its null. It gives up quietly
    // if the key runs past the resource's size or the file.
    while (true) {
        const auto ch = img.u16(p);
        if (!ch || p + 2 > at + size)
            return;
        p += 2;
        if (*ch == 0)
            break;
    }
    // Rounds the distance from the resource start up to a multiple of four. A key ending at p - at
    // = 38 puts the block at at + 40.
    const qint64 value = at + ((p - at + 3) & ~qint64(3));
    if (value + 52 > at + size)
        return;
    const auto signature = img.u32(value);
    // The version is the two 32-bit words at bytes 8 and 12 of the block, each split into a high
    // and a low 16-bit half. ms 0x00020005 and ls 0x00010007 read as 2.5.1.7.
    const auto ms = img.u32(value + 8);
    const auto ls = img.u32(value + 12);
    if (!signature || *signature != 0xFEEF04BDu || !ms || !ls)
        return;
    FFileVersion.Major = static_cast<std::uint16_t>(*ms >> 16);
    FFileVersion.Minor = static_cast<std::uint16_t>(*ms & 0xFFFF);
    FFileVersion.Release = static_cast<std::uint16_t>(*ls >> 16);
    FFileVersion.Build = static_cast<std::uint16_t>(*ls & 0xFFFF);
}

QString TKavroFileVersion::FechaEXE() const
{
    const Image img(readAll(FFileName));
    // The empty date value -1 is the day before 30 December 1899.
    QDate date(1899, 12, 29);
    // The stamp counts seconds from 1970, and the division keeps whole days only, so the time of
    // day is dropped; a stamp of 86399 still gives the first day. A file without a PE header keeps
    // the empty date.
    if (const auto pe = peHeader(img)) {
        if (const auto stamp = img.u32(*pe + 8))
            date = QDate(1970, 1, 1).addDays(*stamp / 86400);
    }
    // The month name comes from the Spanish (Mexico) locale. Day and year are zero-padded to two
    // and four digits.
    const QLocale es(QLocale::Spanish, QLocale::Mexico);
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(es.monthName(date.month(), QLocale::LongFormat))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}
