#include "foundation/Kavro.Usuarios.h"

void TUsuarioBase::SetIDUsuario(std::int32_t Value)
{
    FIDUsuario = Value;
    CargarUsuario();
}

void TUsuarioBase::Reiniciar()
{
    FAdministrador = false;
    FAcceso = false;
    FIDUsuario = 0;
    FNombre.clear();
    FUsuario.clear();
}
