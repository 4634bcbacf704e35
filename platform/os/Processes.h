#pragma once
#include <QList>
#include <QString>

namespace zv::os {

struct ProcessEntry {
    qint64 pid = 0;
    QString executable; // full path of the program file
};

// The running processes of the current user, with the path of their program file, in the order /proc lists
// them. Processes of other users, kernel threads and processes that have already ended are left out: their
// program file cannot be read, and they could not be signalled anyway.
QList<ProcessEntry> ownProcesses();

// Asks a process to end (SIGTERM), so it can close its files first. False when it cannot be signalled.
bool requestTermination(qint64 pid);

} // namespace zv::os
