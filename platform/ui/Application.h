#pragma once
#include <QString>
#include <QWidget>

namespace zv::ui {

// The module's view of the host application: the window that owns its screens and boxes, and the
// title boxes show by default. The host's window id arrives with every exported call.
WId mainWindowHandle();
void setMainWindowHandle(WId handle);
// The host's window as a widget of this process, or null when the handle names none.
QWidget* ownerWindow();
// The parent a new modal window should take: the open modal screen, else the active window, else
// the host's window.
QWidget* dialogParent();

QString applicationTitle();

} // namespace zv::ui
