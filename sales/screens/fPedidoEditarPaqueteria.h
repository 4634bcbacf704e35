#pragma once
// The order's delivery mode and carrier data, through the parcel frame.
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmPedidoEditarPaqueteria;
}

class TfrmPedidoEditarPaqueteria : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPedidoEditarPaqueteria(QWidget* AOwner = nullptr);
    ~TfrmPedidoEditarPaqueteria() override;

    bool ReadOnly() const { return FReadOnly; }
    void setReadOnly(bool Value);
    void btnAceptarClick();

private:
    std::unique_ptr<Ui::TfrmPedidoEditarPaqueteria> ui;
    bool FReadOnly = false;
};
