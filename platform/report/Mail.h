#pragma once
// The preview's e-mail export: the report as a PDF attachment, sent by SMTP from a worker thread while a
// progress window with "Cancelar" keeps the screen alive.
#include "platform/report/Export.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace zv::report {

enum class MailSecurity {
    // Implicit TLS on port 465; on any other port STARTTLS when the server offers it, required when a user
    // name is set, so a password never crosses the network in the clear.
    Automatic,
    // STARTTLS required.
    StartTls,
    // TLS from the first byte (smtps, usually port 465).
    Tls,
};

struct MailSettings {
    QString host;
    int port = 25;
    MailSecurity security = MailSecurity::Automatic;
    QString user;
    QString password; // in memory only; whoever stores it keeps it enciphered
    QString from;
    // For the connection and for each reply of the server; a transfer that keeps moving is never cut.
    int timeoutSeconds = 60;
    // A PEM file of authorities trusted besides the system's (a company's own); the server's certificate is
    // always checked.
    QString caFile;
};

struct MailAttachment {
    QString fileName;
    QByteArray data;
    QString contentType = QStringLiteral("application/pdf");
};

// Where a sending stands, for the progress window.
struct MailProgress {
    QString step;
    qint64 sent = 0;
    qint64 total = 0; // 0 until the message itself goes out
};

enum class MailOutcome {
    Sent,
    // Stopped before the server had the whole message: nothing was sent.
    Cancelled,
    // Stopped while the server was confirming a message it had received whole: it may have been sent.
    CancelledAfterHandOver,
};

// Throws EReportError when the server or the sender is missing or not usable.
void checkMailSettings(const MailSettings& settings);

// One message to one server. The constructor checks the settings and the addresses and builds the
// message, throwing EReportError before anything connects. send() may run on a worker thread while
// another thread calls cancel().
class MailTransfer {
public:
    MailTransfer(const MailSettings& settings, const MailMessage& message, const MailAttachment& attachment);
    ~MailTransfer();
    MailTransfer(const MailTransfer&) = delete;
    MailTransfer& operator=(const MailTransfer&) = delete;

    // Throws EReportError with the reason in Spanish and the server's reply when there is one; never the
    // password. `progress` is called on the sending thread.
    MailOutcome send(const std::function<void(const MailProgress&)>& progress = {});
    // Stops send() at once; safe from any thread.
    void cancel();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Sends one message on the calling thread; throws EReportError when it is not accepted.
void sendMail(const MailSettings& settings, const MailMessage& message, const MailAttachment& attachment);

class MailExport : public ExportFilter {
    Q_OBJECT
public:
    using ExportFilter::ExportFilter;
    QString caption() const override { return QStringLiteral("Correo electrónico"); }
    // Asks for the recipient, subject and text, then sends under a progress window. A failed sending is
    // shown and the dialog opens again on what was typed; false when the user cancelled.
    bool run(const PreparedReport& report, QWidget* parent) override;

    MailSettings settings;
    PdfSettings pdf;
    // Why the stored settings could not be read; shown instead of sending.
    QString settingsProblem;
    // Where and how the settings are kept, added to the messages about missing settings.
    QString settingsHelp;
};

} // namespace zv::report
