/*
 * fill writes clients, then orders, then deliveries, each through one prepared statement that is
 * stepped and reset per row, all in a single transaction ended by COMMIT and ANALYZE. The tables
 * must already exist, since fill only inserts. readAllRaw is the other side of a comparison: it
 * reads a statement's rows over its own connection with nothing in between. seconds and best time
 * either side. Every fill starts its Lcg from the same seed and draws in the same order, so two
 * databases filled alike hold the same rows.
 */
#pragma once
// A million deliveries of twenty thousand orders, written straight with sqlite3 into a new database:
// what the benchmarks of the deliveries list read.
#include "db/Schema.h"
#include "platform/data/SqliteLike.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace entregas {

// Wall time on the steady clock, which changes to the system clock do not move.
inline double seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Best of a few runs: the least disturbed measure of the same work. `setup` runs untimed before each.
inline double best(int runs, const std::function<void()>& f, const std::function<void()>& setup = {})
{
    // Starts far above any real time so the first run always replaces it; with `runs` of zero or
    // less the result stays 1e30.
    double b = 1e30;
    for (int i = 0; i < runs; ++i) {
        // `setup` runs outside the timed call, so only `f` is counted.
        if (setup)
            setup();
        b = std::min(b, seconds(f));
    }
    return b;
}

// Every table gets ids 1 to its count, so a client or order drawn as 1 + below(n) always names an
// existing row.
constexpr int Deliveries = 1'000'000;
constexpr int Orders = 20'000;
constexpr int Clients = 2'000;
constexpr int VisibleRows = 40;
// A surname that drivers and clients share, as users search; and a plate few rows have, which makes
// the server read every row before it has a first page.
const char* const FindText = "Quintero";
const char* const RareText = "QZX-0";

// SQLITE_DONE and SQLITE_ROW count as success, so the same check can wrap open, exec, prepare and
// step; any other code throws with the connection's last message.
inline void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Deterministic spread of values without a library generator.
struct Lcg {
    quint64 s = 88172645463325252ull;
    quint32 next()
    {
        // Unsigned 64-bit overflow wraps, so this is a linear congruential step modulo 2^64.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(s >> 33);
    }
    // Gives 0 to n-1; n must be positive, since zero would divide by zero.
    int below(int n) { return int(next() % quint32(n)); }
};

