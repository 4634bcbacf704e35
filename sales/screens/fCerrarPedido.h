#pragma once
// Confirms the closing of an order; the export writes the status and the close date.
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmCerrarPedido;
}

class TfrmCerrarPedido : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCerrarPedido(QWidget* AOwner = nullptr);
    ~TfrmCerrarPedido() override;

    void btnAceptarClick();

private:
    std::unique_ptr<Ui::TfrmCerrarPedido> ui;
};
