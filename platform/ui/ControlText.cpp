/*
 * Reads and moves the state of a screen's controls for required-field checks and the accept path.
 * controlText and controlLabel only read a widget. focusControl brings forward the pages a control
 * sits on before focusing it. handOverFocus makes each committing control of a window hand its
 * edit to its field; on a refusal it calls focusControl to put the user back on the control that
 * refused, then rethrows.
 */
#include "platform/ui/ControlText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <vector>

namespace zv::ui {

std::optional<QString> controlText(const QWidget* control)
{
    if (!control)
        return std::nullopt;
    // Our own controls are asked first, so one that is also a combo or line edit reports its own
    // text rather than Qt's.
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
    // Any other widget is read through a readable "text" property; without one, it has no text.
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
                // A tab widget's pages sit in a stack whose parent is the tab widget; setting the
                // tab index keeps the tab bar in step with the page.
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

QString controlLabel(const QWidget* control)
{
    if (!control)
        return {};
    for (const QLabel* l : control->window()->findChildren<QLabel*>()) {
        if (l->buddy() != control)
            continue;
        QString t = l->text();
        // Drops each accelerator '&' but turns a doubled one into one: "&Name:" gives "Name", and
        // "A&&B" gives "A&B".
        t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        t = t.trimmed();
        if (t.endsWith(u':'))
            t.chop(1);
        return t.trimmed();
    }
    // When no label in the window names the control as its buddy, the accessible name is used,
    // which may be empty.
    return control->accessibleName();
}

void handOverFocus(QWidget* target)
{
    if (!target)
        return;
    QWidget* window = target->window();
    // The control being typed in first, then the others in the order Tab walks them.
    std::vector<QPointer<QWidget>> controls;
    auto add = [&](QWidget* w) {
        if (w && w->isEnabled() && dynamic_cast<ValueCommitter*>(w) &&
            std::find(controls.begin(), controls.end(), w) == controls.end())
            controls.emplace_back(w);
    };
    // The focus may sit on an inner child, such as a spin box's line edit, so the first committer
    // found going up from it is the one being typed in.
    for (QWidget* w = window->focusWidget(); w && w != window; w = w->parentWidget())
        if (dynamic_cast<ValueCommitter*>(w)) {
            add(w);
            break;
        }
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        add(w);
    // A commit may delete controls; their guards then read null and are skipped.
    for (const QPointer<QWidget>& w : controls) {
        if (!w)
            continue;
        try {
            dynamic_cast<ValueCommitter*>(w.data())->commitValue();
        } catch (...) {
            // Focus moves to the refusing control unless it, or one of its children, already holds
            // it; the later controls stay uncommitted and target gets no focus.
            QWidget* now = QApplication::focusWidget();
            if (w && now != w && !w->isAncestorOf(now))
                focusControl(w);
            throw;
        }
    }
    target->setFocus(Qt::OtherFocusReason);
}

} // namespace zv::ui
