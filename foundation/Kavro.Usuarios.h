#pragma once
#include "platform/os/Error.h"

#include <QString>

#include <cstdint>

// The signed-in user lacks the right the operation needs.
ZV_DECLARE_EXCEPTION(EPermisoDenegado, zv::Exception);
// The id the host passed names no user, or one whose access is switched off.
ZV_DECLARE_EXCEPTION(EUsuarioSinAcceso, zv::Exception);

enum class TLoginResult {
    lrCorrecto, // signed in
    lrNoExiste, // no user with that name and password
    lrNoAcceso  // the user exists but access is switched off
};

// The signed-in user of the ERP, independent of any database: its state and what it can do.
class TUsuarioBase {
public:
    TUsuarioBase() = default;
    virtual ~TUsuarioBase() = default;
    TUsuarioBase(const TUsuarioBase&) = delete;
    TUsuarioBase& operator=(const TUsuarioBase&) = delete;

    bool Administrador() const { return FAdministrador; }
    bool Acceso() const { return FAcceso; }
    const QString& Nombre() const { return FNombre; }
    // The name of the last successful sign-in; loading by id leaves it empty.
    const QString& Usuario() const { return FUsuario; }
    std::int32_t IDUsuario() const { return FIDUsuario; }
    // Stores the id, then loads that user's row (again, when it is the same id).
    void SetIDUsuario(std::int32_t Value);
    // The loaded id names a row of the users.
    bool Existe() const { return FExiste; }
    // That row's access is switched on: only then does the user hold any right.
    bool AccesoActivo() const { return FAccesoActivo; }
    // Raises EUsuarioSinAcceso, naming the user, unless the loaded one exists with its access on.
    void ComprobarAcceso() const;

    // Signs in with the password as the user typed it.
    virtual TLoginResult Login(const QString& AUsuario, const QString& AClave) = 0;
    virtual bool CambiarClave() = 0;
    virtual bool EditarPerfil() = 0;

protected:
    virtual void CargarUsuario() = 0;
    // No user: not an administrator, no access, id 0, no names.
    void Reiniciar();

    bool FAdministrador = false;
    bool FAcceso = false;
    QString FNombre;
    QString FUsuario;
    std::int32_t FIDUsuario = 0;
    bool FExiste = false;
    bool FAccesoActivo = false;
};
