#pragma once
// The preview's e-mail export: the report as a PDF attachment, sent by SMTP. STARTTLS is used when
// the server offers it, and required when a user name and password are set.
#include "platform/report/Export.h"

#include <QByteArray>
#include <QString>

namespace zv::report {

struct MailSettings {
    QString host;
    int port = 25;
    QString user;
    QString password; // in memory only; whoever stores it keeps it enciphered
    QString from;
    int timeoutSeconds = 60;
};

struct MailAttachment {
    QString fileName;
    QByteArray data;
    QString contentType = QStringLiteral("application/pdf");
};

// Sends one message; throws EReportError with the reason (never the password) when it is not accepted.
void sendMail(const MailSettings& settings, const MailMessage& message, const MailAttachment& attachment);

class MailExport : public ExportFilter {
    Q_OBJECT
public:
    using ExportFilter::ExportFilter;
    QString caption() const override { return QStringLiteral("Correo electrónico"); }
    bool run(const PreparedReport& report, QWidget* parent) override;

    MailSettings settings;
    PdfSettings pdf;
};

} // namespace zv::report
