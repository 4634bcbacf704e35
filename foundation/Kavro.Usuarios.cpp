/*
 * Loads a user by id through the subclass's CargarUsuario, raises with the user named when the
 * loaded one is missing or switched off, and resets every field to the no-user state.
 */
#include "foundation/Kavro.Usuarios.h"

void TUsuarioBase::SetIDUsuario(std::int32_t Value)
{
    FIDUsuario = Value;
    CargarUsuario();
}

void TUsuarioBase::ComprobarAcceso() const
{
    if (!FExiste)
        throw EUsuarioSinAcceso(QStringLiteral("No existe el usuario %1.").arg(FIDUsuario));
    if (!FAccesoActivo)
        throw EUsuarioSinAcceso(
            QStringLiteral("El usuario %1 (%2) no tiene acceso al sistema.").arg(FNombre).arg(FIDUsuario));
}

void TUsuarioBase::Reiniciar()
{
    FExiste = false;
    FAccesoActivo = false;
    FAdministrador = false;
    FAcceso = false;
    FIDUsuario = 0;
    FNombre.clear();
    FUsuario.clear();
}
