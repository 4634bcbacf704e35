#pragma once
// The order list of the deliveries' order header, read page by page. The chosen order is the focused
// row the find panel leaves.
#include "sales/screens/fSelector.h"

namespace Ui {
class TfrmListaPedido;
}

class TfrmListaPedido : public TfrmSelector {
    Q_OBJECT
public:
    explicit TfrmListaPedido(QWidget* AOwner = nullptr);
    ~TfrmListaPedido() override;

    // The focused order's id_pedido, 0 when no row is focused.
    qint64 IDPedido() const;

private:
    std::unique_ptr<Ui::TfrmListaPedido> ui;
};

extern TfrmListaPedido* frmListaPedido;
