#pragma once
#include <QString>
#include <QTemporaryDir>

namespace zv::test {

// A fresh embedded database built from db/ in a temporary folder, removed with the object.
class TestDatabase {
public:
    TestDatabase();
    const QString& path() const { return path_; }
    const QString& folder() const { return folderPath_; }

private:
    QTemporaryDir dir_;
    QString folderPath_;
    QString path_;
};

// The source tree and the build's binary folder, for tests that need files from either.
QString sourceDir();
QString binDir();

} // namespace zv::test
