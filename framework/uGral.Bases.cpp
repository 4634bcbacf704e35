// The database list of a workstation: [Bases] of config.ini and the bases.ini file it names.
#include "framework/uGral.h"

#include "foundation/Kavro.Crypt.h"
#include "platform/log/Log.h"
#include "platform/os/IniFile.h"
#include "platform/os/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A file of the given name in the folder, whatever the letter case of its name; the name as given when none
// is.
QString archivoSinMayusculas(const QString& carpeta, const QString& nombre)
{
    const QDir dir(carpeta);
    if (dir.exists(nombre))
        return QDir::cleanPath(dir.filePath(nombre));
    // The exact name is tried first; otherwise the folder's files, hidden ones included, are
    // compared ignoring case, so "BASES.INI" is found for "bases.ini" on a case-sensitive file
    // system. The first match in name order wins.
    QStringList nombres = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& n : nombres)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(dir.filePath(n));
    // Without a match the path still names the file, so a caller that writes to it creates it with
    // this spelling.
    return QDir::cleanPath(dir.filePath(nombre));
}

const QString kSeccionBases = QStringLiteral("Bases");
// A company logo is a small picture; anything much larger is not one.
constexpr qint64 kMaxLogo = 32 * 1024 * 1024;

} // namespace

bool TConfigBases::MultiBase() const
{
    // Nothing is cached here: each call asks INIConfig.
    return FOwner->INIConfig().readBool(kSeccionBases, QStringLiteral("Multibase"), false);
}
void TConfigBases::SetMultiBase(bool AValor)
{
    FOwner->INIConfig().writeBool(kSeccionBases, QStringLiteral("Multibase"), AValor);
}
QString TConfigBases::BaseActual() const
{
    return FOwner->INIConfig().readString(kSeccionBases, QStringLiteral("Actual"), QString());
}
void TConfigBases::SetBaseActual(const QString& AValor)
{
    FOwner->INIConfig().writeString(kSeccionBases, QStringLiteral("Actual"), AValor);
}
QString TConfigBases::RutaBases() const
{
    return FOwner->INIConfig().readString(kSeccionBases, QStringLiteral("BaseINI"), QString());
}
void TConfigBases::SetRutaBases(const QString& AValor)
{
    FOwner->INIConfig().writeString(kSeccionBases, QStringLiteral("BaseINI"), AValor);
}

QString TConfigBases::ArchivoBases() const
{
    const QString ruta = RutaBases().trimmed();
    const QDir config(FOwner->CarpetaConfig());
    // Never the file-system root or the working folder: both depend on where the program was started.
    const QString carpeta = ruta.isEmpty() ? config.path() : config.absoluteFilePath(ruta);
    return archivoSinMayusculas(carpeta, QStringLiteral("bases.ini"));
}

void TConfigBases::CargarDatos(const QString& ABase, TKvoDatosBase& ADatosBase) const
{
    // Each section of bases.ini is one database, named by ABase; a missing key gives an empty
    // text.
    const zv::os::IniFile ini(ArchivoBases());
    const auto leer = [&](const char* clave) {
        return ini.readString(ABase, QString::fromLatin1(clave), QString());
    };
    ADatosBase.SetServidor(leer("Servidor"));
    ADatosBase.SetBase(leer("Base"));
    ADatosBase.SetUsuario(leer("Usuario"));
    ADatosBase.SetDriver(leer("Driver"));
    ADatosBase.SetOdbcDriver(leer("OdbcDriver"));
    ADatosBase.SetEncrypt(leer("Encrypt"));
    // Held enciphered as the list holds it; deciphered only when a server connection needs it.
    if (ADatosBase.UsarHASH())
        ADatosBase.SetClaveGuardada(leer("Clave"));
    else
        ADatosBase.SetClave(TKavroCrypt::Decrypt(leer("Clave")));
}

void TConfigBases::SetDataSet(zv::data::Dataset* AValor)
{
    FDataSet = AValor;
    // Actualizar then reopens the dataset and fills it, but only when MultiBase is set.
    if (FDataSet) {
        FDataSet->close();
        FDataSet->open();
    }
    Actualizar();
}

void TConfigBases::Actualizar()
{
    // A single-database workstation leaves the dataset as it is, even when none was assigned.
    if (!MultiBase())
        return;
    if (!FDataSet)
        throw EConfigBases(QStringLiteral("Asigne primero el dataset"));
    FDataSet->close();
    FDataSet->open();
    const zv::os::IniFile ini(ArchivoBases());
    // The default logo is Logo.jpg in the configuration folder, found whatever its letter case; a
    // section's own Logo key overrides it.
    const QString logoOmision = archivoSinMayusculas(FOwner->CarpetaConfig(), QStringLiteral("Logo.jpg"));
    zv::data::Dataset& d = *FDataSet;
    for (const QString& seccion : ini.readSections()) {
        const auto leer = [&](const char* clave) {
            return ini.readString(seccion, QString::fromLatin1(clave), QString());
        };
        d.append();
        d[QStringLiteral("Descripcion")].setAsString(seccion);
        d[QStringLiteral("Servidor")].setAsString(leer("Servidor"));
        d[QStringLiteral("Base")].setAsString(leer("Base"));
        d[QStringLiteral("Usuario")].setAsString(leer("Usuario"));
        d[QStringLiteral("Clave")].setAsString(TKavroCrypt::Decrypt(leer("Clave")));
        QString logo = ini.readString(seccion, QStringLiteral("Logo"), logoOmision);
        // A relative Logo is taken from the configuration folder, not from the working folder.
        if (QFileInfo(logo).isRelative())
            logo = QDir(FOwner->CarpetaConfig()).filePath(logo);
        // Only a missing file skips the read; any other path goes to readRegularFile, where a
        // FileRefused is logged and any other exception passes on.
        if (zv::os::pathProblem(logo) != zv::os::FileProblem::Missing) {
            try {
                d[QStringLiteral("Logo")].setValue(
                    zv::os::readRegularFile(logo, {QStringLiteral("el logotipo"), kMaxLogo}));
            } catch (const zv::os::FileRefused& e) {
                // The entry is still listed, without its picture.
                zv::log::warning(e.message());
            }
        }
        d.post();
    }
    // Leaves the cursor on the first database after filling.
    d.first();
}

void TConfigBases::GuardarINI()
{
    if (!FDataSet)
        throw EConfigBases(QStringLiteral("Asigne primero el dataset"));
    zv::data::Dataset& d = *FDataSet;
    d.checkBrowseMode();
    zv::os::IniFile ini(ArchivoBases());
    // Each row writes four keys into the section named by its Descripcion; this loop only writes
    // keys and removes no section or key, so entries such as Driver or Logo stay as the file has
    // them.
    for (d.first(); !d.eof(); d.next()) {
        const QString seccion = d[QStringLiteral("Descripcion")].asString();
        for (const char* clave : {"Servidor", "Base", "Usuario"})
            ini.writeString(seccion, QString::fromLatin1(clave), d[QString::fromLatin1(clave)].asString());
        // The password is stored enciphered, the reverse of the Decrypt applied when the list is
        // read.
        ini.writeString(seccion, QStringLiteral("Clave"),
                        TKavroCrypt::Encrypt(d[QStringLiteral("Clave")].asString()));
    }
    // Returns the cursor to the first row, where Actualizar also leaves it.
    d.first();
}
