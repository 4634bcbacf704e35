/*
 * Tests IniFile, which reads settings from the INI file and writes them back to it on each call,
 * and IniDocument, which parses bytes and turns them back into bytes. Reads match section and key
 * names without case and return values raw, dropping only the blanks around them. Writes replace
 * one line or append one, and leave every other byte, line end and encoding as they were. Bad
 * names, line breaks in values and paths that are not regular files raise IniError and leave the
 * file untouched.
 */
#include "platform/os/IniFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using zv::os::IniDocument;
using zv::os::IniError;
using zv::os::IniFile;

namespace {

// Each test gets a fresh temporary folder. put overwrites config.ini with raw bytes, and bytes
// returns the whole file, or an empty array when it cannot be opened, so tests can compare exact
// bytes.
struct IniFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("config.ini"));

    void put(const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Holds a comment line, a key before any section, blanks around a value, a duplicate key that
// differs only in case, and a later [db] section that repeats [DB] in another case. The tests
// below rely on each of these.
const QByteArray kSample = "; configuración de la estación\n"
                           "huerfana=sin seccion\n"
                           "[DB]\n"
                           "Servidor = srv01 \n"
                           "Clave=AbC+/d==\n"
                           "Base=\"Zarvek\"\n"
                           "Usuario=sa ; no es comentario\n"
                           "Vacio=\n"
                           "servidor=segundo\n"
                           "\n"
                           "[Bases]\n"
                           "Actual=Matriz\n"
                           "[db]\n"
                           "Servidor=otra seccion igual\n";

} // namespace

TEST_F(IniFixture, ReadsCaseInsensitiveNamesAndRawValues)
{
    put(kSample);
    IniFile ini(path);
    struct Case {
        const char* section;
        const char* key;
        const char* expected; // nullptr: the default
    };
    const Case cases[] = {
        {"DB", "Servidor", "srv01"},  // blanks around the value dropped, first duplicate wins
        {"db", "SERVIDOR", "srv01"},  // names compare without case
        {"DB", "Clave", "AbC+/d=="},  // '=' inside the value kept
        {"DB", "Base", "\"Zarvek\""}, // quotes kept
        {"DB", "Usuario", "sa ; no es comentario"},
        {"DB", "Vacio", ""}, // present but empty: not the default
        {"Bases", "Actual", "Matriz"},
        {"DB", "Actual", nullptr},     // another section's key
        {"DB", "huerfana", nullptr},   // keys before any section belong to none
        {"Login", "Usuario", nullptr}, // missing section
        {"DB", "; configuración de la estación", nullptr},
    };
    for (const auto& c : cases) {
        // Every lookup passes <def> as its default, so a nullptr row expects the key not to be
        // found at all.
        const QString got = ini.readString(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                           QStringLiteral("<def>"));
        EXPECT_EQ(got.toStdString(), c.expected ? c.expected : "<def>") << c.section << "/" << c.key;
    }
    // Sections are listed once each, in file order; the later [db] adds no entry, because names
    // compare without case.
    EXPECT_EQ(ini.readSections(), (QStringList{QStringLiteral("DB"), QStringLiteral("Bases")}));
    // Only keys of the first matching section come back, in file order; the duplicate servidor and
    // the keys of the later [db] are left out.
    EXPECT_EQ(ini.readSection(QStringLiteral("db")),
              (QStringList{QStringLiteral("Servidor"), QStringLiteral("Clave"), QStringLiteral("Base"),
                           QStringLiteral("Usuario"), QStringLiteral("Vacio")}));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("DB"), QStringLiteral("vacio")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("DB"), QStringLiteral("Logo")));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("bases")));
}

