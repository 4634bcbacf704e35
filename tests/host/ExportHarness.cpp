/*
 * Builds a throwaway setup for calling the module's exports: a fresh database, a temporary folder
 * whose config.ini names it, ZARVEK_CONFIG_DIR pointed there until destruction, and a shown window
 * whose id the exports get. Exports are found by name in libZarvek.so, which is opened once.
 */
#include "tests/host/ExportHarness.h"

#include "db/Schema.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace zv::test {

namespace {

void* moduleHandle()
{
    // Never unloaded: the module's Qt objects may outlive a call.
    static void* handle =
        dlopen(QFile::encodeName(QDir(binDir()).filePath("libZarvek.so")).constData(), RTLD_NOW | RTLD_LOCAL);
    return handle;
}

} // namespace

ExportHarness::ExportHarness(int demoOrders) : previousConfig_(qgetenv("ZARVEK_CONFIG_DIR"))
{
    if (demoOrders > 0)
        zv::db::fillDemoData(db_.path(), demoOrders);
    QFile ini(config_.filePath("config.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(
            QStringLiteral("[DB]\r\nDriver=SQLite\r\nServidor=\r\nBase=%1\r\n").arg(db_.path()).toUtf8());
    ini.close();
    // Set only after config.ini is written, so the module finds the file; the destructor puts the
    // previous value back.
    qputenv("ZARVEK_CONFIG_DIR", QFile::encodeName(config_.path()));
    host_ = std::make_unique<QWidget>();
    host_->setWindowTitle(QStringLiteral("Anfitrión de pruebas"));
    host_->show();
}

ExportHarness::~ExportHarness()
{
    if (previousConfig_.isEmpty())
        qunsetenv("ZARVEK_CONFIG_DIR");
    else
        qputenv("ZARVEK_CONFIG_DIR", previousConfig_);
}

void* ExportHarness::symbol(const char* name) const
{
    void* h = moduleHandle();
    return h ? dlsym(h, name) : nullptr;
}

} // namespace zv::test
