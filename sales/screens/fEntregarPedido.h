#pragma once
// The exit date and number of an order being delivered. The export writes the status and saves.
#include "framework/uERPForms.h"

#include <memory>

namespace Ui {
class TfrmEntregarPedido;
}

class TfrmEntregarPedido : public TERPFormEdit {
    Q_OBJECT
public:
    explicit TfrmEntregarPedido(QWidget* AOwner = nullptr);
    ~TfrmEntregarPedido() override;

    void btnAceptarClick();

private:
    std::unique_ptr<Ui::TfrmEntregarPedido> ui;
};

// The display name of the exit number; the label reads the same.
extern const QString kNumeroSalida;
