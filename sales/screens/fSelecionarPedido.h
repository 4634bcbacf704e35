#pragma once
// Picks one order of the order list that dmZarvek has open, read page by page. The chosen order is the
// focused row of the grid, as the find panel leaves it.
#include "sales/screens/fSelector.h"

namespace Ui {
class TfrmSelecionarPedido;
}

class TfrmSelecionarPedido : public TfrmSelector {
    Q_OBJECT
public:
    explicit TfrmSelecionarPedido(QWidget* AOwner = nullptr);
    ~TfrmSelecionarPedido() override;

    // The focused order's id_pedido, 0 when no row is focused.
    qint64 IDPedido() const;

private:
    std::unique_ptr<Ui::TfrmSelecionarPedido> ui;
};

// The picker while it is shown.
extern TfrmSelecionarPedido* frmSelecionarPedido;
