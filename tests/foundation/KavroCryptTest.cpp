/*
 * Tests the Kavro crypt facade at two levels: text helpers (Base64 in CRLF-broken lines of 76, and
 * an XOR with a shifted key position) and calls into a shared library for enciphering, Md5 and
 * Base64. The key comes from the KAVROCRYPT_KEY environment variable and is read at each call.
 * Tests that change that variable or the library path hold a CryptEnvironment, whose destructor
 * restores both even when an expectation fails. Error tests point the facade at a missing file, or
 * at the Qt Core library, which lacks the exports, and inspect the LibraryError message.
 */
#include "foundation/Kavro.Crypt.h"
#include "platform/log/Log.h"

#include "platform/os/Library.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <dlfcn.h>

namespace {

// Restores the facade's library path and the key setting after a test changed them.
struct CryptEnvironment {
    QByteArray oldKey = qgetenv("KAVROCRYPT_KEY");
    // Kept apart from oldKey because qgetenv gives an empty array both for an unset variable and
    // for one set to empty, and the destructor must restore the exact state.
    bool hadKey = qEnvironmentVariableIsSet("KAVROCRYPT_KEY");
    ~CryptEnvironment()
    {
        // An empty path undoes any SetLibraryPath a test made, so later tests load the library
        // from its default place.
        TKavroCrypt::SetLibraryPath({});
        if (hadKey)
            qputenv("KAVROCRYPT_KEY", oldKey);
        else
            qunsetenv("KAVROCRYPT_KEY");
    }
};

// Asks dladdr which shared object holds qVersion, giving the path of the loaded Qt Core library.
// MissingExportRaisesNamingIt uses it as a library that really loads but has no Md5 export.
QString qtCorePath()
{
    Dl_info info{};
    dladdr(reinterpret_cast<const void*>(&qVersion), &info);
    return QString::fromLocal8Bit(info.dli_fname);
}

} // namespace

TEST(KavroCryptEncode, Base64OfUtf8InLinesOf76JoinedByCrLf)
{
    // 57 bytes make 19 groups of 3, encoded as exactly 76 characters. 58 bytes need 20 groups, or
    // 80 characters, so a CRLF goes in after the 76th.
    const QString x57 = QString(57, u'x');
    const QString x58 = QString(58, u'x');
    struct Case {
        QString text;
        QString encoded;
    };
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("abc"), QStringLiteral("YWJj")},
        {QStringLiteral("canción ñandú"), QStringLiteral("Y2FuY2nDs24gw7FhbmTDug==")},
        // 57 bytes fill exactly one line of 76 characters, with no break after it.
        {x57, QString::fromLatin1(x57.toUtf8().toBase64())},
        {x58, QString::fromLatin1(x58.toUtf8().toBase64()).insert(76, QStringLiteral("\r\n"))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TKavroCrypt::Encode(c.text), c.encoded) << c.text.toStdString();
        EXPECT_EQ(TKavroCrypt::Decode(c.encoded), c.text) << c.text.toStdString();
    }

    const QString longText =
        QStringLiteral("Dirección de entrega: calle Año Nuevo 123, colonia Peñón. ").repeated(5);
    const QStringList lines = TKavroCrypt::Encode(longText).split(QStringLiteral("\r\n"));
    // At least three lines mean the loop below checks two or more full lines, not only the short
    // last one.
    ASSERT_GT(lines.size(), 2);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 76);
    EXPECT_LE(lines.last().size(), 76);
    EXPECT_FALSE(lines.join(QString()).contains(u'\n'));
    EXPECT_EQ(TKavroCrypt::Decode(TKavroCrypt::Encode(longText)), longText);
}

TEST(KavroCryptEncode, DecodeSkipsCharactersOutsideTheAlphabet)
{
    // CR, LF, space, '-' and '*' lie outside the Base64 alphabet and are dropped before decoding.
    EXPECT_EQ(TKavroCrypt::Decode(QStringLiteral("Y2Fu\r\nY2nD s24g-w7Fh*bmTDug==\r\n")),
              QStringLiteral("canción ñandú"));
}

// "YW=Jj" puts padding in the middle, and "A" is a single character, too short to make one byte.
TEST(KavroCryptEncode, DecodeRefusesWhatIsNotBase64OrNotUtf8)
{
    // One stray character after the skipped ones cannot be Base64; "/w==" is the byte 0xFF, not UTF-8.
    for (const char* bad : {"YWJjZ", "A", "YW=Jj", "/w=="})
        EXPECT_THROW(TKavroCrypt::Decode(QString::fromLatin1(bad)), EKavroCrypt) << bad;
}

TEST(KavroCryptXor, KeyPositionIsTextPositionModKeyLengthPlusOne)
{
    const QString key = QStringLiteral("xyz");
    // Counting text positions from 1, position p takes key position (p mod 3) + 1. So p = 1 gives
    // 2 (y), p = 3 gives 1 (x), and p = 4 gives 2 again.
    const QString out = TKavroCrypt::EncriptaXOR(QStringLiteral("abcd"), key);
    ASSERT_EQ(out.size(), 4);
    // a with the key's second character, b with the third, c with the first, then round again.
    EXPECT_EQ(out[0].unicode(), u'a' ^ u'y');
    EXPECT_EQ(out[1].unicode(), u'b' ^ u'z');
    EXPECT_EQ(out[2].unicode(), u'c' ^ u'x');
    EXPECT_EQ(out[3].unicode(), u'd' ^ u'y');
}