TEST_F(IniFixture, WritesOneLineAndKeepsEverythingElse)
{
    put(kSample);
    IniFile ini(path);
    // Only the first Servidor line changes. It keeps the file's spelling of the key but loses its
    // blanks, while servidor=segundo and the later [db] stay as they are.
    ini.writeString(QStringLiteral("db"), QStringLiteral("SERVIDOR"), QStringLiteral("nuevo"));
    // A new key goes after the section's last key line, before the blank line that closes it, not
    // at the end of the file.
    ini.writeString(QStringLiteral("DB"), QStringLiteral("Driver"), QStringLiteral("SQLite"));
    // A missing section is appended at the end of the file, holding just its one key.
    ini.writeString(QStringLiteral("Login"), QStringLiteral("Usuario"), QStringLiteral("admin"));
    EXPECT_EQ(bytes(), QByteArray("; configuración de la estación\n"
                                  "huerfana=sin seccion\n"
                                  "[DB]\n"
                                  "Servidor=nuevo\n"
                                  "Clave=AbC+/d==\n"
                                  "Base=\"Zarvek\"\n"
                                  "Usuario=sa ; no es comentario\n"
                                  "Vacio=\n"
                                  "servidor=segundo\n"
                                  "Driver=SQLite\n"
                                  "\n"
                                  "[Bases]\n"
                                  "Actual=Matriz\n"
                                  "[db]\n"
                                  "Servidor=otra seccion igual\n"
                                  "[Login]\n"
                                  "Usuario=admin\n"));
}

TEST_F(IniFixture, EveryWriteReachesTheFileAtOnce)
{
    IniFile a(path);
    IniFile b(path);
    // Neither object creates the file when it is built, and reading a missing file returns the
    // default.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(a.readString(QStringLiteral("DB"), QStringLiteral("Base"), QStringLiteral("x")),
              QStringLiteral("x"));
    // The first write creates the file with just this section and key. b then sees it, and a sees
    // b's later write, so reads never come from state kept since an earlier call.
    a.writeString(QStringLiteral("DB"), QStringLiteral("Base"), QStringLiteral("uno"));
    EXPECT_EQ(bytes(), QByteArray("[DB]\nBase=uno\n"));
    EXPECT_EQ(b.readString(QStringLiteral("DB"), QStringLiteral("Base"), QString()), QStringLiteral("uno"));
    b.writeString(QStringLiteral("DB"), QStringLiteral("Base"), QStringLiteral("dos"));
    EXPECT_EQ(a.readString(QStringLiteral("DB"), QStringLiteral("Base"), QString()), QStringLiteral("dos"));
}

TEST_F(IniFixture, KeepsWindowsLineEndsAndEncodings)
{
    struct Case {
        QByteArray before;
        QString readBack; // value of [S] k before the write
        QString written;  // value written to [S] k
        QByteArray after;
    };
    const Case cases[] = {
        // CR LF stays CR LF.
        {"[S]\r\nk=v\r\n", QStringLiteral("v"), QStringLiteral("w"), "[S]\r\nk=w\r\n"},
        // Windows-1252 (not UTF-8): read as such and written back as such.
        {"[S]\r\nk=Pe\xF1"
         "a\x80\r\n",
         QStringLiteral("Peña€"), QStringLiteral("Año"), "[S]\r\nk=A\xF1o\r\n"},
        // A text Windows-1252 cannot hold turns the file into UTF-8.
        {"[S]\nk=\xF1\nz=\xE9\n", QStringLiteral("ñ"), QStringLiteral("ω"), "[S]\nk=\xCF\x89\nz=\xC3\xA9\n"},
        // Mixed line ends: each line keeps its own.
        {"[S]\r\nk=v\na=b\r\n", QStringLiteral("v"), QStringLiteral("w"), "[S]\r\nk=w\na=b\r\n"},
        // Windows-1252 whose only non-UTF-8 byte is overwritten would read as UTF-8 next time: written as
        // UTF-8 so "Ã±" stays "Ã±".
        {"[S]\nk=\xF1\nz=\xC3\xB1\n", QStringLiteral("ñ"), QStringLiteral("x"),
         "[S]\nk=x\nz=\xC3\x83\xC2\xB1\n"},
        // UTF-8 with and without a byte-order mark.
        {"\xEF\xBB\xBF[S]\nk=\xC3\xB1\n", QStringLiteral("ñ"), QStringLiteral("é"),
         "\xEF\xBB\xBF[S]\nk=\xC3\xA9\n"},
        {"[S]\nk=\xC3\xB1", QStringLiteral("ñ"), QStringLiteral("é"), "[S]\nk=\xC3\xA9"},
        // UTF-16 with a byte-order mark, as Windows writes Unicode INI files.
        {QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0\xF1\0\r\0\n\0", 22), QStringLiteral("ñ"),
         QStringLiteral("x"), QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0x\0\r\0\n\0", 22)},
    };
    // Each row writes its bytes, reads k, writes the new value, checks the exact bytes on disk,
    // then reads the new value back through the same object.
    for (const auto& c : cases) {
        put(c.before);
        IniFile ini(path);
        EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("k"), QString()), c.readBack);
        ini.writeString(QStringLiteral("S"), QStringLiteral("k"), c.written);
        EXPECT_EQ(bytes(), c.after) << c.before.toHex().toStdString();
        EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("k"), QString()), c.written);
    }
}

