/*
 * Runs the end-to-end tests on a private X display. Escritorio starts Xvfb and openbox, waits
 * until the window manager has taken the display, and then runs xdotool, xprop and import against
 * it. BaseDemo builds a demo SQLite database and a config.ini pointing at it, and runs each query
 * on a connection of its own. Anfitrion starts zarvek-host on that display with that config and
 * asks it questions through the local socket named in ZARVEK_SONDA, one line sent and one line
 * back. Its waiting methods poll those answers through esperar until they match or the time runs
 * out.
 */
#include "tests/e2e/Escritorio.h"

#include "db/Schema.h"
#include "tests/support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

namespace zv::e2e {

namespace {

// How often a state is looked at while waiting for it.
constexpr int kSondeo = 50;

// A process that is not running is left alone. Otherwise it is asked to end, and it is killed if
// it has not ended within five seconds, then waited for up to five more.
void terminar(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

} // namespace

// listo is checked before the deadline, so it always runs at least once, even with ms 0. An answer
// that turns true just at the deadline still counts.
bool esperar(const std::function<bool()>& listo, int ms)
{
    QDeadlineTimer plazo(ms);
    while (true) {
        if (listo())
            return true;
        if (plazo.hasExpired())
            return false;
        QThread::msleep(kSondeo);
    }
}

// ---------------------------------------------------------------------------------------------------------

Escritorio::Escritorio()
{
    // The server writes the number of the display it found free on the descriptor given: its output here.
    xvfb_.setProgram(QStringLiteral("Xvfb"));
    // -displayfd 1 makes Xvfb write the display number to its standard output. -nolisten tcp
    // limits it to local connections, and -noreset keeps it up when its last client disconnects.
    xvfb_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-noreset")});
    xvfb_.setProcessChannelMode(QProcess::SeparateChannels);
    xvfb_.setStandardErrorFile(QProcess::nullDevice());
    xvfb_.start();
    if (!xvfb_.waitForStarted(kEspera)) {
        error_ = QStringLiteral("Xvfb no arrancó: ") + xvfb_.errorString();
        return;
    }
    QByteArray numero;
    // Reads output until a whole line arrives or Xvfb dies. Each poll waits up to kSondeo ms for
    // data on top of esperar's own sleep.
    const bool leido = esperar([&] {
        xvfb_.waitForReadyRead(kSondeo);
        numero += xvfb_.readAllStandardOutput();
        return numero.contains('\n') || xvfb_.state() == QProcess::NotRunning;
    });
    bool ok = false;
    // The line holds a display number such as 99, which becomes ":99".
    const int n = numero.trimmed().toInt(&ok);
    if (!leido || !ok) {
        error_ = QStringLiteral("Xvfb no dijo su pantalla");
        return;
    }
    const QString display = QStringLiteral(":%1").arg(n);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    wm_.setProcessEnvironment(env);
    wm_.setProgram(QStringLiteral("openbox"));
    wm_.setArguments({QStringLiteral("--sm-disable")});
    wm_.setStandardOutputFile(QProcess::nullDevice());
    wm_.setStandardErrorFile(QProcess::nullDevice());
    wm_.start();
    if (!wm_.waitForStarted(kEspera)) {
        error_ = QStringLiteral("openbox no arrancó: ") + wm_.errorString();
        return;
    }
    // display_ is set before the check because ejecutar hands it to xprop as DISPLAY. It is
    // cleared again on failure, so an empty display_ means the desktop cannot be used.
    display_ = display;
    // The window manager is ready once it has named its window on the root.
    if (!esperar([this] {
            // Each xprop call gets up to ten seconds, and esperar's limit bounds the whole wait.
            return ejecutar(QStringLiteral("xprop"),
                            {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, 10000)
                .contains(QLatin1String("window id"));
        })) {
        error_ = QStringLiteral("openbox no tomó la pantalla %1").arg(display);
        display_.clear();
    }
}

Escritorio::~Escritorio()
{
    // The window manager is stopped before the X server it runs on.
    terminar(wm_);
    terminar(xvfb_);
}

// Returns the program's standard output, or an empty string if it does not start or does not
// finish within ms. Its standard error is discarded, and a program that overruns is stopped
// through terminar.
QString Escritorio::ejecutar(const QString& programa, const QStringList& args, int ms) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(programa, args);
    if (!p.waitForStarted(ms))
        return {};
    if (!p.waitForFinished(ms)) {
        terminar(p);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

void Escritorio::teclear(const QString& texto) const
{
    // Types with 40 ms between keystrokes. The "--" ends xdotool's options, so text starting with
    // - is typed rather than read as an option.
    ejecutar(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                         QStringLiteral("40"), QStringLiteral("--"), texto});
}

void Escritorio::teclas(const QString& teclas) const
{
    // Key names are separated by spaces, so "ctrl+s Return" becomes two key arguments.
    ejecutar(QStringLiteral("xdotool"),
             QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} +
                 teclas.split(u' ', Qt::SkipEmptyParts));
}

void Escritorio::clic(const QPoint& punto) const
{
    // --sync waits until the pointer has reached the screen point before button 1 is clicked.
    ejecutar(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(punto.x()),
              QString::number(punto.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void Escritorio::activar(const QString& ventana) const
{
    // ventana is a window id, such as the one the host reports in its "ventana" answer; the
    // command may take up to ten seconds.
    ejecutar(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), ventana},
             10000);
}

void Escritorio::captura(const QString& nombre) const
{
    // Nothing is captured while there is no display. Otherwise the root window is saved as
    // screenshots/e2e/<nombre>.png under the binary folder, and the folder is created if needed.
    if (display_.isEmpty())
        return;
    const QDir dir(zv::test::binDir() + QStringLiteral("/screenshots/e2e"));
    dir.mkpath(QStringLiteral("."));
    ejecutar(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                        dir.filePath(nombre + QStringLiteral(".png"))});
}

// ---------------------------------------------------------------------------------------------------------

BaseDemo::BaseDemo(int pedidos)
{
    // The database is created and filled with demo data for the given number of pedidos. Then a
    // config.ini selecting the SQLite driver with this file is written into the config folder,
    // which Anfitrion passes on as ZARVEK_CONFIG_DIR.
    ruta_ = dir_.filePath(QStringLiteral("zarvek.sqlite"));
    zv::db::createDatabase(ruta_);
    zv::db::fillDemoData(ruta_, pedidos);
    config_ = dir_.filePath(QStringLiteral("config"));
    QDir().mkpath(config_);
    QFile ini(config_ + QStringLiteral("/config.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("[DB]\nDriver=SQLite\nServidor=\nBase=%1\n").arg(ruta_).toUtf8());
}

BaseDemo::~BaseDemo() = default;

namespace {

// Runs `sql` on a connection of its own, closed again before returning.
QStringList ejecutarEn(const QString& ruta, const QString& sql, bool soloLectura, bool* ok = nullptr)
{
    // A fresh UUID name keeps each connection apart. db is destroyed at the end of the inner scope
    // before removeDatabase runs, which QSqlDatabase needs so that the connection is no longer in
    // use.
    const QString nombre = QUuid::createUuid().toString();
    QStringList filas;
    if (ok)
        *ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(ruta);
        if (soloLectura)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            const bool hecho = q.exec(sql);
            // *ok is false unless the database opened and the statement ran.
            if (ok)
                *ok = hecho;
            if (hecho)
                while (q.next()) {
                    QStringList columnas;
                    for (int i = 0; i < q.record().count(); ++i)
                        columnas << q.value(i).toString();
                    // A row comes back as its column values joined by |, so a row holding 1 and
                    // "a" gives "1|a".
                    filas << columnas.join(u'|');
                }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nombre);
    return filas;
}

} // namespace

QStringList BaseDemo::consulta(const QString& sql) const
{
    return ejecutarEn(ruta_, sql, true);
}

bool BaseDemo::cambiar(const QString& sql) const
{
    bool ok = false;
    ejecutarEn(ruta_, sql, false, &ok);
    return ok;
}

QString BaseDemo::valor(const QString& sql) const
{
    const QStringList f = consulta(sql);
    // First column of the first row, or an empty string when there are no rows. A value that
    // itself holds | is cut at it.
    return f.isEmpty() ? QString() : f.first().section(u'|', 0, 0);
}

// ---------------------------------------------------------------------------------------------------------

Anfitrion::Anfitrion(const Escritorio& escritorio, const BaseDemo& base, const QString& exportacion,
                     const QStringList& args)
    : escritorio_(escritorio), socket_(std::make_unique<QLocalSocket>())
{
    // The socket path lies in this object's own folder and reaches the host through ZARVEK_SONDA.
    sonda_ = dir_.filePath(QStringLiteral("sonda"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), escritorio.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ZARVEK_CONFIG_DIR"), base.carpetaConfig());
    env.insert(QStringLiteral("ZARVEK_SONDA"), sonda_);
    // Keys reach the screens as the X server sends them, with no input method between.
    env.remove(QStringLiteral("QT_IM_MODULE"));
    env.remove(QStringLiteral("XMODIFIERS"));
    proceso_.setProcessEnvironment(env);
    proceso_.setProcessChannelMode(QProcess::MergedChannels);
    // zarvek-host from the binary folder gets exportacion as its first argument. If it fails to
    // start, this shows later as preguntar returning empty, because the process is then not
    // running.
    proceso_.start(zv::test::binDir() + QStringLiteral("/zarvek-host"), QStringList{exportacion} + args);
    proceso_.waitForStarted(kEspera);
}

Anfitrion::~Anfitrion()
{
    socket_.reset();
    terminar(proceso_);
}

QString Anfitrion::preguntar(const QString& pregunta)
{
    salida_ += proceso_.readAll();
    if (proceso_.state() != QProcess::Running)
        return {};
    // The socket connects on the first question and again after any abort; abort first clears a
    // broken socket.
    if (socket_->state() != QLocalSocket::ConnectedState) {
        socket_->abort();
        socket_->connectToServer(sonda_);
        if (!socket_->waitForConnected(1000))
            return {};
    }
    socket_->write(pregunta.toUtf8() + '\n');
    socket_->waitForBytesWritten(5000);
    // Twenty seconds for the whole answer; each wait uses the time left, but at least 1 ms.
    QDeadlineTimer plazo(20000);
    while (!socket_->canReadLine()) {
        if (plazo.hasExpired() ||
            !socket_->waitForReadyRead(int(std::max<qint64>(1, plazo.remainingTime())))) {
            // An answer that comes late must not be read as the answer to the next question.
            socket_->abort();
            return {};
        }
    }
    QString r = QString::fromUtf8(socket_->readLine());
    // Removes the newline that ends the answer line.
    r.chop(1);
    return r.replace(QLatin1String("\\n"), QLatin1String("\n"))
        .replace(QLatin1String("\\\\"), QLatin1String("\\"));
}

// The ventana answer is tab-separated. Field 1 is the window id given to activar, field 2 is
// "activa" when the window has focus, and esperarVentana and esperarCaja test fields 0 and 3.
bool Anfitrion::frenteActivo(const std::function<bool(const QStringList&)>& es)
{
    QElapsedTimer activada;
    return esperar([&] {
        const QStringList v = preguntar(QStringLiteral("ventana")).split(u'\t');
        if (v.size() < 4 || !es(v))
            return false;
        if (v[2] == QLatin1String("activa"))
            return true;
        // Shown but without the focus: asked of the window manager, again after a while.
        if (!activada.isValid() || activada.elapsed() > 2000) {
            escritorio_.activar(v[1]);
            activada.start();
        }
        return false;
    });
}

bool Anfitrion::esperarVentana(const QString& nombre)
{
    return frenteActivo([&](const QStringList& v) { return v[0] == nombre; });
}

QString Anfitrion::foco()
{
    // Only the first tab-separated field is the control's name.
    return preguntar(QStringLiteral("foco")).section(u'\t', 0, 0);
}

bool Anfitrion::esperarFoco(const QString& control)
{
    return esperar([&] { return foco() == control; });
}

QRect Anfitrion::control(const QString& nombre)
{
    // The answer is "x y w h" in screen coordinates, passed straight to xdotool. Anything other
    // than four fields gives an empty rect, which clic treats as not found.
    const QStringList n = preguntar(QStringLiteral("control ") + nombre).split(u' ');
    if (n.size() != 4)
        return {};
    return QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
}

bool Anfitrion::clic(const QString& nombre, QPoint dentro)
{
    const QRect r = control(nombre);
    if (r.isEmpty())
        return false;
    // (-1,-1) means the centre, so a 100x30 control is clicked at (50,15) from its top left.
    if (dentro == QPoint(-1, -1))
        dentro = QPoint(r.width() / 2, r.height() / 2);
    escritorio_.clic(r.topLeft() + dentro);
    return true;
}

QString Anfitrion::texto(const QString& control)
{
    return preguntar(QStringLiteral("texto ") + control);
}

bool Anfitrion::esperarTexto(const QString& control, const QString& t)
{
    return esperar([&] { return texto(control) == t; });
}

QString Anfitrion::esperarCaja()
{
    // Waits until a QMessageBox is the active front window, then asks for its contents.
    if (!frenteActivo([](const QStringList& v) { return v[3] == QLatin1String("QMessageBox"); }))
        return {};
    return preguntar(QStringLiteral("caja"));
}

bool Anfitrion::esperarSinCaja()
{
    // preguntar also answers empty when the host has ended or the socket fails, so either case
    // counts as no box.
    return esperar([&] { return preguntar(QStringLiteral("caja")).isEmpty(); });
}

int Anfitrion::esperarFin(int ms)
{
    socket_->abort();
    // Returns -1 if the process is still running after ms or did not end normally; otherwise it
    // returns its exit code.
    if (!proceso_.waitForFinished(ms) && proceso_.state() != QProcess::NotRunning)
        return -1;
    salida_ += proceso_.readAll();
    return proceso_.exitStatus() == QProcess::NormalExit ? proceso_.exitCode() : -1;
}

QString Anfitrion::salida()
{
    // Standard output and standard error are merged in one channel and gathered across calls, then
    // decoded as UTF-8.
    salida_ += proceso_.readAll();
    return QString::fromUtf8(salida_);
}

} // namespace zv::e2e
