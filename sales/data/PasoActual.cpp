/*
 * Defines the shared PasoActual text, which stays empty until some code sets it.
 */
#include "sales/data/PasoActual.h"

QString PasoActual;
