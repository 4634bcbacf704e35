#include "foundation/Kavro.Usuarios.Datos.UI.h"

#include "foundation/fCambiarPassword.h"
#include "foundation/fEditarPerfil.h"
#include "platform/ui/ModalShow.h"

#include <QDialog>

namespace {

[[noreturn]] void pantallaNoDisponible(const QString& pantalla)
{
    throw EPantallaNoDisponible(
        QStringLiteral("La pantalla \"%1\" todavía no está disponible en esta versión").arg(pantalla));
}

} // namespace

bool TFDUsuarioUI::CambiarClave()
{
    TfrmCambiarPassword frm(*this);
    return zv::ui::showModal(frm) == QDialog::Accepted;
}

bool TFDUsuarioUI::EditarPerfil()
{
    TfrmEditarPerfil frm(*this);
    frm.SetFDConnection(&FDConnection());
    return zv::ui::showModal(frm) == QDialog::Accepted;
}

int TFDUsuarioUI::EditarPermisos()
{
    if (!Administrador())
        throw EPermisoDenegado(
            QStringLiteral("Solo un administrador puede administrar los permisos de los usuarios"));
    pantallaNoDisponible(QStringLiteral("Permisos de usuarios"));
}
