// exportar_hoja: a list of 100,000 internal movements exported to XLSX.
// Measured: the way the list screens export it: the server-mode grid read in full from SQLite and written
// with its captions and typed cells.
// Baseline: libxlsxwriter alone writing the same cells from memory, in the same constant-memory mode and
// formats.
// Each side is the median of five runs. Goal: at most 1.5. Prints `exportar_hoja: <ratio>` last.
#include "db/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/ServerListModel.h"
#include "platform/data/ServerListSource.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/SpreadsheetExport.h"

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zv::data;

namespace {

// The number of movements both stored in SQLite and written by the raw side.
constexpr int Rows = 100'000;
// An odd run count, so median picks the true middle value: index 2 of 5.
constexpr int Runs = 5;

// Prints any message box's text to stderr and answers Ok at once, so no box raised during the
// export waits for a click.
class SinCajas : public zv::ui::MessagePresenter {
public:
    int show(const zv::ui::MessageRequest& r) override
    {
        std::fprintf(stderr, "caja: %s\n", qPrintable(r.text));
        return zv::ui::mr::Ok;
    }
};

// Takes SQLITE_DONE and SQLITE_ROW as success too, because sqlite3_step returns them on success.
// Any other code throws with the connection's message.
void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Fixed-seed generator, so every run builds the same movements.
struct Lcg {
    quint64 s = 88172645463325252ull;
    // Uses the state's upper bits, taken modulo n, giving a value in [0, n); n must be positive.
    int below(int n)
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return int(quint32(s >> 33) % quint32(n));
    }
};

// The same columns the movements list shows, and an amount.
struct Mov {
    std::string status, tipo, transporte, placas, conductor, destinatario;
    qint64 folio;
    QDateTime fecha, retorno;
    double importe;
};

// Movement i gets folio 10000 + i and a date i × 10 minutes after 2024-01-01 08:00 (i = 6 gives
// 09:00). The return falls 0 to 29 days later.
std::vector<Mov> movimientos()
{
    static const char* status[] = {"Nueva", "Autorizada", "Impresa", "Cancelada"};
    static const char* tipos[] = {"Herramienta", "Muestra", "Préstamo", "Reparación"};
    static const char* nombres[] = {"Quintero", "Salas", "Ibarra", "Montes", "Rosales", "Núñez"};
    Lcg rnd;
    std::vector<Mov> out;
    out.reserve(Rows);
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < Rows; ++i) {
        Mov m;
        m.status = status[rnd.below(4)];
        m.tipo = tipos[rnd.below(4)];
        m.folio = 10000 + i;
        m.fecha = base.addSecs(qint64(i) * 600);
        m.retorno = m.fecha.addDays(rnd.below(30));
        m.transporte = "Camioneta " + std::to_string(rnd.below(40));
        m.placas = "PL-" + std::to_string(1000 + rnd.below(9000));
        m.conductor = std::string("José ") + nombres[rnd.below(6)];
        m.destinatario =
            std::string("Planta ") + nombres[rnd.below(6)] + ", nave " + std::to_string(rnd.below(9));
        // below(10,000,000) / 100 gives amounts from 0.00 to 99,999.99.
        m.importe = rnd.below(10000000) / 100.0;
        out.push_back(std::move(m));
    }
    return out;
}

// Creates Movs and inserts every movement through one prepared statement. All inserts run in one
// transaction with the journal and sync turned off.
void fill(const QString& path, const std::vector<Mov>& movs)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    check(
        sqlite3_exec(db,
                     "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;"
                     "create table Movs (id integer primary key, StatusTexto text, Tipo text, Folio integer, "
                     "Fecha text, Fecha_Retorno text, Transporte text, Placas text, Conductor text, "
                     "Destinatario text, Importe numeric)",
                     nullptr, nullptr, nullptr),
        db);
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, "insert into Movs values (?,?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr), db);
    for (size_t i = 0; i < movs.size(); ++i) {
        const Mov& m = movs[i];
        // Dates are stored as text such as "2024-01-01 08:00:00.000".
        const std::string fecha = m.fecha.toString("yyyy-MM-dd HH:mm:ss.zzz").toStdString();
        const std::string retorno = m.retorno.toString("yyyy-MM-dd HH:mm:ss.zzz").toStdString();
        // Ids run from 1 to Rows, following the vector's order.
        sqlite3_bind_int64(st, 1, qint64(i) + 1);
        sqlite3_bind_text(st, 2, m.status.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, m.tipo.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 4, m.folio);
        sqlite3_bind_text(st, 5, fecha.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, retorno.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 7, m.transporte.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 8, m.placas.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 9, m.conductor.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 10, m.destinatario.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 11, m.importe);
        check(sqlite3_step(st), db);
        // Reset lets the same statement run for the next row; the next iteration rebinds all
        // eleven values.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// Serial date as spreadsheet cells use it: whole days since 1899-12-30 plus the fraction of the
// day. 2024-01-01 08:00 gives 45292 + 28,800,000 / 86,400,000 = 45292.333.
double excelDate(const QDateTime& t)
{
    return double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

// libxlsxwriter alone: the same header and cells, formats and mode, from memory.
void raw(const std::vector<Mov>& movs, const QString& path)
{
    // In libxlsxwriter's constant-memory mode rows must be written in increasing order, which the
    // loop below keeps.
    lxw_workbook_options opts{};
    opts.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(path).constData(), &opts);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "$#,##0.00");
    lxw_format* dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "dd/mm/yyyy hh:mm");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    const char* headers[] = {"Status",     "Tipo",   "Folio",     "Fecha",        "Retorno",
                             "Transporte", "Placas", "Conductor", "Destinatario", "Importe"};
    // The header takes row 0 in bold; data rows start at 1.
    for (lxw_col_t c = 0; c < 10; ++c)
        worksheet_write_string(ws, 0, c, headers[c], bold);
    lxw_row_t r = 0;
    for (const Mov& m : movs) {
        ++r;
        worksheet_write_string(ws, r, 0, m.status.c_str(), nullptr);
        worksheet_write_string(ws, r, 1, m.tipo.c_str(), nullptr);
        worksheet_write_number(ws, r, 2, double(m.folio), nullptr);
        // Fecha carries date and time; Retorno uses the date-only format.
        worksheet_write_number(ws, r, 3, excelDate(m.fecha), dateTime);
        worksheet_write_number(ws, r, 4, excelDate(m.retorno), date);
        worksheet_write_string(ws, r, 5, m.transporte.c_str(), nullptr);
        worksheet_write_string(ws, r, 6, m.placas.c_str(), nullptr);
        worksheet_write_string(ws, r, 7, m.conductor.c_str(), nullptr);
        worksheet_write_string(ws, r, 8, m.destinatario.c_str(), nullptr);
        worksheet_write_number(ws, r, 9, m.importe, money);
    }
    // workbook_close writes out the file, so the timing includes it; a failure throws.
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error("workbook_close");
}

