#pragma once
// The reason and detail of an order's cancellation. Accepting appends them as a block to the order's
// observations; the export writes the status and saves.
#include "framework/uERPForms.h"

#include <QString>

#include <memory>
#include <optional>

namespace Ui {
class TfrmCancelarPedido;
}

class TfrmCancelarPedido : public TERPFormEdit {
    Q_OBJECT
public:
    explicit TfrmCancelarPedido(QWidget* AOwner = nullptr);
    ~TfrmCancelarPedido() override;

    void btnAceptarClick();
    void AgregarDetalleCancelacion();

private:
    std::unique_ptr<Ui::TfrmCancelarPedido> ui;
    // The observations before the first acceptance: a save refused and accepted again appends the
    // block once.
    std::optional<QString> FObservaciones;
};

// The heading of the block and the reason's display name, written correctly: rows stored by the
// earlier system hold a garbled heading and keep it.
extern const QString kDetalleCancelacion;
extern const QString kMotivoCancelacion;
