#pragma once
// The client data held on the order: business name, tax id, delivery address and contact, typed or
// copied from the client's stored addresses and contacts. It writes straight into the cached order
// row and has no accept step of its own.
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmPedidoDatosCliente;
}

class TfrmPedidoDatosCliente : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPedidoDatosCliente(QWidget* AOwner = nullptr);
    ~TfrmPedidoDatosCliente() override;

    void SetCampos();
    void FormShow();
    void btnTomarContactoClick();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmPedidoDatosCliente> ui;
};

// The dialog while the order editor shows it.
extern TfrmPedidoDatosCliente* frmPedidoDatosCliente;
