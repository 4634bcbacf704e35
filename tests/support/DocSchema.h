/*
 * createDocSchema has to run on the file before the datasets read it through a Connection. It
 * creates the tables inside a temporary named Qt connection that it removes afterwards.
 * DocDatasets then defines the four datasets' SQL and fields, chains each detail to its master by
 * key, and registers them with one SchemaAdapter. openDoc loads one header by id and then its
 * details in master-to-detail order.
 */
#pragma once
// A small document schema (header, elements, lines, sub-items) in a SQLite file, and the datasets of
// one document wired as master/detail under cached updates: shared by the data-layer tests and the
// benchmarks.
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/SchemaAdapter.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace zv::test {

// The connection name comes from the address of path, which keeps it apart from the other
// connections open while this call runs.
inline void createDocSchema(const QString& path)
{
    const QString name = QStringLiteral("schema-%1").arg(quintptr(&path));
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error("cannot create test database");
        QSqlQuery q(db);
        // Statements run in order: WAL first, then the tables, then the indexes. The database
        // refuses any Linea row whose Descripcion is 'FALLA', which gives a reliable way to make a
        // write fail on one row.
        const char* ddl[] = {
            "PRAGMA journal_mode = WAL",
            "CREATE TABLE config (id_config INTEGER PRIMARY KEY, Categoria TEXT, Clave TEXT, Valor TEXT)",
            "CREATE TABLE Doc (id_doc INTEGER PRIMARY KEY AUTOINCREMENT, Folio INTEGER, Cliente TEXT, "
            "Total NUMERIC, Fecha TEXT, Activo INTEGER, UID TEXT, Notas TEXT, Version INTEGER DEFAULT 0)",
            "CREATE TABLE Elem (id_elem INTEGER PRIMARY KEY AUTOINCREMENT, id_doc INTEGER NOT NULL "
            "REFERENCES "
            "Doc(id_doc), Descripcion TEXT)",
            "CREATE TABLE Linea (id_linea INTEGER PRIMARY KEY AUTOINCREMENT, id_doc INTEGER NOT NULL "
            "REFERENCES "
            "Doc(id_doc), id_elem INTEGER, Cantidad NUMERIC, Precio NUMERIC, Importe NUMERIC, Descripcion "
            "TEXT "
            "CHECK (Descripcion IS NULL OR Descripcion <> 'FALLA'))",
            "CREATE TABLE Sub (id_sub INTEGER PRIMARY KEY AUTOINCREMENT, id_linea INTEGER NOT NULL "
            "REFERENCES "
            "Linea(id_linea), Descripcion TEXT)",
            "CREATE INDEX ix_elem ON Elem(id_doc)",
            "CREATE INDEX ix_linea ON Linea(id_doc)",
            "CREATE INDEX ix_sub ON Sub(id_linea)",
        };
        // The first failing statement throws with SQLite's error text; the statements before it
        // stay applied, and the throw leaves the block before removeDatabase runs.
        for (const char* s : ddl)
            if (!q.exec(QString::fromLatin1(s)))
                throw std::runtime_error(q.lastError().text().toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Owns the four datasets and their adapter; everything is wired in the constructor, and openDoc
// loads one document.
struct DocDatasets {
    data::Dataset doc{"fdqDoc"}, elem{"fdqElem"}, linea{"fdqLinea"}, sub{"fdqSub"};
    data::SchemaAdapter adapter;

    explicit DocDatasets(data::Connection& c)
    {
        using data::FieldType;
        for (auto* d : {&doc, &elem, &linea, &sub}) {
            d->setConnection(&c);
            d->setCachedUpdates(true);
        }
        doc.setSql("select * from Doc WITH (NOLOCK) where id_doc = :ID");
        // Filled from openDoc's id before doc opens.
        doc.addParam("ID", data::ParamType::Int64);
        doc.addField("id_doc", FieldType::Int64).setKey().setAutoIncrement().setReadOnly();
        doc.addField("Folio", FieldType::Int64);
        doc.addField("Cliente", FieldType::String, 20).setDisplayLabel("Cliente del documento");
        doc.addField("Total", FieldType::Currency).setDisplayFormat("$ #,###,##0.00");
        doc.addField("Fecha", FieldType::DateTime).setDisplayFormat("dd-mmm-yyyy hh:mm ampm");
        doc.addField("Activo", FieldType::Boolean);
        doc.addField("UID", FieldType::Guid);
        doc.addField("Notas", FieldType::Memo);

        elem.setSql("select * from Elem where id_doc = :id_doc");
        elem.addField("id_elem", FieldType::Int64).setKey().setAutoIncrement().setReadOnly();
        elem.addField("id_doc", FieldType::Int64);
        elem.addField("Descripcion", FieldType::String, 50);
        // elem and linea follow doc's id_doc, and sub follows linea's id_linea, so sub's rows
        // belong to linea's current row.
        elem.setMaster(&doc, {{"id_doc"}});

        linea.setSql({"select * from Linea", "where id_doc = :id_doc"});
        linea.addField("id_linea", FieldType::Int64).setKey().setAutoIncrement().setReadOnly();
        linea.addField("id_doc", FieldType::Int64);
        linea.addField("id_elem", FieldType::Int64);
        linea.addField("Cantidad", FieldType::Decimal).setScale(4);
        linea.addField("Precio", FieldType::Currency);
        linea.addField("Importe", FieldType::Currency);
        linea.addField("Descripcion", FieldType::String, 50);
        linea.setMaster(&doc, {{"id_doc"}});
        // TotalImporte sums the Importe field over linea's rows.
        linea.addAggregate("TotalImporte", "Importe");

        sub.setSql("select * from Sub where id_linea = :id_linea");
        sub.addField("id_sub", FieldType::Int64).setKey().setAutoIncrement().setReadOnly();
        sub.addField("id_linea", FieldType::Int64);
        sub.addField("Descripcion", FieldType::Memo);
        sub.setMaster(&linea, {{"id_linea"}});

        // Datasets are added master before detail; the reference marks linea.id_elem as pointing
        // at elem's key.
        adapter.add(&doc);
        adapter.add(&elem);
        adapter.add(&linea);
        adapter.add(&sub);
        adapter.addReference(&linea, "id_elem", &elem);
    }

    // doc is closed first so the new ID parameter takes effect on reopening; the details open
    // after it in chain order, because each one's parameter comes from its master's current row.
    void openDoc(qint64 id)
    {
        doc.close();
        doc.setParam("ID", id);
        doc.open();
        elem.open();
        linea.open();
        sub.open();
    }
};

} // namespace zv::test
