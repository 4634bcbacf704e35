/*
 * Tests the launcher-button progress that LauncherProgress publishes over D-Bus. The first test
 * hides every session bus, and the object must then keep its state locally and report that it is
 * not published. The second test starts a private dbus-daemon and points the process's session bus
 * at it. It then listens on a second connection for the launcher-entry Update signal and checks
 * the property map of each signal in the order the setters were called. The desktop file name has
 * to be set before the object is built, because it names the application in each signal.
 */
#include "platform/os/LauncherProgress.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVariantMap>

using zv::os::LauncherProgress;

namespace {

// Keeps the launcher-entry signals a test bus carries.
class Escucha : public QObject {
    Q_OBJECT
public:
    // One property map per Update signal received, in arrival order, kept in step with the program
    // names below.
    QList<QVariantMap> recibidas;
    QStringList programas;

public slots:
    // Slot reached by name through SLOT() in the second test: the first argument is the
    // application URI, the second the launcher properties.
    void actualizar(const QString& programa, const QVariantMap& propiedades)
    {
        programas << programa;
        recibidas << propiedades;
    }
};

TEST(LauncherProgress, WithoutASessionBusTheStateIsKept)
{
    // Saved so both variables can be put back after the test, since other tests in the same
    // process use the real session bus.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // A missing runtime folder stops a default session bus being found there as well, so the only
    // way left to a bus is closed.
    qputenv("XDG_RUNTIME_DIR", "/nonexistent");
    // The application is named, so an unpublished object can only be explained by the missing bus.
    QGuiApplication::setDesktopFileName(QStringLiteral("zarvek-pruebas"));
    {
        // Built in its own scope so it is destroyed before the environment is restored.
        LauncherProgress p;
        EXPECT_FALSE(p.published());
        p.setMaximum(8);
        p.setValue(2);
        p.setState(LauncherProgress::State::Paused);
        EXPECT_EQ(p.state(), LauncherProgress::State::Paused);
        EXPECT_EQ(p.value(), 2);
        EXPECT_EQ(p.maximum(), 8);
    }
    QGuiApplication::setDesktopFileName(QString());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST(LauncherProgress, PublishesOnTheSessionBus)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "dbus-daemon no está instalado";
    QProcess bus;
    bus.start(daemon,
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(bus.waitForReadyRead(10000));
    // With --print-address the daemon writes its address as the first line of its output.
    const QByteArray direccion = bus.readLine().trimmed();
    ASSERT_FALSE(direccion.isEmpty());
    // The program's own session bus is this one: the test runs in a process of its own.
    qputenv("DBUS_SESSION_BUS_ADDRESS", direccion);
    QGuiApplication::setDesktopFileName(QStringLiteral("zarvek-pruebas"));

    Escucha escucha;
    // A second connection under its own name acts as another client of the bus, so it sees the
    // signals as any listener would.
    QDBusConnection oyente =
        QDBusConnection::connectToBus(QString::fromUtf8(direccion), QStringLiteral("oyente"));
    ASSERT_TRUE(oyente.isConnected());
    // Empty service and path match the Update signal from any sender and any object path.
    ASSERT_TRUE(oyente.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                               QStringLiteral("Update"), &escucha, SLOT(actualizar(QString, QVariantMap))));
    {
        LauncherProgress p;
        ASSERT_TRUE(p.published());
        p.setState(LauncherProgress::State::Normal);
        p.setMaximum(8);
        p.setValue(2);
        p.setState(LauncherProgress::State::Error);
        p.setState(LauncherProgress::State::Indeterminate);
    }
    // Signals arrive through the event loop, so the test waits for them, up to 10 s, after the
    // object has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return escucha.recibidas.size() >= 6; }, 10000));
    // The application URI is built from the desktop file name set above.
    EXPECT_EQ(escucha.programas.first(), QStringLiteral("application://zarvek-pruebas.desktop"));
    const auto& r = escucha.recibidas;
    EXPECT_TRUE(r[2]["progress-visible"].toBool());
    // The third signal comes after setValue: 2 out of a maximum of 8 gives 0.25.
    EXPECT_DOUBLE_EQ(r[2]["progress"].toDouble(), 0.25);
    EXPECT_FALSE(r[2]["urgent"].toBool());
    // The Error state raises the urgent flag.
    EXPECT_TRUE(r[3]["urgent"].toBool());
    // The Indeterminate state hides the progress bar.
    EXPECT_FALSE(r[4]["progress-visible"].toBool());
    // Freed with the progress on: taken off the button.
    EXPECT_FALSE(r[5]["progress-visible"].toBool());

    // The listener is dropped before the daemon is killed, so the connection does not outlive its
    // bus.
    QDBusConnection::disconnectFromBus(QStringLiteral("oyente"));
    QGuiApplication::setDesktopFileName(QString());
    bus.kill();
    bus.waitForFinished();
}

} // namespace

#include "LauncherProgressTest.moc"
