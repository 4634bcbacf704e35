#pragma once
// Picks one order of the order list that dmZarvek has open. The chosen order is the focused row of
// the grid, as the find panel leaves it.
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmSelecionarPedido;
}
namespace zv::sales {
class SelectorGrid;
}

class TfrmSelecionarPedido : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecionarPedido(QWidget* AOwner = nullptr);
    ~TfrmSelecionarPedido() override;

    // The focused order's id_pedido, 0 when no row is focused.
    qint64 IDPedido() const;

    void FormShow();
    void grdPedidosDBTVDblClick();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmSelecionarPedido> ui;
    std::unique_ptr<zv::sales::SelectorGrid> FSelector;
};

// The picker while it is shown.
extern TfrmSelecionarPedido* frmSelecionarPedido;
