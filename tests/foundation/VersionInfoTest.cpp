/*
 * Tests TKavroFileVersion, which reads the file version and link timestamp of a Windows PE image
 * and formats the version as prefix, four numbers, a blank and suffix. buildPe writes minimal
 * images, stored by the fixture's write helper in a temporary directory, and PeSpec can drop the
 * resource or its fixed block. SetFileName stores the path and re-reads it. A failed read throws
 * EKavroFileVersion but keeps the path and the numbers read before. FechaEXE reads only the COFF
 * timestamp, so readerOn swallows the version error first.
 */
#include "foundation/Kavro.VersionInfo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <array>

namespace {

struct PeSpec {
    std::array<std::uint16_t, 4> version{2, 5, 0, 17};
    std::uint32_t timestamp = 1700000000; // 14 Nov 2023 22:13:20 UTC
    bool resource = true;                 // a version resource at all
    bool fixedBlock = true;               // the resource carries its fixed root block
};

// Little-endian writes into a buffer sized to 0x400 bytes; every offset buildPe uses stays inside
// it.
void put16(QByteArray& b, int at, std::uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
void put32(QByteArray& b, int at, std::uint32_t v)
{
    put16(b, at, std::uint16_t(v & 0xFFFF));
    put16(b, at + 2, std::uint16_t(v >> 16));
}

// The smallest PE32 image a version reader meets: headers, one .rsrc section with the type, name and
// language directories, and the VS_VERSIONINFO block.
QByteArray buildPe(const PeSpec& s)
{
    QByteArray b(0x400, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    // e_lfanew at 0x3C points at the PE signature placed at 0x40; the COFF header follows at 0x44.
    put32(b, 0x3C, 0x40);
    b[0x40] = 'P';
    b[0x41] = 'E';
    const int coff = 0x44;
    put16(b, coff, 0x14C);
    put16(b, coff + 2, 1);
    // The link timestamp that FechaEXE turns into a date.
    put32(b, coff + 4, s.timestamp);
    // The optional header is 224 bytes, so the section table starts at opt + 224.
    put16(b, coff + 16, 224);
    const int opt = coff + 20;
    put16(b, opt, 0x10B);
    // There are 16 data directories of eight bytes each; entry 2 is the resource table, whose RVA
    // stays 0 when PeSpec.resource is false.
    put32(b, opt + 92, 16);
    const std::uint32_t rsrcRva = 0x1000;
    const int raw = 0x200;
    if (s.resource)
        put32(b, opt + 96 + 2 * 8, rsrcRva);
    put32(b, opt + 96 + 2 * 8 + 4, 0x200);
    const int section = opt + 224;
    memcpy(b.data() + section, ".rsrc", 5);
    put32(b, section + 8, 0x200);
    // The section maps RVA 0x1000 to file offset 0x200, so RVA rsrcRva + n is read at raw + n.
    put32(b, section + 12, rsrcRva);
    put32(b, section + 16, 0x200);
    put32(b, section + 20, raw);

    // Three one-entry directories, each 16 bytes plus an 8-byte entry: the type entry points to
    // raw+0x18 and the name entry to raw+0x30, with the high bit marking subdirectories. The
    // language entry has no high bit and leads to the data entry at raw+0x48.
    put16(b, raw + 14, 1);
    put32(b, raw + 16, 16);
    put32(b, raw + 20, 0x80000000u | 0x18);
    put16(b, raw + 0x18 + 14, 1);
    put32(b, raw + 0x18 + 16, 1);
    put32(b, raw + 0x18 + 20, 0x80000000u | 0x30);
    put16(b, raw + 0x30 + 14, 1);
    put32(b, raw + 0x30 + 16, 2058);
    put32(b, raw + 0x30 + 20, 0x48);
    const int info = raw + 0x58;
    // The data entry gives the block's RVA, rsrcRva + 0x58, which lands at info, and its length.
    put32(b, raw + 0x48, rsrcRva + 0x58);
    put32(b, raw + 0x48 + 4, s.fixedBlock ? 92 : 40);

    // The header holds the total length, then the fixed-block length 52 or 0; the key starts at
    // info+6, and 15 UTF-16 characters plus a terminator end at info+38, padded to 40, so 40 + 52
    // gives 92.
    put16(b, info, s.fixedBlock ? 92 : 40);
    put16(b, info + 2, s.fixedBlock ? 52 : 0);
    const QString key = QStringLiteral("VS_VERSION_INFO");
    for (int i = 0; i < key.size(); ++i)
        put16(b, info + 6 + 2 * i, key[i].unicode());
    if (s.fixedBlock) {
        const int fixed = info + 40;
        // Fixed block: signature, structure version, then the two file version words.
        put32(b, fixed, 0xFEEF04BDu);
        put32(b, fixed + 4, 0x10000);
        put32(b, fixed + 8, (std::uint32_t(s.version[0]) << 16) | s.version[1]);
        put32(b, fixed + 12, (std::uint32_t(s.version[2]) << 16) | s.version[3]);
        put32(b, fixed + 16, 0x00090009); // product version: never used
    }
    return b;
}

class VersionInfoTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(VersionInfoTest, EmptyReaderAndTextLayout)
{
    TKavroFileVersion r;
    // With no file the numbers are zero, and the text still keeps the blank before the empty
    // suffix.
    EXPECT_EQ(r.Version(), "0.0.0.0 ");
    r.SetPrefijo("v");
    EXPECT_EQ(r.Version(), "v0.0.0.0 ");
    r.SetSufijo("beta");
    EXPECT_EQ(r.Version(), "v0.0.0.0 beta");
}

TEST_F(VersionInfoTest, ReadsTheFileVersionOfAPeImage)
{
    TKavroFileVersion r(write("app.exe", buildPe({})));
    EXPECT_EQ(r.FileVersion().Major, 2);
    EXPECT_EQ(r.FileVersion().Minor, 5);
    EXPECT_EQ(r.FileVersion().Release, 0);
    EXPECT_EQ(r.FileVersion().Build, 17);
    r.SetPrefijo("v");
    EXPECT_EQ(r.Version(), "v2.5.0.17 ");
}

TEST_F(VersionInfoTest, SettingTheSameNameReadsAgain)
{
    const QString path = write("app.exe", buildPe({}));
    TKavroFileVersion r(path);
    PeSpec newer;
    newer.version = {3, 1, 4, 1};
    write("app.exe", buildPe(newer));
    // Assigning the same path again re-reads the rewritten image.
    r.SetFileName(path);
    EXPECT_EQ(r.Version(), "3.1.4.1 ");
}

// Files that hold no readable version: the reader raises and keeps the numbers it had, except a
// resource without its fixed block, which keeps them silently.
TEST_F(VersionInfoTest, FilesWithoutAVersion)
{
    PeSpec noResource;
    noResource.resource = false;
    PeSpec noFixed;
    noFixed.fixedBlock = false;
    struct Case {
        const char* what;
        QString path;
        bool raises;
    };
    // The truncated image is cut at 0x50, inside the COFF header; the last case is an executable
    // that is not a PE image.
    const Case cases[] = {
        {"PE without version resource", write("sin.exe", buildPe(noResource)), true},
        {"resource without fixed block", write("sinraiz.exe", buildPe(noFixed)), false},
        {"text file", write("notas.txt", "hola\r\nmundo\r\n"), true},
        {"truncated header", write("corto.exe", buildPe({}).left(0x50)), true},
        {"missing file", dir.filePath("no-existe.exe"), true},
        {"this Linux executable", QCoreApplication::applicationFilePath(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TKavroFileVersion r(write("base.exe", buildPe({})));
        if (c.raises)
            EXPECT_THROW(r.SetFileName(c.path), EKavroFileVersion);
        else
            EXPECT_NO_THROW(r.SetFileName(c.path));
        EXPECT_EQ(r.FileName(), c.path);
        EXPECT_EQ(r.Version(), "2.5.0.17 ");
    }
    // The constructor's read raises too.
    EXPECT_THROW(TKavroFileVersion{dir.filePath("no-existe.exe")}, EKavroFileVersion);
}

// A reader pointed at any file: the link date does not need a version resource.
TKavroFileVersion readerOn(const QString& path)
{
    TKavroFileVersion r;
    // Non-PE files are expected to fail here; only the version is lost, and the path stays set.
    try {
        r.SetFileName(path);
    } catch (const EKavroFileVersion&) {
    }
    return r;
}

TEST_F(VersionInfoTest, LinkDate)
{
    PeSpec epoch;
    epoch.timestamp = 0;
    struct Case {
        QString path;
        const char* fecha;
    };
    const Case cases[] = {
        {write("app.exe", buildPe({})), "14-noviembre-2023"},
        {write("epoch.exe", buildPe(epoch)), "01-enero-1970"},
        {write("notas.txt", "no es un ejecutable"), "29-diciembre-1899"},
        {write("vacio.bin", QByteArray()), "29-diciembre-1899"},
        {QCoreApplication::applicationFilePath(), "29-diciembre-1899"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A PE image yields its timestamp as a date, and every readable non-PE file yields the
        // same fallback text, while a missing file throws.
        EXPECT_EQ(readerOn(c.path).FechaEXE(), QString::fromUtf8(c.fecha));
    }
    EXPECT_THROW(readerOn(dir.filePath("no-existe.exe")).FechaEXE(), EKavroFileVersion);
}

} // namespace
