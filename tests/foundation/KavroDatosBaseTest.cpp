/*
 * Exercises TKvoDatosBase connection settings on an INI file in a temporary folder, read and
 * written through TKvoConfigBase. The password is held enciphered in ClaveGuardada and is
 * deciphered only when Clave is asked for. So loading, and copying between objects that both hash,
 * run without the crypto library. Saving keeps the bytes of an existing file, and optional driver
 * keys are added only once set. Asignar converts the password between enciphered and plain forms
 * when the two objects' UsarHASH settings differ.
 */
#include "foundation/Kavro.Config.Base.h"
#include "foundation/Kavro.Config.DatosBase.h"
#include "foundation/Kavro.Crypt.h"

#include "platform/os/Library.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

struct DatosBaseFixture : ::testing::Test {
    QTemporaryDir dir;
    // Members are initialised in declaration order: dir must exist before path is built from it,
    // and path must exist before store opens it.
    QString path = dir.filePath(QStringLiteral("config.ini"));
    TKvoConfigBase store{path};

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
    ~DatosBaseFixture() override { TKavroCrypt::SetLibraryPath({}); }
};

} // namespace

TEST_F(DatosBaseFixture, EncipheredPasswordRoundTripsThroughTheIniFile)
{
    TKvoDatosBase a(&store);
    a.SetServidor(QStringLiteral("srv01\\SQL2019"));
    a.SetBase(QStringLiteral("Zarvek"));
    a.SetUsuario(QStringLiteral("sa"));
    a.SetClave(QStringLiteral("pässwörd=;[x]"));
    // SetClave stores the enciphered form, and Clave deciphers it back.
    EXPECT_NE(a.ClaveGuardada(), QStringLiteral("pässwörd=;[x]"));
    EXPECT_EQ(a.Clave(), QStringLiteral("pässwörd=;[x]"));
    a.GuardarConfig();

    const QByteArray file = bytes();
    EXPECT_FALSE(file.contains("pässwörd")) << file.toStdString();
    // The stored text goes into the file as it stands, ended by a bare LF in this newly written
    // file.
    EXPECT_TRUE(file.contains("Clave=" + a.ClaveGuardada().toUtf8() + "\n"));
    // Optional keys that were never set are not written.
    EXPECT_FALSE(file.contains("Driver") || file.contains("Encrypt"));

    TKvoConfigBase other(path);
    TKvoDatosBase b(&other);
    b.CargarConfig();
    EXPECT_EQ(b.ClaveGuardada(), a.ClaveGuardada());
    EXPECT_EQ(b.Clave(), QStringLiteral("pässwörd=;[x]"));
    EXPECT_EQ(b.Servidor(), QStringLiteral("srv01\\SQL2019"));
    EXPECT_EQ(b.Usuario(), QStringLiteral("sa"));
    // With no description saved, the loaded description is the Base value.
    EXPECT_EQ(b.Descripcion(), QStringLiteral("Zarvek"));

    // Saving what was loaded rewrites the same texts.
    b.GuardarConfig();
    // Identical bytes show that the loaded cipher text is written back unchanged, not enciphered
    // again with a new nonce.
    EXPECT_EQ(bytes(), file);
}

TEST_F(DatosBaseFixture, LoadingTakesTheIniTextWithoutTheCryptoLibrary)
{
    put("[DB]\r\nServidor=srv\r\nBase=Ventas\r\nUsuario=u\r\nClave=texto-cifrado\r\n"
        "Driver=SQLServer\r\nOdbcDriver=FreeTDS\r\nEncrypt=No\r\n");
    // A library path that does not exist shows that loading never deciphers.
    TKavroCrypt::SetLibraryPath(dir.filePath(QStringLiteral("no-hay/libKavroCrypt.so")));
    TKvoDatosBase d(&store);
    d.CargarConfig();
    EXPECT_EQ(d.ClaveGuardada(), QStringLiteral("texto-cifrado"));
    EXPECT_EQ(d.Descripcion(), QStringLiteral("Ventas"));
    EXPECT_EQ(d.Driver(), QStringLiteral("SQLServer"));
    EXPECT_EQ(d.OdbcDriver(), QStringLiteral("FreeTDS"));
    EXPECT_EQ(d.Encrypt(), QStringLiteral("No"));
    // Reading the password needs the library, and says so when it is missing.
    EXPECT_THROW(d.Clave(), zv::os::LibraryError);
}

