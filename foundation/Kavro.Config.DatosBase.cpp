/*
 * Connection data for one database, loaded from and saved to the [DB] section of the owner's INI
 * file. While FUsarHASH is set, the password is held enciphered and each call to Clave or SetClave
 * goes through TKavroCrypt. CargarConfig and GuardarConfig move the held text to and from the file
 * without any crypto call. Asignar copies between objects and enciphers again only when the two
 * objects hold the password differently.
 */
#include "foundation/Kavro.Config.DatosBase.h"

#include "foundation/Kavro.Config.Base.h"
#include "foundation/Kavro.Crypt.h"

namespace {

const QString kSeccion = QStringLiteral("DB");

// A null owner raises here instead of being dereferenced, so loading or saving without an owner
// fails with a clear message.
zv::os::IniFile& archivoDe(TKvoConfigBase* owner)
{
    if (!owner)
        throw zv::Exception(
            QStringLiteral("Los datos de conexión no tienen un archivo de configuración asignado"));
    return owner->INIConfig();
}

} // namespace

QString TKvoDatosBaseCustom::Clave() const
{
    // Each read deciphers again; nothing is cached.
    return FUsarHASH ? TKavroCrypt::Decrypt(FClave) : FClave;
}

void TKvoDatosBaseCustom::SetClave(const QString& Value)
{
    FClave = FUsarHASH ? TKavroCrypt::Encrypt(Value) : Value;
}

void TKvoDatosBaseCustom::Asignar(const TKvoDatosBaseCustom& ADatos)
{
    FServidor = ADatos.FServidor;
    FBase = ADatos.FBase;
    FUsuario = ADatos.FUsuario;
    FDriver = ADatos.FDriver;
    FOdbcDriver = ADatos.FOdbcDriver;
    FEncrypt = ADatos.FEncrypt;
    // Held alike, the text is copied as it stands: nothing is deciphered until a connection needs the
    // password, so a SQLite base never depends on the crypto library or on the stored text.
    if (FUsarHASH == ADatos.FUsarHASH)
        FClave = ADatos.FClave;
    else
        SetClave(ADatos.Clave());
}

// The owner is not owned and may be null; only CargarConfig and GuardarConfig need it.
TKvoDatosBase::TKvoDatosBase(TKvoConfigBase* AOwner) : FOwner(AOwner) {}

void TKvoDatosBase::Asignar(const TKvoDatosBase& ADatos)
{
    TKvoDatosBaseCustom::Asignar(ADatos);
    FDescripcion = ADatos.FDescripcion;
}

void TKvoDatosBase::CargarConfig()
{
    const zv::os::IniFile& ini = archivoDe(FOwner);
    FClave = ini.readString(kSeccion, QStringLiteral("Clave"), QString());
    FServidor = ini.readString(kSeccion, QStringLiteral("Servidor"), QString());
    FBase = ini.readString(kSeccion, QStringLiteral("Base"), QString());
    FUsuario = ini.readString(kSeccion, QStringLiteral("Usuario"), QString());
    FDriver = ini.readString(kSeccion, QStringLiteral("Driver"), QString());
    FOdbcDriver = ini.readString(kSeccion, QStringLiteral("OdbcDriver"), QString());
    FEncrypt = ini.readString(kSeccion, QStringLiteral("Encrypt"), QString());
    // Each load replaces Descripcion with the database name.
    FDescripcion = FBase;
}

void TKvoDatosBase::GuardarConfig()
{
    zv::os::IniFile& ini = archivoDe(FOwner);
    ini.writeString(kSeccion, QStringLiteral("Clave"), FClave);
    ini.writeString(kSeccion, QStringLiteral("Servidor"), FServidor);
    ini.writeString(kSeccion, QStringLiteral("Base"), FBase);
    ini.writeString(kSeccion, QStringLiteral("Usuario"), FUsuario);
    if (!FDriver.isEmpty())
        ini.writeString(kSeccion, QStringLiteral("Driver"), FDriver);
    if (!FOdbcDriver.isEmpty())
        ini.writeString(kSeccion, QStringLiteral("OdbcDriver"), FOdbcDriver);
    if (!FEncrypt.isEmpty())
        ini.writeString(kSeccion, QStringLiteral("Encrypt"), FEncrypt);
}
