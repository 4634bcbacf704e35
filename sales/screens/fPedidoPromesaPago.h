#pragma once
// The order's payment conditions and payment promises, through the payment conditions frame.
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmPedidoPromesaPago;
}

class TfrmPedidoPromesaPago : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPedidoPromesaPago(QWidget* AOwner = nullptr);
    ~TfrmPedidoPromesaPago() override;

    void btnAceptarClick();

private:
    std::unique_ptr<Ui::TfrmPedidoPromesaPago> ui;
};
