#pragma once
#include "foundation/Kavro.Validacion.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmEditarPermiso;
}
class TdmUsuariosPermisos;

// One permission row of the selected user: its option and whether it is granted. The row is posted
// or cancelled by whoever opened the dialog.
class TfrmEditarPermiso : public QDialog {
    Q_OBJECT
public:
    TfrmEditarPermiso(TdmUsuariosPermisos& ADatos, QWidget* AParent = nullptr);
    ~TfrmEditarPermiso() override;

    void btnGuardarClick();

private:
    std::unique_ptr<Ui::TfrmEditarPermiso> ui;
    TdmUsuariosPermisos& FDatos;
    TValidacion FValidacion;
};
