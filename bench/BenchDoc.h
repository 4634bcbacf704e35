#pragma once
// Shared by the data-layer benchmarks: a small document schema in a temporary SQLite file, the
// datasets of one document, and timing helpers. Each benchmark prints `name: ratio` last.
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/SchemaAdapter.h"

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
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create the database");
    exec(db, "PRAGMA journal_mode = WAL");
    exec(db, "CREATE TABLE config (id_config INTEGER PRIMARY KEY, Categoria TEXT, Clave TEXT, Valor TEXT)");
    exec(db, "CREATE TABLE Doc (id_doc INTEGER PRIMARY KEY AUTOINCREMENT, Folio INTEGER, Cliente TEXT, "
             "Total NUMERIC, Fecha TEXT)");
    exec(db,
         "CREATE TABLE Elem (id_elem INTEGER PRIMARY KEY AUTOINCREMENT, id_doc INTEGER NOT NULL REFERENCES "
         "Doc(id_doc), Descripcion TEXT)");
    exec(
        db,
        "CREATE TABLE Linea (id_linea INTEGER PRIMARY KEY AUTOINCREMENT, id_doc INTEGER NOT NULL REFERENCES "
        "Doc(id_doc), id_elem INTEGER, Cantidad NUMERIC, Precio NUMERIC, Importe NUMERIC, Descripcion TEXT)");
    exec(db,
         "CREATE TABLE Sub (id_sub INTEGER PRIMARY KEY AUTOINCREMENT, id_linea INTEGER NOT NULL REFERENCES "
         "Linea(id_linea), Descripcion TEXT)");
    exec(db, "CREATE INDEX ix_elem ON Elem(id_doc)");
    exec(db, "CREATE INDEX ix_linea ON Linea(id_doc)");
    exec(db, "CREATE INDEX ix_sub ON Sub(id_linea)");
    sqlite3_close(db);
}

struct Doc {
    zv::data::Dataset doc{"doc"}, elem{"elem"}, linea{"linea"}, sub{"sub"};
    zv::data::SchemaAdapter adapter;

    explicit Doc(zv::data::Connection& c)
    {
        using zv::data::FieldType;
        for (auto* d : {&doc, &elem, &linea, &sub}) {
            d->setConnection(&c);
            d->setCachedUpdates(true);
        }
        doc.setSql("select * from Doc where id_doc = :ID");
        doc.addField("id_doc", FieldType::Int64).setKey().setAutoIncrement().setReadOnly();
        doc.addField("Folio", FieldType::Int64);
        doc.addField("Cliente", FieldType::String, 100);
        doc.addField("Total", FieldType::Currency);
        doc.addField("Fecha", FieldType::DateTime);
        elem.setSql("select * from Elem where id_doc = :id_doc");
        elem.addField("id_elem", FieldType::Int64).setKey().setAutoIncrement().setReadOnly();
        elem.addField("id_doc", FieldType::Int64);
        elem.addField("Descripcion", FieldType::String, 255);
        elem.setMaster(&doc, {{"id_doc"}});
        linea.setSql("select * from Linea where id_doc = :id_doc");
        linea.addField("id_linea", FieldType::Int64).setKey().setAutoIncrement().setReadOnly();
        linea.addField("id_doc", FieldType::Int64);
        linea.addField("id_elem", FieldType::Int64);
        linea.addField("Cantidad", FieldType::Decimal).setScale(4);
        linea.addField("Precio", FieldType::Currency);
        linea.addField("Importe", FieldType::Currency);
        linea.addField("Descripcion", FieldType::String, 255);
        linea.setMaster(&doc, {{"id_doc"}});
        linea.addAggregate("TotalImporte", "Importe");
        sub.setSql("select * from Sub where id_linea = :id_linea");
        sub.addField("id_sub", FieldType::Int64).setKey().setAutoIncrement().setReadOnly();
        sub.addField("id_linea", FieldType::Int64);
        sub.addField("Descripcion", FieldType::Memo);
        sub.setMaster(&linea, {{"id_linea"}});
        for (auto* d : {&doc, &elem, &linea, &sub})
            adapter.add(d);
        adapter.addReference(&linea, "id_elem", &elem);
    }

    void open(qint64 id)
    {
        doc.close();
        doc.setParam("ID", id);
        doc.open();
        elem.open();
        linea.open();
        sub.open();
    }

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
