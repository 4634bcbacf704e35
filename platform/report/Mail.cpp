// The message and its sending: the settings and addresses checked, the MIME message built, and the SMTP
// conversation followed for the progress and for a failure told in Spanish.
#include "platform/report/Mail.h"

#include "platform/log/Log.h"
#include "platform/os/RegularFile.h"
#include "platform/report/MailInternal.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zv::report {

namespace {

// A header value may never carry a line break: it would start a header of its own.
QString oneLine(const QString& text)
{
    // Runs of CR and LF become one space, and the ends are trimmed: "a\r\nb" gives "a b".
    QString t = text;
    t.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    return t.trimmed();
}

// RFC 2047 words of at most 75 characters, split between characters, never inside one.
QByteArray encodedWords(const QString& text)
{
    // Printable ASCII goes out as it is. Any control character or non-ASCII character makes the
    // whole text encoded.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    if (ascii)
        return text.toUtf8();
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character, so a character beyond the BMP is never split
        // between two words.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray c = text.mid(i, n).toUtf8();
        i += n - 1;
        // 45 bytes give 60 base64 characters, plus 12 for the =?UTF-8?B? and ?= wrapper, making
        // 72, within 75. Since a UTF-8 character is at most 4 bytes, a chunk closes before one
        // would cross the limit.
        if (chunk.size() + c.size() > 45) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += c;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    // Words are joined by a space, which readers drop between adjacent encoded words.
    return words.join(' ');
}

// Encoded here rather than by curl: a size known in advance lets the progress show how much has gone and
// tell when the whole message is with the server.
QByteArray quotedPrintable(const QString& text)
{
    QByteArrayList lines;
    // CRLF and LF both end a line. Each line is encoded alone, and the lines are joined with CRLF.
    for (const QByteArray& line : text.toUtf8().replace("\r\n", "\n").split('\n')) {
        QByteArray out;
        qsizetype column = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            // Printable ASCII other than '=' passes. A space or tab passes only when it is not
            // last on the line, since trailing whitespace may be stripped in transit. Anything
            // else becomes =XX: ñ, bytes C3 B1 in UTF-8, becomes =C3=B1.
            const bool plain =
                (b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && i + 1 < line.size());
            const QByteArray piece = plain ? QByteArray(1, char(b))
                                           : "=" + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
            // A soft break '=' keeps each line within 76 characters including the '='. A piece is
            // never split, so an =XX stays whole.
            if (column + piece.size() > 75) {
                out += "=\r\n";
                column = 0;
            }
            out += piece;
            column += piece.size();
        }
        lines << out;
    }
    return lines.join("\r\n");
}

bool isAddress(const QString& a)
{
    // Requires one '@' with text on both sides and no spaces, angle brackets, commas, semicolons
    // or double quotes. Nothing more about the domain is checked, so a@b passes.
    static const QRegularExpression valid(QStringLiteral(R"(^[^\s<>@,;"]+@[^\s<>@,;"]+$)"));
    return valid.match(a).hasMatch();
}

// A certificate file is a few kilobytes; the system's whole bundle some hundreds.
constexpr qint64 MaxCertificateBytes = 4 * 1024 * 1024;

