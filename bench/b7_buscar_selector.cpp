// The order picker's find panel over 10,000 and 100,000 orders: one search as the picker makes it
// (the filter over the shown grid, the grid brought up to date) against a plain case-insensitive
// substring scan of the same visible texts, held in memory. The first search after the picker opens
// also reads the rows' texts; it is printed apart. Prints `b7_buscar_selector: <worst ratio>` last.
#include "db/Schema.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessagePresenter.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fSelecionarPedido.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// "/<orders>/<text>", built by appending: GCC 12 at -O3 warns falsely on a string put in front of another.
std::string sufijoDe(int pedidos, const char* busqueda)
{
    // sufijoDe(10000, "1234") gives "/10000/1234"; it is both the benchmark name suffix and the
    // key Recolector is queried with, so registration and the report must build it alike.
    std::string s(1, '/');
    s.append(std::to_string(pedidos)).append(1, '/').append(busqueda);
    return s;
}

// Answers every message request with defaultResultOf for its style instead of showing a box, so no
// dialog waits for a user during the run.
class SinCajas : public zv::ui::MessagePresenter {
public:
    int show(const zv::ui::MessageRequest& r) override { return zv::ui::defaultResultOf(r.style); }
};

// Drops Qt messages that mention propagateSizeHints and prints every other message with its
// numeric type.
void sinAvisoDePlataforma(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    if (!texto.contains(QLatin1String("propagateSizeHints")))
        std::fprintf(stderr, "%d: %s\n", int(tipo), qPrintable(texto));
}

// Deterministic spread of values without a library generator.
struct Lcg {
    quint64 s = 88172645463325252ull;
    int below(int n)
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // Advances the state and returns a value in [0, n); n must be positive.
        return int(quint32(s >> 33) % quint32(n));
    }
};

constexpr int kClientes = 2'000;

