#pragma once
// The editor of one internal output or input of goods: return date, recipient, note, transport data
// and lines. The internal-movements screen opens the movement in the data module's cache, puts it into
// edit, sets the caption for its kind and shows this modally; on OK the screen numbers and saves it.
// The editor only validates.
#include "framework/uERPForms.h"

#include <memory>

namespace Ui {
class TfrmEditarSalidaInterna;
}
class TEdicionMovimiento;

class TfrmEditarSalidaInterna : public TERPFormEdit {
    Q_OBJECT
public:
    explicit TfrmEditarSalidaInterna(QWidget* AOwner = nullptr);
    ~TfrmEditarSalidaInterna() override;

    void btnAceptarClick();
    // The validator's extra test; clears ACorrecto to refuse.
    void ValidarDetalle(bool& ACorrecto);

private:
    std::unique_ptr<Ui::TfrmEditarSalidaInterna> ui;
    std::unique_ptr<TEdicionMovimiento> FEdicion;
};
