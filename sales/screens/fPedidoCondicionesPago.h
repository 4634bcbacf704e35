#pragma once
// The order's payment conditions: kind of payment, advance, number of payments and, per payment, a
// paid mark and a promised date. Its own validator is run by the dialog that embeds it.
#include "foundation/Kavro.Validacion.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TfraPedidoCondicionesPago;
}

class TfraPedidoCondicionesPago : public QWidget {
    Q_OBJECT
public:
    explicit TfraPedidoCondicionesPago(QWidget* AOwner = nullptr);
    ~TfraPedidoCondicionesPago() override;

    void SetCampos();
    TValidacion* Validacion() const { return FValidacion.get(); }

    // Payments 2 to 5 and their dates follow the stored number of payments.
    void dcbTotalpagosPropertiesEditValueChanged();

private:
    void ValidarExtra(bool& ACorrecto);

    std::unique_ptr<Ui::TfraPedidoCondicionesPago> ui;
    std::unique_ptr<TValidacion> FValidacion;
};