// Wall time of one call of f, on the steady clock.
template <typename F> double seconds(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Sorts a copy and takes the element at size / 2.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Swallows every Qt message.
void sinAvisoDePlataforma(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main(int argc, char** argv)
{
    // Installed before QApplication exists, so warnings raised while the application starts are
    // discarded too.
    qInstallMessageHandler(sinAvisoDePlataforma);
    // Uses the offscreen platform unless one is already set, so the grid can be shown without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SinCajas sinCajas;
    zv::ui::setMessagePresenter(&sinCajas);

    QTemporaryDir dir;
    const QString dbPath = dir.filePath("b5.sqlite");
    const std::vector<Mov> movs = movimientos();
    zv::db::createDatabase(dbPath);
    fill(dbPath, movs);

    Connection conn;
    ConnectionParams p;
    p.database = dbPath;
    conn.open(p);
    // Lists the table's columns with "id" as the key. Two columns get captions and the dates and
    // Importe get display formats.
    ServerListSource source(
        conn, "select * from Movs", "id",
        {{"id", ListColumnType::Integer, {}, {}, true, true, false},
         {"StatusTexto", ListColumnType::Text, "Status", {}, true, true, false},
         {"Tipo", ListColumnType::Text, {}, {}, true, true, true},
         {"Folio", ListColumnType::Integer, {}, {}, true, true, true},
         {"Fecha", ListColumnType::DateTime, {}, "dd-mmm-yyyy hh:mm ampm", true, true, false},
         {"Fecha_Retorno", ListColumnType::DateTime, "Retorno", "dd-mmm-yyyy", true, true, false},
         {"Transporte", ListColumnType::Text, {}, {}, true, true, true},
         {"Placas", ListColumnType::Text, {}, {}, true, true, true},
         {"Conductor", ListColumnType::Text, {}, {}, true, true, true},
         {"Destinatario", ListColumnType::Memo, {}, {}, true, true, true},
         {"Importe", ListColumnType::Decimal, {}, "$ #,###,##0.00", true, true, false}});
    source.open();
    ServerListModel model(&source);
    zv::ui::DataGrid grid;
    grid.setModel(&model);
    // The id column is hidden, leaving ten visible columns; they match the ten headers that raw
    // writes.
    grid.addColumn(zv::ui::GridColumn("colId", "id").hidden());
    for (const char* f : {"StatusTexto", "Tipo", "Folio", "Fecha", "Fecha_Retorno", "Transporte", "Placas",
                          "Conductor", "Destinatario", "Importe"})
        grid.addColumn(zv::ui::GridColumn(QStringLiteral("col") + f, f));
    // These captions match raw's headers "Status" and "Retorno".
    grid.setColumnCaption("colStatusTexto", "Status");
    grid.setColumnCaption("colFecha_Retorno", "Retorno");
    grid.resize(1000, 600);
    grid.show();

    std::vector<double> exported, rawTimes;
    for (int i = 0; i < Runs; ++i) {
        bool ok = true;
        // The exporter gets a null parent. A false return ends the run with status 1.
        exported.push_back(
            seconds([&] { ok = zv::ui::exportarHojaCalculo(nullptr, grid, dir.filePath("lista.xlsx")); }));
        if (!ok)
            return 1;
        // Each run times the exporter and then raw, so a change in machine load falls on both
        // sides.
        rawTimes.push_back(seconds([&] { raw(movs, dir.filePath("raw.xlsx")); }));
    }
    const double e = median(exported), r = median(rawTimes);
    std::printf("export of %d rows through the grid: %.3f s; libxlsxwriter alone: %.3f s\n", Rows, e, r);
    // The goal reads this ratio: the exporter's median over raw's median.
    std::printf("exportar_hoja: %.2f\n", e / r);
    return 0;
}