TEST_F(IniFixture, IntegersAndBooleans)
{
    // A leading $ or 0x marks a hexadecimal number: $1F reads as 31 and 0x10 as 16.
    put("[B]\nuno=1\ncero=0\nmenos=-7\nhex=$1F\nhex2=0x10\ntexto=si\nvacio=\n");
    IniFile ini(path);
    const std::tuple<const char*, qint64, bool> cases[] = {
        {"uno", 1, true},   {"cero", 0, false},   {"menos", -7, true},  {"hex", 31, true},
        {"hex2", 16, true}, {"texto", 99, false}, {"vacio", 99, false}, {"falta", 99, false},
    };
    // readBool is true for every nonzero integer here (1, -7, 31, 16). For text, empty or missing
    // values both readers return their default: 99 and false.
    for (const auto& [key, integer, boolean] : cases) {
        EXPECT_EQ(ini.readInteger(QStringLiteral("B"), QString::fromLatin1(key), 99), integer) << key;
        EXPECT_EQ(ini.readBool(QStringLiteral("B"), QString::fromLatin1(key), false), boolean) << key;
    }
    // writeBool stores true as 1, and writeInteger replaces the existing cero line; both read back
    // as plain strings.
    ini.writeBool(QStringLiteral("B"), QStringLiteral("nuevo"), true);
    ini.writeInteger(QStringLiteral("B"), QStringLiteral("cero"), -12);
    EXPECT_EQ(ini.readString(QStringLiteral("B"), QStringLiteral("nuevo"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("B"), QStringLiteral("cero"), QString()), QStringLiteral("-12"));
}

TEST_F(IniFixture, UnusableFileOrTextRaisesAndLeavesTheFileAlone)
{
    // A folder in place of the file cannot be read (this also holds when the tests run as root).
    QDir(dir.path()).mkdir(QStringLiteral("carpeta.ini"));
    // A folder with an .ini name makes both the read and the write raise IniError.
    IniFile folder(dir.filePath(QStringLiteral("carpeta.ini")));
    EXPECT_THROW(folder.readString(QStringLiteral("DB"), QStringLiteral("Base"), QString()), IniError);
    EXPECT_THROW(folder.writeString(QStringLiteral("DB"), QStringLiteral("Base"), QStringLiteral("x")),
                 IniError);

    // A path whose folders do not exist fails on write. The message names the path, and className
    // gives EIniFileException.
    IniFile nowhere(dir.filePath(QStringLiteral("no/existe/config.ini")));
    try {
        nowhere.writeString(QStringLiteral("DB"), QStringLiteral("Base"), QStringLiteral("x"));
        ADD_FAILURE() << "no error";
    } catch (const IniError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no/existe/config.ini")));
        EXPECT_STREQ(e.className(), "EIniFileException");
    }

    put("[DB]\nBase=x\n");
    IniFile ini(path);
    // Each row breaks one rule: a line break or carriage return in the value, an empty section
    // name or one holding ], an empty key, or a key holding = or starting with ; or [. Each must
    // throw before writing, so the file ends as it began.
    const std::tuple<const char*, const char*, const char*> bad[] = {
        {"DB", "Base", "dos\nlineas"},
        {"DB", "Base", "retorno\r"},
        {"", "Base", "x"},
        {"D]B", "Base", "x"},
        {"DB", "", "x"},
        {"DB", "a=b", "x"},
        {"DB", ";k", "x"},
        {"DB", "[k", "x"},
    };
    for (const auto& [s, k, v] : bad) {
        EXPECT_THROW(ini.writeString(QString::fromLatin1(s), QString::fromLatin1(k), QString::fromLatin1(v)),
                     IniError)
            << s << "/" << k;
    }
    EXPECT_EQ(bytes(), QByteArray("[DB]\nBase=x\n"));
}

// A device or a pipe is never read: /dev/zero would grow the process without end and a pipe may block.
TEST_F(IniFixture, OnlyRegularFilesAreRead)
{
    // A FIFO, /dev/zero itself and a link to /dev/zero must each raise IniError saying it is not a
    // regular file. The check therefore looks at the link's target, as the regular-file link at
    // the end also shows.
    const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("cero.ini"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
    for (const QString& ruta : {QStringLiteral("/dev/zero"), fifo, link}) {
        SCOPED_TRACE(ruta.toStdString());
        IniFile ini(ruta);
        try {
            ini.readString(QStringLiteral("DB"), QStringLiteral("Base"), QString());
            ADD_FAILURE() << "read";
        } catch (const IniError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("no es un archivo regular")))
                << e.message().toStdString();
        }
    }
    // A link to a regular file is read as the file.
    put("[DB]\nBase=x\n");
    const QString aArchivo = dir.filePath(QStringLiteral("enlace.ini"));
    ASSERT_TRUE(QFile::link(path, aArchivo));
    EXPECT_EQ(IniFile(aArchivo).readString(QStringLiteral("DB"), QStringLiteral("Base"), QString()), "x");
}

