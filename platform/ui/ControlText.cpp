#include "platform/ui/ControlText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace zv::ui {

std::optional<QString> controlText(const QWidget* control)
{
    if (!control)
        return std::nullopt;
    if (const auto* own = dynamic_cast<const TextControl*>(control))
        return own->controlText();
    if (const auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(control))
        return s->text();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(control))
        return p->toPlainText();
    if (const auto* t = qobject_cast<const QTextEdit*>(control))
        return t->toPlainText();
    // A caption is not a value.
    if (qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLabel*>(control) ||
        qobject_cast<const QAbstractItemView*>(control))
        return std::nullopt;
    const QMetaObject* mo = control->metaObject();
    const int i = mo->indexOfProperty("text");
    if (i < 0 || !mo->property(i).isReadable())
        return std::nullopt;
    return mo->property(i).read(control).toString();
}

void focusControl(QWidget* control)
{
    if (!control)
        return;
    // Outermost page last, so nested pages all end up in front.
    QWidget* child = control;
    for (QWidget* p = control->parentWidget(); p; child = p, p = p->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(p)) {
            const int i = stack->indexOf(child);
            if (i >= 0) {
                if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    tabs->setCurrentIndex(i);
                else
                    stack->setCurrentIndex(i);
            }
        }
        if (p->isWindow())
            break;
    }
    control->setFocus(Qt::OtherFocusReason);
}

void handOverFocus(QWidget* target)
{
    if (!target)
        return;
    QPointer<QWidget> old = target->window()->focusWidget();
    target->setFocus(Qt::OtherFocusReason);
    for (QWidget* w = old; w && w != target; w = w->parentWidget()) {
        if (auto* c = dynamic_cast<ValueCommitter*>(w)) {
            c->commitValue();
            break;
        }
        if (w->isWindow())
            break;
    }
}

} // namespace zv::ui
