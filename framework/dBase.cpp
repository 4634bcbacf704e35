/*
 * Base data module: it owns the main connection, the configuration read from config.ini, a
 * Bitacora dataset, the signed-in user, the company and the grid styles. While it lives it sets a
 * Spanish (Mexico) default locale and Qt's Spanish translation, and its destructor undoes both.
 * ParametrosConexion turns a database entry into connection parameters. AbrirDB checks the
 * configuration, builds those parameters and opens the connection, showing any failure in a
 * message box and returning false. CerrarDB rolls back an open transaction before closing.
 */
#include "framework/dBase.h"

#include "foundation/Kavro.Crypt.h"
#include "foundation/Kavro.Mensajes.h"
#include "foundation/Kavro.VersionInfo.h"
#include "platform/os/IniFile.h"
#include "platform/os/Library.h"
#include "platform/os/Paths.h"
#include "platform/os/RegularFile.h"
#include "platform/ui/ModuleUi.h"
#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

QString& archivoTraduccionOverride()
{
    // A function-local static, so the override exists at first use. An empty value means the
    // default file.
    static QString path;
    return path;
}

// A zero text colour leaves Texto at its default, and the font is changed only when a family is
// given.
TEstiloGrid estilo(QRgb fondo, QRgb texto = 0, const QString& fuente = {}, int altoPixeles = 0)
{
    TEstiloGrid e;
    e.Fondo = QColor::fromRgb(fondo);
    if (texto)
        e.Texto = QColor::fromRgb(texto);
    if (!fuente.isEmpty()) {
        e.Fuente.setFamily(fuente);
        e.Fuente.setPixelSize(altoPixeles);
    }
    return e;
}

