/*
 * Tests TConfig, mainly its Bases part: reading the MultiBase flag, loading one named entry of the
 * bases.ini list into a TKvoDatosBase, locating the list file, filling and saving a dataset of
 * entries, and a few other TConfig settings. BasesFixture gives each test a temporary folder and a
 * TConfig on its config.ini. Tests write ini text with escribir and then read it back through
 * TConfig, or look at the raw file. Passwords in the list are written with TKavroCrypt::Encrypt;
 * tests check the loaded plain text and that no saved file holds it in the clear.
 */
#include "framework/dBase.h"
#include "framework/uGral.h"

#include "foundation/Kavro.Crypt.h"
#include "platform/log/Log.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

struct BasesFixture : ::testing::Test {
    QTemporaryDir dir;
    // Members initialise in declaration order, so dir exists before carpeta reads its path and
    // before config is built on it.
    QString carpeta = dir.path();
    TConfig config{QDir(carpeta).filePath(QStringLiteral("config.ini"))};

    // Parent folders are made first so list files can sit in subfolders; opening WriteOnly
    // truncates, so each call replaces the whole file.
    void escribir(const QString& ruta, const QByteArray& texto)
    {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    QString en(const QString& relativa) const { return QDir(carpeta).filePath(relativa); }

    // A list file with two databases, the second one the one a workstation picks.
    QByteArray listaDeDos() const
    {
        // The second entry has no server and a SQLite driver; its password holds ';' and '=',
        // which must come back intact after loading.
        return "[Matriz]\nServidor=srv1\nBase=Erp1\nUsuario=u1\nClave=" +
               TKavroCrypt::Encrypt(QStringLiteral("uno")).toUtf8() +
               "\n\n[Sucursal Norte]\nServidor=\nBase=norte.sqlite\nUsuario=u2\nDriver=SQLite\nClave=" +
               TKavroCrypt::Encrypt(QStringLiteral("s3creta;=x")).toUtf8() + "\n";
    }
};

} // namespace

// Any integer but zero counts as true; text, an empty value or a missing key count as false.
TEST_F(BasesFixture, MultiBaseIsAnyNonZeroInteger)
{
    const struct {
        const char* texto; // nullptr: no key
        bool esperado;
    } casos[] = {{"1", true},     {"2", true}, {"-1", true},    {"0", false},
                 {"True", false}, {"", false}, {nullptr, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto ? c.texto : "(sin clave)");
        // config.ini is rewritten for each case and the same TConfig is asked again, so MultiBase
        // must read the file on every call.
        escribir(en(QStringLiteral("config.ini")), c.texto
                                                       ? QByteArray("[Bases]\nMultibase=") + c.texto + "\n"
                                                       : QByteArray("[Bases]\nActual=x\n"));
        EXPECT_EQ(config.Bases().MultiBase(), c.esperado);
    }
    // The setter writes a value the getter then reads back as set.
    config.Bases().SetMultiBase(true);
    EXPECT_TRUE(config.Bases().MultiBase());
    config.Bases().SetMultiBase(false);
    EXPECT_FALSE(config.Bases().MultiBase());
}

// A SQLite entry whose stored password is garbage, or a missing crypto library, does not stop the load:
// nothing is deciphered until a server connection needs it.
TEST_F(BasesFixture, CargarDatosDeciphersNothingBeforeAConnectionNeedsIt)
{
    escribir(en(QStringLiteral("config.ini")), "[Bases]\nMultibase=1\nActual=Local\n");
    escribir(en(QStringLiteral("bases.ini")), "[Local]\nServidor=\nBase=local.sqlite\nClave=no es cifrado\n");
    // The crypto library path points nowhere and the stored password is not ciphertext, yet
    // loading and building the connection parameters must not throw.
    TKavroCrypt::SetLibraryPath(QStringLiteral("/no/existe/libKavroCrypt.so"));
    TKvoDatosBase datos(&config);
    EXPECT_NO_THROW(config.Bases().CargarDatos(QStringLiteral("Local"), datos));
    TKavroCrypt::SetLibraryPath({});
    EXPECT_EQ(datos.Base(), QStringLiteral("local.sqlite"));
    // ClaveGuardada returns the stored text as read, undeciphered.
    EXPECT_EQ(datos.ClaveGuardada(), QStringLiteral("no es cifrado"));
    EXPECT_NO_THROW(ParametrosConexion(datos));
}

