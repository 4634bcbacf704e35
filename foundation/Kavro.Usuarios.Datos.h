#pragma once
#include "foundation/Kavro.Usuarios.h"
#include "platform/data/Connection.h"

#include <memory>

class TFDUsuario;

// Answers the permission questions of one user; every question runs one query.
class TPermisos {
public:
    explicit TPermisos(TFDUsuario* AOwner) : FOwner(AOwner) {}
    virtual ~TPermisos() = default;

    // The option's row in Usuarios_Permisos; administrators pass every check.
    bool Permiso(const QString& ACategoria, const QString& APermiso) const;
    // A Boolean column of the user's own row, named by APermiso; a name that is not a column of
    // Usuarios raises.
    bool Permiso(const QString& APermiso) const;

private:
    TFDUsuario* FOwner;
};

// The user over the ERP database connection, which it does not own.
class TFDUsuario : public TUsuarioBase {
public:
    // A user object needs a connection: null raises.
    explicit TFDUsuario(zv::data::Connection* AOwner);
    ~TFDUsuario() override;

    using TUsuarioBase::CambiarClave;
    using TUsuarioBase::Login;

    // Hashes the typed password the way Usuarios.Clave keeps it, then signs in from a clean state.
    TLoginResult Login(const QString& AUsuario, const QString& AClave) override;
    // AClave is the stored form of the password (its Md5 text). With AInit the state is cleared first,
    // so a failed sign-in leaves no user; without it a failure keeps the previous user.
    virtual TLoginResult Login(const QString& AUsuario, const QString& AClave, bool AInit);
    // Stores AClave (already hashed) as the user's password; false when no row has the user's id.
    virtual bool CambiarClave(const QString& AClave);
    // Whether AClave (already hashed) is the stored password of the user's id.
    bool VerificarClave(const QString& AClave) const;

    bool Permiso(const QString& ACategoria, const QString& APermiso) const
    {
        return FPermisos->Permiso(ACategoria, APermiso);
    }
    bool Permiso(const QString& APermiso) const { return FPermisos->Permiso(APermiso); }

    TPermisos& Permisos() const { return *FPermisos; }
    zv::data::Connection& FDConnection() const { return *FFDConnection; }

protected:
    void CargarUsuario() override;

    zv::data::Connection* FFDConnection;
    std::unique_ptr<TPermisos> FPermisos;
};

// A database value read as a flag the way the ERP reads text settings: a number is true when not
// zero, "True"/"False" in any case, anything else (NULL included) is false.
bool ValorBooleano(const QVariant& AValor);
