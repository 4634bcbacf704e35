#pragma once

class QDialog;

namespace zv::ui {

// One application-wide cursor setting, no nesting: busy stays busy until set normal once.
// Both process pending events so the change shows at once.
void setBusyCursor();
void setNormalCursor();
bool busyCursorShown();

// While a modal window is open the user gets the normal cursor; the busy one comes back after.
class ModalCursorScope {
public:
    ModalCursorScope();
    ~ModalCursorScope();
    ModalCursorScope(const ModalCursorScope&) = delete;
    ModalCursorScope& operator=(const ModalCursorScope&) = delete;

private:
    bool wasBusy_;
};

// Shows a dialog modally with the cursor handling above; returns its result code.
int execModal(QDialog& dialog);

} // namespace zv::ui
