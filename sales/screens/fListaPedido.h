#pragma once
// The order list of the deliveries' order header: the chosen order is left as the current row of
// the list, where the caller reads it.
#include "sales/screens/fSelector.h"

namespace Ui {
class TfrmListaPedido;
}

class TfrmListaPedido : public TfrmSelector {
    Q_OBJECT
public:
    explicit TfrmListaPedido(QWidget* AOwner = nullptr);
    ~TfrmListaPedido() override;

private:
    std::unique_ptr<Ui::TfrmListaPedido> ui;
};

extern TfrmListaPedido* frmListaPedido;
