#pragma once
// The order-line picker of the delivery editor: the caller opens dmZarvek.fdqPedidoDetalle on the
// order first and reads the chosen line from that dataset's current row after Aceptar.
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmSeleccionarPedidoPartida;
}
namespace zv::data {
class DatasetModel;
}

class TfrmSeleccionarPedidoPartida : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSeleccionarPedidoPartida(QWidget* AOwner = nullptr);
    ~TfrmSeleccionarPedidoPartida() override;

    void grdPartidasDBTVDblClick();
    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmSeleccionarPedidoPartida> ui;
    std::unique_ptr<zv::data::DatasetModel> FModelo;
};