TEST_F(BasesFixture, CargarDatosTakesTheNamedSectionAndDeciphersItsPassword)
{
    // BaseINI is relative, so the list is looked for under the configuration folder, in listas.
    escribir(en(QStringLiteral("config.ini")),
             "[Bases]\nMultibase=1\nActual=Sucursal Norte\nBaseINI=listas\n");
    escribir(en(QStringLiteral("listas/bases.ini")), listaDeDos());

    TKvoDatosBase datos(&config);
    // Descripcion is not among the keys an entry loads, so it must survive; Servidor must be
    // overwritten.
    datos.SetDescripcion(QStringLiteral("sin cambio"));
    datos.SetServidor(QStringLiteral("viejo"));
    config.Bases().CargarDatos(config.Bases().BaseActual(), datos);

    // An empty Servidor in the entry replaces the old "viejo" instead of leaving it.
    EXPECT_EQ(datos.Servidor(), QString());
    EXPECT_EQ(datos.Base(), QStringLiteral("norte.sqlite"));
    EXPECT_EQ(datos.Usuario(), QStringLiteral("u2"));
    EXPECT_EQ(datos.Clave(), QStringLiteral("s3creta;=x"));
    // Held enciphered again, never in the clear.
    EXPECT_NE(datos.ClaveGuardada(), QStringLiteral("s3creta;=x"));
    EXPECT_EQ(datos.Driver(), QStringLiteral("SQLite"));
    EXPECT_EQ(datos.Descripcion(), QStringLiteral("sin cambio"));

    // The other section, without driver keys, leaves none behind from the first load.
    config.Bases().CargarDatos(QStringLiteral("Matriz"), datos);
    EXPECT_EQ(datos.Servidor(), QStringLiteral("srv1"));
    EXPECT_EQ(datos.Clave(), QStringLiteral("uno"));
    EXPECT_EQ(datos.Driver(), QString());

    // An unknown name gives empty connection data, which the connection then refuses.
    config.Bases().CargarDatos(QStringLiteral("No existe"), datos);
    EXPECT_EQ(datos.Servidor(), QString());
    EXPECT_EQ(datos.Base(), QString());
    EXPECT_EQ(datos.Clave(), QString());
}

TEST_F(BasesFixture, DriverChoiceReachesTheConnectionDataFromConfigIniToo)
{
    escribir(en(QStringLiteral("config.ini")), "[DB]\nServidor=srv\\SQL\nBase=Erp\nUsuario=sa\nDriver="
                                               "SQLServer\nOdbcDriver=FreeTDS\nEncrypt=No\nClave=" +
                                                   TKavroCrypt::Encrypt(QStringLiteral("pw")).toUtf8() +
                                                   "\n");
    // CargarConfig reads [DB], and Asignar copies those values, driver keys included, into another
    // TKvoDatosBase.
    config.DatosBase().CargarConfig();
    TKvoDatosBase datos(&config);
    datos.Asignar(config.DatosBase());
    EXPECT_EQ(datos.Driver(), QStringLiteral("SQLServer"));
    EXPECT_EQ(datos.OdbcDriver(), QStringLiteral("FreeTDS"));
    EXPECT_EQ(datos.Encrypt(), QStringLiteral("No"));
    EXPECT_EQ(datos.Clave(), QStringLiteral("pw"));

    // The same driver keys, read this time from an entry of bases.ini.
    escribir(en(QStringLiteral("bases.ini")),
             "[B]\nServidor=s\nDriver=SQLServer\nOdbcDriver=FreeTDS\nEncrypt=No\n");
    TKvoDatosBase lista(&config);
    config.Bases().CargarDatos(QStringLiteral("B"), lista);
    EXPECT_EQ(lista.Driver(), QStringLiteral("SQLServer"));
    EXPECT_EQ(lista.OdbcDriver(), QStringLiteral("FreeTDS"));
    EXPECT_EQ(lista.Encrypt(), QStringLiteral("No"));
}

