#include "foundation/Kavro.Forms.h"

#include "platform/ui/ControlText.h"

QString& RutaRegistroForms()
{
    static QString ruta = QStringLiteral("\\software\\kvo\\Forms");
    return ruta;
}

TKavroFormEdit::TKavroFormEdit(QWidget* AOwner)
    : QDialog(AOwner), validacion_(std::make_unique<TValidacion>())
{
}

TKavroFormEdit::~TKavroFormEdit() = default;

void TKavroFormEdit::setNuevo(bool Value)
{
    nuevo_ = Value;
    NuevoCambiado();
}

bool TKavroFormEdit::Aceptar(QWidget* ABotonAceptar, TValidacion& AValidacion)
{
    zv::ui::handOverFocus(ABotonAceptar);
    if (!AValidacion.Validar())
        return false;
    accept();
    return true;
}
