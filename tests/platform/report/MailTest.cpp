// The e-mail export against real SMTP servers started by the test (the Debian aiosmtpd package): plain,
// STARTTLS and TLS from the first byte, each with a certificate made for the test and trusted by it alone.
// The message and its PDF attachment as the server received them, typed into the export's dialog from the
// preview; the progress window cancelled by the keys and clicks of a person; refusals in Spanish with the
// server's reply, never the password.
#include "platform/report/Mail.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "tests/support/Capturas.h"
#include "tests/support/Interaccion.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace zv::report;
using zv::test::teclear;

// The password the server script accepts for the user ventas; every refusal message is checked not
// to contain it.
const QString kClave = QStringLiteral("S3cr3t0!");

// Receives messages on a local port and writes what it read of each into <folder>/mensaje.json and the
// attachment into <folder>/adjunto.bin. Mode "plano" offers no TLS; "starttls" requires STARTTLS and
// offers a login; "tls" speaks TLS from the first byte and offers a login. It refuses the sender
// bloqueado@… and the recipient nadie@…, and never answers a message whose subject says "lento".
const char* const kServidor = R"PY(
import asyncio, email, json, os, ssl, sys
from email import policy
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

port, out, modo = int(sys.argv[1]), sys.argv[2], sys.argv[3]

def guardar(nombre, datos):
    tmp = os.path.join(out, nombre + '.tmp')
    with open(tmp, 'w') as f:
        json.dump(datos, f)
    os.replace(tmp, os.path.join(out, nombre + '.json'))

class Guardar:
    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if address.startswith('bloqueado@'):
            return '550 5.7.1 Remitente no autorizado'
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return '250 OK'

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith('nadie@'):
            return '550 5.1.1 El buzon no existe'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        msg = email.message_from_bytes(envelope.content, policy=policy.default)
        if 'lento' in str(msg['Subject']):
            guardar('lento', {})
            await asyncio.sleep(3600)
        texto, adjuntos = None, []
        for part in msg.walk():
            if part.is_multipart():
                continue
            if part.get_filename():
                with open(os.path.join(out, 'adjunto.bin'), 'wb') as f:
                    f.write(part.get_payload(decode=True))
                adjuntos.append({'nombre': part.get_filename(), 'tipo': part.get_content_type()})
            elif part.get_content_type() == 'text/plain':
                texto = part.get_content()
        guardar('mensaje', {'de': envelope.mail_from, 'para': envelope.rcpt_tos, 'asunto': str(msg['Subject']),
                            'encabezadoPara': str(msg['To']), 'fecha': msg['Date'] and str(msg['Date']),
                            'id': msg['Message-ID'] and str(msg['Message-ID']), 'texto': texto,
                            'adjuntos': adjuntos,
                            'tls': bool(session.ssl) or server.transport.get_extra_info('ssl_object') is not None,
                            'autenticado': bool(session.authenticated)})
        return '250 OK'

def autenticar(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login == b'ventas' and auth_data.password == b'S3cr3t0!'
    return AuthResult(success=ok, handled=False)

opciones = {}
if modo != 'plano':
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(os.path.join(out, 'cert.pem'), os.path.join(out, 'clave.pem'))
    # A connection in TLS from the first byte is not known to the server as TLS: it would never offer AUTH.
    if modo == 'tls':
        opciones = {'ssl_context': ctx, 'authenticator': autenticar, 'auth_require_tls': False}
    else:
        opciones = {'tls_context': ctx, 'require_starttls': True, 'authenticator': autenticar}
c = Controller(Guardar(), hostname='127.0.0.1', port=port, **opciones)
c.start()
print('listo', flush=True)
sys.stdin.read()
c.stop()
)PY";

// A server that takes the message slowly, so a large one is still going out when the test
// cancels it; when the client leaves it writes <folder>/lectura.json: how much it read and whether the
// message was ended with a line holding a single dot (what makes a server deliver it).
const char* const kLector = R"PY(
import json, os, socket, sys, time
port, out = int(sys.argv[1]), sys.argv[2]
s = socket.socket()
s.bind(('127.0.0.1', port))
s.listen(1)
print('listo', flush=True)
c, _ = s.accept()
def say(t):
    c.sendall(t.encode() + b'\r\n')
say('220 lector lento')
pendiente, datos, leido, fin = b'', False, 0, False
while True:
    if datos:
        time.sleep(0.02)
    trozo = c.recv(65536)
    if not trozo:
        break
    if datos:
        leido += len(trozo)
        pendiente = (pendiente + trozo)[-5:]
        if pendiente.endswith(b'\r\n.\r\n'):
            fin = True
            say('250 OK')
            datos = False
        continue
    pendiente += trozo
    while b'\r\n' in pendiente and not datos:
        linea, pendiente = pendiente.split(b'\r\n', 1)
        orden = linea[:4].upper()
        if orden in (b'EHLO', b'HELO'):
            say('250 lector')
        elif orden == b'DATA':
            say('354 adelante')
            datos, pendiente = True, b''
        elif orden == b'QUIT':
            say('221 adios')
        else:
            say('250 OK')
with open(os.path.join(out, 'lectura.tmp'), 'w') as f:
    json.dump({'leido': leido, 'fin': fin}, f)
os.replace(os.path.join(out, 'lectura.tmp'), os.path.join(out, 'lectura.json'))
)PY";

