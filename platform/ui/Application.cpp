/*
 * Holds the host's window id in one file-level variable, and derives from it the widget that owns
 * this module's windows and the parent a new modal window takes.
 */
#include "platform/ui/Application.h"

#include <QApplication>

namespace zv::ui {

namespace {
WId gMainWindow = 0;
}

WId mainWindowHandle()
{
    return gMainWindow;
}

void setMainWindowHandle(WId handle)
{
    gMainWindow = handle;
}

QWidget* ownerWindow()
{
    return gMainWindow ? QWidget::find(gMainWindow) : nullptr;
}

QWidget* dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return ownerWindow();
}

QString applicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}

} // namespace zv::ui
