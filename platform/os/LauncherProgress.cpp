/*
 * Sends the launcher-entry Update signal over the session bus each time the state, value or
 * maximum changes, but only when the constructor found a desktop file name and a connected bus.
 * Otherwise appUri_ stays empty, and each change is only stored and announced through changed().
 */
#include "platform/os/LauncherProgress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QGuiApplication>
#include <QVariantMap>

#include <algorithm>

namespace zv::os {

namespace {

const QString kInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");

// Connecting without an address would make the bus library try to start a bus of its own; a session that
// has none gets no launcher progress.
bool sessionBusOffered()
{
    // An address in the environment is enough; otherwise the per-user bus socket under
    // XDG_RUNTIME_DIR must exist.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace

LauncherProgress::LauncherProgress(QObject* parent) : QObject(parent)
{
    const QString desktopFile = QGuiApplication::desktopFileName();
    // appUri_ stays empty unless all three checks pass, which makes published() false and
    // publish() do nothing.
    if (!desktopFile.isEmpty() && sessionBusOffered() && QDBusConnection::sessionBus().isConnected())
        appUri_ = QStringLiteral("application://%1.desktop").arg(desktopFile);
}

LauncherProgress::~LauncherProgress()
{
    // Sends progress-visible false so the launcher drops the bar; a state that was never set sends
    // nothing.
    if (state_ != State::None)
        publish(false);
}

bool LauncherProgress::published() const
{
    return !appUri_.isEmpty();
}

void LauncherProgress::setState(State state)
{
    state_ = state;
    // None and Indeterminate both hide the bar, yet the value and maximum still travel in the
    // signal.
    publish(state_ != State::None && state_ != State::Indeterminate);
    emit changed();
}

void LauncherProgress::setValue(qint64 value)
{
    value_ = value;
    publish(state_ != State::None && state_ != State::Indeterminate);
    emit changed();
}

void LauncherProgress::setMaximum(qint64 maximum)
{
    maximum_ = maximum;
    publish(state_ != State::None && state_ != State::Indeterminate);
    emit changed();
}

void LauncherProgress::publish(bool visible)
{
    if (appUri_.isEmpty())
        return;
    // The fraction is clamped to 0..1: a value of 150 with a maximum of 100 gives 1.0, and a
    // maximum of 0 or below gives 0.
    const double progress =
        maximum_ > 0 ? std::clamp(static_cast<double>(value_) / static_cast<double>(maximum_), 0.0, 1.0)
                     : 0.0;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/com/canonical/unity/launcherentry/%1").arg(qHash(appUri_)), kInterface,
        QStringLiteral("Update"));
    const QVariantMap properties{
        {QStringLiteral("progress"), progress},
        {QStringLiteral("progress-visible"), visible},
        {QStringLiteral("urgent"), visible && state_ == State::Error},
    };
    signal << appUri_ << properties;
    QDBusConnection::sessionBus().send(signal);
}

} // namespace zv::os