inline void fill(const QString& path)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    // No journal, no syncing and one transaction for the whole load: nothing is made durable until
    // the COMMIT at the end.
    check(sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;", nullptr, nullptr,
                       nullptr),
          db);
    Lcg rnd;
    // Twenty surnames, taken by i % 20 and below(20); the first one is FindText.
    static const char* surnames[] = {"Quintero", "Salas",    "Ibarra",  "Montes",  "Rosales",
                                     "Cordero",  "Vidal",    "Aguirre", "Bravo",   "Campos",
                                     "Duarte",   "Esquivel", "Fuentes", "Galindo", "Herrera",
                                     "Juarez",   "Lozano",   "Medina",  "Navarro", "Ochoa"};
    static const char* given[] = {"Luis", "Marta", "Pedro", "Rosa", "Tomas",
                                  "Sara", "Raul",  "Nora",  "Ivan", "Alma"};
    static const char* transports[] = {"Propio", "Paqueteria", "Flete", "Cliente recoge", "Mensajeria"};
    static const char* types[] = {"Pedido", "Montaje", "Servicio"};
    static const int statuses[] = {0, 1, 2, 9};

    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(
              db, "INSERT INTO Clientes (id_cliente, Razon_Social, Razon_Comercial) VALUES (?, ?, ?)", -1,
              &st, nullptr),
          db);
    // Client i is named after surnames[i % 20]: client 40 gives "Comercial Quintero 40 SA de CV",
    // so one client in twenty matches FindText.
    for (int i = 1; i <= Clients; ++i) {
        const QByteArray name =
            QStringLiteral("Comercial %1 %2 SA de CV").arg(surnames[i % 20]).arg(i).toUtf8();
        sqlite3_bind_int(st, 1, i);
        // SQLITE_TRANSIENT makes sqlite copy the text now, because `name` is destroyed at the end
        // of the iteration.
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, name.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(st), db);
        // Reset lets the statement run again; the next iteration rebinds every parameter.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);

    check(
        sqlite3_prepare_v2(db,
                           "INSERT INTO Pedidos (id_pedido, id_cliente, Status, Folio, Razon_Social, Fecha) "
                           "VALUES (?, ?, 1, ?, ?, '2025-01-01 00:00:00.000')",
                           -1, &st, nullptr),
        db);
    for (int i = 1; i <= Orders; ++i) {
        // Razon_Social repeats the client's name formula, so the order's copy matches its Clientes
        // row.
        const int client = 1 + rnd.below(Clients);
        const QByteArray name =
            QStringLiteral("Comercial %1 %2 SA de CV").arg(surnames[client % 20]).arg(client).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_int(st, 2, client);
        sqlite3_bind_int(st, 3, 1000 + i);
        sqlite3_bind_text(st, 4, name.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);

    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO Pedidos_Embarques (id_pedido_embarque, id_pedido, Folio, Fecha, Transporte,"
              " Placas, Conductor, Observaciones, Destinatario, Factura, Tipo, Fecha_Autorizacion, Status,"
              " id_cliente, Notas) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              -1, &st, nullptr),
          db);
    const QDateTime start(QDate(2021, 1, 1), QTime(7, 0));
    for (int i = 1; i <= Deliveries; ++i) {
        // About one delivery in twenty gets order 0, which no Pedidos row has; the rest point at 1
        // to Orders. The condition's draw happens first, so moving any draw changes every later
        // value.
        const int order = rnd.below(20) == 0 ? 0 : 1 + rnd.below(Orders);
        const int client = 1 + rnd.below(Clients);
        // A whole minute within 5 * 365 * 24 * 60 = 2,628,000 minutes after the start, about five
        // years.
        const QByteArray fecha = start.addSecs(qint64(rnd.below(5 * 365 * 24 * 60)) * 60)
                                     .toString(u"yyyy-MM-dd HH:mm:ss.zzz")
                                     .toUtf8();
        // Three letters, a dash and four zero-padded digits, such as "ABC-0042". The dash is
        // always fourth, so RareText can only match at a plate's start: letters QZX followed by a
        // first digit of 0. That is about 1 plate in 175,760, roughly six in a million.
        const QByteArray placas = QStringLiteral("%1%2%3-%4")
                                      .arg(QChar(u'A' + rnd.below(26)))
                                      .arg(QChar(u'A' + rnd.below(26)))
                                      .arg(QChar(u'A' + rnd.below(26)))
                                      .arg(rnd.below(10000), 4, 10, QLatin1Char('0'))
                                      .toUtf8();
        // A given name and two surnames; with two draws out of twenty, about 9.75% of drivers
        // carry Quintero.
        const QByteArray driver =
            QStringLiteral("%1 %2 %3")
                .arg(given[rnd.below(10)], surnames[rnd.below(20)], surnames[rnd.below(20)])
                .toUtf8();
        const QByteArray obs = QStringLiteral("Entrega parcial %1").arg(i % 7).toUtf8();
        const QByteArray dest = QStringLiteral("Comercial %1\r\nAv. Principal %2\r\nContacto de recepción")
                                    .arg(client)
                                    .arg(i % 900)
                                    .toUtf8();
        const QByteArray factura = QStringLiteral("F-%1").arg(i).toUtf8();
        // Parameters are bound in the INSERT's column order. The folio is left null for multiples
        // of 97, which comes to 10,309 of the million rows.
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_int(st, 2, order);
        // A few deliveries have no folio yet; the list leaves them out.
        i % 97 == 0 ? sqlite3_bind_null(st, 3) : sqlite3_bind_int(st, 3, i);
        sqlite3_bind_text(st, 4, fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, transports[rnd.below(5)], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, placas.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 7, driver.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 8, obs.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 9, dest.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 10, factura.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 11, types[rnd.below(3)], -1, SQLITE_STATIC);
        // Status 0, about a quarter of the rows, gets no authorisation date; the other statuses
        // reuse the delivery's date.
        const int status = statuses[rnd.below(4)];
        status == 0 ? sqlite3_bind_null(st, 12)
                    : sqlite3_bind_text(st, 12, fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 13, status);
        sqlite3_bind_int(st, 14, client);
        // Notes go on every tenth delivery, 100,000 rows; the rest are NULL.
        i % 10 == 0 ? sqlite3_bind_text(st, 15, "Revisar con almacén", -1, SQLITE_STATIC)
                    : sqlite3_bind_null(st, 15);
        check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // ANALYZE runs after the data is in, so the planner's statistics reflect the final row counts.
    check(sqlite3_exec(db, "COMMIT; ANALYZE;", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// Every row a statement gives, read raw into native values (integers, doubles, UTF-8 texts), the module's
// LIKE installed: what reading a whole list costs without the layer. Returns the rows read.
inline qint64 readAllRaw(const QString& path, const QString& sql, const QVariantMap& params)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    // The connection gets the module's LIKE, so statements that use LIKE compare with the module's
    // function rather than SQLite's built-in one.
    if (!zv::data::installLike(db))
        throw std::runtime_error("no se pudo instalar LIKE");
    sqlite3_stmt* q = nullptr;
    const QByteArray text = sql.toUtf8();
    check(sqlite3_prepare_v2(db, text.constData(), -1, &q, nullptr), db);
    // Each key is bound by name as ':key' and every value as text from QVariant::toString, so
    // {"texto": 5} binds "5" to :texto.
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QByteArray name = ':' + it.key().toUtf8();
        const QByteArray value = it.value().toString().toUtf8();
        sqlite3_bind_text(q, sqlite3_bind_parameter_index(q, name.constData()), value.constData(),
                          int(value.size()), SQLITE_TRANSIENT);
    }
    // Values are kept by type as integers, doubles and UTF-8 texts; NULL and blob columns are
    // skipped. One Row is cleared and refilled for each row, so its vectors keep their capacity.
    struct Row {
        std::vector<sqlite3_int64> ints;
        std::vector<double> nums;
        std::vector<std::string> texts;
    };
    qint64 rows = 0;
    const int n = sqlite3_column_count(q);
    Row r;
    // Stops at the first step that gives no row.
    while (sqlite3_step(q) == SQLITE_ROW) {
        r.ints.clear();
        r.nums.clear();
        r.texts.clear();
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(q, c)) {
            case SQLITE_INTEGER:
                r.ints.push_back(sqlite3_column_int64(q, c));
                break;
            case SQLITE_FLOAT:
                r.nums.push_back(sqlite3_column_double(q, c));
                break;
            case SQLITE_TEXT:
                // The text is copied with its byte count, so its length does not depend on a
                // terminating zero.
                r.texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, c)),
                                     size_t(sqlite3_column_bytes(q, c)));
                break;
            default:
                break;
            }
        }
        ++rows;
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return rows;
}

} // namespace entregas
