#include "foundation/Kavro.Usuarios.Datos.UI.h"

#include "foundation/fCambiarPassword.h"
#include "foundation/fEditarPerfil.h"
#include "foundation/fUsuariosPermisos.h"
#include "platform/ui/ModalShow.h"

#include <QDialog>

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
    // The screen refuses anyone but an administrator, and its data module checks again on every write.
    TfrmUsuariosPermisos frm(*this);
    frm.SetFDConnection(&FDConnection());
    return zv::ui::showModal(frm);
}
