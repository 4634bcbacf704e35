#pragma once
// What an order needs to be authorised: delivery date, payment conditions, delivery mode with its
// carrier, and delivery address. The export writes the status and saves.
#include "framework/uERPForms.h"

#include <memory>

namespace Ui {
class TfrmPedidoAutorizar;
}

class TfrmPedidoAutorizar : public TERPFormEdit {
    Q_OBJECT
public:
    explicit TfrmPedidoAutorizar(QWidget* AOwner = nullptr);
    ~TfrmPedidoAutorizar() override;

    void btnAceptarClick();

private:
    std::unique_ptr<Ui::TfrmPedidoAutorizar> ui;
};
