// aplicar_documento: saving a new document through the schema adapter.
// Measured: a header, an element, 1,000 lines and 1,000 sub-items applied through the schema adapter.
// Baseline: a hand-written loop of prepared sqlite3 INSERTs of the same rows in one transaction.
// Both connections check foreign keys, as the module's does.
// Goal: at most 2.0. Prints `aplicar_documento: <ratio>` last.
#include "BenchDoc.h"

namespace {

constexpr int kLines = 1000;

// Times everything from preparing the four statements to finalizing them, so statement preparation
// counts against the baseline just as any setup inside applyUpdates counts against the layer.
double rawInsert(sqlite3* db)
{
    const auto t0 = bench::Clock::now();
    sqlite3_stmt *d, *e, *l, *s;
    sqlite3_prepare_v2(db, "INSERT INTO Doc (Folio, Cliente, Total, Fecha) VALUES (?, ?, ?, ?)", -1, &d,
                       nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Elem (id_doc, Descripcion) VALUES (?, ?)", -1, &e, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO Linea (id_doc, id_elem, Cantidad, Precio, Importe, Descripcion) "
                       "VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &l, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Sub (id_linea, Descripcion) VALUES (?, ?)", -1, &s, nullptr);
    bench::exec(db, "BEGIN");
    sqlite3_bind_int64(d, 1, 1);
    sqlite3_bind_text(d, 2, "Cliente de prueba", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(d, 3, "1000.0000", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(d, 4, "2024-05-01 10:00:00.000", -1, SQLITE_TRANSIENT);
    sqlite3_step(d);
    // The header's rowid is read straight after its step, before any other insert moves
    // last_insert_rowid; it becomes the element's and every line's id_doc.
    const sqlite3_int64 docId = sqlite3_last_insert_rowid(db);
    sqlite3_bind_int64(e, 1, docId);
    sqlite3_bind_text(e, 2, "Elemento", -1, SQLITE_TRANSIENT);
    sqlite3_step(e);
    const sqlite3_int64 elemId = sqlite3_last_insert_rowid(db);
    char buf[64];
    for (int i = 0; i < kLines; ++i) {
        // A stepped statement must be reset before it can be bound and run again; on the first
        // pass it has never been stepped.
        sqlite3_reset(l);
        sqlite3_bind_int64(l, 1, docId);
        sqlite3_bind_int64(l, 2, elemId);
        // Quantities cycle through 1 to 7: i = 8 gives 1 + 8 % 7 = 2.
        sqlite3_bind_text(l, 3, std::to_string(1 + i % 7).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(l, 4, "12.3456", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(l, 5, "12.3456", -1, SQLITE_TRANSIENT);
        snprintf(buf, sizeof buf, "Partida %d", i);
        sqlite3_bind_text(l, 6, buf, -1, SQLITE_TRANSIENT);
        sqlite3_step(l);
        // Each sub-item points at the line inserted just before it, so the line's rowid is taken
        // before the next insert.
        const sqlite3_int64 lineId = sqlite3_last_insert_rowid(db);
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, lineId);
        snprintf(buf, sizeof buf, "Subpartida %d", i);
        sqlite3_bind_text(s, 2, buf, -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
    }
    bench::exec(db, "COMMIT");
    for (auto* st : {d, e, l, s})
        sqlite3_finalize(st);
    return bench::seconds(t0, bench::Clock::now());
}

// The document is built before the clock starts, so only applyUpdates, the transaction commit and
// commitUpdates are timed; a nonzero result from applyUpdates ends the run with the adapter's
// errors joined one per line.
double layerApply(zv::data::Connection& conn)
{
    bench::Doc doc(conn);
    doc.buildNew(kLines);
    const auto t0 = bench::Clock::now();
    zv::data::Transaction t(conn);
    if (doc.adapter.applyUpdates(0) != 0)
        throw std::runtime_error(doc.adapter.errors().join(u'\n').toStdString());
    t.commit();
    // Called only after the database transaction has committed.
    doc.adapter.commitUpdates();
    return bench::seconds(t0, bench::Clock::now());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("b1.sqlite");
    bench::createSchema(path);
    zv::data::Connection conn;
    conn.open(bench::sqliteParams(path));
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    // Both connections write the same file, so the raw one waits up to ten seconds for a lock the
    // other still holds instead of failing at once.
    sqlite3_busy_timeout(raw, 10000);
    bench::exec(raw, "PRAGMA foreign_keys = ON");
    std::vector<double> layer, base;
    // The two sides alternate within each of the 15 rounds, so drift over the run touches both
    // alike, and the medians ignore a few disturbed rounds.
    for (int i = 0; i < 15; ++i) {
        base.push_back(rawInsert(raw));
        layer.push_back(layerApply(conn));
    }
    sqlite3_close(raw);
    // A ratio above 1 means the layer is slower: a 3 ms layer median over a 2 ms baseline prints
    // 1.50.
    const double ratio = bench::median(layer) / bench::median(base);
    std::printf("layer apply: %.3f ms, raw inserts: %.3f ms\n", bench::median(layer) * 1e3,
                bench::median(base) * 1e3);
    std::printf("aplicar_documento: %.2f\n", ratio);
    return 0;
}
