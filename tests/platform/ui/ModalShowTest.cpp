/*
 * Checks showModal. A dialog without a parent is shown parented to the host registered through
 * setMainWindowHandle, with the busy cursor hidden while it runs and back afterwards. A dialog
 * that has a parent keeps it. A ModalDriver inspects or closes each dialog while it is open.
 */
#include "platform/ui/ModalShow.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

using namespace zv::ui;

namespace {

TEST(ModalShow, ScreenWithoutParentIsParentedToTheHostWindow)
{
    QWidget host;
    host.show();
    setMainWindowHandle(host.winId());
    // With no active window, the parent can only come from the registered handle.
    QApplication::setActiveWindow(nullptr);
    setBusyCursor();

    QDialog screen;
    QWidget* parentWhileOpen = nullptr;
    bool busyWhileOpen = true;
    zv::test::ModalDriver driver([&](QWidget* w) {
        parentWhileOpen = w->parentWidget();
        busyWhileOpen = busyCursorShown();
        static_cast<QDialog*>(w)->accept();
    });
    EXPECT_EQ(showModal(screen), QDialog::Accepted);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(parentWhileOpen, &host);
    EXPECT_FALSE(busyWhileOpen);
    EXPECT_TRUE(busyCursorShown());
    EXPECT_TRUE(screen.isWindow());

    // Restores the global cursor and host handle, and detaches screen from host.
    setNormalCursor();
    setMainWindowHandle(0);
    screen.setParent(nullptr);
}

TEST(ModalShow, ScreenWithAParentKeepsIt)
{
    QWidget owner;
    QDialog screen(&owner);
    zv::test::ModalDriver driver(zv::test::ModalDriver::reject());
    EXPECT_EQ(showModal(screen), QDialog::Rejected);
    EXPECT_EQ(screen.parentWidget(), &owner);
}

} // namespace
