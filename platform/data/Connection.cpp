#include "platform/data/Connection.h"

#include "platform/data/SqliteLike.h"
#include "platform/data/SqliteLocks.h"
#include "platform/os/RegularFile.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zv::data {

namespace {

QString odbcValue(const QString& v)
{
    // Braces quote a value that may hold ';' or '='; a closing brace inside is doubled.
    return u'{' + QString(v).replace(u'}', QStringLiteral("}}")) + u'}';
}

QString nextConnectionName()
{
    // Qt keeps connection names per process, and a peer library linked with its own copy of this code
    // counts from 0 again: the random part keeps its names from replacing the module's connections.
    static const QString prefix =
        QStringLiteral("zv-conexion-%1-").arg(QUuid::createUuid().toString(QUuid::Id128));
    static QAtomicInteger<quint64> counter;
    return prefix + QString::number(counter.fetchAndAddRelaxed(1));
}

// As the process's own rights are, not its real user's: those are what an open is checked against.
bool writable(const QString& path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// False only when the permissions refuse it; anything else is left for SQLite to say.
bool readable(const QString& path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) == 0 ||
           errno != EACCES;
}

// Why a file SQLite has opened cannot serve as the module's database, or nothing. Asked before any table
// is, so a file that is no database, or one the module could not write, is never taken for a database
// without the ERP's tables.
QString sqliteFileProblem(sqlite3* db, const QString& path)
{
    const QFileInfo file(path);
    if (sqlite3_db_readonly(db, "main") == 1) {
        const bool disk = !writable(path) && errno == EROFS;
        return disk ? QStringLiteral("La base de datos %1 está en un disco de sólo lectura: el módulo no "
                                     "puede guardar en ella")
                          .arg(path)
                    : QStringLiteral("La base de datos %1 es de sólo lectura para este usuario: el módulo "
                                     "no puede guardar en ella")
                          .arg(path);
    }
    // The first read: SQLite reads the file's header and, for a database in WAL mode, makes its two
    // companion files beside it.
    char* message = nullptr;
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message);
    const QString reason = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    if (rc == SQLITE_OK)
        return {};
    if ((rc & 0xFF) == SQLITE_NOTADB)
        return QStringLiteral("El archivo %1 no es una base de datos SQLite").arg(path);
    if (((rc & 0xFF) == SQLITE_CANTOPEN || (rc & 0xFF) == SQLITE_READONLY) && !writable(file.absolutePath()))
        return QStringLiteral("No se puede escribir en la carpeta de la base de datos %1: SQLite crea allí "
                              "sus archivos de trabajo")
            .arg(path);
    return QStringLiteral("No se pudo leer la base de datos %1: %2").arg(path, reason);
}

} // namespace

QString ConnectionParams::describe() const
{
    if (engine == Engine::SQLite)
        return database;
    return database.isEmpty() ? server : server + u'/' + database;
}

QString ConnectionParams::odbcConnectionString() const
{
    QString s = QStringLiteral("DRIVER=%1;SERVER=%2;DATABASE=%3;")
                    .arg(odbcValue(odbcDriver.isEmpty() ? DefaultOdbcDriver : odbcDriver), odbcValue(server),
                         odbcValue(database));
    if (user.isEmpty())
        s += QStringLiteral("Trusted_Connection=yes;");
    else
        s += QStringLiteral("UID=%1;PWD=%2;").arg(odbcValue(user), odbcValue(password));
    s += encrypt ? QStringLiteral("Encrypt=yes;") : QStringLiteral("Encrypt=no;");
    return s;
}

Connection::Connection() : name_(nextConnectionName()), dialect_(Dialect::forEngine(Engine::SQLite)) {}

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
    }
    QSqlDatabase::removeDatabase(name_);
}

void Connection::setParams(const ConnectionParams& params)
{
    if (isOpen())
        close();
    params_ = params;
    dialect_ = Dialect::forEngine(params.engine);
}

void Connection::open(const ConnectionParams& params)
{
    setParams(params);
    open();
}

void Connection::fail(const QString& what, const QString& driverText) const
{
    QString text = what;
    if (!driverText.trimmed().isEmpty())
        text += QStringLiteral(": ") + driverText.trimmed();
    throw EDatabaseError(text);
}