// Only "no", "false" or "0", ignoring case and surrounding spaces, count as off. Anything else,
// including an empty value, counts as on, so an empty Encrypt asks for encryption.
bool esApagado(const QString& valor)
{
    for (const char* no : {"no", "false", "0"})
        if (valor.trimmed().compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// With no file, the message speaks of the connection data in general instead of a key in a
// section.
QString dondeEstaClave(const QString& AArchivo, const QString& ASeccion)
{
    if (AArchivo.isEmpty())
        return QStringLiteral("los datos de conexión");
    return QStringLiteral("la clave Clave de la sección [%1] en \"%2\"").arg(ASeccion, AArchivo);
}

} // namespace

zv::data::ConnectionParams ParametrosConexion(const TKvoDatosBaseCustom& ADatosBase)
{
    using zv::data::Engine;
    zv::data::ConnectionParams p;
    // With no driver, the engine depends on the server: none means SQLite, any server means
    // SQLServer. Driver names are compared ignoring case, and any other name throws.
    const QString driver = ADatosBase.Driver().trimmed();
    if (driver.isEmpty())
        p.engine = ADatosBase.Servidor().trimmed().isEmpty() ? Engine::SQLite : Engine::SQLServer;
    else if (driver.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        p.engine = Engine::SQLite;
    else if (driver.compare(QLatin1String("SQLServer"), Qt::CaseInsensitive) == 0)
        p.engine = Engine::SQLServer;
    else
        throw zv::data::EDatabaseError(
            QStringLiteral("Controlador de base de datos desconocido: %1").arg(driver));

    const auto dialecto = zv::data::Dialect::forEngine(p.engine);
    // The dialect derives the database from Base and the configuration folder. An engine that is
    // not on a server needs nothing else, so it returns with only the database set.
    p.database = dialecto->databaseFrom(ADatosBase.Base(), zv::configFolder());
    if (!dialecto->onServer())
        return p;
    p.server = ADatosBase.Servidor();
    p.user = ADatosBase.Usuario();
    // No stored password means none: there is nothing to decipher.
    if (!ADatosBase.ClaveGuardada().isEmpty())
        p.password = ADatosBase.Clave();
    p.odbcDriver = ADatosBase.OdbcDriver();
    p.encrypt = !esApagado(ADatosBase.Encrypt());
    return p;
}

// The override set by SetArchivoTraduccion wins. Otherwise the module uses qtbase_es.qm in Qt's
// translations folder.
QString TdmBase::ArchivoTraduccion()
{
    const QString& p = archivoTraduccionOverride();
    if (!p.isEmpty())
        return p;
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_es.qm"));
}

void TdmBase::SetArchivoTraduccion(const QString& APath)
{
    archivoTraduccionOverride() = APath;
}

TdmBase::TdmBase(QObject* AOwner)
    : QObject(AOwner), styNegritas(estilo(0xFFFFFF, 0x000000, QStringLiteral("Segoe UI"), 13)),
      styFondoAzulContenido(estilo(0xEFF6FB)), styFondoAzulHeaders(estilo(0x80B6DA)),
      styFondoVerdeContenido(estilo(0xEEFBF9)), styFondoVerdeHeaders(estilo(0x1ABC9C)),
      styReadOnly(estilo(0xFBFBFB, 0xC0C0C0, QStringLiteral("Segoe UI"), 12))
{
    // Logbook dataset on the main connection; updates go to the Bitacora table.
    FfdqBitacora = new zv::data::Dataset(QStringLiteral("fdqBitacora"), this);
    FfdqBitacora->setConnection(&FfdcMain);
    FfdqBitacora->setSql(QStringLiteral("select * from Bitacora WITH (NOLOCK)"));
    FfdqBitacora->setUpdateTable(QStringLiteral("Bitacora"));

    // Screens made while the module runs show Spanish (Mexico) calendars, month and day names whatever
    // the workstation's locale; the host's own locale comes back when the module is freed.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    FModuleUi = std::make_unique<zv::ui::ModuleUi>();

    // The standard dialogs speak Spanish when Qt's translation is there; without it the module goes
    // on in English after saying so once.
    auto espanol = std::make_unique<zv::ui::SpanishTranslator>();
    const QString traduccion = ArchivoTraduccion();
    // The file's existence is checked before loading it, so a missing file goes straight to the
    // message.
    const bool cargada = QFileInfo::exists(traduccion) && espanol->loadQtTranslation(traduccion);
    FlocMain = std::move(espanol);
    if (cargada)
        QCoreApplication::installTranslator(FlocMain.get());
    else
        KavroMsg.ShowMsgError(QStringLiteral("No se encontro el archivo de traducción."));

    // The configuration is given the main connection, and the database entry, logbook, user and
    // company are built after it.
    FConfig = CrearConfig(QDir(zv::configFolder()).filePath(QStringLiteral("config.ini")));
    FConfig->SetDataset(&FfdcMain);
    FDatosBase = std::make_unique<TKvoDatosBase>(FConfig.get());
    FBitacora = std::make_unique<TBitacora>();
    FBitacora->SetFDQuery(FfdqBitacora);
    FUsuario = std::make_unique<TERPUsuario>(&FfdcMain);
    FEmpresa = std::make_unique<TERPEmpresa>(this);
}

// Objects built on the connection and configuration go first. Then the translator is removed, the
// module's UI support is freed and the default locale goes back to FLocaleEstacion.
TdmBase::~TdmBase()
{
    FUsuario.reset();
    FConfig.reset();
    FEmpresa.reset();
    FBitacora.reset();
    FDatosBase.reset();
    if (FlocMain)
        QCoreApplication::removeTranslator(FlocMain.get());
    FModuleUi.reset();
    QLocale::setDefault(FLocaleEstacion);
}

QString TdmBase::Version() const
{
    TKavroFileVersion version(QCoreApplication::applicationFilePath());
    version.SetPrefijo(QStringLiteral("v"));
    return version.Version();
}

bool TdmBase::AbrirDB()
{
    return AbrirDB(*FDatosBase, FConfig->Archivo());
}

bool TdmBase::AbrirDB(const TKvoDatosBaseCustom& ADatosBase, const QString& AArchivo, const QString& ASeccion)
{
    // Until the driver is known, whichever of the two names something.
    QString destino = ADatosBase.Servidor().trimmed().isEmpty() ? ADatosBase.Base() : ADatosBase.Servidor();
    try {
        // Any previous connection is closed first, so a failure leaves it closed. When a file is
        // given and both Servidor and Base are empty, the block below always throws: for a missing
        // file, an empty section name, a section the file lacks, or otherwise both names being
        // empty. Each case names the file as the target.
        FfdcMain.close();
        // Nothing to connect to: the box names the file that should have said where, not an empty "()".
        if (!AArchivo.isEmpty() && ADatosBase.Servidor().trimmed().isEmpty() &&
            ADatosBase.Base().trimmed().isEmpty()) {
            destino = AArchivo;
            if (zv::os::pathProblem(AArchivo) == zv::os::FileProblem::Missing)
                throw zv::Exception(QStringLiteral("No existe el archivo de configuración %1").arg(AArchivo),
                                    "EConfiguracion");
            // No section at all: config.ini names no current entry of the database list.
            if (ASeccion.trimmed().isEmpty())
                throw zv::Exception(
                    QStringLiteral("El archivo de configuración %1 no indica cuál base de datos "
                                   "de %2 se abre: Actual está vacío en [Bases]")
                        .arg(FConfig->Archivo(), AArchivo),
                    "EConfiguracion");
            if (!zv::os::IniFile(AArchivo).sectionExists(ASeccion))
                throw zv::Exception(QStringLiteral("El archivo de configuración %1 no tiene la sección [%2]")
                                        .arg(AArchivo, ASeccion),
                                    "EConfiguracion");
            throw zv::Exception(QStringLiteral("El archivo de configuración %1 no indica la base de datos: "
                                               "Servidor y Base están vacíos en [%2]")
                                    .arg(AArchivo, ASeccion),
                                "EConfiguracion");
        }
        zv::data::ConnectionParams p;
        // Password errors are turned into configuration errors that name where the key is kept,
        // never the password.
        try {
            p = ParametrosConexion(ADatosBase);
        } catch (const EKavroCrypt&) {
            // Names where the password is kept and how to mend it; neither it nor its stored text is shown.
            throw zv::Exception(
                QStringLiteral(
                    "La contraseña de %1 no es una contraseña cifrada por el módulo, o se cifró con "
                    "otra llave %2. Cífrela con \"zarvek-host --cifrar-clave\" en esta estación (con "
                    "la misma %2) y escriba el resultado en esa clave")
                    .arg(dondeEstaClave(AArchivo, ASeccion), QStringLiteral("KAVROCRYPT_KEY")),
                "EConfiguracion");
        } catch (const zv::os::LibraryError& e) {
            throw zv::Exception(QStringLiteral("No se pudo descifrar la contraseña de %1: %2")
                                    .arg(dondeEstaClave(AArchivo, ASeccion), e.message()),
                                "EConfiguracion");
        }
        // Once the engine is known, the target shown in errors is the dialect's own form of server
        // and database.
        destino = zv::data::Dialect::forEngine(p.engine)->target(
            ADatosBase.Servidor(), p.database.isEmpty() ? ADatosBase.Base() : p.database);
        FfdcMain.open(p);
        // The result is whether the connection is open after open returns.
        return FfdcMain.isOpen();
    } catch (const std::exception& e) {
        // %s takes the target worked out so far, so an early failure still names the server or the
        // database.
        KavroMsg.MostrarExcepcion(
            e, QStringLiteral("Ocurrio un problema al conectarse a la base de datos (%s)"), {destino});
        return false;
    }
}

void TdmBase::CerrarDB()
{
    // If the rollback throws, the connection is still closed before the error goes on to the
    // caller.
    try {
        if (FfdcMain.inTransaction())
            FfdcMain.rollback();
    } catch (...) {
        FfdcMain.close();
        throw;
    }
    FfdcMain.close();
}

void TdmBase::SetConnection(QObject* ADataModule)
{
    // Hands the main connection to the data module given.
    TDataModuleConnection::SetConnection(ADataModule, &FfdcMain);
}
