#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace zv::test {

// Acts on the next modal window that opens, from inside its own event loop, so that code which shows
// a modal screen can be driven by a test. Create it before the code under test runs.
class ModalDriver {
public:
    using Action = std::function<void(QWidget* modal)>;

    // `action` runs once, on the first modal widget seen after construction. `timeoutMs` guards a
    // test against a modal that never opens: the driver then gives up and `ran()` stays false.
    explicit ModalDriver(Action action, int timeoutMs = 10000);
    ~ModalDriver();

    bool ran() const { return *ran_; }
    QString title() const { return *title_; }

    // Ready-made actions.
    static Action accept();
    static Action reject();
    static Action clickButton(const QString& objectNameOrText);
    // Types into a named line edit, text edit, spin box or combo box of the modal.
    static Action fill(const QString& objectName, const QString& text);
    // Runs the actions in order on the same modal.
    static Action steps(std::initializer_list<Action> actions);

private:
    std::shared_ptr<bool> ran_;
    std::shared_ptr<QString> title_;
    std::shared_ptr<bool> alive_;
};

// Finds a child widget by object name, or fails the current test.
QWidget* findChildOrFail(QWidget* parent, const QString& objectName);

} // namespace zv::test
