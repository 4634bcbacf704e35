#include "db/Schema.h"

namespace zv::db {

void fillDemoData(const QString& path, int)
{
    throw SchemaError(QStringLiteral("Datos de demostración aún no disponibles: %1").arg(path));
}

}  // namespace zv::db