void Connection::open()
{
    if (isOpen())
        return;
    releaseNative();
    QSqlDatabase::removeDatabase(name_);
    inTransaction_ = false;

    if (params_.engine == Engine::SQLite) {
        if (params_.database.trimmed().isEmpty())
            fail(QStringLiteral("No se indicó el archivo de la base de datos"), {});
        const QFileInfo file(params_.database);
        // Looked at, never opened here: SQLite alone opens the database file.
        switch (zv::os::pathProblem(params_.database)) {
        case zv::os::FileProblem::None:
            // SQLite would only say it cannot open the file.
            if (!readable(params_.database))
                fail(QStringLiteral("Este usuario no tiene permiso para leer la base de datos %1")
                         .arg(params_.database),
                     {});
            break;
        case zv::os::FileProblem::Unreadable:
            fail(QStringLiteral(
                     "Este usuario no tiene permiso para entrar en la carpeta de la base de datos %1")
                     .arg(params_.database),
                 {});
            break;
        case zv::os::FileProblem::Folder:
            fail(QStringLiteral("%1 es una carpeta; la base de datos debe ser un archivo")
                     .arg(params_.database),
                 {});
            break;
        case zv::os::FileProblem::NotRegular:
            fail(QStringLiteral("El archivo de la base de datos %1 no es un archivo regular")
                     .arg(params_.database),
                 {});
            break;
        default:
            fail(QStringLiteral("No existe el archivo de la base de datos %1").arg(params_.database), {});
        }
        // Before the first connection of the process takes a lock; without the guard (SQLite built without
        // replaceable system calls) the classic locks stay.
        protectSqliteLocks();
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file.absoluteFilePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            const QString reason = db.lastError().databaseText();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            fail(QStringLiteral("No se pudo abrir la base de datos %1").arg(params_.database), reason);
        }
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0 ||
            !installLike(*static_cast<sqlite3* const*>(handle.data()))) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            fail(QStringLiteral("No se pudo preparar la base de datos %1").arg(params_.database), {});
        }
        native_ = std::make_shared<detail::NativeLink>();
        native_->db = *static_cast<sqlite3* const*>(handle.data());
        native_->driver = db.driver();
    } else {
        if (params_.server.trimmed().isEmpty())
            fail(QStringLiteral("No se indicó el servidor de la base de datos"), {});
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            fail(QStringLiteral("El controlador ODBC de Qt no está instalado; no se puede conectar a %1")
                     .arg(params_.describe()),
                 {});
        QString reason;
        bool opened = false;
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
            db.setDatabaseName(params_.odbcConnectionString());
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15;SQL_ATTR_CONNECTION_TIMEOUT=30"));
            opened = db.open();
            // The driver's text names the driver or the server, never the connection string.
            if (!opened)
                reason = db.lastError().databaseText().isEmpty() ? db.lastError().driverText()
                                                                 : db.lastError().databaseText();
        }
        if (!opened) {
            QSqlDatabase::removeDatabase(name_);
            fail(QStringLiteral("No se pudo conectar al servidor %1").arg(params_.describe()), reason);
        }
    }
    // Nothing is written before the file proves to be the ERP's database, and a failed set-up
    // leaves the connection closed, so the next access checks again.
    try {
        if (native_) {
            if (const QString problem = sqliteFileProblem(native_->db, params_.database); !problem.isEmpty())
                fail(problem, {});
        }
        checkSchema();
        if (params_.engine == Engine::SQLite) {
            QSqlQuery q(database());
            for (const char* pragma : {"PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL"}) {
                if (!q.exec(QString::fromLatin1(pragma)))
                    fail(QStringLiteral("No se pudo preparar la base de datos %1").arg(params_.database),
                         q.lastError().databaseText());
            }
        }
    } catch (...) {
        close();
        throw;
    }
}

void Connection::checkSchema()
{
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.exec(dialect_->prepare(QStringLiteral("SELECT TOP 1 id_config FROM config")))) {
        const QString reason = q.lastError().databaseText();
        q.clear();
        fail(QStringLiteral("La base de datos %1 no tiene las tablas del ERP").arg(params_.describe()),
             reason);
    }
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

void Connection::ensureOpen()
{
    if (isOpen())
        return;
    // Closed underneath with a transaction open: its work is gone, and carrying on outside it would
    // commit half a document statement by statement.
    if (inTransaction_)
        lost({});
    open();
}

bool Connection::linkLost() const
{
    if (!QSqlDatabase::contains(name_))
        return true;
    const QSqlDatabase db = database();
    if (!db.isOpen())
        return true;
    QSqlQuery probe(db);
    return !probe.exec(QStringLiteral("SELECT 1"));
}

void Connection::lost(const QString& reason)
{
    const bool hadTransaction = inTransaction_;
    inTransaction_ = false;
    try {
        close();
    } catch (...) {
    }
    const QString what =
        hadTransaction
            ? QStringLiteral("Se perdió la conexión con la base de datos %1; la transacción se deshizo")
            : QStringLiteral("Se perdió la conexión con la base de datos %1");
    QString text = what.arg(params_.describe());
    if (!reason.trimmed().isEmpty())
        text += QStringLiteral(": ") + reason.trimmed();
    throw ELostConnection(text);
}

