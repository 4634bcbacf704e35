#include "platform/report/Progress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>

namespace zv::report {

namespace {

// Often enough for the screen to repaint and answer a click, seldom enough to cost nothing.
constexpr qint64 EventsEveryMs = 40;

} // namespace

void reportProgress(const Progress& progress, const QString& text, qint64 done, qint64 total)
{
    if (progress && !progress(text, done, total))
        throw EReportCancelled(QStringLiteral("Cancelado por el usuario"));
}

ProgressWindow::ProgressWindow(QWidget* parent, const QString& caption, int delayMs)
    : parent_(parent), caption_(caption), delayMs_(delayMs)
{
    started_.start();
    lastEvents_.start();
}

ProgressWindow::~ProgressWindow()
{
    delete dialog_.data();
}

QProgressDialog* ProgressWindow::dialog() const
{
    return static_cast<QProgressDialog*>(dialog_.data());
}

void ProgressWindow::open()
{
    auto* d = new QProgressDialog(parent_);
    d->setObjectName(name_);
    d->setWindowTitle(caption_);
    d->setLabelText(caption_);
    d->setCancelButtonText(QStringLiteral("Cancelar"));
    // Named as on every other screen, for the tests that drive it.
    if (auto* label = d->findChild<QLabel*>())
        label->setObjectName(QStringLiteral("lblEstado"));
    QPushButton* cancel = d->findChild<QPushButton*>();
    if (cancel)
        cancel->setObjectName(QStringLiteral("btnCancelar"));
    d->setWindowModality(Qt::ApplicationModal);
    d->setAutoClose(false);
    d->setAutoReset(false);
    d->setMinimumDuration(0);
    d->setMinimumWidth(360);
    d->setRange(0, 0);
    QObject::connect(d, &QProgressDialog::canceled, d, [this] { cancelled_ = true; });
    dialog_ = d;
    d->show();
    // Esc, Enter and Space all reach the only control there is.
    if (cancel)
        cancel->setFocus();
}

void ProgressWindow::display(const QString& text, qint64 done, qint64 total)
{
    QProgressDialog* d = dialog();
    if (!d || cancelled_)
        return;
    if (!text.isEmpty())
        d->setLabelText(text);
    if (total > 0) {
        // The bar counts in thousandths, so totals past what an int holds still show.
        d->setMaximum(1000);
        d->setValue(int(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
    } else if (d->maximum() != 0) {
        d->setRange(0, 0);
    }
}

bool ProgressWindow::step(const QString& text, qint64 done, qint64 total)
{
    if (cancelled_)
        return false;
    if (lastEvents_.elapsed() < EventsEveryMs)
        return true;
    lastEvents_.restart();
    // Only a widget application has a screen to keep alive.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    if (!dialog_ && started_.elapsed() >= delayMs_)
        open();
    if (dialog()) {
        display(text, done, total);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        // Before the window shows nothing may reach the screen underneath: a second click on
        // "Imprimir" would start the same work again inside this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !cancelled_;
}

Progress ProgressWindow::callback()
{
    return [this](const QString& text, qint64 done, qint64 total) { return step(text, done, total); };
}

} // namespace zv::report