// Covers absolute paths with trailing slashes, relative paths and blank values, combined with any
// case of the file name; ArchivoBases must give the cleaned path of the file actually found.
TEST_F(BasesFixture, TheListFileIsFoundWhateverTheFolderFormAndNameCase)
{
    const QString absoluta = en(QStringLiteral("otra"));
    const struct {
        QString rutaBases;
        QString archivo; // relative to the configuration folder
    } casos[] = {
        {absoluta, QStringLiteral("otra/bases.ini")},
        {absoluta + u'/', QStringLiteral("otra/Bases.ini")},
        {absoluta + QStringLiteral("//"), QStringLiteral("otra/BASES.INI")},
        {QStringLiteral("otra"), QStringLiteral("otra/Bases.ini")},
        {QStringLiteral("./otra/"), QStringLiteral("otra/bases.ini")},
        // Empty: the configuration folder, never the root of the file system.
        {QString(), QStringLiteral("Bases.ini")},
        {QStringLiteral("  "), QStringLiteral("bases.ini")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.rutaBases + QStringLiteral(" -> ") + c.archivo).toStdString());
        // Files left by the previous case are removed, in both name cases, so only this case's
        // file can be found.
        QDir(en(QStringLiteral("otra"))).removeRecursively();
        QFile::remove(en(QStringLiteral("Bases.ini")));
        QFile::remove(en(QStringLiteral("bases.ini")));
        escribir(en(c.archivo), "[X]\nServidor=hallado\n");
        config.Bases().SetRutaBases(c.rutaBases);
        EXPECT_EQ(config.Bases().ArchivoBases(), QDir::cleanPath(en(c.archivo)));
        TKvoDatosBase datos(&config);
        config.Bases().CargarDatos(QStringLiteral("X"), datos);
        EXPECT_EQ(datos.Servidor(), QStringLiteral("hallado"));
    }
}

namespace {

// What a screen editing the list would bind: a memory table with the list's fields.
struct ListaBases : zv::data::Dataset {
    // Five string fields of 100 characters plus a blob for the logo picture.
    ListaBases()
    {
        using zv::data::FieldType;
        for (const char* campo : {"Descripcion", "Servidor", "Base", "Usuario", "Clave"})
            addField(QString::fromLatin1(campo), FieldType::String, 100);
        addField(QStringLiteral("Logo"), FieldType::Blob);
    }
    // Walks every row and then returns to the first, so the cursor always ends on row 1.
    QStringList columna(const char* campo)
    {
        QStringList valores;
        for (first(); !eof(); next())
            valores << field(QString::fromLatin1(campo)).asString();
        first();
        return valores;
    }
};

} // namespace