// The company's authorities and the system's, as one bundle: a site that trusts its own authority still
// reaches servers with public certificates. The files are read as regular files only, so a pipe named
// there never blocks the sending.
QByteArray trustedAuthorities(CURL* curl, const QString& companyFile)
{
    QByteArray bundle;
    try {
        // A failure to read the company file becomes an EReportError carrying the reader's own
        // message.
        bundle = zv::os::readRegularFile(
            companyFile,
            {QStringLiteral("el archivo de autoridades de certificación del correo"), MaxCertificateBytes});
    } catch (const zv::os::FileRefused& e) {
        throw EReportError(e.message());
    }
    // A file without a PEM marker is refused here, before any connection is made.
    if (!bundle.contains("-----BEGIN CERTIFICATE-----"))
        throw EReportError(
            QStringLiteral("El archivo de autoridades de certificación del correo \"%1\" no tiene "
                           "certificados en formato PEM (-----BEGIN CERTIFICATE-----)")
                .arg(companyFile));
    char* systemFile = nullptr;
    // CURLINFO_CAINFO gives curl's default bundle path. It is appended after a newline so that the
    // last certificate of one file never runs into the first of the other.
    if (curl_easy_getinfo(curl, CURLINFO_CAINFO, &systemFile) == CURLE_OK && systemFile) {
        try {
            bundle += "\n" + zv::os::readRegularFile(QFile::decodeName(systemFile),
                                                     {QStringLiteral("el archivo de autoridades del sistema"),
                                                      MaxCertificateBytes});
        } catch (const zv::os::FileRefused&) {
            // Without it the system's authorities are still read from its folder of certificates.
        }
    }
    return bundle;
}

} // namespace

namespace detail {

QStringList addressesOf(const QString& to)
{
    // The text is made one line and split on ';' or ','. Empty pieces, as in a@b;;c@d, are
    // skipped, but any other piece that is not an address throws with that piece named. A text
    // with no pieces at all asks for a recipient.
    QStringList out;
    for (const QString& part :
         oneLine(to).split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QString a = part.trimmed();
        if (!isAddress(a))
            throw EReportError(QStringLiteral("La dirección de correo \"%1\" no es válida").arg(a));
        out << a;
    }
    if (out.isEmpty())
        throw EReportError(QStringLiteral("Debe escribir la dirección de correo del destinatario"));
    return out;
}

} // namespace detail

