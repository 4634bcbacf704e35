#pragma once
// The order list of the deliveries' order header: the chosen order is left as the current row of
// the list, where the caller reads it.
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmListaPedido;
}
namespace zv::sales {
class SelectorGrid;
}

class TfrmListaPedido : public QDialog {
    Q_OBJECT
public:
    explicit TfrmListaPedido(QWidget* AOwner = nullptr);
    ~TfrmListaPedido() override;

    void FormShow();
    void grdPedidosDBTVDblClick();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmListaPedido> ui;
    std::unique_ptr<zv::sales::SelectorGrid> FSelector;
};

extern TfrmListaPedido* frmListaPedido;
