// The e-mail export against a real SMTP server started by the test (the Debian aiosmtpd package): the
// message and its PDF attachment as the server received them, typed into the export's dialog from the
// preview; a server that never answers and credentials that would go in the clear are errors.
#include "platform/report/Mail.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "tests/host/Capturas.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace zv::report;

// Receives messages on a local port and writes what it read of each into <folder>/mensaje.json and the
// attachment into <folder>/adjunto.bin.
const char* const kServidor = R"PY(
import email, json, os, sys
from email import policy
from aiosmtpd.controller import Controller

port, out = int(sys.argv[1]), sys.argv[2]

class Guardar:
    async def handle_DATA(self, server, session, envelope):
        msg = email.message_from_bytes(envelope.content, policy=policy.default)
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
        datos = {'de': envelope.mail_from, 'para': envelope.rcpt_tos, 'asunto': str(msg['Subject']),
                 'encabezadoPara': str(msg['To']), 'texto': texto, 'adjuntos': adjuntos}
        with open(os.path.join(out, 'mensaje.tmp'), 'w') as f:
            json.dump(datos, f)
        os.replace(os.path.join(out, 'mensaje.tmp'), os.path.join(out, 'mensaje.json'))
        return '250 OK'

c = Controller(Guardar(), hostname='127.0.0.1', port=port)
c.start()
print('listo', flush=True)
sys.stdin.read()
c.stop()
)PY";

// A socket listening on a free local port that never accepts: connections wait in its backlog.
class Escucha {
public:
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
    int fd = -1;
    int port = 0;
};

int puertoLibre()
{
    return Escucha().port;
}

class ServidorSmtp {
public:
    ServidorSmtp()
    {
        QFile script(dir.filePath(QStringLiteral("servidor.py")));
        script.open(QIODevice::WriteOnly);
        script.write(kServidor);
        script.close();
        port = puertoLibre();
        // The interpreter of the Debian packages, where python3-aiosmtpd is installed.
        proc.start(QStringLiteral("/usr/bin/python3"),
                   {script.fileName(), QString::number(port), dir.path()});
        QElapsedTimer t;
        t.start();
        while (!proc.readAllStandardOutput().contains("listo") && t.elapsed() < 20000 &&
               proc.state() != QProcess::NotRunning)
            proc.waitForReadyRead(200);
        listo = proc.state() == QProcess::Running;
    }
    ~ServidorSmtp()
    {
        proc.closeWriteChannel();
        if (!proc.waitForFinished(5000)) {
            proc.kill();
            proc.waitForFinished(2000);
        }
    }
    QJsonObject mensaje() const
    {
        QFile f(dir.filePath(QStringLiteral("mensaje.json")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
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

MailSettings ajustes(int port)
{
    MailSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.from = QStringLiteral("ventas@refacciones.mx");
    s.timeoutSeconds = 10;
    return s;
}

// Waits until the window holds the keyboard focus, as it does for a person once it is shown.
bool enfocada(QWidget* w)
{
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()); });
}

void teclear(const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

// Runs `action` on the modal dialog named `name` once it is the active modal.
void alAbrirse(const QString& name, std::function<void(QDialog*)> action)
{
    auto intento = std::make_shared<std::function<void()>>();
    *intento = [name, action, intento] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != name || !d->isVisible()) {
            QTimer::singleShot(5, *intento);
            return;
        }
        action(d);
    };
    QTimer::singleShot(5, *intento);
}

TEST(ReportMail, DefaultsArePort25AndSixtySeconds)
{
    const MailSettings s;
    EXPECT_EQ(s.port, 25);
    EXPECT_EQ(s.timeoutSeconds, 60);
}

