/*
 * Drives a modal window from inside its own event loop. The constructor starts a chain of timers
 * that checks for the active modal widget every 5 ms, and runs the action once on the first
 * visible one the filter accepts. The driver and its timers share one State through a shared_ptr,
 * so a timer that fires after the driver is gone reads alive as false and stops. Checks inside the
 * action are collected and reported again with the modal's title. A failure starts a sweep that
 * closes modals while the driver lives. The ready-made actions are plain lambdas that steps can
 * chain.
 */
#include "tests/support/ModalDriver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace zv::test {

namespace {

// Rejecting a dialog makes its exec() return Rejected, which hands control back to the code that
// opened it; any other widget is closed.
void closeModal(QWidget* w)
{
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

// Once a check has failed inside a modal, every modal that is still open or opens later while the driver
// lives is closed, so the code under test returns and the test ends at once instead of waiting for ctest's
// timeout.
void sweep(std::shared_ptr<ModalDriver::State> state)
{
    // The destructor clears alive, which ends this chain at its next tick.
    if (!state->alive)
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        closeModal(modal);
    QTimer::singleShot(5, [state] { sweep(state); });
}

// Runs the action with its checks collected, then hands them on to the test. A failed ASSERT returns from the
// action only; the modal it leaves open is closed here.
void runAction(const std::shared_ptr<ModalDriver::State>& state, QWidget* modal)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter collect(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // Exceptions become failures here, so they are reported like any failed check instead of
        // leaving the action and reaching the event loop that runs the timer.
        try {
            state->action(modal);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "Exception inside the modal: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "Unknown exception inside the modal";
        }
    }
    bool failed = false;
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult& r = results.GetTestPartResult(i);
        if (!r.failed())
            continue;
        failed = true;
        // Each collected failure is reported again at the line where its check was written; a
        // result without a file name falls back to this file.
        ADD_FAILURE_AT(r.file_name() ? r.file_name() : __FILE__, r.line_number())
            << r.message() << "\n(inside the modal '" << state->title.toStdString() << "')";
    }
    if (failed) {
        state->failed = true;
        sweep(state);
    }
}

void poll(std::shared_ptr<ModalDriver::State> state)
{
    if (!state->alive || state->ran)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // A modal the filter refuses is left open and polling goes on, so a progress window is passed
    // by without being touched.
    if (modal && modal->isVisible() && (!state->which || state->which(modal))) {
        // ran is set first and no further poll is queued, so the action runs at most once.
        state->ran = true;
        state->title = modal->windowTitle();
        runAction(state, modal);
        return;
    }
    // Past the timeout the chain only stops: nothing fails here, and ran() stays false for the
    // test to check.
    if (state->clock.elapsed() > state->timeoutMs)
        return;
    QTimer::singleShot(5, [state] { poll(state); });
}

} // namespace

ModalDriver::ModalDriver(Action action, int timeoutMs) : state_(std::make_shared<State>())
{
    state_->action = std::move(action);
    state_->timeoutMs = timeoutMs;
    state_->clock.start();
    // The first poll runs only once control reaches an event loop, such as the one the modal's
    // exec() starts, so the driver must exist before the code that opens the modal.
    QTimer::singleShot(0, [state = state_] { poll(state); });
}

ModalDriver::ModalDriver(std::function<bool(QWidget*)> which, Action action, int timeoutMs)
    : ModalDriver(std::move(action), timeoutMs)
{
    // This cannot race the poll the delegated constructor queued, because that poll waits for the
    // event loop.
    state_->which = std::move(which);
}

ModalDriver::~ModalDriver()
{
    state_->alive = false;
}

void pollUntil(std::function<bool()> step, int everyMs)
{
    // Only this pending lambda holds step. Each false result queues a fresh copy; a true result
    // lets the last copy go.
    QTimer::singleShot(everyMs, [step = std::move(step), everyMs] {
        if (!step())
            pollUntil(step, everyMs);
    });
}

ModalDriver::Action ModalDriver::accept()
{
    return [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->accept();
        else
            w->close();
    };
}

ModalDriver::Action ModalDriver::reject()
{
    return [](QWidget* w) { closeModal(w); };
}

ModalDriver::Action ModalDriver::clickButton(const QString& objectNameOrText)
{
    return [objectNameOrText](QWidget* w) {
        const auto buttons = w->findChildren<QAbstractButton*>();
        for (QAbstractButton* b : buttons) {
            // Text is matched with mnemonic ampersands removed, so "Sí" finds a button labelled
            // "&Sí"; the first match in findChildren order wins.
            if (b->objectName() == objectNameOrText || b->text().remove('&') == objectNameOrText) {
                // As a user would: only a button that is shown and enabled can be clicked.
                if (!QTest::qWaitFor([b] { return b->isVisible() && b->isEnabled(); })) {
                    ADD_FAILURE() << "Button '" << objectNameOrText.toStdString() << "' on modal '"
                                  << w->windowTitle().toStdString() << "' is hidden or disabled";
                    // Rejecting lets the dialog's exec() return; the failure recorded above also
                    // makes runAction start the sweep.
                    if (auto* d = qobject_cast<QDialog*>(w))
                        d->reject();
                    return;
                }
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "No button '" << objectNameOrText.toStdString() << "' on modal '"
                      << w->windowTitle().toStdString() << "'";
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    };
}

ModalDriver::Action ModalDriver::fill(const QString& objectName, const QString& text)
{
    return [objectName, text](QWidget* w) {
        QWidget* target = findChildOrFail(w, objectName);
        if (!target)
            return;
        target->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(target))
            e->setText(text);
        else if (auto* t = qobject_cast<QTextEdit*>(target))
            t->setPlainText(text);
        else if (auto* p = qobject_cast<QPlainTextEdit*>(target))
            p->setPlainText(text);
        else if (auto* c = qobject_cast<QComboBox*>(target))
            c->setCurrentText(text);
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(target)) {
            // interpretText makes the spin box take the edited text as its value at once.
            s->findChild<QLineEdit*>()->setText(text);
            s->interpretText();
        } else
            ADD_FAILURE() << objectName.toStdString() << " no acepta texto";
    };
}

ModalDriver::Action ModalDriver::steps(std::initializer_list<Action> actions)
{
    // The initializer_list's array lives only until this call returns, so the actions are copied
    // into a vector that the returned lambda owns.
    std::vector<Action> list(actions);
    return [list](QWidget* w) {
        // Each action runs even when an earlier one failed, because a failed ASSERT returns from
        // its own action only.
        for (const Action& a : list)
            a(w);
    };
}

QWidget* findChildOrFail(QWidget* parent, const QString& objectName)
{
    // findChild searches all descendants and gives the first one with that name.
    auto* w = parent->findChild<QWidget*>(objectName);
    if (!w)
        ADD_FAILURE() << "No child '" << objectName.toStdString() << "' in "
                      << parent->objectName().toStdString();
    return w;
}

} // namespace zv::test
