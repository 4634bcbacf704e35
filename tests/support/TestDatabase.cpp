#include "tests/support/TestDatabase.h"

#include "db/Schema.h"

#include <QFile>
#include <QMutex>

namespace zv::test {

namespace {

// Building the schema once per test program and copying the file keeps each test's database fresh
// without paying for the DDL every time.
QString templateDatabase()
{
    static QMutex mutex;
    static QTemporaryDir dir;
    static QString path;
    QMutexLocker lock(&mutex);
    if (path.isEmpty()) {
        const QString p = dir.filePath(QStringLiteral("plantilla.sqlite"));
        zv::db::createDatabase(p);
        path = p;
    }
    return path;
}

} // namespace

TestDatabase::TestDatabase()
{
    folderPath_ = dir_.path();
    path_ = dir_.filePath(QStringLiteral("zarvek.sqlite"));
    QFile::copy(templateDatabase(), path_);
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
}

QString sourceDir()
{
    return QStringLiteral(ZV_SOURCE_DIR);
}
QString binDir()
{
    return QStringLiteral(ZV_BIN_DIR);
}

} // namespace zv::test