TEST(ReportMail, TheReportTypedIntoTheDialogReachesTheServerAsAPdfAttachment)
{
    ServidorSmtp smtp;
    ASSERT_TRUE(smtp.listo) << smtp.error().toStdString();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Entregas.fr3"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport><TfrxReportPage Name="Page1" PaperWidth="215,9" PaperHeight="279,4">
<TfrxReportTitle Name="T" Top="0" Width="740" Height="30">
<TfrxMemoView Name="m" Left="0" Top="0" Width="400" Height="20" Font.Height="-13" Text="Entrega 1520 de [Empresa]"/>
</TfrxReportTitle></TfrxReportPage></TfrxReport>)");
    f.close();
    Report report;
    MailExport mail;
    mail.settings = ajustes(smtp.port);
    report.addExport(&mail);
    report.loadFromFile(path);
    report.setVariable(QStringLiteral("Empresa"), QStringLiteral("Refacciones O'Neill"));
    report.setPreviewButtons(PreviewButton::Export | PreviewButton::Navigator);
    int comienzos = 0;
    QObject::connect(&mail, &ExportFilter::beginExport, [&] { ++comienzos; });
    zv::test::RecordingPresenter cajas;

    bool escrito = false;
    zv::test::ModalDriver driver([&](QWidget* preview) {
        alAbrirse(QStringLiteral("frmEnviarCorreo"), [&](QDialog* d) {
            ASSERT_TRUE(enfocada(d));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Enviar por correo electrónico"));
            ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("edtPara"));
            teclear(QStringLiteral("cliente@ejemplo.mx; compras@ejemplo.mx"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("edtAsunto"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            teclear(QStringLiteral("Entrega 1520 – remisión"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("memTexto"));
            teclear(QStringLiteral("Buen día:"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            teclear(QStringLiteral("le envío la entrega."));
            zv::test::capturar(d, QStringLiteral("enviar-correo"));
            // Back to a line, where Enter accepts.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            escrito = true;
        });
        auto intento = std::make_shared<std::function<void()>>();
        *intento = [intento] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return QTimer::singleShot(5, *intento);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        };
        QTimer::singleShot(5, *intento);
        ASSERT_TRUE(enfocada(preview));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(escrito);
        ASSERT_TRUE(enfocada(preview));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    report.showReport();
    ASSERT_TRUE(driver.ran());
    EXPECT_TRUE(cajas.shown.empty()) << cajas.shown.front().text.toStdString();
    EXPECT_EQ(comienzos, 1);

    const QJsonObject m = smtp.mensaje();
    ASSERT_FALSE(m.isEmpty()) << smtp.error().toStdString();
    EXPECT_EQ(m[QStringLiteral("de")].toString(), QStringLiteral("ventas@refacciones.mx"));
    EXPECT_EQ(m[QStringLiteral("para")].toArray(),
              QJsonArray({QStringLiteral("cliente@ejemplo.mx"), QStringLiteral("compras@ejemplo.mx")}));
    EXPECT_EQ(m[QStringLiteral("asunto")].toString(), QStringLiteral("Entrega 1520 – remisión"));
    EXPECT_EQ(m[QStringLiteral("texto")].toString().trimmed(),
              QStringLiteral("Buen día:\nle envío la entrega."));
    const QJsonArray adjuntos = m[QStringLiteral("adjuntos")].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0].toObject()[QStringLiteral("nombre")].toString(), QStringLiteral("Entregas.pdf"));
    EXPECT_EQ(adjuntos[0].toObject()[QStringLiteral("tipo")].toString(), QStringLiteral("application/pdf"));

    // The attachment is the report as a PDF, with its metadata.
    const QString pdf = dir.filePath(QStringLiteral("recibido.pdf"));
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(smtp.adjunto());
    out.close();
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    texto.waitForFinished(60000);
    EXPECT_EQ(QString::fromUtf8(texto.readAllStandardOutput()).trimmed(),
              QStringLiteral("Entrega 1520 de Refacciones O'Neill"));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(60000);
    EXPECT_TRUE(info.readAllStandardOutput().contains("Author:          Tessaro System"));
}

TEST(ReportMail, RefusalsAreErrorsThatNeverShowThePassword)
{
    // Accepts connections but never greets: the time-out ends the wait.
    Escucha mudo;
    ASSERT_NE(mudo.port, 0);
    ServidorSmtp smtp;
    ASSERT_TRUE(smtp.listo) << smtp.error().toStdString();
    const MailMessage m{QStringLiteral("cliente@ejemplo.mx"), QStringLiteral("Entrega"), QStringLiteral("x")};
    const MailAttachment adjunto{QStringLiteral("Entrega.pdf"), QByteArray("%PDF-1.7"),
                                 QStringLiteral("application/pdf")};

    struct Caso {
        const char* que;
        MailSettings s;
        MailMessage m;
        const char* dice;
    };
    MailSettings callado = ajustes(mudo.port);
    callado.timeoutSeconds = 1;
    callado.user = QStringLiteral("ventas");
    callado.password = QStringLiteral("S3cr3t0!");
    // The test server offers no STARTTLS: a password would cross the network in the clear.
    MailSettings sinTls = ajustes(smtp.port);
    sinTls.user = QStringLiteral("ventas");
    sinTls.password = QStringLiteral("S3cr3t0!");
    MailSettings sinServidor = ajustes(smtp.port);
    sinServidor.host.clear();
    const Caso casos[] = {
        {"servidor que no contesta", callado, m, "No se pudo enviar el correo por 127.0.0.1:"},
        {"contraseña sin cifrado", sinTls, m, "No se pudo enviar el correo por 127.0.0.1:"},
        {"sin servidor", sinServidor, m, "No está configurado el servidor de correo (SMTP)"},
        {"sin destinatario", ajustes(smtp.port), {QString(), QStringLiteral("a"), QString()},
         "Debe escribir la dirección de correo del destinatario"},
        {"destinatario con salto de línea",
         ajustes(smtp.port),
         {QStringLiteral("a@b.mx>\r\nRCPT TO:<otro@c.mx"), QStringLiteral("a"), QString()},
         "no es válida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        QElapsedTimer t;
        t.start();
        try {
            sendMail(c.s, c.m, adjunto);
            ADD_FAILURE() << "se envió";
        } catch (const EReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.dice))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("S3cr3t0"))) << e.message().toStdString();
        }
        EXPECT_LT(t.elapsed(), 8000);
    }
    EXPECT_TRUE(smtp.mensaje().isEmpty());
}

} // namespace
