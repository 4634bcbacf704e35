#pragma once
// Picks a product or raw material of the catalogue that dmZarvek has open.
#include "sales/data/dZarvek.h"
#include "sales/screens/fSelector.h"

namespace Ui {
class TfrmBuscarProducto;
}

class TfrmBuscarProducto : public TfrmSelector {
    Q_OBJECT
public:
    explicit TfrmBuscarProducto(QWidget* AOwner = nullptr);
    ~TfrmBuscarProducto() override;

    // The focused row's catalogue ID, 0 when no row is focused.
    qint64 IDProducto() const;
    // The focused row by id and kind, as the order lines need it; ID 0 when no row is focused.
    TArticuloCatalogo Articulo() const;

private:
    std::unique_ptr<Ui::TfrmBuscarProducto> ui;
};

extern TfrmBuscarProducto* frmBuscarProducto;
