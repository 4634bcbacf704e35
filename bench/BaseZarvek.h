#pragma once
// A new database of the module's schema in a folder of its own, and the data module that opens it as
// user 1, for the benchmarks that time the module's screens and rules.
#include "bench/BenchComun.h"
#include "db/Schema.h"
#include "sales/data/dZarvek.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace bench {

struct BaseZarvek {
    // `dm` stays empty when the database does not open.
    explicit BaseZarvek(const QString& archivo) : base(dir.filePath(archivo))
    {
        zv::db::createDatabase(base);
        configurar(dir.path(), base);
        auto abierto = std::make_unique<TdmZarvek>();
        if (!abierto->AbrirDB())
            return;
        dm = std::move(abierto);
        dmZarvek = dm.get();
        dm->Usuario().SetIDUsuario(1);
    }
    ~BaseZarvek()
    {
        if (dmZarvek == dm.get())
            dmZarvek = nullptr;
    }

    QTemporaryDir dir;
    QString base;
    std::unique_ptr<TdmZarvek> dm;
};

} // namespace bench
