#pragma once
// Calls the module's exports the way the host does: libZarvek.so loaded from the build's bin folder,
// the configuration folder pointed at a temporary one whose config.ini names a fresh database.
#include "sales/exports/ZarvekExports.h"
#include "tests/support/TestDatabase.h"

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace zv::test {

class ExportHarness {
public:
    // A fresh database with `demoOrders` demo orders (0: schema and seed only).
    explicit ExportHarness(int demoOrders = 0);
    ~ExportHarness();

    void* symbol(const char* name) const;
    template <typename F> F exportFn(const char* name) const { return reinterpret_cast<F>(symbol(name)); }

    const QString& databasePath() const { return db_.path(); }
    // A window standing in for the host's; its id is what the exports receive.
    ZvVentana window() const { return ZvVentana(host_->winId()); }
    QWidget* hostWindow() const { return host_.get(); }

private:
    TestDatabase db_;
    QTemporaryDir config_;
    QByteArray previousConfig_;
    std::unique_ptr<QWidget> host_;
};

} // namespace zv::test
