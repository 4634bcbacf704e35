/*
 * Tests TdmBase, the data module holding the main connection, configuration, audit log, user and
 * company objects, together with ParametrosConexion, which turns connection data into engine
 * parameters. Each fixture test points ZARVEK_CONFIG_DIR at its own temporary folder, records
 * message boxes instead of showing them, and restores the variable and the translation file
 * afterwards. The tests cover a new module, installing and removing the Spanish translation,
 * AbrirDB on good and bad connection data with one box naming the target, closing with rollback,
 * reading the user and company, and logging of the error box. A password never shows in a box.
 */
#include "framework/dBase.h"

#include "foundation/Kavro.Crypt.h"
#include "foundation/Kavro.VersionInfo.h"
#include "platform/log/Log.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// Fixed start of every connection error box; the tests append the named target and a closing
// parenthesis to check how the text begins.
const QString kErrorConexion = QStringLiteral("Ocurrio un problema al conectarse a la base de datos (");

// Each test gets its own configuration folder and records the boxes instead of showing them.
class dBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved so TearDown can restore the previous value, or unset the variable when it had
        // none.
        saved = qgetenv("ZARVEK_CONFIG_DIR");
        qputenv("ZARVEK_CONFIG_DIR", cfg.path().toUtf8());
    }
    void TearDown() override
    {
        // Clears the translation file a test may have set, so the next test starts from the
        // module's own choice.
        TdmBase::SetArchivoTraduccion({});
        if (saved.isNull())
            qunsetenv("ZARVEK_CONFIG_DIR");
        else
            qputenv("ZARVEK_CONFIG_DIR", saved);
    }
    // Sets the three fields that choose where AbrirDB connects; with an empty driver the engine
    // follows from server and base, as ParametrosConexionTest shows.
    static void datos(TKvoDatosBaseCustom& d, const QString& servidor, const QString& base,
                      const QString& driver = {})
    {
        d.SetServidor(servidor);
        d.SetBase(base);
        d.SetDriver(driver);
    }
    // Configuration folder, created per test and removed with the fixture.
    QTemporaryDir cfg;
    QByteArray saved;
    zv::test::TestDatabase db;
    // Declared in the fixture, so boxes shown while a module is being constructed are recorded
    // too.
    zv::test::RecordingPresenter boxes;
};

TEST_F(dBaseTest, CreatesItsObjectsWithTheConnectionClosed)
{
    TdmBase dm;
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(dm.fdcMain().isOpen());
    EXPECT_EQ(dm.IDUsuario(), 0);
    // config.ini resolves inside the folder that ZARVEK_CONFIG_DIR names.
    EXPECT_EQ(dm.Config().Archivo(), cfg.filePath("config.ini"));
    EXPECT_EQ(dm.Config().Dataset(), &dm.fdcMain());
    EXPECT_EQ(dm.Bitacora().FDQuery(), &dm.fdqBitacora());
    EXPECT_TRUE(dm.DatosBase().Servidor().isEmpty());
    EXPECT_TRUE(dm.Empresa().RazonSocial().isEmpty());
    EXPECT_FALSE(dm.MultiBase());
    // A Linux host has no version resource to read.
    EXPECT_THROW(dm.Version(), EKavroFileVersion);
}

TEST_F(dBaseTest, StandardDialogsSpeakSpanishWhileTheModuleLives)
{
    // Needs the installed Qt translation file; without it the test stops here.
    ASSERT_TRUE(QFile::exists(TdmBase::ArchivoTraduccion())) << "qt6-translations-l10n is not installed";
    // Taken before any module exists and compared again after the module is destroyed, showing the
    // translator is removed with it.
    const QString english = QCoreApplication::translate("QPlatformTheme", "Cancel");
    {
        TdmBase dm;
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), english);
}

