/*
 * Helpers the order's action dialogs share: date editors shown without time in Spanish (Mexico),
 * binding controls to dmZarvek's order DataSource, and TSoloLectura. TSoloLectura makes a DBEdit
 * read-only through the control's own state. Any other control gets an event filter that eats
 * mouse, wheel and key input, keyed by a dynamic property so one TSoloLectura can serve many
 * controls.
 */
#include "sales/screens/uPedidoAcciones.h"

#include "platform/ui/DataControls.h"
#include "sales/data/dZarvek.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLocale>

void FormatoFecha(zv::ui::DBDateEdit* AFecha, const QString& AFormato)
{
    AFecha->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    AFecha->setTimeShown(false);
    AFecha->setDisplayFormat(AFormato);
}

void EnlazarPedido(zv::ui::FieldBindings ACampos)
{
    zv::ui::bindFields(&dmZarvek->dtsPedidos, ACampos);
}

namespace {
const char* const kSoloLectura = "zvSoloLectura";
}

void TSoloLectura::Aplicar(QWidget* AControl, bool AReadOnly)
{
    if (auto* edit = dynamic_cast<zv::ui::DBEdit*>(AControl)) {
        edit->setReadOnlyControl(AReadOnly);
        return;
    }
    AControl->setProperty(kSoloLectura, AReadOnly);
    // The filter is removed first, so turning read-only on twice leaves one filter installed and
    // turning it off leaves none.
    AControl->removeEventFilter(this);
    if (AReadOnly)
        AControl->installEventFilter(this);
}

bool TSoloLectura::eventFilter(QObject* AObjeto, QEvent* AEvento)
{
    // The property decides, not the filter's presence: a control whose property is false passes
    // every event.
    if (!AObjeto->property(kSoloLectura).toBool())
        return false;
    switch (AEvento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Moving on, accepting and closing still work.
        const int k = static_cast<QKeyEvent*>(AEvento)->key();
        // Every other key is eaten, typing and arrows included, so a combo's arrow keys cannot
        // change its value.
        return k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_Escape && k != Qt::Key_Return &&
               k != Qt::Key_Enter;
    }
    default:
        return false;
    }
}
