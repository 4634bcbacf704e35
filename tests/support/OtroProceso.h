#pragma once
// Another workstation as a process of its own: the sqlite3 shell runs the statements on the database
// file and commits, as a second ERP workstation would, while the module under test holds its connection.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

namespace zv::test {

// Runs `sql` in a sqlite3 process on `base` (waiting up to 10 s for a lock) and gives the first column
// of the first row it printed; fails the test when the process fails.
inline QString enOtroProceso(const QString& base, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {QStringLiteral("-bail"), QStringLiteral("-batch"), QStringLiteral("-noheader"),
             QStringLiteral("-cmd"), QStringLiteral(".timeout 10000"), base});
    if (!p.waitForStarted()) {
        ADD_FAILURE() << "no se pudo iniciar sqlite3";
        return {};
    }
    p.write(sql.toUtf8() + ";\n");
    p.closeWriteChannel();
    const bool terminado = p.waitForFinished(60000);
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(terminado && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        << sql.toStdString() << ": " << p.readAllStandardError().toStdString();
    return salida.section(u'\n', 0, 0).section(u'|', 0, 0);
}

} // namespace zv::test
