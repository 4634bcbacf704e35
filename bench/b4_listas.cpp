// The deliveries list over a million rows: opening it, sorting it and finding in it show their
// first page in a small part of the time that reading every row through the same layer takes.
// Ratios: (operation until its first page is shown) / (all rows fetched in that order).
#include "db/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/ServerListModel.h"
#include "platform/data/ServerListSource.h"
#include "platform/data/SqliteLike.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace zv::data;

namespace {

// One million delivery rows, so reading every row costs far more than a first page.
constexpr int Deliveries = 1'000'000;
constexpr int Orders = 20'000;
constexpr int Clients = 2'000;
// How many rows showFirstPage reads, standing for the rows a grid shows on one screen.
constexpr int VisibleRows = 40;
// A surname that drivers and clients share, as users search; and a plate few rows have, which makes
// the server read every row before it has a first page.
const char* const FindText = "Quintero";
const char* const RareText = "QZX-0";

// SQLITE_DONE and SQLITE_ROW count as success as well as SQLITE_OK, so the same check wraps open,
// exec and prepare results and step results; any other code throws with the connection's message.
void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Deterministic spread of values without a library generator.
struct Lcg {
    // A fixed seed makes every fill write the same rows, so runs on different machines or builds
    // compare.
    quint64 s = 88172645463325252ull;
    quint32 next()
    {
        // Unsigned arithmetic wraps modulo 2^64; next returns the high 31 bits of the new state.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(s >> 33);
    }
    // A value in [0, n) by modulo; n must be positive.
    int below(int n) { return int(next() % quint32(n)); }
};

// Writes clients, orders and deliveries in one transaction with journaling and syncing off, then
// runs ANALYZE after the commit so the query planner has statistics for the list's sorts and
// finds.
void fill(const QString& path)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    check(sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;", nullptr, nullptr,
                       nullptr),
          db);
    Lcg rnd;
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
    // Client i takes surnames[i % 20], the same rule orders use, so an order's Razon_Social
    // matches its client's name: client 21 is "Comercial Salas 21 SA de CV".
    for (int i = 1; i <= Clients; ++i) {
        const QByteArray name =
            QStringLiteral("Comercial %1 %2 SA de CV").arg(surnames[i % 20]).arg(i).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, name.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(st), db);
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
        // About one delivery in 20 (below(20) == 0) gets order 0, which no Pedidos row has.
        const int order = rnd.below(20) == 0 ? 0 : 1 + rnd.below(Orders);
        const int client = 1 + rnd.below(Clients);
        // A random whole minute within about five years after start: below yields minutes, and
        // multiplying by 60 turns them into the seconds addSecs takes.
        const QByteArray fecha = start.addSecs(qint64(rnd.below(5 * 365 * 24 * 60)) * 60)
                                     .toString(u"yyyy-MM-dd HH:mm:ss.zzz")
                                     .toUtf8();
        // Three letters and four zero-padded digits, as in "ABC-0042"; few plates contain
        // RareText.
        const QByteArray placas = QStringLiteral("%1%2%3-%4")
                                      .arg(QChar(u'A' + rnd.below(26)))
                                      .arg(QChar(u'A' + rnd.below(26)))
                                      .arg(QChar(u'A' + rnd.below(26)))
                                      .arg(rnd.below(10000), 4, 10, QLatin1Char('0'))
                                      .toUtf8();
        const QByteArray driver =
            QStringLiteral("%1 %2 %3")
                .arg(given[rnd.below(10)], surnames[rnd.below(20)], surnames[rnd.below(20)])
                .toUtf8();
        const QByteArray obs = QStringLiteral("Entrega parcial %1").arg(i % 7).toUtf8();
        // The recipient is a multi-line memo with CRLF breaks; deliveryColumns declares that
        // column not sortable.
        const QByteArray dest = QStringLiteral("Comercial %1\r\nAv. Principal %2\r\nContacto de recepción")
                                    .arg(client)
                                    .arg(i % 900)
                                    .toUtf8();
        const QByteArray factura = QStringLiteral("F-%1").arg(i).toUtf8();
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
        const int status = statuses[rnd.below(4)];
        // Status 0 leaves Fecha_Autorizacion NULL; every other status reuses the delivery's date.
        status == 0 ? sqlite3_bind_null(st, 12)
                    : sqlite3_bind_text(st, 12, fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 13, status);
        sqlite3_bind_int(st, 14, client);
        // Every tenth delivery has a note, so the findable Notas column is mostly NULL.
        i % 10 == 0 ? sqlite3_bind_text(st, 15, "Revisar con almacén", -1, SQLITE_STATIC)
                    : sqlite3_bind_null(st, 15);
        check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT; ANALYZE;", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// The deliveries screen's list: every column of its grid, in its order.
