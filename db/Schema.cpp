#include "db/Schema.h"

#include <stdexcept>

namespace zv::db {

void createDatabase(const QString& path)
{
    throw std::runtime_error("createDatabase: schema not built yet: " + path.toStdString());
}

void fillDemoData(const QString& path, int)
{
    throw std::runtime_error("fillDemoData: schema not built yet: " + path.toStdString());
}

}  // namespace zv::db
