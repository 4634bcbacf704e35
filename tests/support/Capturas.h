#pragma once
#include <QDir>
#include <QString>
#include <QWidget>

namespace zv::test {

// With ZV_CAPTURAS set to a folder, a test saves what the user would see of a screen as a PNG there.
inline void capturar(QWidget* w, const QString& nombre)
{
    const QString folder = qEnvironmentVariable("ZV_CAPTURAS");
    if (folder.isEmpty() || !w)
        return;
    QDir().mkpath(folder);
    w->grab().save(QDir(folder).filePath(nombre + QStringLiteral(".png")));
}

} // namespace zv::test
