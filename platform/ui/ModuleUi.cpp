/*
 * Keeps one application-wide event filter alive while any ModuleUi exists. The filter localizes
 * each file dialog as it is shown, lets Enter press only the focused button it reaches, and sends
 * the find shortcut to a visible find panel of the window's grids. pressOnEnter gives a single
 * button the same Enter handling through its own filter.
 */
#include "platform/ui/ModuleUi.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/Translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace zv::ui {

namespace {

bool isEnter(const QKeyEvent* k)
{
    // Keypad Enter still counts; any other modifier, such as Ctrl, makes the key not Enter.
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Enter on a button: pressed once per key, never on the key's repeat.
bool pressButton(QAbstractButton* b, const QKeyEvent* k)
{
    if (b->isEnabled() && !k->isAutoRepeat())
        b->click();
    // Returns true even for a disabled button or a repeat, so the key never reaches the default
    // button.
    return true;
}

// The find panel Ctrl+F goes to from `w`: its own list's, else the first list of its window.
QLineEdit* findPanelFor(QWidget* w)
{
    QWidget* window = w->window();
    QLineEdit* first = nullptr;
    for (DataGrid* g : window->findChildren<DataGrid*>()) {
        QLineEdit* find = g->findPanel();
        if (!find || !find->isVisible() || !find->isEnabled() || g->window() != window)
            continue;
        if (g->isAncestorOf(w))
            return find;
        if (!first)
            first = find;
    }
    return first;
}

class Rules : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* files = qobject_cast<QFileDialog*>(watched))
                localizeFileDialog(*files);
            return false;
        }
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* k = static_cast<QKeyEvent*>(event);
        if (isEnter(k)) {
            if (auto* b = qobject_cast<QAbstractButton*>(watched); b && b->hasFocus())
                return pressButton(b, k);
            return false;
        }
        if (k->matches(QKeySequence::Find)) {
            if (QLineEdit* find = findPanelFor(static_cast<QWidget*>(watched))) {
                find->setFocus(Qt::ShortcutFocusReason);
                find->selectAll();
                return true;
            }
        }
        return false;
    }
};

// One filter however many data modules live at once (a test may hold two).
int gUsers = 0;
QPointer<Rules> gRules;

class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(event)))
            return false;
        return pressButton(static_cast<QAbstractButton*>(watched), static_cast<QKeyEvent*>(event));
    }
};

} // namespace

ModuleUi::ModuleUi()
{
    // Only the first owner installs the filter, and only when a QApplication exists; later owners
    // just add to the count.
    if (gUsers++ == 0 && qApp) {
        gRules = new Rules;
        qApp->installEventFilter(gRules);
    }
}

ModuleUi::~ModuleUi()
{
    // The last owner deletes it; the QPointer is null if it was already destroyed, making the
    // delete a no-op.
    if (--gUsers == 0)
        delete gRules.data();
}

void pressOnEnter(QAbstractButton* button)
{
    // The filter is parented to the button, so it goes away with it.
    if (button)
        button->installEventFilter(new EnterPresses(button));
}

} // namespace zv::ui