void Connection::throwIfLost(const QString& reason)
{
    if (linkLost())
        lost(reason);
}

void Connection::releaseNative()
{
    if (!native_)
        return;
    // Closed underneath while statements of ours were prepared, the engine refused to close and Qt let
    // go of the handle: it is closed here, which also undoes a transaction left on it.
    const bool abandoned = !(native_->driver && native_->driver->isOpen()) && !native_->statements.empty();
    for (sqlite3_stmt* st : native_->statements)
        sqlite3_finalize(st);
    native_->statements.clear();
    if (abandoned)
        sqlite3_close(native_->db);
    native_->db = nullptr;
    native_.reset();
}

void Connection::close()
{
    releaseNative();
    if (!QSqlDatabase::contains(name_))
        return;
    {
        auto db = QSqlDatabase::database(name_, false);
        if (db.isOpen() && inTransaction_)
            db.rollback();
        inTransaction_ = false;
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(name_, false);
}

void Connection::startTransaction()
{
    ensureOpen();
    if (inTransaction_)
        throw EDatabaseError(QStringLiteral("Ya hay una transacción activa en la conexión"));
    if (!database().transaction()) {
        const QString reason = database().lastError().databaseText();
        // Nothing has run yet: a link lost since the last access is replaced and the start tried again.
        if (!linkLost())
            fail(QStringLiteral("No se pudo iniciar la transacción"), reason);
        close();
        open();
        if (!database().transaction())
            fail(QStringLiteral("No se pudo iniciar la transacción"), database().lastError().databaseText());
    }
    inTransaction_ = true;
}

void Connection::commit()
{
    if (!inTransaction_)
        throw EDatabaseError(QStringLiteral("No hay una transacción activa que confirmar"));
    if (!database().commit()) {
        const QString reason = database().lastError().databaseText();
        // Whether the server committed before the link went is unknown: no claim either way.
        inTransaction_ = false;
        throwIfLost(reason);
        inTransaction_ = true;
        fail(QStringLiteral("No se pudo confirmar la transacción"), reason);
    }
    inTransaction_ = false;
}

void Connection::rollback()
{
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    if (database().isOpen() && !database().rollback()) {
        const QString reason = database().lastError().databaseText();
        // With the link gone the server has undone it already.
        if (linkLost()) {
            close();
            return;
        }
        fail(QStringLiteral("No se pudo deshacer la transacción"), reason);
    }
}

QSqlQuery Connection::prepareAndRun(const QString& sql, const QVariantMap& params)
{
    ensureOpen();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        const QString reason = q.lastError().databaseText();
        q = QSqlQuery();
        throwIfLost(reason);
        fail(QStringLiteral("Error en la consulta"), reason);
    }
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString key = it.key().startsWith(u':') ? it.key() : u':' + it.key();
        q.bindValue(key, dialect_->toDb(it.value()));
    }
    if (!q.exec()) {
        const QString reason = q.lastError().databaseText();
        q = QSqlQuery();
        throwIfLost(reason);
        fail(QStringLiteral("Error al ejecutar la consulta"), reason);
    }
    lastRowsAffected_ = q.numRowsAffected();
    return q;
}

QSqlQuery Connection::exec(const QString& sql, const QVariantMap& params)
{
    return prepareAndRun(dialect_->prepare(sql), params);
}

QVariant Connection::scalar(const QString& sql, const QVariantMap& params)
{
    QSqlQuery q = exec(sql, params);
    if (!q.next())
        return {};
    return q.value(0);
}

qint64 Connection::insert(const QString& sql, const QVariantMap& params)
{
    const auto plan = dialect_->identityInsert(sql);
    QSqlQuery q = prepareAndRun(plan.statement, params);
    const int affected = lastRowsAffected_;
    QVariant id;
    if (plan.followUp.isEmpty()) {
        if (q.next())
            id = q.value(0);
    } else {
        q.finish();
        QSqlQuery f = prepareAndRun(plan.followUp, {});
        if (f.next())
            id = f.value(0);
    }
    lastRowsAffected_ = affected;
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    if (!ok || value <= 0)
        throw EDatabaseError(QStringLiteral("El servidor no devolvió la clave del registro insertado"));
    return value;
}

ReadTransaction::ReadTransaction(Connection& c)
{
    c.ensureOpen();
    if (c.inTransaction() || !c.dialect().lockPerStatement())
        return;
    c.startTransaction();
    started_ = &c;
}

ReadTransaction::~ReadTransaction()
{
    if (!started_ || !started_->inTransaction())
        return;
    // Only reads ran, so ending it either way keeps the same data; a commit keeps anything else too.
    try {
        started_->commit();
    } catch (...) {
        try {
            started_->rollback();
        } catch (...) {
        }
    }
}

} // namespace zv::data
