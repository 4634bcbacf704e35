/*
 * Replaces the column's customDraw so each cell takes the style's background and text colour,
 * applying only the colours that are valid.
 */
#include "sales/screens/EstiloColumna.h"

zv::ui::GridColumn ConEstilo(zv::ui::GridColumn AColumna, const TEstiloGrid& AEstilo)
{
    AColumna.customDraw = [AEstilo](const QModelIndex&, QStyleOptionViewItem& o) {
        if (AEstilo.Fondo.isValid())
            o.backgroundBrush = AEstilo.Fondo;
        if (AEstilo.Texto.isValid())
            o.palette.setColor(QPalette::Text, AEstilo.Texto);
    };
    return AColumna;
}
