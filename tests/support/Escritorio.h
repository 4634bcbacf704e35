#pragma once
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace zv::test {

// Stands in for the desktop's handler of files while it lives: records what the code asked it to
// open, so an exported workbook is never opened for real.
class Escritorio : public QObject {
    Q_OBJECT
public:
    Escritorio() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "abrir"); }
    ~Escritorio() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> abiertos;
public slots:
    void abrir(const QUrl& url) { abiertos << url; }
};

} // namespace zv::test
