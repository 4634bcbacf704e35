#pragma once
// The step of the delivery road in progress, for the exports' error texts. Set by the data module and
// the call frame alike; kept between calls on purpose.
#include <QString>

extern QString PasoActual;