TEST_F(dBaseTest, MissingTranslationShowsOneBoxAndGoesOn)
{
    // A file name that does not exist in the new folder, so the constructor has to report it.
    TdmBase::SetArchivoTraduccion(cfg.filePath("qtbase_es.qm"));
    TdmBase dm;
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8("No se encontro el archivo de traducción."));
    // The style is masked with 0xF0 before comparing with IconError, so the bits outside the mask
    // do not matter.
    EXPECT_EQ(boxes.shown[0].style & 0xF0, zv::ui::mb::IconError);
    datos(dm.DatosBase(), "", db.path());
    // The module still opens the database and adds no second box.
    EXPECT_TRUE(dm.AbrirDB());
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(dBaseTest, AbrirDB)
{
    // A copy in the configuration folder, for the row that gives only the relative name
    // erp.sqlite.
    ASSERT_TRUE(QFile::copy(db.path(), cfg.filePath("erp.sqlite")));
    // A row gives connection data, whether AbrirDB must open, the target named after the fixed
    // prefix, a reason the text must contain and an optional step run before the module is built.
    struct Case {
        const char* what;
        QString servidor, base, driver, clave;
        bool abre;
        QString nombrado; // what the box names
        // QString::contains returns true for an empty string, so rows without a reason check only
        // the prefix.
        QString motivo = {};
        std::function<void()> preparar = {};
    };
    const QString ini = cfg.filePath("config.ini");
    // Writes a [DB] section with empty Servidor and Base, for the case where the file exists but
    // names no database.
    const auto escribirIni = [&] {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[DB]\r\nServidor=\r\nBase=\r\n");
    };
    // The driver key sqlite makes the server name ignorado irrelevant; a server name with an empty
    // or unknown driver goes to the server path and names the server in the box.
    const Case cases[] = {
        {"SQLite file", "", db.path(), "", "", true, ""},
        {"SQLite file relative to the configuration folder", "", "erp.sqlite", "", "", true, ""},
        {"SQLite by driver key", "ignorado", db.path(), "sqlite", "", true, ""},
        {"missing SQLite file", "", cfg.filePath("no-existe.sqlite"), "", "", false,
         cfg.filePath("no-existe.sqlite")},
        {"no config.ini", "", "", "", "", false, ini, "No existe el archivo de configuración " + ini},
        {"a config.ini that names no database", "", "", "", "", false, ini,
         "El archivo de configuración " + ini +
             " no indica la base de datos: Servidor y Base están vacíos en [DB]",
         escribirIni},
        {"a folder as the SQLite file", "", cfg.path(), "", "", false, cfg.path(),
         cfg.path() + " es una carpeta; la base de datos debe ser un archivo"},
        {"unreachable SQL Server", "servidor-inexistente.invalid", "ERP", "", "s3creta-muy-larga", false,
         "servidor-inexistente.invalid"},
        {"unknown driver", "srv01", "ERP", "Oracle", "s3creta-muy-larga", false, "srv01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts with no recorded boxes and no config.ini, so only preparar can create
        // the file.
        boxes.shown.clear();
        QFile::remove(ini);
        if (c.preparar)
            c.preparar();
        TdmBase dm;
        datos(dm.DatosBase(), c.servidor, c.base, c.driver);
        // User and ODBC driver are set on every row, so the server rows carry a complete login.
        dm.DatosBase().SetUsuario("sa");
        dm.DatosBase().SetOdbcDriver("FreeTDS");
        // Only the server rows set a password, which the box text must not reveal.
        if (!c.clave.isEmpty())
            dm.DatosBase().SetClave(c.clave);
        EXPECT_EQ(dm.AbrirDB(), c.abre);
        EXPECT_EQ(dm.fdcMain().isOpen(), c.abre);
        if (c.abre) {
            EXPECT_TRUE(boxes.shown.empty());
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        const QString& text = boxes.shown[0].text;
        // For example the missing-file row must begin with the prefix, the path of
        // no-existe.sqlite and a closing parenthesis.
        EXPECT_TRUE(text.startsWith(kErrorConexion + c.nombrado + ")")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.motivo)) << text.toStdString();
        // Neither the plain password nor the first 12 characters of its stored form may appear in
        // the text.
        EXPECT_FALSE(text.contains("s3creta")) << text.toStdString();
        if (!c.clave.isEmpty()) {
            EXPECT_FALSE(text.contains(dm.DatosBase().ClaveGuardada().left(12))) << text.toStdString();
        }
    }
}

TEST_F(dBaseTest, AbrirDBTwiceClosesTheFirstConnection)
{
    TdmBase dm;
    datos(dm.DatosBase(), "", db.path());
    ASSERT_TRUE(dm.AbrirDB());
    // An uncommitted insert on the first connection; after the failed reopen and a good one the
    // row is gone, so the first connection was closed without committing.
    dm.fdcMain().startTransaction();
    dm.fdcMain().exec("insert into Bitacora (Origen) values ('abierta')");
    datos(dm.DatosBase(), "", cfg.filePath("no-existe.sqlite"));
    // A failed reopen leaves the module closed, not on the earlier connection.
    EXPECT_FALSE(dm.AbrirDB());
    EXPECT_FALSE(dm.fdcMain().isOpen());
    datos(dm.DatosBase(), "", db.path());
    ASSERT_TRUE(dm.AbrirDB());
    EXPECT_EQ(dm.fdcMain().scalar("select count(*) from Bitacora where Origen = 'abierta'").toInt(), 0);
}

TEST_F(dBaseTest, CerrarDBRollsBackAnOpenTransaction)
{
    TdmBase dm;
    dm.CerrarDB(); // closed: nothing to do
    datos(dm.DatosBase(), "", db.path());
    ASSERT_TRUE(dm.AbrirDB());
    dm.fdcMain().startTransaction();
    dm.fdcMain().exec("insert into Bitacora (Origen) values ('sin confirmar')");
    // Closing rolls back the open transaction, so the reopened database counts 0 rows.
    dm.CerrarDB();
    EXPECT_FALSE(dm.fdcMain().isOpen());
    EXPECT_FALSE(dm.fdcMain().inTransaction());
    // Closing an already closed module does nothing more.
    dm.CerrarDB();
    ASSERT_TRUE(dm.AbrirDB());
    EXPECT_EQ(dm.fdcMain().scalar("select count(*) from Bitacora").toInt(), 0);
}

// The user is read over the module's own connection; the base audit log is the framework's empty one and
// writes nothing.
TEST_F(dBaseTest, TheUserIsReadOnTheModuleConnectionAndTheBaseAuditLogWritesNothing)
{
    TdmBase dm;
    datos(dm.DatosBase(), "", db.path());
    ASSERT_TRUE(dm.AbrirDB());
    // Selecting user 1 also changes the module's IDUsuario.
    dm.Usuario().SetIDUsuario(1);
    EXPECT_EQ(dm.IDUsuario(), 1);
    EXPECT_EQ(dm.Usuario().Oficina(), "Matriz");
    EXPECT_TRUE(dm.Usuario().Permiso("Salidas", "Nuevo"));
    dm.Bitacora().Agregar("Pedidos", "Autorizar");
    // The base audit log's query stays inactive after Agregar.
    EXPECT_FALSE(dm.fdqBitacora().active());
    EXPECT_EQ(dm.fdcMain().scalar("select count(*) from Bitacora").toInt(), 0);
}

TEST_F(dBaseTest, CompanyTexts)
{
    // lineal and domicilio are the one-line and the multi-line forms of the address.
    struct Case {
        const char* what;
        const char* update; // applied to the seed's row; null empties the table
        const char* lineal;
        const char* domicilio;
        const char* logo; // null: the default in the configuration folder
    };
    // With Interior empty, two spaces stand where it would go and the first line ends in a space
    // before CRLF; with every part NULL only the 7 separators between the 8 parts remain, spread
    // over three lines in the multi-line form.
    const Case cases[] = {
        {"every part but Interior",
         "update Empresa set Calle = 'Av. Juárez', Exterior = '120', Interior = '', Colonia = 'Centro', "
         "CP = '06000', Municipio = 'Cuauhtémoc', Estado = 'CDMX', Pais = 'México', Logo = "
         "'/srv/erp/logo.png'",
         "Av. Juárez 120  Centro 06000 Cuauhtémoc CDMX México",
         "Av. Juárez 120 \r\nCentro\r\n06000 Cuauhtémoc CDMX México", "/srv/erp/logo.png"},
        {"every part",
         "update Empresa set Calle = 'Reforma', Exterior = '5', Interior = 'B', Colonia = 'Juárez', CP = "
         "'06600', "
         "Municipio = 'Cuauhtémoc', Estado = 'CDMX', Pais = 'México', Logo = 'imagenes/logo.jpg'",
         "Reforma 5 B Juárez 06600 Cuauhtémoc CDMX México",
         "Reforma 5 B\r\nJuárez\r\n06600 Cuauhtémoc CDMX México", "imagenes/logo.jpg"},
        {"NULL columns",
         "update Empresa set Calle = NULL, Exterior = NULL, Interior = NULL, Colonia = NULL, CP = NULL, "
         "Municipio = NULL, Estado = NULL, Pais = NULL, Logo = NULL",
         "       ", "  \r\n\r\n   ", nullptr},
        {"empty table", nullptr, "       ", "  \r\n\r\n   ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database per row, because each row rewrites or empties Empresa.
        zv::test::TestDatabase fresh;
        TdmBase dm;
        datos(dm.DatosBase(), "", fresh.path());
        ASSERT_TRUE(dm.AbrirDB());
        // A null update deletes every row, giving the empty-table case.
        dm.fdcMain().exec(c.update ? QString::fromUtf8(c.update) : QStringLiteral("delete from Empresa"));
        // Rereads the company from the table after the change.
        dm.Empresa().Actualizar();
        EXPECT_EQ(dm.Empresa().DomicilioLineal(), QString::fromUtf8(c.lineal));
        EXPECT_EQ(dm.Empresa().Domicilio(), QString::fromUtf8(c.domicilio));
        // With a NULL or absent logo, Logo falls back to logo.jpg in the configuration folder.
        EXPECT_EQ(dm.Empresa().Logo(), c.logo ? QString::fromUtf8(c.logo) : cfg.filePath("logo.jpg"));
    }
}

// The box of a failed open is in the log, like every error box, so the first failure can be traced.
TEST_F(dBaseTest, TheErrorBoxOfAFailedOpenIsLogged)
{
    QTemporaryDir carpeta;
    // The log is written to a temporary folder, read below and then pointed back.
    zv::log::setFolderForTests(carpeta.path());
    TdmBase dm;
    // The unknown driver makes AbrirDB fail on the existing SQLite file.
    datos(dm.DatosBase(), "", db.path(), "Oracle");
    EXPECT_FALSE(dm.AbrirDB());
    ASSERT_EQ(boxes.shown.size(), 1u);
    QFile f(zv::log::filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    // Reset right after reading, before the expectations, so the log folder is restored whatever
    // they find.
    zv::log::setFolderForTests({});
    // On one line, as every line of the log.
    EXPECT_TRUE(log.contains(zv::log::escaped(boxes.shown[0].text))) << log.toStdString();
    // The box names the SQLite file even though the driver caused the failure.
    EXPECT_TRUE(boxes.shown[0].text.startsWith(kErrorConexion + db.path() + ")")) << "names the file";
    // The log must also hold the driver name, which the box check alone does not show.
    EXPECT_TRUE(log.contains(QStringLiteral("Oracle"))) << log.toStdString();
}

// An ERP database without the postal code column still gives the company, with an empty code.
TEST_F(dBaseTest, CompanyWithoutAPostalCodeColumn)
{
    TdmBase dm;
    datos(dm.DatosBase(), "", db.path());
    ASSERT_TRUE(dm.AbrirDB());
    dm.fdcMain().exec(
        "update Empresa set Calle = 'Reforma', Exterior = '5', Interior = 'B', Colonia = 'Juárez', "
        "CP = '06600', Municipio = 'Cuauhtémoc', Estado = 'CDMX', Pais = 'México'");
    dm.Empresa().Actualizar();
    EXPECT_EQ(dm.Empresa().CP(), "06600");
    // Removing the column after a successful read shows Actualizar copes with the missing column
    // and empties CP.
    dm.fdcMain().exec("alter table Empresa drop column CP");
    EXPECT_NO_THROW(dm.Empresa().Actualizar());
    EXPECT_EQ(dm.Empresa().CP(), QString());
    EXPECT_EQ(dm.Empresa().RazonSocial(), "Mi Empresa S.A. de C.V.");
    // The empty CP leaves two spaces between Juárez and Cuauhtémoc.
    EXPECT_EQ(dm.Empresa().DomicilioLineal(),
              QString::fromUtf8("Reforma 5 B Juárez  Cuauhtémoc CDMX México"));
}

TEST_F(dBaseTest, CompanyNamesAndContact)
{
    TdmBase dm;
    datos(dm.DatosBase(), "", db.path());
    ASSERT_TRUE(dm.AbrirDB());
    // Only the contact columns are set here; the names, RFC and country come from the test
    // database's row.
    dm.fdcMain().exec(
        "update Empresa set CP = '44100', Fax = '33 1234', Telefonos = '33 5678', Web = 'mi.example'");
    dm.Empresa().Actualizar();
    const TERPEmpresa& e = dm.Empresa();
    EXPECT_EQ(e.RazonComercial(), "Mi Empresa");
    EXPECT_EQ(e.RazonSocial(), "Mi Empresa S.A. de C.V.");
    EXPECT_EQ(e.RFC(), "XAXX010101000");
    EXPECT_EQ(e.Pais(), QString::fromUtf8("México"));
    EXPECT_EQ(e.CP(), "44100");
    EXPECT_EQ(e.Fax(), "33 1234");
    EXPECT_EQ(e.Telefonos(), "33 5678");
    EXPECT_EQ(e.Web(), "mi.example");
}

} // namespace

namespace {

TEST(ParametrosConexionTest, ConnectionDataChooseTheEngine)
{
    using zv::data::Engine;
    // Saved and restored at the end, since this test sets the variable itself without the fixture.
    const QByteArray saved = qgetenv("ZARVEK_CONFIG_DIR");
    // A fixed folder, so relative SQLite names resolve to paths that can be written out in the
    // table.
    qputenv("ZARVEK_CONFIG_DIR", "/etc/zarvek");
    struct Case {
        const char *driver, *servidor, *base, *encrypt;
        Engine engine;
        const char* database;
        bool encrypted;
    };
    // A relative base with empty driver and server gives SQLite under the configuration folder and
    // an absolute one is kept; a driver of SQLite ignores the server; a server with an empty
    // driver gives SQL Server, where Encrypt No turns encryption off while empty or yes leave it
    // on.
    const Case cases[] = {
        {"", "", "erp.sqlite", "", Engine::SQLite, "/etc/zarvek/erp.sqlite", true},
        {"", "", "/datos/erp.sqlite", "", Engine::SQLite, "/datos/erp.sqlite", true},
        {"SQLite", "srv01", "erp.sqlite", "", Engine::SQLite, "/etc/zarvek/erp.sqlite", true},
        {"", "srv01", "ERP", "", Engine::SQLServer, "ERP", true},
        {"", "srv01", "ERP", "No", Engine::SQLServer, "ERP", false},
        {"sqlserver", "srv01", "ERP", "yes", Engine::SQLServer, "ERP", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.driver << "|" << c.servidor << "|" << c.base << "|" << c.encrypt);
        TKvoDatosBase d(nullptr);
        d.SetDriver(c.driver);
        d.SetServidor(c.servidor);
        d.SetBase(c.base);
        d.SetEncrypt(c.encrypt);
        d.SetUsuario("sa");
        d.SetClave("s3creta");
        // Built from the same data each time, so only the row's fields differ.
        const auto p = ParametrosConexion(d);
        EXPECT_EQ(p.engine, c.engine);
        EXPECT_EQ(p.database, c.database);
        if (c.engine == Engine::SQLServer) {
            EXPECT_EQ(p.server, c.servidor);
            EXPECT_EQ(p.user, "sa");
            EXPECT_EQ(p.password, "s3creta"); // deciphered for the driver only
            EXPECT_EQ(p.encrypt, c.encrypted);
        } else {
            // SQLite parameters never carry the password.
            EXPECT_TRUE(p.password.isEmpty());
        }
    }
    TKvoDatosBase oracle(nullptr);
    oracle.SetDriver("Oracle");
    // An unknown driver throws EDatabaseError; no engine is chosen for it.
    EXPECT_THROW(ParametrosConexion(oracle), zv::data::EDatabaseError);
    // The old value is put back first and then removed if the variable was never set.
    qputenv("ZARVEK_CONFIG_DIR", saved);
    if (saved.isNull())
        qunsetenv("ZARVEK_CONFIG_DIR");
}

} // namespace
