#pragma once
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmDuplicarPermisos;
}
class TdmUsuariosPermisos;

// Picks the user whose permissions are copied; picking does not move the screen's user list.
class TfrmDuplicarPermisos : public QDialog {
    Q_OBJECT
public:
    TfrmDuplicarPermisos(TdmUsuariosPermisos& ADatos, QWidget* AParent = nullptr);
    ~TfrmDuplicarPermisos() override;

    // The picked user's id, 0 before one is picked.
    qint64 IDUsuario() const;

private:
    std::unique_ptr<Ui::TfrmDuplicarPermisos> ui;
};

// The copy dialog while it is open.
extern TfrmDuplicarPermisos* frmDuplicarPermisos;