namespace {

QUrl serverUrl(const MailSettings& s)
{
    // TLS from the start (smtps) applies when Tls is chosen, or Automatic on port 465. Otherwise
    // the scheme is plain smtp, which the constructor upgrades with STARTTLS. StrictMode leaves a
    // malformed host invalid, which checkMailSettings reports.
    const bool tls =
        s.security == MailSecurity::Tls || (s.security == MailSecurity::Automatic && s.port == 465);
    QUrl url;
    url.setScheme(tls ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(s.host.trimmed(), QUrl::StrictMode);
    url.setPort(s.port);
    return url;
}

// These deleters let unique_ptr free curl's objects with curl's own functions.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

void checkMailSettings(const MailSettings& s)
{
    // Checks run in order and the first failure throws, so the user sees one problem at a time.
    if (s.host.trimmed().isEmpty())
        throw EReportError(QStringLiteral("No está configurado el servidor de correo (SMTP)"));
    if (!serverUrl(s).isValid())
        throw EReportError(
            QStringLiteral("El nombre del servidor de correo \"%1\" no es válido").arg(oneLine(s.host)));
    if (s.port < 1 || s.port > 65535)
        throw EReportError(QStringLiteral("El puerto %1 del servidor de correo no es válido").arg(s.port));
    if (s.timeoutSeconds < 1)
        throw EReportError(QStringLiteral("El tiempo de espera del correo debe ser de al menos un segundo"));
    const QString from = s.from.trimmed();
    if (from.isEmpty())
        throw EReportError(QStringLiteral("No está configurada la dirección del remitente del correo"));
    if (!isAddress(from))
        throw EReportError(
            QStringLiteral("La dirección del remitente \"%1\" no es válida").arg(oneLine(from)));
}

// Holds everything curl reads during the transfer and the state its callbacks update. Each
// callback receives this object through its *DATA option.
struct MailTransfer::Private {
    MailSettings settings;
    QStringList to;
    std::unique_ptr<CURLM, MultiDeleter> multi;
    std::unique_ptr<CURL, CurlDeleter> curl;
    std::unique_ptr<curl_mime, MimeDeleter> mime;
    std::unique_ptr<curl_slist, ListDeleter> recipients;
    std::unique_ptr<curl_slist, ListDeleter> headers;
    // curl keeps pointers to these for the whole transfer.
    QByteArray url, mailFrom, user, password, authorities, body, fileName, contentType;
    QByteArray attachment;
    // curl writes its own description of a failure here. send() logs it next to the Spanish
    // reason.
    char error[CURL_ERROR_SIZE] = {};
    // Atomic because cancel() sets it from another thread while send() loops and the callbacks
    // read it.
    std::atomic<bool> cancelled{false};
    // The sockets curl has open, so that a cancel from another thread can cut them: once shut down nothing
    // more reaches the server, not even the end of a half-sent message, and every wait inside curl ends.
    std::mutex socketsLock;
    // Guarded by socketsLock. onSocketOpen adds a socket, onSocketClose removes it, and cancel()
    // shuts down every one listed.
    std::vector<curl_socket_t> sockets;

    // The conversation as far as it went, for the progress and the reason of a failure. Only known commands
    // are kept, and only the address of MAIL and RCPT: the lines of a login are never looked at.
    QString command;
    // Only the address between angle brackets of MAIL or RCPT.
    QString argument;
    // The text of a multi-line reply, gathered until its last line.
    QString partialReply;
    QString reply;
    // The code of the last complete reply. It is reset when a command is sent, so reason() blames
    // only the command that reply answered.
    int replyCode = 0;
    bool greeted = false;
    // Set on 354 after DATA. Upload progress counts only from then, because before it no byte of
    // the message has gone.
    bool dataAccepted = false;
    // Set once every byte of the message has been uploaded. A failure or cancel after that point
    // may still have delivered the mail.
    bool handedOver = false;
    bool quitting = false;
    MailProgress progress;
    // Points to send()'s callback only while send() runs, and is null otherwise.
    const std::function<void(const MailProgress&)>* report = nullptr;

    void tell(const QString& step, qint64 sent = 0, qint64 total = 0)
    {
        // An identical progress is dropped, so curl's frequent calls without new bytes reach the
        // callback only once.
        if (progress.step == step && progress.sent == sent && progress.total == total)
            return;
        progress = {step, sent, total};
        if (report && *report)
            (*report)(progress);
    }

    void heard(const QString& line)
    {
        // A reply line is a three-digit code followed by '-' when more lines follow, or by a space
        // or nothing on the last line. 250-x then 250 OK gives the reply "250 x OK".
        static const QRegularExpression code(QStringLiteral(R"(^(\d{3})([ -]?)(.*)$)"));
        const auto m = code.match(line.trimmed());
        if (!m.hasMatch() || quitting)
            return;
        partialReply += (partialReply.isEmpty() ? QString() : QStringLiteral(" ")) + m.captured(3).trimmed();
        if (m.captured(2) == QLatin1String("-"))
            return;
        replyCode = m.captured(1).toInt();
        reply = m.captured(1) + QLatin1Char(' ') + partialReply;
        partialReply.clear();
        // The password, should a server echo it, is masked in the reply, which later reaches error
        // messages and the log.
        if (!settings.password.isEmpty())
            reply.replace(settings.password, QStringLiteral("****"));
        if (!greeted) {
            greeted = true;
            tell(QStringLiteral("Conectado con el servidor de correo"));
        }
        // Only 354 in answer to DATA means the server takes the message.
        if (command == QLatin1String("DATA") && replyCode == 354)
            dataAccepted = true;
    }

    void said(const QString& line)
    {
        static const QStringList known = {QStringLiteral("EHLO"),     QStringLiteral("HELO"),
                                          QStringLiteral("STARTTLS"), QStringLiteral("AUTH"),
                                          QStringLiteral("MAIL"),     QStringLiteral("RCPT"),
                                          QStringLiteral("DATA"),     QStringLiteral("QUIT")};
        const QString verb = line.section(QLatin1Char(' '), 0, 0).trimmed().toUpper();
        if (!known.contains(verb) || quitting)
            return;
        // The goodbye after a refusal must not hide the refusal.
        if (verb == QLatin1String("QUIT")) {
            quitting = true;
            tell(QStringLiteral("Cerrando la conexión…"));
            return;
        }
        command = verb;
        // A new command clears the last reply, so an old refusal is never blamed on it.
        argument.clear();
        reply.clear();
        replyCode = 0;
        if (verb == QLatin1String("MAIL") || verb == QLatin1String("RCPT")) {
            static const QRegularExpression address(QStringLiteral("<([^>]*)>"));
            argument = address.match(line).captured(1);
        }
        if (verb == QLatin1String("STARTTLS"))
            tell(QStringLiteral("Cifrando la conexión (STARTTLS)…"));
        else if (verb == QLatin1String("AUTH"))
            tell(QStringLiteral("Iniciando sesión como \"%1\"…").arg(settings.user));
        else if (verb == QLatin1String("MAIL"))
            tell(QStringLiteral("Enviando el remitente…"));
        else if (verb == QLatin1String("RCPT"))
            tell(QStringLiteral("Enviando los destinatarios…"));
        else if (verb == QLatin1String("DATA"))
            tell(QStringLiteral("Enviando el mensaje…"));
    }

    void moved(qint64 sent, qint64 total)
    {
        // Upload numbers are ignored before DATA is accepted or when the total is unknown. With
        // 30000 of 120000 bytes the step shows those numbers; at 120000 of 120000, handedOver is
        // set.
        if (!dataAccepted || total <= 0)
            return;
        if (sent >= total) {
            handedOver = true;
            tell(QStringLiteral("Esperando la confirmación del servidor…"));
        } else {
            tell(QStringLiteral("Enviando el mensaje"), sent, total);
        }
    }

    QString server() const { return QStringLiteral("%1:%2").arg(oneLine(settings.host)).arg(settings.port); }
    QString withReply(const QString& text) const
    {
        // The server's own text is added only to an error reply, code 400 or above.
        return replyCode >= 400 && !reply.isEmpty() ? QStringLiteral("%1: %2").arg(text, reply) : text;
    }
    QString reason(CURLcode rc) const;

    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* p);
    static int onSocketOpen(void* p, curl_socket_t fd, curlsocktype);
    static int onSocketClose(void* p, curl_socket_t fd);
    static int onProgress(void* p, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow);
};

int MailTransfer::Private::onDebug(CURL*, curl_infotype type, char* data, size_t size, void* p)
{
    auto* d = static_cast<Private*>(p);
    // Of curl's verbose output only server lines (HEADER_IN) and client commands (HEADER_OUT) are
    // read. A chunk may hold several CRLF lines, and each is handled alone; curl requires the
    // callback to return 0.
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    const QString text = QString::fromUtf8(data, qsizetype(size));
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (type == CURLINFO_HEADER_IN)
            d->heard(line);
        else
            d->said(line);
    }
    return 0;
}

