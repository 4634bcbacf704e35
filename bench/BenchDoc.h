#pragma once
// Shared by the data-layer benchmarks: a small document schema in a temporary SQLite file, the
// datasets of one document, and timing helpers. Each benchmark prints `name: ratio` last.
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/SchemaAdapter.h"
#include "tests/support/DocSchema.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

inline void createSchema(const QString& path)
{
    zv::test::createDocSchema(path);
}

// The document datasets the tests use, with the filling the benchmarks share.
struct Doc : zv::test::DocDatasets {
    using zv::test::DocDatasets::DocDatasets;

    void open(qint64 id) { openDoc(id); }

    // A new document in the cache: `lines` lines, each with one sub-item.
    void buildNew(int lines)
    {
        open(0);
        doc.append();
        doc["Folio"].setValue(1);
        doc["Cliente"].setValue("Cliente de prueba");
        doc["Total"].setValue(zv::Currency::fromInt(lines));
        doc["Fecha"].setValue(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
        doc.post();
        elem.append();
        elem["Descripcion"].setValue("Elemento");
        elem.post();
        const qint64 e = elem["id_elem"].asLargeInt();
        sub.disableControls();
        linea.disableControls();
        for (int i = 0; i < lines; ++i) {
            linea.append();
            linea["id_elem"].setValue(e);
            linea["Cantidad"].setValue(1 + i % 7);
            linea["Precio"].setValue(zv::Currency::fromText("12.3456"));
            linea["Importe"].setValue(zv::Currency::fromText("12.3456"));
            linea["Descripcion"].setValue(QStringLiteral("Partida %1").arg(i));
            linea.post();
            sub.append();
            sub["Descripcion"].setValue(QStringLiteral("Subpartida %1").arg(i));
            sub.post();
        }
        linea.enableControls();
        sub.enableControls();
    }
};

inline zv::data::ConnectionParams sqliteParams(const QString& path)
{
    zv::data::ConnectionParams p;
    p.engine = zv::data::Engine::SQLite;
    p.database = path;
    return p;
}

} // namespace bench