TEST_F(DatosBaseFixture, SavingLeavesAFileWithoutDriverKeysAsItWas)
{
    const QByteArray before =
        "; estación de ventas\r\n[DB]\r\nClave=\r\nServidor=srv\r\nBase=B\r\nUsuario=u\r\n\r\n"
        "[Login]\r\nUsuario=admin\r\n";
    // The file has a comment line, CRLF endings, an empty Clave and a second section, and all of
    // these must survive a load and a save.
    put(before);
    TKvoDatosBase d(&store);
    d.CargarConfig();
    d.GuardarConfig();
    EXPECT_EQ(bytes(), before);
    // An empty stored password deciphers to empty text.
    EXPECT_EQ(d.Clave(), QString());

    d.SetDriver(QStringLiteral("SQLite"));
    d.GuardarConfig();
    // The new Driver key goes after the last DB key and before the blank line that ends the
    // section, using the file's CRLF endings.
    EXPECT_TRUE(bytes().contains("Usuario=u\r\nDriver=SQLite\r\n\r\n[Login]"));
}

// Held alike, the stored text is copied as it stands: a garbage text or a missing crypto library does
// not stop the copy, and only a server connection ever deciphers it.
TEST_F(DatosBaseFixture, AsignarBetweenObjectsHeldAlikeDecipherNothing)
{
    TKavroCrypt::SetLibraryPath(QStringLiteral("/no/existe/libKavroCrypt.so"));
    TKvoDatosBase from(&store);
    from.SetClaveGuardada(QStringLiteral("basura que no es texto cifrado"));
    from.SetBase(QStringLiteral("erp.sqlite"));
    TKvoDatosBase to(&store);
    EXPECT_NO_THROW(to.Asignar(from));
    EXPECT_EQ(to.ClaveGuardada(), QStringLiteral("basura que no es texto cifrado"));
    EXPECT_EQ(to.Base(), QStringLiteral("erp.sqlite"));
    TKavroCrypt::SetLibraryPath({});
}

TEST_F(DatosBaseFixture, AsignarCopiesThePasswordAcrossHashModes)
{
    TKvoDatosBase from(&store);
    from.SetServidor(QStringLiteral("s"));
    from.SetBase(QStringLiteral("b"));
    from.SetUsuario(QStringLiteral("u"));
    from.SetDriver(QStringLiteral("SQLServer"));
    from.SetOdbcDriver(QStringLiteral("ODBC Driver 18 for SQL Server"));
    from.SetEncrypt(QStringLiteral("No"));
    from.SetClave(QStringLiteral("secreto"));
    from.SetDescripcion(QStringLiteral("Matriz"));

    TKvoDatosBase plain(&store);
    plain.SetUsarHASH(false);
    plain.Asignar(from);
    // Asignar deciphered the source's stored text, because the target does not hash.
    EXPECT_EQ(plain.ClaveGuardada(), QStringLiteral("secreto"));
    EXPECT_TRUE(plain.UsarHASH() == false);
    EXPECT_EQ(plain.Descripcion(), QStringLiteral("Matriz"));
    EXPECT_EQ(plain.Driver(), QStringLiteral("SQLServer"));
    EXPECT_EQ(plain.OdbcDriver(), QStringLiteral("ODBC Driver 18 for SQL Server"));
    EXPECT_EQ(plain.Encrypt(), QStringLiteral("No"));

    TKvoDatosBase hashed(&store);
    hashed.Asignar(plain);
    // Copying plain text into a hashing object enciphers the password again.
    EXPECT_NE(hashed.ClaveGuardada(), QStringLiteral("secreto"));
    EXPECT_EQ(hashed.Clave(), QStringLiteral("secreto"));
    EXPECT_EQ(hashed.Servidor(), QStringLiteral("s"));

    // Through a reference to the base class only the base copy runs: the display name stays.
    TKvoDatosBase target(&store);
    const TKvoDatosBaseCustom& asBase = from;
    target.Asignar(asBase);
    EXPECT_EQ(target.Descripcion(), QString());
    // The base copy still carries the password, which deciphers back through Clave.
    EXPECT_EQ(target.Clave(), QStringLiteral("secreto"));
}
