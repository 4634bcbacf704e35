#pragma once
#include <QObject>
#include <QString>

namespace zv::os {

// The progress shown on the program's button in the desktop's launcher or task bar.
//
// Desktops that offer it listen for the launcher-entry "Update" signal on the session bus; the signal names
// the program by its desktop file. Without a session bus, or without a desktop file name
// (QGuiApplication::desktopFileName), the state is only kept. The launcher has no indeterminate, error or
// paused look: an indeterminate bar hides the progress, an error marks the button as needing attention, and a
// paused bar shows the progress as it stands.
class LauncherProgress : public QObject {
    Q_OBJECT
public:
    enum class State { None, Indeterminate, Normal, Error, Paused };

    explicit LauncherProgress(QObject* parent = nullptr);
    // Takes the progress off the button.
    ~LauncherProgress() override;

    State state() const { return state_; }
    qint64 value() const { return value_; }
    qint64 maximum() const { return maximum_; }

    void setState(State state);
    void setValue(qint64 value);
    void setMaximum(qint64 maximum);

    // Whether changes reach the desktop, or are only kept.
    bool published() const;

signals:
    void changed();

private:
    void publish(bool visible);

    State state_ = State::None;
    qint64 value_ = 0;
    qint64 maximum_ = 100;
    QString appUri_;
};

} // namespace zv::os
