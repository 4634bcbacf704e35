#pragma once
// Picks an active client of the client list that dmZarvek has open.
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmBuscarCliente;
}
namespace zv::sales {
class SelectorGrid;
}

class TfrmBuscarCliente : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBuscarCliente(QWidget* AOwner = nullptr);
    ~TfrmBuscarCliente() override;

    // The focused client's id_cliente, 0 when no row is focused.
    qint64 IDCliente() const;

    void grdClienteDBTVFocusedRecordChanged();

    void done(int r) override;

private:
    std::unique_ptr<Ui::TfrmBuscarCliente> ui;
    std::unique_ptr<zv::sales::SelectorGrid> FSelector;
};

extern TfrmBuscarCliente* frmBuscarCliente;
