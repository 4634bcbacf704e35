#pragma once
// Picks an active client of the client list that dmZarvek has open. A double click does not pick:
// only the select button or Enter does.
#include "sales/screens/fSelector.h"

namespace Ui {
class TfrmBuscarCliente;
}

class TfrmBuscarCliente : public TfrmSelector {
    Q_OBJECT
public:
    explicit TfrmBuscarCliente(QWidget* AOwner = nullptr);
    ~TfrmBuscarCliente() override;

    // The focused client's id_cliente, 0 when no row is focused.
    qint64 IDCliente() const;

private:
    std::unique_ptr<Ui::TfrmBuscarCliente> ui;
};

extern TfrmBuscarCliente* frmBuscarCliente;
