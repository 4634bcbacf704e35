#pragma once
#include <QString>

class TKvoConfigBase;

// What is needed to open one database. The password is held enciphered (while UsarHASH) and deciphered by the
// crypto library on every read.
//
// Driver ("SQLite" or "SQLServer"), OdbcDriver and Encrypt are optional: empty means "not set", and the one
// who opens the connection applies the defaults.
class TKvoDatosBaseCustom {
public:
    TKvoDatosBaseCustom() = default;
    virtual ~TKvoDatosBaseCustom() = default;
    TKvoDatosBaseCustom(const TKvoDatosBaseCustom&) = delete;
    TKvoDatosBaseCustom& operator=(const TKvoDatosBaseCustom&) = delete;

    const QString& Servidor() const { return FServidor; }
    void SetServidor(const QString& v) { FServidor = v; }
    const QString& Base() const { return FBase; }
    void SetBase(const QString& v) { FBase = v; }
    const QString& Usuario() const { return FUsuario; }
    void SetUsuario(const QString& v) { FUsuario = v; }
    // The plain password: deciphered with TKavroCrypt::Decrypt while UsarHASH.
    QString Clave() const;
    // Enciphered with TKavroCrypt::Encrypt while UsarHASH.
    void SetClave(const QString& Value);
    // The password as held: the enciphered text while UsarHASH, else the plain one.
    const QString& ClaveGuardada() const { return FClave; }
    void SetClaveGuardada(const QString& v) { FClave = v; }
    // Changing it later does not convert the text already held.
    bool UsarHASH() const { return FUsarHASH; }
    void SetUsarHASH(bool v) { FUsarHASH = v; }

    const QString& Driver() const { return FDriver; }
    void SetDriver(const QString& v) { FDriver = v; }
    const QString& OdbcDriver() const { return FOdbcDriver; }
    void SetOdbcDriver(const QString& v) { FOdbcDriver = v; }
    const QString& Encrypt() const { return FEncrypt; }
    void SetEncrypt(const QString& v) { FEncrypt = v; }

    // Copies server, database, login, the password (deciphered from ADatos, enciphered again under this
    // object's UsarHASH; taken as held when both hold it alike) and the optional driver keys. UsarHASH
    // itself is not copied.
    virtual void Asignar(const TKvoDatosBaseCustom& ADatos);

protected:
    QString FServidor;
    QString FBase;
    QString FUsuario;
    QString FClave;
    bool FUsarHASH = true;
    QString FDriver;
    QString FOdbcDriver;
    QString FEncrypt;
};

// Connection data kept in the [DB] section of the owner's INI file, with a display name.
class TKvoDatosBase : public TKvoDatosBaseCustom {
public:
    explicit TKvoDatosBase(TKvoConfigBase* AOwner);
    ~TKvoDatosBase() override = default;

    const QString& Descripcion() const { return FDescripcion; }
    void SetDescripcion(const QString& v) { FDescripcion = v; }

    using TKvoDatosBaseCustom::Asignar;
    // The base copy, then Descripcion. A call through a TKvoDatosBaseCustom reference reaches the base copy
    // only.
    void Asignar(const TKvoDatosBase& ADatos);

    // Reads [DB]: the password text as it stands (it is already enciphered), no crypto call.
    void CargarConfig();
    // Writes [DB]: Clave, Servidor, Base, Usuario, and Driver, OdbcDriver and Encrypt only when set, so a
    // file without them stays as it was.
    void GuardarConfig();

private:
    TKvoConfigBase* FOwner;
    QString FDescripcion;
};
