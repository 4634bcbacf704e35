#pragma once
// The order's collection note; an empty note sends no message to administration.
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmPedidoCobranza;
}

class TfrmPedidoCobranza : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPedidoCobranza(QWidget* AOwner = nullptr);
    ~TfrmPedidoCobranza() override;

    void done(int r) override;

private:
    std::unique_ptr<Ui::TfrmPedidoCobranza> ui;
};