QList<ListColumn> deliveryColumns()
{
    using T = ListColumnType;
    // Builds one grid column; the sortable flag fills the two fields after the empty braces, and
    // findable comes last, so only columns passed true take part in finds.
    const auto col = [](const char* name, T type, const char* caption = "", bool findable = false,
                        bool sortable = true) {
        return ListColumn{
            QString::fromUtf8(name), type, QString::fromUtf8(caption), {}, sortable, sortable, findable};
    };
    // The model's columns follow this order, and the benchmark finds Folio and Fecha through
    // columnOf by name, not by position.
    return {col("id_pedido", T::Integer),
            col("Status", T::Integer),
            col("StatusTexto", T::Text, "Status", true),
            col("Tipo", T::Text, "", true),
            col("Folio", T::Integer),
            col("Fecha", T::DateTime),
            col("Transporte", T::Text, "", true),
            col("Placas", T::Text, "", true),
            col("Conductor", T::Text, "", true),
            col("Observaciones", T::Memo),
            col("Destinatario", T::Memo, "", false, false),
            col("Factura", T::Text),
            col("id_cliente", T::Integer),
            col("FolioPedido", T::Integer, "Pedido"),
            col("Razon_Social", T::Text, "Razon social", true),
            col("Fecha_Autorizacion", T::DateTime, "Impreso"),
            col("id_pedido_embarque", T::Integer),
            col("Notas", T::Text, "", true)};
}

// The server-style text (with (nolock), lower-case folio) is what the screen sends; the raw scan
// below passes the source's statement through connection.dialect().prepare before sqlite3 sees it.
const QString ListSql =
    QStringLiteral("select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) ");

double seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Best of a few runs: the least disturbed measure of the same work. `setup` runs untimed before each.
double best(int runs, const std::function<void()>& f, const std::function<void()>& setup = {})
{
    // Starts far above any real time, so the first run always replaces it.
    double b = 1e30;
    for (int i = 0; i < runs; ++i) {
        if (setup)
            setup();
        b = std::min(b, seconds(f));
    }
    return b;
}

// What a grid draws on first showing: the display text of every cell of its visible rows.
void showFirstPage(const ServerListModel& model)
{
    // A list shorter than VisibleRows reads only the rows it has.
    const int rows = std::min(model.rowCount(), VisibleRows);
    qsizetype chars = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < model.columnCount(); ++c)
            chars += model.data(model.index(r, c)).toString().size();
    }
    // A first page with rows but no characters throws; an empty list passes, since a find may
    // match nothing.
    if (rows > 0 && chars == 0)
        throw std::runtime_error("la primera página salió vacía");
}