// Fills 2,000 clients and the given number of orders in one transaction with syncing off.
void llenar(const QString& base, int pedidos)
{
    static const char* apellidos[] = {"Quintero", "Salas",   "Ibarra",  "Montes",  "Rosales",
                                      "Cordero",  "Vidal",   "Aguirre", "Bravo",   "Campos",
                                      "Duarte",   "Fuentes", "Galindo", "Herrera", "Lozano"};
    static const char* notas[] = {"Entrega en planta",   "Urgente",          "", "Llamar antes de entregar",
                                  "Incluye instalacion", "Anticipo del 50 %"};
    sqlite3* db = nullptr;
    sqlite3_open(base.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into Clientes (id_cliente, Status, Codigo, Razon_Social, Contacto) "
                       "values (?, 1, ?, ?, ?)",
                       -1, &st, nullptr);
    for (int i = 1; i <= kClientes; ++i) {
        // Client 7 gets code "C00007": five digits, zero-padded.
        const QByteArray codigo = QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
        const QByteArray razon =
            QStringLiteral("Comercial %1 %2 SA de CV").arg(apellidos[i % 15]).arg(i).toUtf8();
        // The contact's surname index (i * 7) % 15 equals the company's i % 15 only when i is a
        // multiple of 5, so most clients carry two different surnames.
        const QByteArray contacto = QStringLiteral("Ing. %1").arg(apellidos[(i * 7) % 15]).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, codigo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, razon.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, contacto.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db,
                       "insert into Pedidos (id_pedido, id_cliente, Status, Folio, Fecha, Total, Saldo, "
                       "Observaciones) values (?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    Lcg rnd;
    const QDateTime inicio(QDate(2021, 1, 1), QTime(9, 0));
    for (int i = 1; i <= pedidos; ++i) {
        // A random whole hour within about five years after inicio.
        const QByteArray fecha = inicio.addSecs(qint64(rnd.below(5 * 365 * 24)) * 3600)
                                     .toString(u"yyyy-MM-dd HH:mm:ss.zzz")
                                     .toUtf8();
        // Totals run from 0.00 up to 1,999,999.99; the balance is the total divided by 1, 2 or 3.
        const double total = rnd.below(200'000'000) / 100.0;
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_int(st, 2, 1 + rnd.below(kClientes));
        sqlite3_bind_int(st, 3, rnd.below(4));
        sqlite3_bind_int(st, 4, 10'000 + i);
        sqlite3_bind_text(st, 5, fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 6, total);
        sqlite3_bind_double(st, 7, total / (1 + rnd.below(3)));
        sqlite3_bind_text(st, 8, notas[rnd.below(6)], -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A client's surname, a folio's digits, two words, and a text no row has (every row read to its end).
const char* const kBusquedas[] = {"quintero", "1234", "comercial urgente", "zzx no existe"};

// The texts the picker shows: every row of the visible columns, read once.
std::vector<QStringList> textosVisibles(QTableView* vista)
{
    // Only columns the view shows are read, in model order, as the display text data() returns, so
    // the scan works on the texts a user sees.
    QAbstractItemModel* m = vista->model();
    std::vector<int> columnas;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!vista->isColumnHidden(c))
            columnas.push_back(c);
    std::vector<QStringList> filas(size_t(m->rowCount()));
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c : columnas)
            filas[size_t(r)] << m->index(r, c).data().toString();
    return filas;
}

// A row counts when every word occurs, ignoring case, inside at least one of its cells; different
// words may match different cells, and an empty word list counts every row.
int escanear(const std::vector<QStringList>& filas, const QStringList& palabras)
{
    int halladas = 0;
    for (const QStringList& fila : filas) {
        bool todas = true;
        for (const QString& p : palabras) {
            bool esta = false;
            for (const QString& t : fila)
                if (t.contains(p, Qt::CaseInsensitive)) {
                    esta = true;
                    break;
                }
            if (!esta) {
                todas = false;
                break;
            }
        }
        // A bool adds 1 for a matching row and 0 otherwise.
        halladas += todas;
    }
    return halladas;
}

// One size of the test: its temporary directory, data module, open picker and the texts read from
// its grid.
struct Tamano {
    int pedidos;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TdmZarvek> dm;
    std::unique_ptr<TfrmSelecionarPedido> selector;
    std::vector<QStringList> textos;
    double primera = 0; // s, the first search after opening
};

// Creates and fills the database, writes a config.ini naming it, and points ZARVEK_CONFIG_DIR at
// that directory before the data module opens it; any failure returns nullptr, and main then exits
// with 1.
std::unique_ptr<Tamano> abrir(int pedidos)
{
    auto t = std::make_unique<Tamano>();
    t->pedidos = pedidos;
    t->dir = std::make_unique<QTemporaryDir>();
    const QString base = t->dir->filePath(QStringLiteral("b7.sqlite"));
    zv::db::createDatabase(base);
    llenar(base, pedidos);
    // Each size sets this to its own directory, so the second call opens its own database rather
    // than the first one's.
    qputenv("ZARVEK_CONFIG_DIR", t->dir->path().toUtf8());
    QFile ini(t->dir->filePath(QStringLiteral("config.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return nullptr;
    ini.write("[DB]\nDriver=SQLite\nBase=" + base.toUtf8() + "\n");
    ini.close();
    t->dm = std::make_unique<TdmZarvek>();
    if (!t->dm->AbrirDB())
        return nullptr;
    // The global module pointer is set before the picker is built; main clears it only after every
    // module is closed.
    dmZarvek = t->dm.get();
    t->dm->Usuario().SetIDUsuario(1);
    t->dm->AbrirPedidos(false);
    t->selector = std::make_unique<TfrmSelecionarPedido>();
    t->selector->show();
    // Pending events are handled before the grid is looked up and read, so the shown picker's rows
    // are the ones read.
    QApplication::processEvents();
    auto* grid = t->selector->findChild<zv::ui::DataGrid*>(QStringLiteral("grdPedidos"));
    t->textos = textosVisibles(grid->view());
    QElapsedTimer reloj;
    reloj.start();
    // The first search after opening is timed on its own, because it also reads the rows' texts.
    grid->setFindText(QString::fromLatin1(kBusquedas[0]));
    t->primera = reloj.nsecsElapsed() / 1e9;
    // The find is cleared, so the registered searches and the reading in main start from the full
    // list.
    grid->setFindText(QString());
    return t;
}

// Median per-iteration real time of every run, by name.
class Recolector : public benchmark::ConsoleReporter {
public:
    // Keeps only per-repetition runs, not the aggregate rows that Repetitions adds, keyed by
    // function name; times are in each benchmark's unit, milliseconds here; the console output is
    // unchanged.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                tiempos[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    double mediana(const std::string& nombre)
    {
        // Sorts a copy, leaving the stored times untouched; an unknown name yields an empty list
        // and 0, and with three repetitions v[1] is the middle one.
        auto v = tiempos[nombre];
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> tiempos;
};

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(sinAvisoDePlataforma);
    // Uses the offscreen platform unless one is set, so the picker can be shown without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SinCajas sinCajas;
    zv::ui::setMessagePresenter(&sinCajas);
    benchmark::Initialize(&argc, argv);

    std::vector<std::unique_ptr<Tamano>> tamanos;
    // Both sizes are opened before any benchmark is registered or run, and a failed open ends the
    // program.
    for (int n : {10'000, 100'000}) {
        tamanos.push_back(abrir(n));
        if (!tamanos.back())
            return 1;
    }
    for (const auto& t : tamanos) {
        auto* grid = t->selector->findChild<zv::ui::DataGrid*>(QStringLiteral("grdPedidos"));
        for (const char* b : kBusquedas) {
            const QString texto = QString::fromLatin1(b);
            const std::string sufijo = sufijoDe(t->pedidos, b);
            // Both sides must find the same rows, or the comparison means nothing.
            grid->setFindText(texto);
            const int filtradas = grid->rowCount();
            const int escaneadas = escanear(t->textos, texto.split(u' ', Qt::SkipEmptyParts));
            // A mismatch is printed but does not stop the run.
            if (filtradas != escaneadas)
                std::printf("%s: the picker shows %d rows, the scan finds %d\n", b, filtradas, escaneadas);
            // The lambda captures the grid pointer and the text by value; the grid belongs to a
            // picker that tamanos keeps alive until after the benchmarks have run.
            benchmark::RegisterBenchmark(("buscar" + sufijo).c_str(),
                                         [grid, texto](benchmark::State& s) {
                                             for (auto _ : s) {
                                                 grid->setFindText(texto);
                                                 benchmark::DoNotOptimize(grid->rowCount());
                                             }
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(3);
            // The scan reads the texts through a pointer into the Tamano, which outlives the
            // benchmark run.
            const auto* textos = &t->textos;
            const QStringList palabras = texto.split(u' ', Qt::SkipEmptyParts);
            benchmark::RegisterBenchmark(("escanear" + sufijo).c_str(),
                                         [textos, palabras](benchmark::State& s) {
                                             for (auto _ : s)
                                                 benchmark::DoNotOptimize(escanear(*textos, palabras));
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(3);
        }
    }
    Recolector recolector;
    benchmark::RunSpecifiedBenchmarks(&recolector);

    double peor = 0;
    for (const auto& t : tamanos) {
        // The first search used kBusquedas[0], so that text's scan median is its denominator.
        const double escaneo =
            recolector.mediana("escanear" + sufijoDe(t->pedidos, kBusquedas[0]));
        std::printf(
            "%d orders: first search after opening %.1f ms (reads every row's texts), %.2f x the scan\n",
            t->pedidos, t->primera * 1e3, escaneo > 0 ? t->primera * 1e3 / escaneo : 0);
        for (const char* b : kBusquedas) {
            const std::string sufijo = sufijoDe(t->pedidos, b);
            const double buscar = recolector.mediana("buscar" + sufijo);
            const double escanear = recolector.mediana("escanear" + sufijo);
            // A zero or missing scan median gives ratio 0, which cannot raise the worst figure.
            const double r = escanear > 0 ? buscar / escanear : 0;
            std::printf("  \"%s\": search %.2f ms, scan %.2f ms, ratio %.2f\n", b, buscar, escanear, r);
            // The worst ratio over both sizes and all four texts becomes the headline.
            peor = std::max(peor, r);
        }
    }
    // Each picker is destroyed before its data module is closed and released.
    for (auto& t : tamanos) {
        t->selector.reset();
        t->dm->CerrarDB();
        t->dm.reset();
    }
    // The global pointer and the message presenter are cleared only after every picker and module
    // that could use them is gone.
    dmZarvek = nullptr;
    zv::ui::setMessagePresenter(nullptr);
    std::printf("b7_buscar_selector: %.2f\n", peor);
    return 0;
}
