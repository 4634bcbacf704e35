#pragma once

class QDialog;

namespace zv::ui {

// Shows a screen modally the way every screen of the module is shown: a screen created without a
// parent is parented to the open modal screen, the active window or the host's window (so it stays
// in front of the host and centres on it), and the cursor is normal while it is open and busy again
// after when it was busy before. Returns the dialog's result code.
int showModal(QDialog& dialog);

} // namespace zv::ui
