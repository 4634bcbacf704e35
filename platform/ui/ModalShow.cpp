/*
 * Gives an unparented dialog the parent dialogParent() returns, makes it application-modal and
 * runs it through execModal, whose result it returns.
 */
#include "platform/ui/ModalShow.h"

#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"

#include <QDialog>

namespace zv::ui {

int showModal(QDialog& dialog)
{
    if (!dialog.parentWidget()) {
        QWidget* parent = dialogParent();
        if (parent && parent != &dialog)
            dialog.setParent(parent, dialog.windowFlags() | Qt::Dialog);
    }
    dialog.setWindowModality(Qt::ApplicationModal);
    return execModal(dialog);
}

} // namespace zv::ui
