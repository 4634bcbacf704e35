#pragma once
// Picks a product or raw material of the catalogue that dmZarvek has open.
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmBuscarProducto;
}
namespace zv::sales {
class SelectorGrid;
}

class TfrmBuscarProducto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBuscarProducto(QWidget* AOwner = nullptr);
    ~TfrmBuscarProducto() override;

    // The focused row's catalogue ID, 0 when no row is focused.
    qint64 IDProducto() const;

    void FormShow();
    void grdComercializacionDBTVFocusedRecordChanged();
    void grdComercializacionDBTVDblClick();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmBuscarProducto> ui;
    std::unique_ptr<zv::sales::SelectorGrid> FSelector;
};

extern TfrmBuscarProducto* frmBuscarProducto;
