/*
 * Makes Enter press a button that has keyboard focus. An event filter, owned by the button it
 * watches, handles Return or Enter with no modifier other than keypad and clicks the button.
 */
#include "platform/ui/EnterPress.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace zv::ui {

namespace {

class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // The filter is only ever installed on a button by pressOnEnter, so the watched object is
        // that button.
        auto* b = static_cast<QAbstractButton*>(watched);
        if (b->isEnabled() && !k->isAutoRepeat())
            b->click();
        // The key is consumed even when the button is disabled or the key is auto-repeating.
        // Holding Enter therefore clicks once.
        return true;
    }
};

} // namespace

void pressOnEnter(QAbstractButton* button)
{
    if (button)
        button->installEventFilter(new EnterPresses(button));
}

} // namespace zv::ui