TEST_F(BasesFixture, ActualizarListsEveryDatabaseInFileOrder)
{
    // Multibase=0, so Actualizar does nothing, even without a dataset.
    escribir(en(QStringLiteral("config.ini")), "[Bases]\nMultibase=0\n");
    escribir(en(QStringLiteral("bases.ini")), listaDeDos() + "[Tercera]\nServidor=s3\nLogo=propio.png\n");
    // Not in use: nothing is read, and no dataset is needed.
    EXPECT_NO_THROW(config.Bases().Actualizar());

    config.Bases().SetMultiBase(true);
    // Once MultiBase is on, Actualizar without a dataset must throw EConfigBases with this
    // message.
    try {
        config.Bases().Actualizar();
        ADD_FAILURE() << "no error";
    } catch (const EConfigBases& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Asigne primero el dataset"));
    }

    escribir(en(QStringLiteral("logo.JPG")), "jpg");
    ListaBases lista;
    // Assigning the dataset fills it at once, one row per section in file order, with the cursor
    // on the first row and passwords deciphered.
    config.Bases().SetDataSet(&lista);
    ASSERT_EQ(lista.recordCount(), 3);
    EXPECT_EQ(lista.recNo(), 1);
    EXPECT_EQ(
        lista.columna("Descripcion"),
        (QStringList{QStringLiteral("Matriz"), QStringLiteral("Sucursal Norte"), QStringLiteral("Tercera")}));
    EXPECT_EQ(lista.columna("Clave"),
              (QStringList{QStringLiteral("uno"), QStringLiteral("s3creta;=x"), QString()}));
    // The default logo, whatever the case of its name; a logo file that is missing leaves the field empty.
    EXPECT_EQ(lista[QStringLiteral("Logo")].value().toByteArray(), QByteArray("jpg"));
    // Tercera names propio.png, which does not exist.
    lista.last();
    EXPECT_TRUE(lista[QStringLiteral("Logo")].isNull());

    // Loading again replaces the rows instead of adding to them.
    config.Bases().Actualizar();
    EXPECT_EQ(lista.recordCount(), 3);
}