int MailTransfer::Private::onSocketOpen(void* p, curl_socket_t fd, curlsocktype)
{
    auto* d = static_cast<Private*>(p);
    // The socket is registered under the lock. If cancel() has already run, it is shut down at
    // once, so a socket opened after a cancel cannot carry the message either.
    const std::lock_guard lock(d->socketsLock);
    d->sockets.push_back(fd);
    if (d->cancelled)
        ::shutdown(fd, SHUT_RDWR);
    return CURL_SOCKOPT_OK;
}

int MailTransfer::Private::onSocketClose(void* p, curl_socket_t fd)
{
    // Setting CURLOPT_CLOSESOCKETFUNCTION leaves the closing to this callback. The socket is
    // removed under the same lock, so cancel() never shuts down a number that has already been
    // closed.
    auto* d = static_cast<Private*>(p);
    const std::lock_guard lock(d->socketsLock);
    std::erase(d->sockets, fd);
    return ::close(fd);
}

int MailTransfer::Private::onProgress(void* p, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
{
    auto* d = static_cast<Private*>(p);
    d->moved(qint64(ulnow), qint64(ultotal));
    // A nonzero return makes curl abort the transfer, which is how a cancel also stops a transfer
    // that is not waiting on a socket.
    return d->cancelled ? 1 : 0;
}

QString MailTransfer::Private::reason(CURLcode rc) const
{
    // The note that the mail may have gone is added only to the failures that can happen after the
    // hand-over.
    const QString mayHaveGone = handedOver
                                    ? QStringLiteral(" El servidor ya tenía el mensaje completo: puede "
                                                     "que el correo sí se haya enviado.")
                                    : QString();
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("No se encontró el servidor de correo \"%1\"").arg(oneLine(settings.host));
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("No se pudo conectar con el servidor de correo %1: no acepta conexiones en ese "
                              "puerto o no se alcanza por la red")
            .arg(server());
    case CURLE_OPERATION_TIMEDOUT: {
        QString t = QStringLiteral("El servidor de correo %1 no respondió en %2")
                        .arg(server(), settings.timeoutSeconds == 1
                                           ? QStringLiteral("un segundo")
                                           : QStringLiteral("%1 segundos").arg(settings.timeoutSeconds));
        // No greeting at all on plain smtp, ending in a timeout, suggests a server that expects
        // TLS from the start.
        if (!greeted && serverUrl(settings).scheme() == QLatin1String("smtp"))
            t += QStringLiteral(". Si el servidor usa TLS desde el inicio (como en el puerto 465), configure "
                                "la seguridad TLS");
        return t + QLatin1Char('.') + mayHaveGone;
    }
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral(
                   "El certificado del servidor de correo %1 no es de confianza o no corresponde a "
                   "ese nombre; el correo no se envió")
            .arg(oneLine(settings.host));
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("No se pudo establecer la conexión cifrada (TLS) con el servidor de correo %1. "
                              "Revise el puerto y la seguridad configurada (TLS o STARTTLS)")
            .arg(server());
    default:
        break;
    }
    // A refusal is blamed on the command it answered: a 550 to RCPT for a@b names that recipient
    // and adds "550 …".
    if (replyCode >= 400) {
        if (command.isEmpty() || command == QLatin1String("EHLO") || command == QLatin1String("HELO"))
            return withReply(QStringLiteral("El servidor de correo rechazó la conexión"));
        if (command == QLatin1String("STARTTLS"))
            return withReply(QStringLiteral("El servidor de correo no pudo cifrar la conexión (STARTTLS)"));
        if (command == QLatin1String("AUTH"))
            return withReply(QStringLiteral("El servidor de correo rechazó el usuario o la contraseña"));
        if (command == QLatin1String("MAIL"))
            return withReply(
                QStringLiteral("El servidor de correo rechazó el remitente \"%1\"").arg(argument));
        if (command == QLatin1String("RCPT"))
            return withReply(
                QStringLiteral("El servidor de correo rechazó el destinatario \"%1\"").arg(argument));
        if (command == QLatin1String("DATA"))
            return withReply(QStringLiteral("El servidor de correo rechazó el mensaje"));
    }
    switch (rc) {
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral(
                   "El servidor de correo %1 no ofrece conexión cifrada (STARTTLS); sin ella no se "
                   "envía la contraseña")
            .arg(server());
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("El servidor de correo %1 no ofrece un método de inicio de sesión que se pueda "
                              "usar")
            .arg(server());
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return withReply(QStringLiteral("Se perdió la conexión con el servidor de correo %1").arg(server())) +
               QLatin1Char('.') + mayHaveGone;
    default:
        // The fallback includes curl's numeric code.
        return withReply(
            QStringLiteral("No se pudo enviar el correo por %1 (error %2 de la biblioteca de envío)")
                .arg(server())
                .arg(int(rc)));
    }
}

