#pragma once
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmPedidosProduccion;
}
namespace zv::data {
class DatasetModel;
}
class TdmZarvek;

// Read-only list of the production orders of one sales order, with their average progress.
class TfrmPedidosProduccion : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPedidosProduccion(TdmZarvek& dm, QWidget* parent = nullptr);
    ~TfrmPedidosProduccion() override;

    // "0 %" of the average of Avance, empty when there is no production order.
    QString PromedioAvance() const;

private:
    std::unique_ptr<Ui::TfrmPedidosProduccion> ui;
    std::unique_ptr<zv::data::DatasetModel> modelo_;
    TdmZarvek& dm_;
};
