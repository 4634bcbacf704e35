#include "foundation/Kavro.Tools.h"
#include "platform/ui/BusyCursor.h"
#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>

using namespace zv::ui;

namespace {

TEST(Cursor, BracketHasNoNesting)
{
    CursorNormal();
    EXPECT_FALSE(busyCursorShown());
    CursorEspera();
    EXPECT_TRUE(busyCursorShown());
    CursorEspera();
    CursorNormal();
    EXPECT_FALSE(busyCursorShown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    CursorNormal();
    EXPECT_FALSE(busyCursorShown());
}

TEST(Cursor, ModalScreenGetsNormalCursorAndGivesBusyBack)
{
    CursorEspera();
    bool busyWhileOpen = true;
    QDialog d;
    zv::test::ModalDriver driver([&](QWidget* w) {
        busyWhileOpen = busyCursorShown();
        static_cast<QDialog*>(w)->accept();
    });
    EXPECT_EQ(execModal(d), QDialog::Accepted);
    EXPECT_TRUE(driver.ran());
    EXPECT_FALSE(busyWhileOpen);
    EXPECT_TRUE(busyCursorShown());
    CursorNormal();
}

} // namespace
