#pragma once
// Progress of long work done on the GUI thread, with Cancelar: preparing a report, writing its PDF,
// printing it, sending it. The work calls step() often; the window shows only when the work lasts
// longer than a moment, keeps the screen painted meanwhile and answers Esc and Cancelar.
//
//   ProgressWindow progress(parent, QStringLiteral("Preparando el reporte"));
//   prepare(..., progress.callback());   // throws EReportCancelled once the user cancelled
//
// Work on another thread (sending e-mail) calls step() from a loop that waits for it, and display()
// with the thread's news. Without a widget application (the engine's tests, fuzzing) it only counts:
// nothing shows.
#include "platform/report/Template.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>

class QProgressDialog;
class QWidget;

namespace zv::report {

// The user cancelled: nothing of the work is kept and no message is due.
ZV_DECLARE_EXCEPTION(EReportCancelled, EReportError);

// Called by long work with what it is doing and how far it got (`total` 0: not known); false asks the
// work to stop.
using Progress = std::function<bool(const QString& text, qint64 done, qint64 total)>;

// Calls `progress` when there is one; throws EReportCancelled when it asks to stop.
void reportProgress(const Progress& progress, const QString& text, qint64 done, qint64 total);

class ProgressWindow {
public:
    ProgressWindow(QWidget* parent, const QString& caption, int delayMs = 400);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // The window's object name, before it shows.
    void setName(const QString& name) { name_ = name; }

    // Shows where the work is and lets pending events run (at most every few milliseconds, so the
    // work is not slowed); false once the user cancelled.
    bool step(const QString& text, qint64 done = 0, qint64 total = 0);
    // Only shows where the work is, once the window is open: for work on another thread, whose news
    // arrive while step() lets events run.
    void display(const QString& text, qint64 done = 0, qint64 total = 0);
    bool cancelled() const { return cancelled_; }
    // The window itself once shown, else null: for tests and for a caller that closes it early.
    QProgressDialog* dialog() const;
    // step() as a Progress for the engine and the exports.
    Progress callback();

private:
    void open();

    QPointer<QWidget> parent_;
    QString caption_;
    QString name_ = QStringLiteral("frmProgreso");
    int delayMs_;
    QElapsedTimer started_;
    QElapsedTimer lastEvents_;
    QPointer<QObject> dialog_; // a QProgressDialog
    bool cancelled_ = false;
};

} // namespace zv::report
