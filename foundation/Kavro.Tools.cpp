#include "foundation/Kavro.Tools.h"

#include "platform/ui/BusyCursor.h"

void CursorEspera()
{
    zv::ui::setBusyCursor();
}

void CursorNormal()
{
    zv::ui::setNormalCursor();
}
