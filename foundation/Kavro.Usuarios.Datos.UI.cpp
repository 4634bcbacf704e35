#include "foundation/Kavro.Usuarios.Datos.UI.h"

namespace {

[[noreturn]] void pantallaNoDisponible(const QString& pantalla)
{
    throw EPantallaNoDisponible(
        QStringLiteral("La pantalla \"%1\" todavía no está disponible en esta versión").arg(pantalla));
}

} // namespace

bool TFDUsuarioUI::CambiarClave()
{
    pantallaNoDisponible(QStringLiteral("Cambiar contraseña"));
}

bool TFDUsuarioUI::EditarPerfil()
{
    pantallaNoDisponible(QStringLiteral("Editar perfil"));
}

int TFDUsuarioUI::EditarPermisos()
{
    if (!Administrador())
        throw EPermisoDenegado(
            QStringLiteral("Solo un administrador puede administrar los permisos de los usuarios"));
    pantallaNoDisponible(QStringLiteral("Permisos de usuarios"));
}
