#pragma once
// A grid column painted in one of the data module's shared grid styles.
#include "framework/dBase.h"
#include "platform/ui/DataGrid.h"

// The column with the style's background and text colour, where the style sets them.
zv::ui::GridColumn ConEstilo(zv::ui::GridColumn AColumna, const TEstiloGrid& AEstilo);
