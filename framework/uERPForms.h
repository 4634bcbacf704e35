#pragma once
#include "foundation/Kavro.Forms.h"

// The product's sub-key below the registry root of the grid layouts.
inline constexpr const char* ProductoRegistro = "Tessaro";

// Appends the product's sub-key to RutaRegistroForms, once per load of the module.
void InicializarERPForms();

// Base of the ERP's edit screens, with the validator they register their required controls with.
class TERPFormEdit : public TKavroFormEdit {
    Q_OBJECT
public:
    explicit TERPFormEdit(QWidget* AOwner = nullptr);
    ~TERPFormEdit() override;

    // Hides the base form's validator, which stays empty.
    TValidacion* Validacion() const { return validacion_.get(); }
    // Accept with this form's validator.
    bool Aceptar(QWidget* ABotonAceptar) { return TKavroFormEdit::Aceptar(ABotonAceptar, *validacion_); }
    using TKavroFormEdit::Aceptar;

private:
    std::unique_ptr<TValidacion> validacion_;
};
