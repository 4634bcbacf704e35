#pragma once
#include "platform/os/Error.h"

#include <QString>

namespace zv::db {

// A database could not be created or filled. The text is the one the user sees.
ZV_DECLARE_EXCEPTION(SchemaError, zv::Exception);

// Creates a new embedded (SQLite) database at `path`: the schema and the seed rows a new
// database needs. Refuses to overwrite an existing file.
void createDatabase(const QString& path);

// Adds demo data to a database made by createDatabase; `orders` scales the number of orders.
void fillDemoData(const QString& path, int orders);

// The DDL and seed scripts as embedded in the library: `engine` is "sqlite" or "sqlserver",
// `part` is "tables", "views" or "seed".
QString script(const QString& engine, const QString& part);

} // namespace zv::db
