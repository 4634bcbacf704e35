#pragma once

class QAbstractButton;

namespace zv::ui {

// What holds in every window while the module runs; the data module keeps one for the length of a
// call. Enter on a focused button presses that button, never the window's default one: only Enter in
// a text or number control (or a list) reaches the default button. Ctrl+F goes to the find panel of
// the window's list (the list holding the focus first). File dialogs list their dates in Spanish
// (Mexico).
class ModuleUi {
public:
    ModuleUi();
    ~ModuleUi();
    ModuleUi(const ModuleUi&) = delete;
    ModuleUi& operator=(const ModuleUi&) = delete;
};

// Enter on the focused button presses it, also where no ModuleUi lives.
void pressOnEnter(QAbstractButton* button);

} // namespace zv::ui
