#include "framework/uERPForms.h"

#include <mutex>

void InicializarERPForms()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QString& ruta = RutaRegistroForms();
        if (!ruta.endsWith(u'\\'))
            ruta += u'\\';
        ruta += QLatin1String(ProductoRegistro);
    });
}

namespace {
// Unit initialisation; the constructor below repeats it for a build that links this unit late.
[[maybe_unused]] const bool inicializado = (InicializarERPForms(), true);
} // namespace

TERPFormEdit::TERPFormEdit(QWidget* AOwner)
    : TKavroFormEdit(AOwner), validacion_(std::make_unique<TValidacion>())
{
    InicializarERPForms();
}

TERPFormEdit::~TERPFormEdit() = default;