TEST_F(BasesFixture, GuardarINIWritesEncipheredAndKeepsOtherSections)
{
    escribir(en(QStringLiteral("bases.ini")), listaDeDos());
    // Not multibase and no dataset, so saving throws.
    EXPECT_THROW(config.Bases().GuardarINI(), EConfigBases);
    config.Bases().SetMultiBase(true);
    ListaBases lista;
    config.Bases().SetDataSet(&lista);
    lista.first();
    lista.edit();
    lista[QStringLiteral("Descripcion")].setAsString(QStringLiteral("Matriz Nueva"));
    lista[QStringLiteral("Clave")].setAsString(QStringLiteral("nueva"));
    lista.post();
    lista.last();
    config.Bases().GuardarINI();
    // Saving leaves the cursor on the first row, even though it was on the last.
    EXPECT_EQ(lista.recNo(), 1);

    QFile f(en(QStringLiteral("bases.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    // The edited password is written only in enciphered form.
    EXPECT_FALSE(texto.contains("nueva")) << texto.toStdString();

    config.Bases().Actualizar();
    // The renamed row is saved as a new section while [Matriz] stays in the file, so after
    // reloading "Matriz Nueva" comes last and still has Matriz's server.
    EXPECT_EQ(lista.columna("Descripcion"),
              (QStringList{QStringLiteral("Matriz"), QStringLiteral("Sucursal Norte"),
                           QStringLiteral("Matriz Nueva")}));
    EXPECT_EQ(lista.columna("Clave"),
              (QStringList{QStringLiteral("uno"), QStringLiteral("s3creta;=x"), QStringLiteral("nueva")}));
    EXPECT_EQ(lista.columna("Servidor"),
              (QStringList{QStringLiteral("srv1"), QString(), QStringLiteral("srv1")}));
}

TEST_F(BasesFixture, BaseActualAndRutaBasesLiveInConfigIni)
{
    EXPECT_EQ(config.Bases().BaseActual(), QString());
    EXPECT_EQ(config.Bases().RutaBases(), QString());
    config.Bases().SetBaseActual(QStringLiteral("Sucursal Norte"));
    config.Bases().SetRutaBases(QStringLiteral("/srv/listas"));
    QFile f(en(QStringLiteral("config.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    // Both values are written to config.ini, under [Bases] as Actual and BaseINI.
    EXPECT_TRUE(texto.contains("[Bases]")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Actual=Sucursal Norte"));
    EXPECT_TRUE(texto.contains("BaseINI=/srv/listas"));
}

// --- TConfig itself
// --------------------------------------------------------------------------------------------

TEST_F(BasesFixture, CreatingReadsNothingAndEverySectionExists)
{
    // No table and no file: construction must not touch either.
    EXPECT_EQ(config.Dataset(), nullptr);
    // Building a TConfig must not create config.ini.
    EXPECT_FALSE(QFile::exists(en(QStringLiteral("config.ini"))));
    EXPECT_EQ(config.AlmacenMP().Categoria(), QStringLiteral("Almacen MP"));
    EXPECT_EQ(config.AlmacenPT().Categoria(), QStringLiteral("Almacen PT"));
    EXPECT_EQ(config.CarpetaConfig(), QDir(carpeta).absolutePath());
    // A table read without a table is an error, not a crash.
    EXPECT_THROW(config.Ventas().NuevoFolio(), zv::Exception);
    EXPECT_THROW(config.PorcentajeIVA(), zv::Exception);
}

TEST_F(BasesFixture, UltimoUsuarioLivesInTheLoginSection)
{
    // Empty until set; the setter writes to a [Login] section in config.ini.
    EXPECT_EQ(config.UltimoUsuario(), QString());
    config.SetUltimoUsuario(QStringLiteral("mgarcía"));
    EXPECT_EQ(config.UltimoUsuario(), QStringLiteral("mgarcía"));
    QFile f(en(QStringLiteral("config.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("[Login]"));
}

TEST_F(BasesFixture, RutaPersonalIsCreatedUnderTheDocumentsFolder)
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    // With HOME moved to the temporary folder and XDG_CONFIG_HOME unset, the personal path must
    // fall under that folder's Documents.
    qputenv("HOME", carpeta.toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    const QString ruta = config.RutaPersonal();
    // Both variables are put back before the checks, since later tests use them.
    qputenv("HOME", home);
    if (!xdg.isNull())
        qputenv("XDG_CONFIG_HOME", xdg);
    EXPECT_EQ(ruta, en(QStringLiteral("Documents/Tessaro/")));
    // RutaPersonal also creates the folder, not only names it.
    EXPECT_TRUE(QFileInfo(ruta).isDir());
}

// A logo that is a pipe or a device is not waited on nor read without end: the entry is listed without
// its picture, and the log says why, naming the file.
TEST_F(BasesFixture, ALogoThatIsNoFileIsListedWithoutItsPicture)
{
    QTemporaryDir bitacora;
    zv::log::setFolderForTests(bitacora.path());
    const QString tubo = en(QStringLiteral("tubo.png"));
    // A FIFO with no writer would block a plain open for reading, and /dev/zero never reaches end
    // of file when read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
    escribir(en(QStringLiteral("config.ini")), "[Bases]\nMultibase=1\n");
    escribir(en(QStringLiteral("bases.ini")),
             "[Matriz]\nServidor=srv1\nLogo=tubo.png\n[Norte]\nServidor=srv2\nLogo=/dev/zero\n");
    ListaBases lista;
    {
        // The dataset is filled, and so the logos are read, only inside this block.
        zv::test::Watchdog vigia("reading the logos of the database list");
        config.Bases().SetDataSet(&lista);
    }
    ASSERT_EQ(lista.recordCount(), 2);
    for (lista.first(); !lista.eof(); lista.next())
        EXPECT_TRUE(lista[QStringLiteral("Logo")].isNull()) << lista.recNo();
    QFile f(zv::log::filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    // Logging goes back to its usual folder once the file has been read.
    zv::log::setFolderForTests({});
    for (const QString& ruta : {tubo, QStringLiteral("/dev/zero")})
        EXPECT_TRUE(log.contains("\"" + ruta + "\" no es un archivo regular")) << log.toStdString();
}
