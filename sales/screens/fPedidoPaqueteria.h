#pragma once
// How the order is delivered: the mode and, for an outside carrier, the carrier, its service mode,
// who pays the freight, the carrier's invoice and the cost. Its own validator is run by the dialog
// that embeds it; it can be made read-only.
#include "foundation/Kavro.Validacion.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TfraPedidoPaqueteria;
}
class TSoloLectura;

class TfraPedidoPaqueteria : public QWidget {
    Q_OBJECT
public:
    explicit TfraPedidoPaqueteria(QWidget* AOwner = nullptr);
    ~TfraPedidoPaqueteria() override;

    void SetCampos();
    TValidacion* Validacion() const { return FValidacion.get(); }
    bool ReadOnly() const { return FReadOnly; }
    void setReadOnly(bool Value);

    // Enables the carrier controls and the cost by the chosen mode.
    void dcbModoEntregaPropertiesEditValueChanged();

private:
    void ValidarExtra(bool& ACorrecto);

    std::unique_ptr<Ui::TfraPedidoPaqueteria> ui;
    std::unique_ptr<TValidacion> FValidacion;
    TSoloLectura* FSoloLectura;
    bool FReadOnly = false;
    QMetaObject::Connection FCambioModo;
};