// Counts the rows that have at least one value; the callback returns true for every row, and the
// count is printed as the baseline's total.
qint64 fetchAll(ServerListSource& source)
{
    qint64 n = 0;
    source.fetchAll([&](const ServerListSource::Row& row) {
        n += row.size() > 0 ? 1 : 0;
        return true;
    });
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        // `--db FILE` keeps the filled database there and reuses it on the next run.
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("b4.sqlite"));
        const QStringList args = app.arguments();
        // A trailing --db with no file after it is ignored, and the temporary directory is used.
        if (const qsizetype at = args.indexOf(QStringLiteral("--db")); at >= 0 && at + 1 < args.size())
            path = args.at(at + 1);
        // The database is filled only when the file is absent; an existing file is reused as it
        // stands, so changing the fill constants needs a new path.
        if (!QFileInfo::exists(path)) {
            zv::db::createDatabase(path);
            std::printf("preparando %d entregas...\n", Deliveries);
            std::fflush(stdout);
            std::printf("  llenado: %.1f s\n", seconds([&] { fill(path); }));
        }

        Connection connection;
        ConnectionParams params;
        params.database = path;
        connection.open(params);

        // Baselines: every row of the list, through the same layer, in the order of each operation.
        qint64 total = 0;
        // Each baseline opens a fresh source sorted for its operation and keeps the best of two
        // full reads; total keeps the row count of the last read for printing.
        const auto baseline = [&](const QString& sortColumn, Qt::SortOrder order) {
            ServerListSource source(connection, ListSql, QStringLiteral("id_pedido_embarque"),
                                    deliveryColumns());
            source.setSort(sortColumn, order);
            source.open();
            return best(2, [&] { total = fetchAll(source); });
        };
        // Date-descending order is the denominator for both open and find, and folio-ascending
        // order is the denominator for sort.
        const double allByFecha = baseline(QStringLiteral("Fecha"), Qt::DescendingOrder);
        const double allByFolio = baseline(QStringLiteral("Folio"), Qt::AscendingOrder);
        std::printf("  todas las filas (%lld): por fecha %.3f s, por folio %.3f s\n",
                    static_cast<long long>(total), allByFecha, allByFolio);

        // Each run builds, sorts and opens a new source and model, so the measure includes the
        // first query, not a cached page.
        const double open = best(5, [&] {
            ServerListSource source(connection, ListSql, QStringLiteral("id_pedido_embarque"),
                                    deliveryColumns());
            source.setSort(QStringLiteral("Fecha"), Qt::DescendingOrder);
            source.open();
            ServerListModel model(&source);
            showFirstPage(model);
        });

        // A lasting source and model, sorted by date, serve the sort and find timings and the
        // page-cache figures printed at the end.
        ServerListSource source(connection, ListSql, QStringLiteral("id_pedido_embarque"), deliveryColumns());
        source.setSort(QStringLiteral("Fecha"), Qt::DescendingOrder);
        source.open();
        ServerListModel model(&source);
        showFirstPage(model);
        const int folio = model.columnOf(QStringLiteral("Folio"));
        const int fecha = model.columnOf(QStringLiteral("Fecha"));
        // The untimed setup puts date order back before each run, so every timed sort starts from
        // the same state.
        const double sort = best(
            5,
            [&] {
                model.sort(folio, Qt::AscendingOrder);
                showFirstPage(model);
            },
            [&] {
                model.sort(fecha, Qt::DescendingOrder);
                showFirstPage(model);
            });
        // The last timed run left folio order; date order is restored so the finds run over the
        // order the list opened in.
        model.sort(fecha, Qt::DescendingOrder);

        int found = 0;
        // The setup clears the find text and redraws, so each timed find starts from the
        // unfiltered list; found keeps the matched row count for the report.
        const double find = best(
            5,
            [&] {
                model.setFindText(QString::fromUtf8(FindText));
                showFirstPage(model);
                found = model.rowCount();
            },
            [&] {
                model.setFindText({});
                showFirstPage(model);
            });

        int rare = 0;
        const double findRare = best(
            3,
            [&] {
                model.setFindText(QString::fromUtf8(RareText));
                showFirstPage(model);
                rare = model.rowCount();
            },
            [&] {
                model.setFindText({});
                showFirstPage(model);
            });

        // One raw scan of the same find: the list's own count statement for the rare text, with no
        // limit, run once through sqlite3 with the same LIKE function installed.
        double rawScan = 0;
        {
            // A separate source is used only to obtain the count statement and its named
            // parameters for the rare find.
            ServerListSource probe(connection, ListSql, QStringLiteral("id_pedido_embarque"), deliveryColumns());
            probe.setFindText(QString::fromUtf8(RareText));
            const ListStatement st = probe.countStatement();
            const QByteArray sql = connection.dialect().prepare(st.sql).toUtf8();
            sqlite3* raw = nullptr;
            check(sqlite3_open(path.toUtf8().constData(), &raw), raw);
            // The raw connection gets the same LIKE function the layer installs, so both sides
            // scan with the same comparison.
            if (!zv::data::installLike(raw))
                throw std::runtime_error("no se pudo instalar LIKE");
            sqlite3_stmt* q = nullptr;
            check(sqlite3_prepare_v2(raw, sql.constData(), -1, &q, nullptr), raw);
            // Every parameter is bound as text under its name with a ':' prefix.
            for (auto it = st.params.cbegin(); it != st.params.cend(); ++it) {
                const QByteArray name = ':' + it.key().toUtf8();
                const QByteArray value = it.value().toString().toUtf8();
                sqlite3_bind_text(q, sqlite3_bind_parameter_index(q, name.constData()), value.constData(),
                                  int(value.size()), SQLITE_TRANSIENT);
            }
            // The count statement returns one row, which it can yield only after reading every
            // candidate row, so a single step times the whole scan.
            rawScan = best(3, [&] {
                sqlite3_reset(q);
                check(sqlite3_step(q), raw);
            });
            sqlite3_finalize(q);
            sqlite3_close(raw);
        }

        // Each ratio is a first-page time over a full read: 0.02 s to open over a 4 s read gives
        // 0.0050.
        const double rOpen = open / allByFecha;
        const double rSort = sort / allByFolio;
        const double rFind = find / allByFecha;
        std::printf("  abrir y primera pagina: %.4f s  ratio %.4f\n", open, rOpen);
        std::printf("  ordenar por folio: %.4f s  ratio %.4f\n", sort, rSort);
        std::printf("  buscar \"%s\" (%d filas): %.4f s  ratio %.4f\n", FindText, found, find, rFind);
        std::printf("  buscar \"%s\" (%d filas): %.4f s, un recorrido crudo del mismo LIKE %.4f s\n", RareText,
                    rare, findRare, rawScan);
        std::printf("  paginas en memoria: %d de %d filas\n", source.cachedPages(), source.pageSize());
        // The rare find's time against the raw scan is printed apart and stays out of the headline
        // figure.
        std::printf("b4_buscar_raro_vs_recorrido_crudo: %.2f\n", findRare / rawScan);
        // The headline is the worst of the open, sort and find ratios.
        std::printf("b4_listas: %.4f\n", std::max({rOpen, rSort, rFind}));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "b4_listas: %s\n", e.what());
        return 1;
    }
    return 0;
}
