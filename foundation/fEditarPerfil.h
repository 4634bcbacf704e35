#pragma once
#include "foundation/Kavro.Validacion.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmEditarPerfil;
}
namespace zv::data {
class Connection;
}
class TFDUsuario;
class TdmUsuariosPermisos;

// The signed-in user's own name, initials, login name, e-mail address and mobile number.
class TfrmEditarPerfil : public QDialog {
    Q_OBJECT
public:
    TfrmEditarPerfil(TFDUsuario& AUsuario, QWidget* AParent = nullptr);
    ~TfrmEditarPerfil() override;

    // Opens the user's own row.
    void SetFDConnection(zv::data::Connection* Value);

    void btnGuardarClick();
    void done(int r) override;

private:
    void ValidarUsuarioLibre(bool& ACorrecto);

    std::unique_ptr<Ui::TfrmEditarPerfil> ui;
    TFDUsuario& FUsuario;
    zv::data::Connection* FFDConnection = nullptr;
    TdmUsuariosPermisos* FDatos;
    std::unique_ptr<TValidacion> FValidacion;
};
