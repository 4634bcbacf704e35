// The preview's mail export on screen: the dialog for the recipient, subject and text, and the sending
// under a progress window that can cancel it.
#include "platform/report/Mail.h"

#include "platform/report/MailInternal.h"
#include "platform/ui/MessagePresenter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

#include <memory>
#include <optional>

namespace zv::report {

namespace {

// Rounds up to whole kilobytes: 0 bytes gives 0, 1 to 1024 give 1, and 1025 gives 2. A partly sent
// message therefore never shows 0 KB.
QString kilobytes(qint64 bytes)
{
    return QString::number((bytes + 1023) / 1024);
}

// Shows a message with an empty title through the shared presenter. `style` is one of the
// zv::ui::mb icon values.
void showBox(int style, const QString& text)
{
    zv::ui::messagePresenter().show({style, QString(), text});
}

// Edits the caller's MailMessage in place. The fields start from its values and are written back
// only when accept() passes the address check, so Cancelar leaves the message as it was.
class MailDialog : public QDialog {
public:
    explicit MailDialog(MailMessage& m, QWidget* parent) : QDialog(parent), m_(m)
    {
        setObjectName(QStringLiteral("frmEnviarCorreo"));
        setWindowTitle(QStringLiteral("Enviar por correo electrónico"));
        auto* form = new QFormLayout(this);
        to_ = new QLineEdit(m.to, this);
        to_->setObjectName(QStringLiteral("edtPara"));
        subject_ = new QLineEdit(m.subject, this);
        subject_->setObjectName(QStringLiteral("edtAsunto"));
        body_ = new QPlainTextEdit(m.body, this);
        body_->setObjectName(QStringLiteral("memTexto"));
        // Tab moves the focus on to the buttons instead of typing a tab into the text.
        body_->setTabChangesFocus(true);
        form->addRow(QStringLiteral("&Para:"), to_);
        form->addRow(QStringLiteral("&Asunto:"), subject_);
        form->addRow(QStringLiteral("&Texto:"), body_);
        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
        buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
        resize(480, 320);
    }
    void accept() override
    {
        // A wrong address keeps the dialog open on what was typed.
        try {
            // Only whether the list parses matters here; the addresses are thrown away. A bad list
            // throws EReportError.
            detail::addressesOf(to_->text());
        } catch (const EReportError& e) {
            showBox(zv::ui::mb::IconError, e.message());
            to_->setFocus();
            return;
        }
        m_.to = to_->text();
        m_.subject = subject_->text();
        m_.body = body_->toPlainText();
        QDialog::accept();
    }

private:
    // The message must outlive the dialog, as it does in ReportDialogs::mail, where both live on
    // the stack.
    MailMessage& m_;
    QLineEdit* to_;
    QLineEdit* subject_;
    QPlainTextEdit* body_;
};

// Sends on a worker thread under a progress window with "Cancelar" (Esc, Enter or a click), which
// closes once the worker has let go of the connection, never before. An error is rethrown here.
MailOutcome sendUnderProgress(MailTransfer& transfer, QWidget* parent)
{
    ProgressWindow window(parent, QStringLiteral("Enviando correo electrónico"));
    window.setName(QStringLiteral("frmEnviandoCorreo"));
    // Only this thread writes `latest`, through the queued calls, so text() and window.step read
    // it without locking.
    MailProgress latest;
    const auto text = [&latest] {
        return latest.total > 0 ? QStringLiteral("%1 (%2 de %3 KB)")
                                      .arg(latest.step, kilobytes(latest.sent), kilobytes(latest.total))
                                : latest.step;
    };
    // If send() throws, this stays Cancelled and `error` decides the result instead.
    MailOutcome outcome = MailOutcome::Cancelled;
    QString error;
    {
        // The worker's news come back to this thread; none is delivered once the context is gone.
        QObject context;
        // The worker captures outcome, error, transfer, context and window by reference. They stay
        // valid because the loop below leaves only once the thread has finished.
        std::unique_ptr<QThread> worker(QThread::create([&] {
            try {
                outcome = transfer.send([&](const MailProgress& p) {
                    // Each report is copied into a call queued on `context`. The call runs on this
                    // thread whenever it handles events, never on the worker.
                    QMetaObject::invokeMethod(
                        &context,
                        [&, p] {
                            latest = p;
                            window.display(text(), p.sent, p.total);
                        },
                        Qt::QueuedConnection);
                });
            } catch (const zv::Exception& e) {
                error = e.message();
            } catch (const std::exception& e) {
                error = QStringLiteral("No se pudo enviar el correo: %1").arg(QString::fromUtf8(e.what()));
            }
        }));
        worker->start();
        bool cancelled = false;
        // Polls every 20 ms. `wait` returning true means the worker is done, and only then may the
        // locals it uses go away.
        while (!worker->wait(QDeadlineTimer(20))) {
            // window.step returning false means the user asked to cancel. The `cancelled` flag
            // makes sure transfer.cancel() is called once.
            if (!cancelled && !window.step(text(), latest.sent, latest.total)) {
                cancelled = true;
                transfer.cancel();
            }
            // After the cancel, step is no longer called. User input is excluded, so the window
            // repaints but takes no further clicks.
            if (cancelled) // the screen keeps painting until the worker stops
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // Errors cross threads as text and are rethrown here as EReportError, including those that
    // started as std::exception.
    if (!error.isEmpty())
        throw EReportError(error);
    return outcome;
}

} // namespace

bool MailExport::run(const PreparedReport& report, QWidget* parent)
{
    // A settings problem is reported before checking or sending anything.
    if (!settingsProblem.isEmpty())
        throw EReportError(settingsProblem);
    try {
        checkMailSettings(settings);
    } catch (const EReportError& e) {
        // With a help text, "Falta el servidor" becomes "Falta el servidor. " followed by the
        // help.
        throw EReportError(settingsHelp.isEmpty() ? e.message()
                                                  : e.message() + QStringLiteral(". ") + settingsHelp);
    }
    MailMessage message;
    message.subject = report.title;
    // The PDF is built once and reused when the dialog opens again after a failed sending.
    std::optional<MailAttachment> attachment;
    for (;;) {
        if (!reportDialogs().mail(message, parent))
            return false;
        if (!attachment) {
            // beginExport is emitted only before the first build, not on every retry.
            emit beginExport();
            // A long report takes a while to write; it can be cancelled like any other.
            ProgressWindow writing(parent, QStringLiteral("Preparando el correo"));
            try {
                attachment = MailAttachment{report.title + QStringLiteral(".pdf"),
                                            pdfBytes(report, pdf, writing.callback())};
            } catch (const EReportCancelled&) {
                // Cancelling while the PDF is written ends the export quietly, with no message.
                return false;
            }
        }
        // A failure is shown and the dialog opens again on what was typed.
        try {
            // Each attempt gets a new transfer. Its constructor may throw EReportError for bad
            // settings or addresses; the throw is caught below, and the loop reopens the dialog.
            MailTransfer transfer(settings, message, *attachment);
            switch (sendUnderProgress(transfer, parent)) {
            case MailOutcome::Sent:
                showBox(zv::ui::mb::IconInformation, QStringLiteral("Se envió el correo a %1.")
                                                         .arg(detail::addressesOf(message.to).join(u", ")));
                return true;
            case MailOutcome::Cancelled:
                showBox(zv::ui::mb::IconInformation,
                        QStringLiteral("Se canceló el envío: el correo no se envió."));
                return false;
            case MailOutcome::CancelledAfterHandOver:
                showBox(
                    zv::ui::mb::IconWarning,
                    QStringLiteral("Se canceló el envío cuando el servidor ya tenía el mensaje completo: "
                                   "puede que el correo sí se haya enviado. Confírmelo con el destinatario "
                                   "antes de enviarlo otra vez."));
                return false;
            }
        } catch (const EReportError& e) {
            // The loop continues, and the dialog reopens on the last accepted subject, recipient
            // and text.
            showBox(zv::ui::mb::IconError, e.message());
        }
    }
}

bool ReportDialogs::mail(MailMessage& message, QWidget* parent)
{
    MailDialog dialog(message, parent);
    // True only when accept() passed the address check and wrote the fields into `message`.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace zv::report
