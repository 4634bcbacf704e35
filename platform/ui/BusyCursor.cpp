#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>

namespace zv::ui {

namespace {

void clearOverride()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

void setBusyCursor()
{
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Input waits: a queued click must not re-enter what the busy cursor brackets.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void setNormalCursor()
{
    clearOverride();
    // Input waits: a queued click must not re-enter what the busy cursor brackets.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool busyCursorShown()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

ModalCursorScope::ModalCursorScope() : wasBusy_(busyCursorShown())
{
    if (wasBusy_)
        clearOverride();
}

ModalCursorScope::~ModalCursorScope()
{
    if (wasBusy_ && !busyCursorShown())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

int execModal(QDialog& dialog)
{
    ModalCursorScope normal;
    return dialog.exec();
}

} // namespace zv::ui
