#pragma once
#include "foundation/Kavro.Usuarios.Datos.h"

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
