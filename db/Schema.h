#pragma once
#include <QString>

namespace zv::db {

// Creates a new embedded (SQLite) database at `path`: the schema and the seed rows a new
// database needs. Refuses to overwrite an existing file.
void createDatabase(const QString& path);

// Adds demo data to a database made by createDatabase; `orders` scales the number of orders.
void fillDemoData(const QString& path, int orders);

}  // namespace zv::db
