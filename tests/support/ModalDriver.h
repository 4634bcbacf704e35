#pragma once
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace zv::test {

// Acts on the next modal window that opens, from inside its own event loop, so that code which shows
// a modal screen can be driven by a test. Create it before the code under test runs.
class ModalDriver {
public:
    using Action = std::function<void(QWidget* modal)>;

    // `action` runs once, on the first modal widget seen after construction. `timeoutMs` guards a
    // test against a modal that never opens: the driver then gives up and `ran()` stays false. A check
    // that fails inside the action (ASSERT or EXPECT) fails the test and closes the modal.
    explicit ModalDriver(Action action, int timeoutMs = 10000);
    // Acts on the first modal `which` accepts; others (a progress window on a slow machine) are passed by.
    ModalDriver(std::function<bool(QWidget*)> which, Action action, int timeoutMs = 10000);
    ~ModalDriver();

    bool ran() const { return state_->ran; }
    QString title() const { return state_->title; }
    // True when a check failed inside the action; the driver then closed the modal and closes every modal
    // that opens while it lives.
    bool failed() const { return state_->failed; }

    // Ready-made actions.
    static Action accept();
    static Action reject();
    static Action clickButton(const QString& objectNameOrText);
    // Types into a named line edit, text edit, spin box or combo box of the modal.
    static Action fill(const QString& objectName, const QString& text);
    // Runs the actions in order on the same modal.
    static Action steps(std::initializer_list<Action> actions);

    // Shared with the timers that poll for the modal, which may outlive the driver.
    struct State {
        Action action;
        std::function<bool(QWidget*)> which;
        int timeoutMs = 0;
        QElapsedTimer clock;
        bool alive = true;
        bool ran = false;
        bool failed = false;
        QString title;
    };

private:
    std::shared_ptr<State> state_;
};

// Runs `step` every `everyMs` until it returns true. Only the pending timer holds it, so a poller that
// stops leaves nothing behind.
void pollUntil(std::function<bool()> step, int everyMs = 5);

// Finds a child widget by object name, or fails the current test.
QWidget* findChildOrFail(QWidget* parent, const QString& objectName);

} // namespace zv::test
