#pragma once
#include "foundation/Kavro.Usuarios.Datos.h"

// A screen that this build does not have yet.
ZV_DECLARE_EXCEPTION(EPantallaNoDisponible, zv::Exception);
// The signed-in user lacks the right the operation needs.
ZV_DECLARE_EXCEPTION(EPermisoDenegado, zv::Exception);

// The user with the screens that change the password, edit the profile and administer permissions.
class TFDUsuarioUI : public TFDUsuario {
public:
    using TFDUsuario::TFDUsuario;

    using TFDUsuario::CambiarClave;
    // True when the user accepted the change-password screen.
    bool CambiarClave() override;
    // True when the user accepted the profile screen.
    bool EditarPerfil() override;
    // The permission administration screen's modal result; only administrators may open it.
    int EditarPermisos();
};
