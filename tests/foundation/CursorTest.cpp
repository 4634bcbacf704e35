/*
 * Tests the busy-cursor bracket: CursorEspera shows the busy cursor and CursorNormal removes it,
 * with no nesting count. A modal screen opened through execModal gets the normal cursor while it
 * is open and the busy one back afterwards. Where Qt's window-system header is available, a
 * further test shows that key input queued during work is not consumed by either call, but waits
 * for the event loop.
 */
#include "foundation/Kavro.Tools.h"
#include "platform/ui/BusyCursor.h"
#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#if __has_include(<qpa/qwindowsysteminterface.h>)
#include <qpa/qwindowsysteminterface.h>
// Defined only when Qt's private window-system interface can be included; the queued-input test is
// compiled only then.
#define ZV_ENTRADA_EN_COLA 1
#endif

using namespace zv::ui;

namespace {

TEST(Cursor, BracketHasNoNesting)
{
    // Clears any busy cursor left by an earlier test, so the first check starts from a known
    // state.
    CursorNormal();
    EXPECT_FALSE(busyCursorShown());
    CursorEspera();
    EXPECT_TRUE(busyCursorShown());
    // A second CursorEspera does not stack: the single CursorNormal below is enough to remove both
    // and leave no override cursor.
    CursorEspera();
    CursorNormal();
    EXPECT_FALSE(busyCursorShown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // An extra CursorNormal with nothing shown is harmless and leaves the cursor normal.
    CursorNormal();
    EXPECT_FALSE(busyCursorShown());
}

TEST(Cursor, ModalScreenGetsNormalCursorAndGivesBusyBack)
{
    CursorEspera();
    bool busyWhileOpen = true;
    QDialog d;
    // Runs once the dialog is open: it records the cursor state and accepts, so execModal returns
    // Accepted.
    zv::test::ModalDriver driver([&](QWidget* w) {
        busyWhileOpen = busyCursorShown();
        static_cast<QDialog*>(w)->accept();
    });
    EXPECT_EQ(execModal(d), QDialog::Accepted);
    EXPECT_TRUE(driver.ran());
    EXPECT_FALSE(busyWhileOpen);
    EXPECT_TRUE(busyCursorShown());
    // Restores the normal cursor so later tests do not inherit the busy one.
    CursorNormal();
}

#ifdef ZV_ENTRADA_EN_COLA
// A click or key the user made while the module works waits until the work is done: the busy cursor's
// own event processing leaves input alone.
TEST(Cursor, InputQueuedMeanwhileWaitsForTheEventLoop)
{
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    QWindow* ventana = edit.window()->windowHandle();
    ASSERT_NE(ventana, nullptr);
    // Runs the same check twice: once with CursorEspera and once with CursorNormal called after
    // the key is queued.
    for (const bool espera : {true, false}) {
        SCOPED_TRACE(espera ? "CursorEspera" : "CursorNormal");
        edit.clear();
        // The press and release are queued asynchronously, so nothing reaches the edit until
        // window-system events are processed.
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            ventana, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            ventana, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        espera ? CursorEspera() : CursorNormal();
        // Still empty: neither cursor call delivered the queued key.
        EXPECT_EQ(edit.text(), QString());
        // Not lost: the next full round of the event loop delivers it.
        QWindowSystemInterface::flushWindowSystemEvents();
        EXPECT_EQ(edit.text(), QStringLiteral("a"));
    }
    CursorNormal();
}
#endif

} // namespace