TEST(IniDocument, GarbageReadsAsWhatItCanParse)
{
    // Bytes that are not valid UTF-8, with NULs, a header with no closing bracket and a lone byte
    // after b=, still parse as Windows-1252, where that byte reads as Ã. toBytes returns the input
    // unchanged, though most lines hold nothing usable.
    const QByteArray garbage("\x00\xFF[\x01]\n=\n[]\n[x\nk\n[A]\n\x00=\x00\nb=\xC3\n", 28);
    const IniDocument doc = IniDocument::fromBytes(garbage);
    EXPECT_EQ(doc.encoding(), IniDocument::Encoding::Windows1252);
    EXPECT_EQ(doc.value(QStringLiteral("A"), QStringLiteral("b")), QStringLiteral("Ã"));
    EXPECT_EQ(doc.toBytes(), garbage);
}

TEST(IniDocument, UntouchedTextWritesBackByteForByte)
{
    const QByteArray cases[] = {
        QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=v"), // a second mark is text
        QByteArray("\xEF\xBB\xBF[S]\nk=\xF1\n"),        // mark, then Windows-1252
        QByteArray("a\rb\r\n\r\n\n\r"),
        QByteArray(),
    };
    // fromBytes then toBytes, with no write between them, must give back the exact input,
    // including an empty array.
    for (const auto& bytes : cases)
        EXPECT_EQ(IniDocument::fromBytes(bytes).toBytes(), bytes) << bytes.toHex().toStdString();
}
