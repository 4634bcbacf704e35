/*
 * Builds a new SQLite database file from SQL scripts embedded as Qt resources, and also returns
 * those scripts as text. createDatabase checks the path, reserves the file with an exclusive
 * create, then runs the tables, views and seed scripts inside one transaction. Before committing,
 * it rewrites @DATOS@ placeholders in config with the database's folder. Any exception deletes the
 * file and its journal siblings before being rethrown.
 */
#include "db/Schema.h"

#include "db/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Resources of a static library must be registered by hand, outside any namespace.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace zv::db {

namespace {

QByteArray readScript(const QString& engine, const QString& part)
{
    // The static local runs initSchemaResource only on the first call, so script() and
    // createDatabase can both read resources without an explicit init.
    static const bool once = (initSchemaResource(), true);
    (void)once;
    // For example, engine "sqlite" and part "tables" give ":/db/sqlite/tables.sql".
    QFile f(QStringLiteral(":/db/%1/%2.sql").arg(engine, part));
    if (!f.open(QIODevice::ReadOnly))
        throw SchemaError(QStringLiteral("No se encontró el guion %1/%2.sql").arg(engine, part));
    return f.readAll();
}

// Removes a half-built database and its journal files, so a failed creation leaves nothing behind.
void removeDatabaseFiles(const QString& path)
{
    // The empty suffix removes the database file itself.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

QString script(const QString& engine, const QString& part)
{
    return QString::fromUtf8(readScript(engine, part));
}

void createDatabase(const QString& path)
{
    if (path.trimmed().isEmpty())
        throw SchemaError(QStringLiteral("No se indicó la ruta de la base de datos"));
    const QFileInfo info(path);
    if (info.exists())
        throw SchemaError(QStringLiteral("La base de datos ya existe y no se sobrescribe: %1").arg(path));
    if (!info.absoluteDir().exists())
        throw SchemaError(
            QStringLiteral("No existe la carpeta de la base de datos: %1").arg(info.absolutePath()));

    // Reserving the file with an exclusive create keeps two callers from building over each other.
    {
        QFile reserve(path);
        if (!reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw SchemaError(
                QStringLiteral("No se pudo crear la base de datos %1: %2").arg(path, reserve.errorString()));
    }

    try {
        // All scripts are loaded before the connection opens, so a missing resource fails before
        // any SQL runs; it is still inside the try, so the reserved file is removed.
        const QByteArray tables = readScript(QStringLiteral("sqlite"), QStringLiteral("tables"));
        const QByteArray views = readScript(QStringLiteral("sqlite"), QStringLiteral("views"));
        const QByteArray seed = readScript(QStringLiteral("sqlite"), QStringLiteral("seed"));

        // No SQLITE_OPEN_CREATE here: the empty file reserved above must exist, and SQLite treats
        // it as an empty database.
        sqlite::Connection db(path, SQLITE_OPEN_READWRITE);
        // WAL is set before BEGIN because the journal mode cannot be switched to WAL inside a
        // transaction.
        db.exec("PRAGMA journal_mode=WAL", QStringLiteral("No se pudo activar el diario WAL"));
        db.exec("BEGIN", QStringLiteral("No se pudo iniciar la transacción"));
        db.exec(tables, QStringLiteral("Error al crear las tablas"));
        db.exec(views, QStringLiteral("Error al crear las vistas"));
        db.exec(seed, QStringLiteral("Error al cargar los datos iniciales"));

        // Folder settings point below the database's own folder.
        sqlite::Statement folders(db, "UPDATE config SET Valor = replace(Valor, '@DATOS@', ?1) "
                                      "WHERE Valor LIKE '%@DATOS@%'");
        // For a database at /srv/zv/zv.db, a value "@DATOS@/fotos" becomes "/srv/zv/fotos".
        folders.bind(1, QDir::cleanPath(info.absolutePath()).toStdString()).run();

        db.exec("COMMIT", QStringLiteral("No se pudo confirmar la creación de la base de datos"));
    } catch (...) {
        // The connection was declared inside the try, so it is already closed when its files are
        // deleted.
        removeDatabaseFiles(path);
        throw;
    }
}

} // namespace zv::db
