#include "foundation/Kavro.Validacion.h"
