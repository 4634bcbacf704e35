#pragma once
#include "foundation/Kavro.Validacion.Types.h"

// The validator the screens create.
class TValidacion : public TCustomValidacion {
    Q_OBJECT
public:
    using TCustomValidacion::TCustomValidacion;
};
