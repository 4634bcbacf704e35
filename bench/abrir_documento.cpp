// abrir_documento: opening a document of 1,000 lines with 1,000 sub-items through the datasets.
// Measured: header, elements, lines, and the sub-items of every line as the cursor visits it, read
// through the datasets.
// Baseline: raw sqlite3 SELECTs of the same rows read into native values.
// Both sides read inside one read transaction, as the module opens a document.
// Goal: at most 3.0. Prints `abrir_documento: <ratio>` last.
#include "BenchDoc.h"

#include <string>

namespace {

// The document has one element, 1,000 lines and one sub-item per line, so with the header each
// open reads 2,002 rows, the size reserved below.
constexpr int kLines = 1000;

// Fixed slots: a row's fourth integer or double wraps onto the first through % 3, and each text
// replaces the previous one. Every column is still read, but not every value is kept.
struct RawRow {
    sqlite3_int64 ints[3] = {};
    double nums[3] = {};
    std::string text;
};

// Preparing the four statements falls inside the timed span. `rows` receives the rows read from
// all queries together.
double rawSelect(sqlite3* db, sqlite3_int64 id, size_t& rows)
{
    const auto t0 = bench::Clock::now();
    std::vector<RawRow> out;
    out.reserve(2 * kLines + 2);
    sqlite3_stmt *d, *e, *l, *s;
    sqlite3_prepare_v2(db, "select * from Doc where id_doc = ?", -1, &d, nullptr);
    sqlite3_prepare_v2(db, "select * from Elem where id_doc = ?", -1, &e, nullptr);
    sqlite3_prepare_v2(db, "select * from Linea where id_doc = ?", -1, &l, nullptr);
    sqlite3_prepare_v2(db, "select * from Sub where id_linea = ?", -1, &s, nullptr);
    // Each query runs once; the lines' ids are taken as the lines are read.
    std::vector<sqlite3_int64> lineIds;
    // Column 0 is taken as the key, so the Linea table's id must be its first column.
    auto readAll = [&](sqlite3_stmt* st, std::vector<sqlite3_int64>* keys) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (keys)
                keys->push_back(sqlite3_column_int64(st, 0));
            RawRow r;
            const int n = sqlite3_column_count(st);
            int ni = 0, nd = 0;
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    r.ints[ni++ % 3] = sqlite3_column_int64(st, c);
                    break;
                case SQLITE_FLOAT:
                    r.nums[nd++ % 3] = sqlite3_column_double(st, c);
                    break;
                case SQLITE_TEXT:
                    r.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
                    break;
                default:
                    break;
                }
            }
            out.push_back(std::move(r));
        }
    };
    // One transaction wraps every select, matching the read transaction on the layer side.
    bench::exec(db, "BEGIN");
    for (auto* st : {d, e, l}) {
        sqlite3_bind_int64(st, 1, id);
        readAll(st, st == l ? &lineIds : nullptr);
    }
    for (sqlite3_int64 line : lineIds) {
        // Reset comes before rebinding, because a statement that has been stepped cannot take new
        // values until it is reset.
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, line);
        readAll(s, nullptr);
    }
    bench::exec(db, "COMMIT");
    for (auto* st : {d, e, l, s})
        sqlite3_finalize(st);
    rows = out.size();
    return bench::seconds(t0, bench::Clock::now());
}

double layerOpen(zv::data::Connection& conn, qint64 id, size_t& rows)
{
    // The datasets are built before the clock starts, so only opening and reading are timed; the
    // read transaction also ends inside the span.
    bench::Doc doc(conn);
    const auto t0 = bench::Clock::now();
    {
        zv::data::ReadTransaction lectura(conn);
        doc.open(id);
        // The same tally as the raw side: header, elements and lines, then each line's sub-items
        // as the cursor reaches that line.
        rows = 1 + doc.elem.recordCount() + doc.linea.recordCount();
        for (doc.linea.first(); !doc.linea.eof(); doc.linea.next())
            rows += doc.sub.recordCount();
    }
    return bench::seconds(t0, bench::Clock::now());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("b2.sqlite");
    bench::createSchema(path);
    zv::data::Connection conn;
    conn.open(bench::sqliteParams(path));
    qint64 id = 0;
    {
        bench::Doc doc(conn);
        doc.buildNew(kLines);
        // The cached document is written inside a transaction. commitUpdates comes only after
        // commit, and the header's id is read once the document is saved.
        zv::data::Transaction t(conn);
        doc.adapter.applyUpdates(0);
        t.commit();
        doc.adapter.commitUpdates();
        id = doc.doc["id_doc"].asLargeInt();
    }
    sqlite3* raw = nullptr;
    // The baseline gets its own connection to the same file.
    sqlite3_open(path.toUtf8().constData(), &raw);
    std::vector<double> layer, base;
    size_t rowsLayer = 0, rowsRaw = 0;
    // Each of the 25 rounds times both sides back to back, so changes in load fall on both; the
    // median of each side is what gets reported.
    for (int i = 0; i < 25; ++i) {
        base.push_back(rawSelect(raw, id, rowsRaw));
        layer.push_back(layerOpen(conn, id, rowsLayer));
    }
    sqlite3_close(raw);
    // A mismatch in row counts is printed, but the ratio is still printed after it.
    if (rowsLayer != rowsRaw)
        std::printf("row counts differ: %zu vs %zu\n", rowsLayer, rowsRaw);
    std::printf("layer open: %.3f ms, raw selects: %.3f ms (%zu rows)\n", bench::median(layer) * 1e3,
                bench::median(base) * 1e3, rowsRaw);
    // A ratio above 1 means the datasets are slower: 6 ms against 2 ms prints 3.00, the goal's
    // limit.
    std::printf("abrir_documento: %.2f\n", bench::median(layer) / bench::median(base));
    return 0;
}
