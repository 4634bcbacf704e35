#include "platform/report/Mail.h"

#include <curl/curl.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

namespace zv::report {

namespace {

// A header value may never carry a line break: it would start a header of its own.
QString oneLine(const QString& text)
{
    QString t = text;
    t.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    return t.trimmed();
}

QByteArray encodedWord(const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    if (ascii)
        return text.toUtf8();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QStringList addressesOf(const QString& to)
{
    QStringList out;
    for (const QString& part :
         oneLine(to).split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QString a = part.trimmed();
        static const QRegularExpression valid(QStringLiteral(R"(^[^\s<>@]+@[^\s<>@]+$)"));
        if (!valid.match(a).hasMatch())
            throw EReportError(QStringLiteral("La dirección de correo \"%1\" no es válida").arg(a));
        out << a;
    }
    if (out.isEmpty())
        throw EReportError(QStringLiteral("Debe escribir la dirección de correo del destinatario"));
    return out;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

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
        m_.to = to_->text();
        m_.subject = subject_->text();
        m_.body = body_->toPlainText();
        QDialog::accept();
    }

private:
    MailMessage& m_;
    QLineEdit* to_;
    QLineEdit* subject_;
    QPlainTextEdit* body_;
};

} // namespace

void sendMail(const MailSettings& s, const MailMessage& message, const MailAttachment& attachment)
{
    const QStringList to = addressesOf(message.to);
    const QString from = oneLine(s.from);
    if (oneLine(s.host).isEmpty())
        throw EReportError(QStringLiteral("No está configurado el servidor de correo (SMTP)"));
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    std::unique_ptr<CURL, CurlDeleter> curl(ready ? curl_easy_init() : nullptr);
    if (!curl)
        throw EReportError(QStringLiteral("No se pudo iniciar el envío de correo"));
    CURL* c = curl.get();
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(oneLine(s.host)).arg(s.port).toUtf8();
    const QByteArray mailFrom = "<" + from.toUtf8() + ">";
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    // STARTTLS whenever the server offers it; a password is only ever sent over TLS.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(s.user.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(s.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(s.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    const QByteArray user = s.user.toUtf8();
    const QByteArray password = s.password.toUtf8();
    if (!s.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    std::unique_ptr<curl_slist, ListDeleter> rcpt;
    for (const QString& a : to) {
        const QByteArray b = "<" + a.toUtf8() + ">";
        rcpt.reset(curl_slist_append(rcpt.release(), b.constData()));
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const QByteArray& h :
         {QByteArray("From: ") + from.toUtf8(), QByteArray("To: ") + to.join(u", ").toUtf8(),
          QByteArray("Subject: ") + encodedWord(oneLine(message.subject))})
        headers.reset(curl_slist_append(headers.release(), h.constData()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    const QByteArray body = message.body.toUtf8();
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    curl_mimepart* file = curl_mime_addpart(mime.get());
    curl_mime_data(file, attachment.data.constData(), size_t(attachment.data.size()));
    const QByteArray fileName = oneLine(attachment.fileName).toUtf8();
    const QByteArray type = attachment.contentType.toUtf8();
    curl_mime_filename(file, fileName.constData());
    curl_mime_type(file, type.constData());
    curl_mime_encoder(file, "base64");
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK)
        throw EReportError(QStringLiteral("No se pudo enviar el correo por %1:%2: %3")
                               .arg(oneLine(s.host))
                               .arg(s.port)
                               .arg(QString::fromUtf8(*error ? error : curl_easy_strerror(rc))));
}

bool MailExport::run(const PreparedReport& report, QWidget* parent)
{
    MailMessage message;
    message.subject = report.title;
    if (!reportDialogs().mail(message, parent))
        return false;
    addressesOf(message.to);
    emit beginExport();
    sendMail(settings, message, {report.title + QStringLiteral(".pdf"), pdfBytes(report, pdf)});
    return true;
}

bool ReportDialogs::mail(MailMessage& message, QWidget* parent)
{
    MailDialog dialog(message, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace zv::report