TEST(KavroCryptXor, TwiceGivesTheTextBackAndEmptyStaysEmpty)
{
    struct Case {
        QString text;
        QString key;
    };
    const Case cases[] = {
        {QStringLiteral("contraseña"), QStringLiteral("k")},
        // A character equal to its key character gives a zero code unit, which must survive.
        {QStringLiteral("aaaa"), QStringLiteral("a")},
        {QStringLiteral("Añoñ€"), QStringLiteral("clave larga de más")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TKavroCrypt::EncriptaXOR(TKavroCrypt::EncriptaXOR(c.text, c.key), c.key), c.text);
    // 'a' XOR 'a' is zero, so the result is four NUL code units with its length kept, rather than
    // text cut at the first zero.
    EXPECT_EQ(TKavroCrypt::EncriptaXOR(QStringLiteral("aaaa"), QStringLiteral("a")), QString(4, QChar(0)));
    EXPECT_EQ(TKavroCrypt::EncriptaXOR(QString(), QStringLiteral("xyz")), QString());
}

TEST(KavroCryptXor, EmptyKeyRaisesAnArgumentError)
{
    EXPECT_THROW(TKavroCrypt::EncriptaXOR(QStringLiteral("abc"), QString()), EArgumentException);
}

TEST(KavroCryptLibrary, EncryptDecryptRoundTripOnOneInformationLine)
{
    for (const QString& plain : {QStringLiteral("secreto"), QStringLiteral("contraseña con acentos: áéíóú ñ"),
                                 QStringLiteral("a=b;c[d]"), QString(300, u'z')}) {
        const QString cipher = TKavroCrypt::Encrypt(plain);
        EXPECT_NE(cipher, plain);
        // The cipher must fit on a single INI value line, so it may hold no line break or space.
        EXPECT_FALSE(cipher.contains(u'\n') || cipher.contains(u'\r') || cipher.contains(u' '));
        EXPECT_EQ(TKavroCrypt::Decrypt(cipher), plain);
        // A fresh nonce every time, yet both texts decipher.
        const QString again = TKavroCrypt::Encrypt(plain);
        EXPECT_NE(again, cipher);
        EXPECT_EQ(TKavroCrypt::Decrypt(again), plain);
    }
    EXPECT_EQ(TKavroCrypt::Encrypt(QString()), QString());
    EXPECT_EQ(TKavroCrypt::Decrypt(QString()), QString());
}

TEST(KavroCryptLibrary, TextEncipheredWithTheBuiltInKeyStaysReadable)
{
    CryptEnvironment env;
    // With the variable unset, the facade falls back to its built-in key.
    qunsetenv("KAVROCRYPT_KEY");
    // Written once with the built-in key: every INI file in the field depends on this staying readable.
    EXPECT_EQ(
        TKavroCrypt::Decrypt(QStringLiteral("AfDRV3IHpWCtPkfmcNhXLEbbl6Y/NYFrV8wy+BLyG9pi7jsUyyDcIA==")),
        QStringLiteral("Zarvek-2026"));
}

TEST(KavroCryptLibrary, KeyComesFromTheSetting)
{
    CryptEnvironment env;
    qunsetenv("KAVROCRYPT_KEY");
    const QString withDefault = TKavroCrypt::Encrypt(QStringLiteral("secreto"));
    qputenv("KAVROCRYPT_KEY", "clave del sitio");
    // The key is read at each call, so the same facade now enciphers with the site key.
    const QString withSiteKey = TKavroCrypt::Encrypt(QStringLiteral("secreto"));
    EXPECT_EQ(TKavroCrypt::Decrypt(withSiteKey), QStringLiteral("secreto"));
    // Text enciphered under one key must be refused under the other, not deciphered to garbage.
    EXPECT_THROW(TKavroCrypt::Decrypt(withDefault), EKavroCrypt);
    // Unsetting the variable again brings the built-in key back, which shows the key is not
    // cached.
    qunsetenv("KAVROCRYPT_KEY");
    EXPECT_THROW(TKavroCrypt::Decrypt(withSiteKey), EKavroCrypt);
    EXPECT_EQ(TKavroCrypt::Decrypt(withDefault), QStringLiteral("secreto"));
}

// The built-in key protects nothing: running without a key of the site is said in the log, once.
TEST(KavroCryptLibrary, WithoutAKeyTheLogSaysSoOnce)
{
    CryptEnvironment env;
    QTemporaryDir carpeta;
    // Logging goes to a fresh temporary folder so that only warnings from this test are counted;
    // the folder is reset at the end.
    zv::log::setFolderForTests(carpeta.path());
    // Counts occurrences of the warning text in the log file, or gives 0 when the file cannot be
    // opened.
    const auto avisos = [] {
        QFile f(zv::log::filePath());
        return f.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(f.readAll()).count(QStringLiteral("KAVROCRYPT_KEY no está definida"))
                   : 0;
    };
    qputenv("KAVROCRYPT_KEY", "clave del sitio");
    TKavroCrypt::Decrypt(TKavroCrypt::Encrypt(QStringLiteral("x")));
    EXPECT_EQ(avisos(), 0);
    qunsetenv("KAVROCRYPT_KEY");
    for (int i = 0; i < 3; ++i)
        TKavroCrypt::Decrypt(TKavroCrypt::Encrypt(QStringLiteral("x")));
    EXPECT_EQ(avisos(), 1);
    zv::log::setFolderForTests({});
}

TEST(KavroCryptLibrary, DecryptRefusesAlteredOrForeignText)
{
    const QString cipher = TKavroCrypt::Encrypt(QStringLiteral("secreto"));
    QString altered = cipher;
    // The character is swapped between 'A' and 'B', so it always changes whatever the cipher held
    // at index 10.
    altered[10] = altered[10] == u'A' ? u'B' : u'A';
    for (const QString& bad :
         {altered, QStringLiteral("no es base64!"), QStringLiteral("YWJj"), cipher.left(20)}) {
        try {
            TKavroCrypt::Decrypt(bad);
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const EKavroCrypt& e) {
            EXPECT_FALSE(e.message().isEmpty());
            // Never echo what was given: it may be a secret.
            EXPECT_FALSE(e.message().contains(bad));
        }
    }
}

TEST(KavroCryptLibrary, Md5IsLowerCaseHexOfUtf8)
{
    EXPECT_EQ(TKavroCrypt::Md5(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(TKavroCrypt::Md5(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(TKavroCrypt::Md5(QStringLiteral("contraseña")),
              QStringLiteral("4c882dcb24bcb1bc225391a602feca7c"));
}

TEST(KavroCryptLibrary, Base64ExportsRoundTripAndRefuseBadInput)
{
    EXPECT_EQ(TKavroCrypt::EncodeBase64(QStringLiteral("canción ñandú")),
              QStringLiteral("Y2FuY2nDs24gw7FhbmTDug=="));
    // The library decoder accepts a CRLF between lines, yet "YW*j" below is refused, whereas
    // Decode skips '*'.
    EXPECT_EQ(TKavroCrypt::DecodeBase64(QStringLiteral("Y2FuY2nDs24g\r\nw7FhbmTDug==")),
              QStringLiteral("canción ñandú"));
    // 200 'ñ' make 400 UTF-8 bytes, more than one 57-byte line, so line breaks in the encoded text
    // must round-trip.
    EXPECT_EQ(TKavroCrypt::DecodeBase64(TKavroCrypt::EncodeBase64(QString(200, u'ñ'))), QString(200, u'ñ'));
    for (const char* bad : {"YW*j", "A", "YW=Jj", "/w=="})
        EXPECT_THROW(TKavroCrypt::DecodeBase64(QString::fromLatin1(bad)), EKavroCrypt) << bad;
}

TEST(KavroCryptLibrary, LoadedFromTheModuleFolder)
{
    EXPECT_EQ(TKavroCrypt::LibraryPath(),
              QDir(zv::test::binDir()).filePath(QStringLiteral("libKavroCrypt.so")));
}

TEST(KavroCryptLibrary, NoHandleIsKeptBetweenCalls)
{
    const QByteArray path = QFile::encodeName(TKavroCrypt::LibraryPath());
    EXPECT_EQ(TKavroCrypt::Md5(QStringLiteral("abc")).size(), 32);
    // RTLD_NOLOAD only finds a library that is still loaded.
    void* still = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr);
    // dlopen with RTLD_NOLOAD still adds a reference when it finds the library, so that reference
    // is released here.
    if (still)
        dlclose(still);
}

TEST(KavroCryptLibrary, MissingLibraryRaisesNamingItInsteadOfReturningEmptyText)
{
    CryptEnvironment env;
    const QString missing = QDir(zv::test::binDir()).filePath(QStringLiteral("no-existe/libKavroCrypt.so"));
    TKavroCrypt::SetLibraryPath(missing);
    for (auto op : {&TKavroCrypt::Encrypt, &TKavroCrypt::Decrypt, &TKavroCrypt::Md5}) {
        try {
            op(QStringLiteral("x"));
            ADD_FAILURE() << "no error";
        } catch (const zv::os::LibraryError& e) {
            EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("No such file"))) << e.message().toStdString();
            EXPECT_STREQ(e.className(), "EOSError");
        }
    }
}

TEST(KavroCryptLibrary, MissingExportRaisesNamingIt)
{
    CryptEnvironment env;
    TKavroCrypt::SetLibraryPath(qtCorePath());
    try {
        TKavroCrypt::Md5(QStringLiteral("x"));
        ADD_FAILURE() << "no error";
    } catch (const zv::os::LibraryError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Md5"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(qtCorePath())) << e.message().toStdString();
    }
}