MailTransfer::MailTransfer(const MailSettings& s, const MailMessage& message,
                           const MailAttachment& attachment)
    : d(std::make_unique<Private>())
{
    // Settings and recipients are checked before curl is touched, so bad input throws before any
    // connection is tried.
    checkMailSettings(s);
    d->settings = s;
    d->to = detail::addressesOf(message.to);
    // A function-local static is initialised once per process. If the global init fails, every
    // later transfer fails as well.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    d->multi.reset(ready ? curl_multi_init() : nullptr);
    d->curl.reset(ready ? curl_easy_init() : nullptr);
    if (!d->multi || !d->curl)
        throw EReportError(QStringLiteral("No se pudo iniciar el envío de correo"));
    CURL* c = d->curl.get();
    const QString from = s.from.trimmed();
    d->url = serverUrl(s).toString(QUrl::FullyEncoded).toUtf8();
    d->mailFrom = "<" + from.toUtf8() + ">";
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, d->error);
    curl_easy_setopt(c, CURLOPT_URL, d->url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // On plain smtp, STARTTLS is required when StartTls is chosen or a user is set, so a password
    // never travels in clear. Otherwise TLS is tried, and the transfer goes on without it when the
    // server offers none.
    if (serverUrl(s).scheme() == QLatin1String("smtp")) {
        const bool required = s.security == MailSecurity::StartTls || !s.user.isEmpty();
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(required ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    }
    if (!s.caFile.isEmpty()) {
        d->authorities = trustedAuthorities(c, s.caFile);
        // With NOCOPY curl reads the certificates straight from authorities, which lives as long
        // as the transfer.
        curl_blob blob{d->authorities.data(), size_t(d->authorities.size()), CURL_BLOB_NOCOPY};
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
    }
    // Waits are bounded, a transfer that moves is not: a large attachment on a slow line still goes.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(s.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(s.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // With a 30-second timeout, 30 seconds under one byte per second end the transfer.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(s.timeoutSeconds));
    // Keeps curl from using signals for its timeouts, as needed when it runs outside the main
    // thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The connection ends with the transfer, on the sending thread, never later in the destructor.
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, d->mailFrom.constData());
    if (!s.user.isEmpty()) {
        d->user = s.user.toUtf8();
        d->password = s.password.toUtf8();
        curl_easy_setopt(c, CURLOPT_USERNAME, d->user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, d->password.constData());
    }
    // curl calls the debug function only in verbose mode, and the progress steps and failure
    // reasons depend on it.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, Private::onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, d.get());
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, Private::onSocketOpen);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, d.get());
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, Private::onSocketClose);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, d.get());
    // Turns on the transfer callback that reports progress and checks for a cancel.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Private::onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, d.get());

    for (const QString& a : d->to) {
        const QByteArray b = "<" + a.toUtf8() + ">";
        // curl_slist_append returns the list's new head, which the unique_ptr takes back.
        d->recipients.reset(curl_slist_append(d->recipients.release(), b.constData()));
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, d->recipients.get());

    const QString domain = from.section(QLatin1Char('@'), 1);
    const QByteArray messageId =
        "<" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@" + domain.toUtf8() + ">";
    for (const QByteArray& h :
         {QByteArray("Date: ") + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8(),
          QByteArray("Message-ID: ") + messageId, QByteArray("From: ") + from.toUtf8(),
          QByteArray("To: ") + d->to.join(u", ").toUtf8(),
          QByteArray("Subject: ") + encodedWords(oneLine(message.subject))})
        d->headers.reset(curl_slist_append(d->headers.release(), h.constData()));
    // For a mail, this option supplies the message's top-level headers.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, d->headers.get());

    d->mime.reset(curl_mime_init(c));
    // The body is encoded here, so its transfer encoding is declared by hand; the attachment is
    // left to curl's base64 encoder.
    d->body = quotedPrintable(message.body);
    curl_mimepart* text = curl_mime_addpart(d->mime.get());
    curl_mime_data(text, d->body.constData(), size_t(d->body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    // The final 1 hands the header list to curl, which frees it with the part.
    curl_mime_headers(text, curl_slist_append(nullptr, "Content-Transfer-Encoding: quoted-printable"), 1);
    curl_mimepart* file = curl_mime_addpart(d->mime.get());
    d->attachment = attachment.data;
    curl_mime_data(file, d->attachment.constData(), size_t(d->attachment.size()));
    d->fileName = oneLine(attachment.fileName).toUtf8();
    d->contentType = attachment.contentType.toUtf8();
    curl_mime_filename(file, d->fileName.constData());
    curl_mime_type(file, d->contentType.constData());
    curl_mime_encoder(file, "base64");
    curl_easy_setopt(c, CURLOPT_MIMEPOST, d->mime.get());
}

MailTransfer::~MailTransfer() = default;

// Meant to be called from another thread. It sets the flag and shuts down every open socket under
// the lock so that curl's waits end, then wakes curl_multi_poll so the send loop sees the flag
// without waiting out its second.
void MailTransfer::cancel()
{
    {
        const std::lock_guard lock(d->socketsLock);
        d->cancelled = true;
        for (const curl_socket_t fd : d->sockets)
            ::shutdown(fd, SHUT_RDWR);
    }
    curl_multi_wakeup(d->multi.get());
}

MailOutcome MailTransfer::send(const std::function<void(const MailProgress&)>& progress)
{
    // The transfer runs on the calling thread through the multi interface, so that a cancel can
    // interrupt the wait. The loop ends when curl reports the transfer done or when cancel() has
    // been called.
    d->report = &progress;
    d->tell(QStringLiteral("Conectando con %1…").arg(d->server()));
    CURLM* m = d->multi.get();
    CURL* c = d->curl.get();
    curl_multi_add_handle(m, c);
    std::optional<CURLcode> result;
    while (!result && !d->cancelled) {
        int running = 0;
        // A failure of the multi interface itself, or no running transfer and no done message, is
        // reported as CURLE_FAILED_INIT.
        if (curl_multi_perform(m, &running) != CURLM_OK)
            result = CURLE_FAILED_INIT;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &left))
            if (msg->msg == CURLMSG_DONE)
                result = msg->data.result;
        if (!result && running == 0)
            result = CURLE_FAILED_INIT;
        if (!result)
            curl_multi_poll(m, nullptr, 0, 1000, nullptr);
    }
    // Cancelled, the connection is already cut (cancel() shut its sockets down), so curl's closing steps
    // send nothing and wait for nothing; the server discards a message it has not had whole.
    curl_multi_remove_handle(m, c);
    d->report = nullptr;
    // After a cancel, result may hold no value; the comparison is then false, and the cancel
    // branch below decides.
    if (result == CURLE_OK)
        return MailOutcome::Sent;
    // A cancel after the whole message was uploaded is reported apart, because the mail may have
    // gone.
    if (d->cancelled)
        return d->handedOver ? MailOutcome::CancelledAfterHandOver : MailOutcome::Cancelled;
    // Here the loop ended without a cancel, so result holds a code. The user gets the reason, and
    // the log also gets curl's own text.
    const QString why = d->reason(*result);
    zv::log::warning(
        QStringLiteral("Correo no enviado por %1: %2 (%3)")
            .arg(d->server(), why, QString::fromUtf8(*d->error ? d->error : curl_easy_strerror(*result))));
    throw EReportError(why);
}

void sendMail(const MailSettings& settings, const MailMessage& message, const MailAttachment& attachment)
{
    // A one-shot send with no progress callback and no way to cancel; any failure throws from
    // send().
    MailTransfer(settings, message, attachment).send();
}

} // namespace zv::report
