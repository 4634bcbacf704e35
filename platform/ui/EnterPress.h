#pragma once

class QAbstractButton;

namespace zv::ui {

// Enter on the focused button presses it, without the button ever becoming the dialog's default: for
// screens where Enter in a grid, a list or a field must press no button at all.
void pressOnEnter(QAbstractButton* button);

} // namespace zv::ui