// A socket listening on a free local port that never accepts: connections wait in its backlog, so a
// client is connected and never greeted.
class Escucha {
public:
    // sin_port stays zero, so bind lets the kernel pick a free loopback port, which getsockname
    // reads back; if any step fails port stays 0, which tests check before use.
    Escucha()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), n) == 0 && ::listen(fd, 4) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port = ntohs(a.sin_port);
    }
    ~Escucha()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // True when a client has connected since the socket was made.
    bool alguienConecto() const
    {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        // The socket is switched to non-blocking first, so with no queued connection accept
        // returns -1 at once instead of hanging the test.
        const int c = ::accept(fd, nullptr, nullptr);
        if (c < 0)
            return false;
        ::close(c);
        return true;
    }
    int fd = -1;
    int port = 0;
};

// The temporary Escucha closes its socket on return, leaving the port free for the server process
// to bind.
int puertoLibre()
{
    return Escucha().port;
}

// Who signs a TLS server's certificate: the server itself, or an authority of its own, as a company's.
enum class Firma { Propia, DeUnaAutoridad };

// Only standard error is returned, for diagnostics; the call waits at most 30 s for openssl to
// finish.
QString openssl(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardError());
}

class ServidorSmtp {
public:
    // The "lector" mode writes kLector; every other mode runs kServidor with the mode as its
    // argument, and only "tls" and "starttls" get certificates.
    explicit ServidorSmtp(const QString& modo = QStringLiteral("plano"), Firma firma = Firma::Propia)
    {
        QFile script(dir.filePath(QStringLiteral("servidor.py")));
        script.open(QIODevice::WriteOnly);
        script.write(modo == QLatin1String("lector") ? kLector : kServidor);
        script.close();
        // A P-256 key written without a passphrase (-nodes), valid for one day.
        const QStringList curva = {QStringLiteral("-newkey"),  QStringLiteral("ec"),
                                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                                   QStringLiteral("-nodes"),   QStringLiteral("-days"),
                                   QStringLiteral("1")};
        if ((modo == QLatin1String("tls") || modo == QLatin1String("starttls")) && firma == Firma::Propia) {
            // A throw-away certificate for 127.0.0.1, trusted by the client of this test alone.
            openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")}
                    << curva
                    << QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                                   QStringLiteral("-keyout"), dir.filePath(QStringLiteral("clave.pem")),
                                   QStringLiteral("-out"), certificado()});
        } else if (modo == QLatin1String("tls") || modo == QLatin1String("starttls")) {
            // An authority made for the test, and the server's certificate signed by it.
            openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")}
                    << curva
                    << QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=Autoridad de la empresa"),
                                   QStringLiteral("-addext"),
                                   QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                   QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign"),
                                   QStringLiteral("-keyout"), dir.filePath(QStringLiteral("ca-clave.pem")),
                                   QStringLiteral("-out"), autoridad()});
            // A signing request for the server's key, then signed by the test authority with the
            // same IP subjectAltName read from ext.cnf.
            openssl(QStringList{QStringLiteral("req"), QStringLiteral("-new")}
                    << curva
                    << QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                   QStringLiteral("-keyout"), dir.filePath(QStringLiteral("clave.pem")),
                                   QStringLiteral("-out"), dir.filePath(QStringLiteral("pedido.csr"))});
            QFile extensiones(dir.filePath(QStringLiteral("ext.cnf")));
            extensiones.open(QIODevice::WriteOnly);
            extensiones.write("subjectAltName=IP:127.0.0.1\n");
            extensiones.close();
            openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                     dir.filePath(QStringLiteral("pedido.csr")), QStringLiteral("-CA"), autoridad(),
                     QStringLiteral("-CAkey"), dir.filePath(QStringLiteral("ca-clave.pem")),
                     QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("1"),
                     QStringLiteral("-extfile"), extensiones.fileName(), QStringLiteral("-out"),
                     certificado()});
        }
        port = puertoLibre();
        // The interpreter of the Debian packages, where python3-aiosmtpd is installed.
        proc.start(QStringLiteral("/usr/bin/python3"),
                   {script.fileName(), QString::number(port), dir.path(), modo});
        // Waits up to 20 s for the script's "listo", polling every 200 ms, and gives up early if
        // the process exits.
        QElapsedTimer t;
        t.start();
        while (!proc.readAllStandardOutput().contains("listo") && t.elapsed() < 20000 &&
               proc.state() != QProcess::NotRunning)
            proc.waitForReadyRead(200);
        // listo is true only while the process still runs; a failed start leaves it false and
        // error() holds the script's standard error.
        listo = proc.state() == QProcess::Running;
    }
    // terminate first, kill only if the script hasn't exited within 3 s.
    ~ServidorSmtp()
    {
        proc.terminate();
        if (!proc.waitForFinished(3000)) {
            proc.kill();
            proc.waitForFinished(2000);
        }
    }
    QString certificado() const { return dir.filePath(QStringLiteral("cert.pem")); }
    QString autoridad() const { return dir.filePath(QStringLiteral("ca.pem")); }
    // A missing file gives an empty object, which tests read as nothing received; the scripts
    // write through a .tmp file and os.replace, so a read never sees half a JSON file.
    QJsonObject leer(const QString& nombre) const
    {
        QFile f(dir.filePath(nombre + QStringLiteral(".json")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    QJsonObject mensaje() const { return leer(QStringLiteral("mensaje")); }
    // lento.json is written once the whole message has arrived and before the script stalls, so
    // its presence means the server holds the message.
    bool recibioLento() const { return QFile::exists(dir.filePath(QStringLiteral("lento.json"))); }
    QByteArray adjunto() const
    {
        QFile f(dir.filePath(QStringLiteral("adjunto.bin")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QString error() const { return QString::fromUtf8(const_cast<QProcess&>(proc).readAllStandardError()); }

    QTemporaryDir dir;
    QProcess proc;
    int port = 0;
    bool listo = false;
};

// Plain settings: no user and the default security, with a 10 s time-out so a broken case fails
// quickly.
MailSettings ajustes(int port)
{
    MailSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.from = QStringLiteral("ventas@refacciones.mx");
    s.timeoutSeconds = 10;
    return s;
}

MailSettings conLogin(int port, MailSecurity security, const QString& ca)
{
    MailSettings s = ajustes(port);
    s.security = security;
    s.user = QStringLiteral("ventas");
    s.password = kClave;
    s.caFile = ca;
    return s;
}

// Waits until the window holds the keyboard focus, as it does for a person once it is shown.
bool enfocada(QWidget* w)
{
    // QTest::qWaitFor polls for its default time, and the result is false if focus never reaches
    // the window or one of its children.
    w->activateWindow();
    return QTest::qWaitFor(
        [w] { return QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()); });
}

QString enfocado()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Runs `action` on the modal dialog named `name` once it is the active modal, while `vigia` lives: a
// dialog that never opens leaves no poll behind to act on another test's dialog.
using Vigia = std::shared_ptr<int>;
// The poll returns true to stop, which it does once the action ran or the token's owner is gone;
// Vista owns the tokens, so polls end with it.
void alAbrirse(std::vector<Vigia>& vigias, const QString& name, std::function<void(QDialog*)> action)
{
    vigias.push_back(std::make_shared<int>(0));
    const std::weak_ptr<int> vigia = vigias.back();
    zv::test::pollUntil([name, action, vigia] {
        if (vigia.expired())
            return true;
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != name || !d->isVisible())
            return false;
        action(d);
        return true;
    });
}

// A one-page report whose preview offers the e-mail export.
struct Vista {
    // The mail export is added before loading, and [Empresa] in the memo is filled from the
    // Empresa variable when the report is prepared.
    explicit Vista(const MailSettings& s)
    {
        const QString path = dir.filePath(QStringLiteral("Entregas.fr3"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport><TfrxReportPage Name="Page1" PaperWidth="215,9" PaperHeight="279,4">
<TfrxReportTitle Name="T" Top="0" Width="740" Height="30">
<TfrxMemoView Name="m" Left="0" Top="0" Width="400" Height="20" Font.Height="-13" Text="Entrega 1520 de [Empresa]"/>
</TfrxReportTitle></TfrxReportPage></TfrxReport>)");
        f.close();
        mail.settings = s;
        report.addExport(&mail);
        report.loadFromFile(path);
        report.setVariable(QStringLiteral("Empresa"), QStringLiteral("Refacciones O'Neill"));
        report.setPreviewButtons(PreviewButton::Export | PreviewButton::Navigator);
    }

    // Shows the preview, picks "Correo electrónico" from its export menu by keys, runs `mientras` while the
    // export runs and closes the preview with Esc. `preparado`: the pages prepared beforehand are shown.
    bool exportar(const std::function<void()>& mientras, bool preparado = false)
    {
        // The driver runs this once the preview shows. mientras registers its polls before
        // anything opens; the menu poll is also registered before Ctrl+E, so it runs from the
        // event loop while the menu is open.
        zv::test::ModalDriver driver([&](QWidget* preview) {
            mientras();
            zv::test::pollUntil([] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return false;
                QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
                return true;
            });
            // Focus is awaited before each key, since keys go to whatever widget holds focus; the
            // second wait is for the preview once the export has ended.
            ASSERT_TRUE(enfocada(preview));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
            ASSERT_TRUE(enfocada(preview));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        // preparado shows pages prepared earlier instead of preparing again.
        if (preparado)
            report.showPrepared();
        else
            report.showReport();
        return driver.ran() && !driver.failed();
    }

    // vigias is the last member, so it is destroyed first and stops this view's pending polls
    // before the rest goes.
    QTemporaryDir dir;
    Report report;
    MailExport mail;
    std::vector<Vigia> vigias;
};

// Types a recipient and a subject into the export's dialog and accepts it with Enter.
void escribirCorreo(QDialog* d, const QString& para, const QString& asunto)
{
    // Focus starts on edtPara; Ctrl+A in the subject selects any preset subject so the typed one
    // replaces it, and Enter in a line edit accepts the dialog.
    ASSERT_TRUE(enfocada(d));
    ASSERT_EQ(enfocado(), QStringLiteral("edtPara"));
    teclear(para);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(enfocado(), QStringLiteral("edtAsunto"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    teclear(asunto);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

TEST(ReportMail, DefaultsArePort25AndSixtySeconds)
{
    const MailSettings s;
    EXPECT_EQ(s.port, 25);
    EXPECT_EQ(s.timeoutSeconds, 60);
}

// The whole path through the preview's dialog to a real server, then the received message, its
// headers and the attachment's text and metadata.
TEST(ReportMail, TheReportTypedIntoTheDialogReachesTheServerAsAPdfAttachment)
{
    ServidorSmtp smtp;
    ASSERT_TRUE(smtp.listo) << smtp.error().toStdString();

    Vista vista(ajustes(smtp.port));
    int comienzos = 0;
    // beginExport must fire once for the one export run.
    QObject::connect(&vista.mail, &ExportFilter::beginExport, [&] { ++comienzos; });
    zv::test::RecordingPresenter cajas;

    bool escrito = false;
    ASSERT_TRUE(vista.exportar([&] {
        alAbrirse(vista.vigias, QStringLiteral("frmEnviarCorreo"), [&](QDialog* d) {
            ASSERT_TRUE(enfocada(d));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Enviar por correo electrónico"));
            ASSERT_EQ(enfocado(), QStringLiteral("edtPara"));
            // Two recipients separated by "; " reach the server as two and are listed with ", " in
            // the success box.
            teclear(QStringLiteral("cliente@ejemplo.mx; compras@ejemplo.mx"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(enfocado(), QStringLiteral("edtAsunto"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            teclear(QStringLiteral("Entrega 1520 – remisión"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(enfocado(), QStringLiteral("memTexto"));
            teclear(QStringLiteral("Buen día:"));
            // In the multi-line memTexto, Return adds a line break instead of accepting.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            teclear(QStringLiteral("le envío la entrega."));
            zv::test::capturar(d, QStringLiteral("enviar-correo"));
            // Back to a line, where Enter accepts.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            escrito = true;
        });
    }));
    EXPECT_TRUE(escrito);
    ASSERT_EQ(cajas.shown.size(), 1u);
    EXPECT_EQ(cajas.shown.front().text,
              QStringLiteral("Se envió el correo a cliente@ejemplo.mx, compras@ejemplo.mx."));
    EXPECT_EQ(comienzos, 1);

    const QJsonObject m = smtp.mensaje();
    ASSERT_FALSE(m.isEmpty()) << smtp.error().toStdString();
    EXPECT_EQ(m[QStringLiteral("de")].toString(), QStringLiteral("ventas@refacciones.mx"));
    EXPECT_EQ(m[QStringLiteral("para")].toArray(),
              QJsonArray({QStringLiteral("cliente@ejemplo.mx"), QStringLiteral("compras@ejemplo.mx")}));
    EXPECT_EQ(m[QStringLiteral("asunto")].toString(), QStringLiteral("Entrega 1520 – remisión"));
    // Line endings are normalised, since the message travels with CRLF.
    EXPECT_EQ(m[QStringLiteral("texto")].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QStringLiteral("Buen día:\nle envío la entrega."));
    // The headers a mail server or a spam filter expects of every message.
    const QDateTime fecha = QDateTime::fromString(m[QStringLiteral("fecha")].toString(), Qt::RFC2822Date);
    ASSERT_TRUE(fecha.isValid()) << m[QStringLiteral("fecha")].toString().toStdString();
    // The Date header must parse as RFC 2822 and lie within five minutes of now.
    EXPECT_LT(std::abs(fecha.secsTo(QDateTime::currentDateTime())), 300);
    // Message-ID: 36 hex digits and dashes, in UUID form, at the sender's domain.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^<[0-9a-f-]{36}@refacciones\.mx>$)"))
                    .match(m[QStringLiteral("id")].toString())
                    .hasMatch())
        << m[QStringLiteral("id")].toString().toStdString();
    const QJsonArray adjuntos = m[QStringLiteral("adjuntos")].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0].toObject()[QStringLiteral("nombre")].toString(), QStringLiteral("Entregas.pdf"));
    EXPECT_EQ(adjuntos[0].toObject()[QStringLiteral("tipo")].toString(), QStringLiteral("application/pdf"));

    // The attachment is the report as a PDF, with its metadata.
    const QString pdf = vista.dir.filePath(QStringLiteral("recibido.pdf"));
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(smtp.adjunto());
    out.close();
    // pdftotext shows the memo with the Empresa variable already substituted.
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    texto.waitForFinished(60000);
    EXPECT_EQ(QString::fromUtf8(texto.readAllStandardOutput()).trimmed(),
              QStringLiteral("Entrega 1520 de Refacciones O'Neill"));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(60000);
    // The report's author is carried into the PDF metadata.
    EXPECT_TRUE(info.readAllStandardOutput().contains("Author:          Tessaro System"));
}

TEST(ReportMail, ServersOnTlsAndStartTlsReceiveTheMessageAfterTheLogin)
{
    ServidorSmtp tls(QStringLiteral("tls"));
    ASSERT_TRUE(tls.listo) << tls.error().toStdString();
    ServidorSmtp starttls(QStringLiteral("starttls"));
    ASSERT_TRUE(starttls.listo) << starttls.error().toStdString();
    // Default security and no user: the message must still go over TLS, unauthenticated, once the
    // server offers STARTTLS.
    MailSettings sinUsuario = ajustes(starttls.port);
    sinUsuario.caFile = starttls.certificado();
    // Lines longer than a mail line may be, a blank at the end of a line, "=" and accents.
    const QString texto =
        QStringLiteral("Estimado cliente: le enviamos la remisión de la entrega 1520 con las "
                       "partidas surtidas hoy; el saldo = $1,250.00 \nGracias ");

    struct Caso {
        const char* que;
        const ServidorSmtp& servidor;
        MailSettings s;
        bool autenticado;
    };
    const Caso casos[] = {
        {"TLS desde el inicio", tls, conLogin(tls.port, MailSecurity::Tls, tls.certificado()), true},
        {"STARTTLS pedido", starttls, conLogin(starttls.port, MailSecurity::StartTls, starttls.certificado()),
         true},
        {"STARTTLS ofrecido, con usuario", starttls,
         conLogin(starttls.port, MailSecurity::Automatic, starttls.certificado()), true},
        {"STARTTLS ofrecido, sin usuario", starttls, sinUsuario, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Removing the last case's file keeps a stale message from passing this case.
        QFile::remove(c.servidor.dir.filePath(QStringLiteral("mensaje.json")));
        const MailMessage m{QStringLiteral("cliente@ejemplo.mx"), QStringLiteral("Entrega"), texto};
        ASSERT_NO_THROW(sendMail(c.s, m, {QStringLiteral("Entrega.pdf"), QByteArray("%PDF-1.7")}));
        const QJsonObject r = c.servidor.mensaje();
        EXPECT_EQ(r[QStringLiteral("para")].toArray(), QJsonArray({QStringLiteral("cliente@ejemplo.mx")}));
        EXPECT_EQ(r[QStringLiteral("texto")].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                  texto);
        EXPECT_TRUE(r[QStringLiteral("tls")].toBool());
        EXPECT_EQ(r[QStringLiteral("autenticado")].toBool(), c.autenticado);
    }
}

// A company's own authority, named in the settings, makes its server's certificate trusted; the file
// named must be one of PEM certificates, and what is wrong with it is said before anything connects.
TEST(ReportMail, ACompanysOwnCertificateAuthorityIsTrustedWhenTheSettingsNameIt)
{
    ServidorSmtp servidor(QStringLiteral("tls"), Firma::DeUnaAutoridad);
    ASSERT_TRUE(servidor.listo) << servidor.error().toStdString();
    ASSERT_TRUE(QFile::exists(servidor.autoridad()));
    const MailMessage m{QStringLiteral("cliente@ejemplo.mx"), QStringLiteral("Entrega"),
                        QStringLiteral("Hola")};
    const MailAttachment pdf{QStringLiteral("Entrega.pdf"), QByteArray("%PDF-1.7")};

    try {
        // No caFile: the certificate signed by the test authority isn't trusted and nothing
        // reaches the server.
        sendMail(conLogin(servidor.port, MailSecurity::Tls, {}), m, pdf);
        ADD_FAILURE() << "sent to a server nobody trusts";
    } catch (const EReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no es de confianza"))) << e.message().toStdString();
    }
    EXPECT_TRUE(servidor.mensaje().isEmpty());

    ASSERT_NO_THROW(sendMail(conLogin(servidor.port, MailSecurity::Tls, servidor.autoridad()), m, pdf));
    EXPECT_TRUE(servidor.mensaje()[QStringLiteral("tls")].toBool());
    EXPECT_TRUE(servidor.mensaje()[QStringLiteral("autenticado")].toBool());

    QTemporaryDir dir;
    const QString texto = dir.filePath(QStringLiteral("no-es-pem.txt"));
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Autoridad de la empresa\n");
    f.close();
    const QString tubo = dir.filePath(QStringLiteral("tubo.pem"));
    // A FIFO is used because opening one for reading blocks until a writer appears; the 5 s check
    // fails if the file check reads it that way.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
    const struct {
        QString archivo;
        const char* dice;
    } casos[] = {
        {dir.filePath(QStringLiteral("falta.pem")), "No se encontró"},
        {dir.path(), "es una carpeta"},
        {tubo, "no es un archivo regular"},
        {texto, "formato PEM"},
    };
    // A listener that never accepts: alguienConecto afterwards proves each bad file was refused
    // before any connection.
    Escucha intacto;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivo.toStdString());
        QElapsedTimer reloj;
        reloj.start();
        try {
            sendMail(conLogin(intacto.port, MailSecurity::Tls, c.archivo), m, pdf);
            ADD_FAILURE() << "sent";
        } catch (const EReportError& e) {
            // The message names the file and the specific fault.
            EXPECT_TRUE(e.message().contains(c.archivo)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.dice))) << e.message().toStdString();
        }
        EXPECT_LT(reloj.elapsed(), 5000) << "a pipe named as the file never blocks";
    }
    EXPECT_FALSE(intacto.alguienConecto());
}

TEST(ReportMail, RefusalsSayWhyInSpanishWithTheServersReplyAndNeverThePassword)
{
    // mudo never accepts, so the client connects but is never greeted; intacto must see no
    // connection at all.
    Escucha mudo;
    ASSERT_NE(mudo.port, 0);
    Escucha intacto;
    ServidorSmtp smtp;
    ASSERT_TRUE(smtp.listo) << smtp.error().toStdString();
    ServidorSmtp tls(QStringLiteral("tls"));
    ASSERT_TRUE(tls.listo) << tls.error().toStdString();
    ServidorSmtp starttls(QStringLiteral("starttls"));
    ASSERT_TRUE(starttls.listo) << starttls.error().toStdString();
    const MailMessage m{QStringLiteral("cliente@ejemplo.mx"), QStringLiteral("Entrega"), QStringLiteral("x")};

    struct Caso {
        const char* que;
        MailSettings s;
        MailMessage m;
        const char* dice;
    };
    // Takes the settings by value, applies the change to the copy and returns it.
    const auto con = [](MailSettings s, const std::function<void(MailSettings&)>& cambio) {
        cambio(s);
        return s;
    };
    // Each case changes one thing: a 1 s time-out where the server never greets in plain text, TLS
    // against a plain server, an untrusted certificate, a login without encryption, a wrong
    // password, addresses the script refuses, and empty or CRLF-carrying settings.
    const Caso casos[] = {
        {"servidor que no saluda",
         con(conLogin(mudo.port, MailSecurity::Automatic, {}), [](MailSettings& s) { s.timeoutSeconds = 1; }),
         m, "El servidor de correo 127.0.0.1:"},
        {"STARTTLS contra un servidor de TLS desde el inicio",
         con(ajustes(tls.port), [](MailSettings& s) { s.timeoutSeconds = 1; }), m,
         "Si el servidor usa TLS desde el inicio (como en el puerto 465), configure la seguridad TLS"},
        {"TLS contra un servidor sin cifrado",
         con(ajustes(smtp.port), [](MailSettings& s) { s.security = MailSecurity::Tls; }), m,
         "No se pudo establecer la conexión cifrada (TLS) con el servidor de correo 127.0.0.1:"},
        {"certificado que nadie confió", conLogin(tls.port, MailSecurity::Tls, {}), m,
         "El certificado del servidor de correo 127.0.0.1 no es de confianza"},
        // The plain server offers no STARTTLS: a password would cross the network in the clear.
        {"contraseña sin cifrado", conLogin(smtp.port, MailSecurity::Automatic, {}), m,
         "no ofrece conexión cifrada (STARTTLS); sin ella no se envía la contraseña"},
        {"contraseña equivocada",
         con(conLogin(starttls.port, MailSecurity::StartTls, starttls.certificado()),
             [](MailSettings& s) { s.password = QStringLiteral("Otra-S3cr3t0!"); }),
         m, "El servidor de correo rechazó el usuario o la contraseña: 535"},
        {"remitente rechazado",
         con(ajustes(smtp.port),
             [](MailSettings& s) { s.from = QStringLiteral("bloqueado@refacciones.mx"); }),
         m,
         "El servidor de correo rechazó el remitente \"bloqueado@refacciones.mx\": 550 5.7.1 Remitente no "
         "autorizado"},
        {"destinatario rechazado",
         ajustes(smtp.port),
         {QStringLiteral("cliente@ejemplo.mx, nadie@ejemplo.mx"), QStringLiteral("a"), QString()},
         "El servidor de correo rechazó el destinatario \"nadie@ejemplo.mx\": 550 5.1.1 El buzon no existe"},
        {"sin servidor", con(ajustes(smtp.port), [](MailSettings& s) { s.host.clear(); }), m,
         "No está configurado el servidor de correo (SMTP)"},
        {"sin remitente", con(ajustes(intacto.port), [](MailSettings& s) { s.from = QStringLiteral("  "); }),
         m, "No está configurada la dirección del remitente del correo"},
        {"remitente con salto de línea",
         con(ajustes(intacto.port),
             [](MailSettings& s) { s.from = QStringLiteral("a@b.mx>\r\nRCPT TO:<otro@c.mx"); }),
         m, "La dirección del remitente"},
        {"sin destinatario",
         ajustes(intacto.port),
         {QString(), QStringLiteral("a"), QString()},
         "Debe escribir la dirección de correo del destinatario"},
        {"destinatario con salto de línea",
         ajustes(intacto.port),
         {QStringLiteral("a@b.mx>\r\nRCPT TO:<otro@c.mx"), QStringLiteral("a"), QString()},
         "no es válida"},
    };
    // A small attachment: the cases are about refusals, not content.
    const MailAttachment adjunto{QStringLiteral("Entrega.pdf"), QByteArray("%PDF-1.7"),
                                 QStringLiteral("application/pdf")};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        try {
            sendMail(c.s, c.m, adjunto);
            ADD_FAILURE() << "se envió";
        } catch (const EReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.dice))) << e.message().toStdString();
            // The server's reply is shown, but never the password, not even inside the
            // wrong-password case.
            EXPECT_FALSE(e.message().contains(QStringLiteral("S3cr3t0"))) << e.message().toStdString();
        }
    }
    // Refused settings and addresses never reach the network.
    EXPECT_FALSE(intacto.alguienConecto());
    for (const ServidorSmtp* s : {&smtp, &tls, &starttls})
        EXPECT_TRUE(s->mensaje().isEmpty());
}

TEST(ReportMail, SettingsThatCannotWorkAreRefusedBeforeTheDialogOpens)
{
    struct Caso {
        const char* que;
        std::function<void(MailExport&)> preparar;
        const char* dice;
    };
    const Caso casos[] = {
        {"ajustes ilegibles",
         [](MailExport& e) {
             // settingsProblem stands for settings that couldn't be read; its text must be shown
             // as is.
             e.settingsProblem = QStringLiteral("La contraseña de Correo\\Clave no se lee");
         },
         "La contraseña de Correo\\Clave no se lee"},
        {"sin servidor", [](MailExport& e) { e.settings.host.clear(); },
         "No está configurado el servidor de correo (SMTP). Vea el README"},
        {"sin remitente", [](MailExport& e) { e.settings.from.clear(); },
         "No está configurada la dirección del remitente del correo. Vea el README"},
    };
    Escucha intacto;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Vista vista(ajustes(intacto.port));
        // settingsHelp is appended to the missing-server and missing-sender messages, as the
        // expected texts show.
        vista.mail.settingsHelp = QStringLiteral("Vea el README");
        c.preparar(vista.mail);
        zv::test::RecordingPresenter cajas;
        bool abierto = false;
        ASSERT_TRUE(vista.exportar([&] {
            alAbrirse(vista.vigias, QStringLiteral("frmEnviarCorreo"), [&](QDialog* d) {
                abierto = true;
                // Rejects the dialog in case it opens anyway, so the test can still end; abierto
                // records that it opened.
                d->reject();
            });
        }));
        EXPECT_FALSE(abierto);
        ASSERT_EQ(cajas.shown.size(), 1u);
        // startsWith, since the box may add text after the message.
        EXPECT_TRUE(cajas.shown.front().text.startsWith(QString::fromUtf8(c.dice)))
            << cajas.shown.front().text.toStdString();
    }
    EXPECT_FALSE(intacto.alguienConecto());
}

TEST(ReportMail, ARefusedAddressOrMessageIsShownAndTheDialogKeepsWhatWasTyped)
{
    ServidorSmtp smtp;
    ASSERT_TRUE(smtp.listo) << smtp.error().toStdString();
    Vista vista(ajustes(smtp.port));
    zv::test::RecordingPresenter cajas;
    int veces = 0;
    QString paraDeNuevo, asuntoDeNuevo;
    ASSERT_TRUE(vista.exportar([&] {
        alAbrirse(vista.vigias, QStringLiteral("frmEnviarCorreo"), [&](QDialog* d) {
            ++veces;
            // An address without "@" is refused by the dialog itself, which stays open on what was typed.
            escribirCorreo(d, QStringLiteral("nadie.ejemplo.mx"), QStringLiteral("Entrega 1520"));
            ASSERT_TRUE(d->isVisible());
            ASSERT_EQ(enfocado(), QStringLiteral("edtPara"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            teclear(QStringLiteral("nadie@ejemplo.mx"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // The second opening, after the server's refusal.
            alAbrirse(vista.vigias, QStringLiteral("frmEnviarCorreo"), [&](QDialog* d) {
                ++veces;
                ASSERT_TRUE(enfocada(d));
                paraDeNuevo = d->findChild<QLineEdit*>(QStringLiteral("edtPara"))->text();
                asuntoDeNuevo = d->findChild<QLineEdit*>(QStringLiteral("edtAsunto"))->text();
                // Esc closes the reopened dialog, so the export ends without a third try.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
        });
    }));
    EXPECT_EQ(veces, 2);
    EXPECT_EQ(paraDeNuevo, QStringLiteral("nadie@ejemplo.mx"));
    EXPECT_EQ(asuntoDeNuevo, QStringLiteral("Entrega 1520"));
    ASSERT_EQ(cajas.shown.size(), 2u);
    EXPECT_EQ(cajas.shown[0].text,
              QStringLiteral("La dirección de correo \"nadie.ejemplo.mx\" no es válida"));
    EXPECT_EQ(
        cajas.shown[1].text,
        QStringLiteral("El servidor de correo rechazó el destinatario \"nadie@ejemplo.mx\": 550 5.1.1 El "
                       "buzon no existe"));
    // The refused recipient keeps the server from storing any message.
    EXPECT_TRUE(smtp.mensaje().isEmpty());
}

TEST(ReportMail, ACancelWhileTheMessageGoesOutNeverEndsItOnTheServer)
{
    ServidorSmtp lector(QStringLiteral("lector"));
    ASSERT_TRUE(lector.listo) << lector.error().toStdString();
    // Far more than the socket buffers hold, and not compressible by anything on the way.
    QByteArray grande(8 << 20, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char& c : grande) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    // MailTransfer is driven directly, outside the preview, so cancel can be called from another
    // thread.
    MailTransfer transfer(
        ajustes(lector.port),
        {QStringLiteral("cliente@ejemplo.mx"), QStringLiteral("Entrega"), QStringLiteral("x")},
        {QStringLiteral("Entrega.pdf"), grande});
    std::atomic<qint64> enviado{0};
    std::atomic<qint64> total{0};
    std::optional<MailOutcome> resultado;
    // send runs on its own thread and reports progress; the main thread cancels once the first
    // bytes have gone.
    std::thread envio([&] {
        resultado = transfer.send([&](const MailProgress& p) {
            total = p.total;
            enviado = p.sent;
        });
    });
    // Waits up to 20 s for the first progress with sent bytes; cancel and join happen even if it
    // times out, so the thread never outlives the test.
    const bool aMedias = QTest::qWaitFor([&] { return enviado > 0; }, 20000);
    transfer.cancel();
    envio.join();
    ASSERT_TRUE(aMedias);
    // Fewer bytes sent than the total: the cancel came mid-message.
    EXPECT_LT(enviado.load(), total.load());
    EXPECT_EQ(resultado, MailOutcome::Cancelled);
    // lectura.json is written when the client leaves; fin false means the line with a single dot,
    // which makes a server deliver, was never sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lector.leer(QStringLiteral("lectura")).isEmpty(); }, 20000));
    const QJsonObject leido = lector.leer(QStringLiteral("lectura"));
    EXPECT_GT(leido[QStringLiteral("leido")].toInteger(), 0);
    EXPECT_FALSE(leido[QStringLiteral("fin")].toBool());
}

// A long report takes a while to become the PDF that goes with the message: a progress window shows it,
// Esc cancels it, and nothing is sent nor any error shown.
TEST(ReportMail, WritingALongReportForTheMessageShowsProgressAndEscCancelsIt)
{
    ServidorSmtp smtp;
    ASSERT_TRUE(smtp.listo) << smtp.error().toStdString();
    Vista vista(ajustes(smtp.port));
    // About a thousand pages: writing them lasts well past the moment before the window shows.
    vista.report.load(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport><TfrxReportPage Name="Page1" PaperWidth="215,9" PaperHeight="279,4">
<TfrxMasterData Name="M" Top="0" Width="740" Height="40" RowCount="25000">
<TfrxMemoView Name="a" Left="0" Top="0" Width="300" Height="20" Font.Height="-13" Text="Renglón [Line] de la entrega"/>
<TfrxMemoView Name="b" Left="300" Top="0" Width="300" Height="20" Font.Height="-13" Frame.Typ="15" Text="Página [Page#]"/>
</TfrxMasterData></TfrxReportPage></TfrxReport>)",
                      QStringLiteral("Entregas.fr3"));
    // Prepared before showing, and exportar is told so, so the progress window is for writing the
    // PDF, not for preparing.
    vista.report.prepare();
    zv::test::RecordingPresenter cajas;
    QString titulo;
    bool cancelado = false;
    ASSERT_TRUE(vista.exportar(
        [&] {
            alAbrirse(vista.vigias, QStringLiteral("frmEnviarCorreo"), [&](QDialog* d) {
                escribirCorreo(d, QStringLiteral("cliente@ejemplo.mx"), QStringLiteral("Entrega larga"));
            });
            alAbrirse(vista.vigias, QStringLiteral("frmProgreso"), [&](QDialog* d) {
                titulo = d->windowTitle();
                ASSERT_TRUE(enfocada(d));
                QPointer<QDialog> ventana(d);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                // QPointer tells a deleted window from a hidden one; both count as closed.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !ventana || !ventana->isVisible(); }, 5000));
                cancelado = true;
            });
        },
        true));
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(titulo, QStringLiteral("Preparando el correo"));
    // A cancelled write shows no message box and sends nothing.
    EXPECT_TRUE(cajas.shown.empty()) << "cancelling is no error";
    EXPECT_TRUE(smtp.mensaje().isEmpty());
}

// A server that stalls: cancelling from the progress window ends the wait at once, and the user is told
// whether the message may have gone.
TEST(ReportMail, ASlowServerIsCancelledFromTheProgressWindow)
{
    Escucha mudo;       // connected, never greeted
    ServidorSmtp lento; // never confirms a message whose subject says "lento"
    ASSERT_TRUE(lento.listo) << lento.error().toStdString();

    const auto conEsc = [](QDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); };
    const auto conEnter = [](QDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    const auto conClic = [](QDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnCancelar")), Qt::LeftButton);
    };
    struct Caso {
        const char* que;
        int port;
        const char* asunto;
        const char* esperando;
        std::function<bool()> servidorListo;
        std::function<void(QDialog*)> cancelar;
        int icono;
        const char* aviso;
    };
    // The first two cancel before the server has the message and expect an information box saying
    // it was not sent; the third cancels after lento.json shows the server holds the whole
    // message, so a warning says it may have been sent.
    const Caso casos[] = {
        {"sin saludo, Esc", mudo.port, "Entrega 1520", "Conectando con 127.0.0.1:", [] { return true; },
         conEsc, zv::ui::mb::IconInformation, "Se canceló el envío: el correo no se envió."},
        {"sin saludo, Enter en Cancelar", mudo.port, "Entrega 1520",
         "Conectando con 127.0.0.1:", [] { return true; }, conEnter, zv::ui::mb::IconInformation,
         "Se canceló el envío: el correo no se envió."},
        {"sin confirmación, clic en Cancelar", lento.port, "Entrega 1520 lento",
         "Esperando la confirmación del servidor", [&] { return lento.recibioLento(); }, conClic,
         zv::ui::mb::IconWarning,
         "Se canceló el envío cuando el servidor ya tenía el mensaje completo: puede que el correo sí se "
         "haya "
         "enviado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        MailSettings s = ajustes(c.port);
        // 60 s: the window must close long before any time-out could end the wait.
        s.timeoutSeconds = 60; // far longer than the test waits for the window to close
        Vista vista(s);
        zv::test::RecordingPresenter cajas;
        bool cancelado = false;
        ASSERT_TRUE(vista.exportar([&] {
            alAbrirse(vista.vigias, QStringLiteral("frmEnviarCorreo"), [&](QDialog* d) {
                escribirCorreo(d, QStringLiteral("cliente@ejemplo.mx"), QString::fromUtf8(c.asunto));
            });
            alAbrirse(vista.vigias, QStringLiteral("frmEnviandoCorreo"), [&](QDialog* d) {
                ASSERT_TRUE(enfocada(d));
                EXPECT_EQ(d->windowTitle(), QStringLiteral("Enviando correo electrónico"));
                ASSERT_EQ(enfocado(), QStringLiteral("btnCancelar"));
                // Tab stays on the only control a person can use.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ASSERT_EQ(enfocado(), QStringLiteral("btnCancelar"));
                auto* estado = d->findChild<QLabel*>(QStringLiteral("lblEstado"));
                // Waits for the status label to show the expected stage, then for the server to
                // reach it, before cancelling.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return estado->text().startsWith(QString::fromUtf8(c.esperando)); }, 10000))
                    << estado->text().toStdString();
                EXPECT_TRUE(QTest::qWaitFor(c.servidorListo, 10000));
                // The case's index in casos keeps each screenshot's name distinct.
                zv::test::capturar(d, QStringLiteral("enviando-correo-%1").arg(&c - casos));
                QPointer<QDialog> ventana(d);
                c.cancelar(d);
                // Far sooner than the 60 s time-out; a loaded machine may need more than the usual instant.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !ventana || !ventana->isVisible(); }, 5000));
                cancelado = true;
            });
        }));
        EXPECT_TRUE(cancelado);
        ASSERT_EQ(cajas.shown.size(), 1u);
        EXPECT_EQ(cajas.shown.front().style, c.icono);
        EXPECT_TRUE(cajas.shown.front().text.startsWith(QString::fromUtf8(c.aviso)))
            << cajas.shown.front().text.toStdString();
    }
    // The slow server got the message but never confirmed it, so no mensaje.json was written.
    EXPECT_TRUE(lento.recibioLento());
    EXPECT_TRUE(lento.mensaje().isEmpty());
}

} // namespace
