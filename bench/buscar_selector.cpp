// buscar_selector: a find in the order pickers over 10,000 and 100,000 orders costs about the least work
// that gives the same rows.
//
// The order picker reads its list a page at a time, and its find panel asks the server. Measured: one
// search as the picker makes it (the text set in its grid, which counts the rows found and reads the first
// page). Baseline: raw sqlite3 reading the same rows: one pass over the list's own SELECT with the same
// LIKE (the module's LIKE function installed), counting every row and keeping the first page's values.
//
// A grid over rows held in memory (the client and product pickers, any dataset grid) filters them itself
// and keeps each row's visible texts case-folded. Measured: a search over the same orders read whole into
// a dataset. Baseline: a scan of those same kept texts.
//
// Goal: each at most 3.0. Prints `buscar_selector: <worst ratio>` last.
#include "bench/PedidosBench.h"
#include "db/Schema.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/ServerListModel.h"
#include "platform/data/ServerListSource.h"
#include "platform/data/SqliteLike.h"
#include "platform/ui/DataGrid.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fSelecionarPedido.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

// A client's surname, a folio's digits, two words, and a text no row has (every row read to its end).
const char* const kBusquedas[] = {"quintero", "1234", "comercial urgente", "zzx no existe"};
constexpr int kRepeticiones = 7;

// Between columns, as the grid's filter keeps them, so that a word never matches across two.
constexpr QChar kSeparador = u'\x1f';

struct Tamano {
    int pedidos = 0;
    QTemporaryDir dir;
    QString ruta;
    std::unique_ptr<TdmZarvek> dm;
    std::unique_ptr<TfrmSelecionarPedido> selector;
    // The same orders read whole, in a grid that filters in memory.
    zv::data::Dataset lista{QStringLiteral("fdqListaEnMemoria")};
    std::unique_ptr<zv::data::DatasetModel> modelo;
    std::unique_ptr<zv::ui::DataGrid> rejilla;
    std::vector<QString> textos; // each row's visible texts, case-folded, as the grid keeps them
};

std::unique_ptr<Tamano> abrir(int n)
{
    auto t = std::make_unique<Tamano>();
    t->pedidos = n;
    t->ruta = t->dir.filePath(QStringLiteral("b7.sqlite"));
    zv::db::createDatabase(t->ruta);
    pedidos::llenar(t->ruta, n);
    pedidos::configurar(t->dir.path(), t->ruta);
    t->dm = std::make_unique<TdmZarvek>();
    if (!t->dm->AbrirDB())
        throw std::runtime_error("no se abrió la base");
    dmZarvek = t->dm.get();
    t->dm->Usuario().SetIDUsuario(1);
    t->dm->AbrirPedidos(false);
    t->selector = std::make_unique<TfrmSelecionarPedido>();
    t->selector->show();
    pedidos::pintar(*t->selector);

    using FT = zv::data::FieldType;
    zv::data::Dataset& d = t->lista;
    d.setConnection(&t->dm->fdcMain());
    d.setSql(QStringLiteral("select * from vw_listaPedidos"));
    d.addField(QStringLiteral("id_pedido"), FT::Int64);
    d.addField(QStringLiteral("StatusTexto"), FT::String, 50);
    d.addField(QStringLiteral("Fecha"), FT::DateTime).setDisplayFormat(QStringLiteral("dd-mmm-yyyy"));
    d.addField(QStringLiteral("FolioSufijo"), FT::String, 33);
    d.addField(QStringLiteral("Razon_Social"), FT::String, 100);
    d.addField(QStringLiteral("Contacto"), FT::String, 100);
    d.addField(QStringLiteral("Total"), FT::Currency).setDisplayFormat(QStringLiteral("$ #,###,##0.00"));
    d.addField(QStringLiteral("Saldo"), FT::Currency).setDisplayFormat(QStringLiteral("$ #,###,##0.00"));
    d.addField(QStringLiteral("Observaciones"), FT::Memo);
    d.open();
    t->modelo = std::make_unique<zv::data::DatasetModel>(&d);
    t->rejilla = std::make_unique<zv::ui::DataGrid>();
    t->rejilla->setModel(t->modelo.get());
    for (const char* campo : {"StatusTexto", "Fecha", "FolioSufijo", "Razon_Social", "Contacto", "Total",
                              "Saldo", "Observaciones"})
        t->rejilla->addColumn(zv::ui::GridColumn(QLatin1String(campo), QLatin1String(campo)));
    t->rejilla->addColumn(
        zv::ui::GridColumn(QStringLiteral("id_pedido"), QStringLiteral("id_pedido")).hidden());
    t->rejilla->setFindPanelVisible(true);
    t->rejilla->show();
    pedidos::pintar(*t->rejilla);
    // The grid's filter keeps its texts after the first search; so does the scan's side, untimed.
    t->rejilla->setFindText(QString::fromLatin1(kBusquedas[0]));
    t->rejilla->setFindText(QString());
    QAbstractItemModel* m = t->modelo.get();
    QTableView* vista = t->rejilla->view();
    std::vector<int> visibles;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!vista->isColumnHidden(c))
            visibles.push_back(c);
    t->textos.reserve(size_t(m->rowCount()));
    for (int r = 0; r < m->rowCount(); ++r) {
        QString texto;
        for (int c : visibles) {
            texto += m->index(r, c).data().toString().toCaseFolded();
            texto += kSeparador;
        }
        t->textos.push_back(std::move(texto));
    }
    return t;
}

int escanear(const std::vector<QString>& textos, const QStringList& palabras)
{
    int halladas = 0;
    for (const QString& t : textos) {
        bool todas = true;
        for (const QString& p : palabras)
            if (!t.contains(p)) {
                todas = false;
                break;
            }
        halladas += todas;
    }
    return halladas;
}

// What the picker's list sends for a find, read raw: the same SELECT and LIKE in one pass over every row
// found, in the list's order, counting them and keeping the first page.
struct Crudo {
    sqlite3* db = nullptr;
    explicit Crudo(const QString& ruta)
    {
        pedidos::check(sqlite3_open(ruta.toUtf8().constData(), &db), db);
        if (!zv::data::installLike(db))
            throw std::runtime_error("no se pudo instalar LIKE");
    }
    ~Crudo() { sqlite3_close(db); }

    int buscar(const zv::data::ListStatement& st, const zv::data::Dialect& dialecto, int pagina)
    {
        const QByteArray sql = dialecto.prepare(st.sql).toUtf8();
        sqlite3_stmt* q = nullptr;
        pedidos::check(sqlite3_prepare_v2(db, sql.constData(), -1, &q, nullptr), db);
        for (auto it = st.params.cbegin(); it != st.params.cend(); ++it) {
            const QByteArray nombre = ':' + it.key().toUtf8();
            const QByteArray valor = it.value().toString().toUtf8();
            sqlite3_bind_text(q, sqlite3_bind_parameter_index(q, nombre.constData()), valor.constData(),
                              int(valor.size()), SQLITE_TRANSIENT);
        }
        std::vector<std::vector<QVariant>> primera;
        int filas = 0;
        const int columnas = sqlite3_column_count(q);
        while (sqlite3_step(q) == SQLITE_ROW) {
            if (filas++ >= pagina)
                continue;
            std::vector<QVariant> fila(static_cast<size_t>(columnas));
            for (int c = 0; c < columnas; ++c) {
                switch (sqlite3_column_type(q, c)) {
                case SQLITE_INTEGER:
                    fila[size_t(c)] = qlonglong(sqlite3_column_int64(q, c));
                    break;
                case SQLITE_FLOAT:
                    fila[size_t(c)] = sqlite3_column_double(q, c);
                    break;
                case SQLITE_TEXT:
                    fila[size_t(c)] = QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(q, c)), sqlite3_column_bytes(q, c));
                    break;
                default:
                    break;
                }
            }
            primera.push_back(std::move(fila));
        }
        sqlite3_finalize(q);
        return filas;
    }
};

template <typename F> double medianaDe(F&& f)
{
    std::vector<double> v;
    for (int i = 0; i < kRepeticiones; ++i)
        v.push_back(pedidos::segundos(f));
    return pedidos::mediana(v);
}

} // namespace

int main(int argc, char** argv)
{
    pedidos::Aplicacion app(argc, argv);
    double peor = 0;
    try {
        for (int n : {10'000, 100'000}) {
            auto t = abrir(n);
            auto* grid = t->selector->findChild<zv::ui::DataGrid*>(QStringLiteral("grdPedidos"));
            auto* lista = qobject_cast<zv::data::ServerListModel*>(grid->model())->source();
            Crudo crudo(t->ruta);
            std::printf("%d pedidos:\n", n);
            for (const char* b : kBusquedas) {
                const QString texto = QString::fromLatin1(b);
                // The raw side reads by the LIKE itself, as a find that the list has not yet counted.
                grid->setFindText(QString());
                auto sonda = lista->clone();
                sonda->setFindText(texto);
                const zv::data::ListStatement todas = sonda->allStatement();
                // The picker: each search starts from the unfiltered list, as typing a new text does.
                int enSelector = 0, enCrudo = 0;
                std::vector<double> tSelector, tCrudo;
                for (int i = 0; i < kRepeticiones; ++i) {
                    grid->setFindText(QString());
                    grid->view()->model()->rowCount();
                    tSelector.push_back(pedidos::segundos([&] {
                        grid->setFindText(texto);
                        enSelector = int(lista->countExactly());
                        grid->view()->model()->index(0, 0).data();
                    }));
                    tCrudo.push_back(pedidos::segundos(
                        [&] { enCrudo = crudo.buscar(todas, t->dm->fdcMain().dialect(), 200); }));
                }
                if (enSelector != enCrudo)
                    std::printf("  \"%s\": el selector cuenta %d filas, la lectura cruda %d\n", b, enSelector,
                                enCrudo);
                const double rPaginado = pedidos::mediana(tSelector) / pedidos::mediana(tCrudo);

                // The grid over rows in memory against the scan of its kept texts.
                const QStringList palabras = texto.toCaseFolded().split(u' ', Qt::SkipEmptyParts);
                t->rejilla->setFindText(texto);
                const int filtradas = t->rejilla->rowCount();
                const int escaneadas = escanear(t->textos, palabras);
                if (filtradas != escaneadas)
                    std::printf("  \"%s\": la rejilla muestra %d filas, el recorrido halla %d\n", b,
                                filtradas, escaneadas);
                const double tRejilla = medianaDe([&] {
                    t->rejilla->setFindText(texto);
                    (void)t->rejilla->rowCount();
                });
                int hallado = 0;
                const double tEscaneo = medianaDe([&] { hallado = escanear(t->textos, palabras); });
                const double rMemoria = tRejilla / tEscaneo;
                std::printf(
                    "  \"%s\" (%d filas): selector paginado %.2f ms, lectura cruda %.2f ms, ratio %.2f; "
                    "en memoria %.2f ms, recorrido de sus textos %.2f ms, ratio %.2f\n",
                    b, enSelector, pedidos::mediana(tSelector) * 1e3, pedidos::mediana(tCrudo) * 1e3,
                    rPaginado, tRejilla * 1e3, tEscaneo * 1e3, rMemoria);
                peor = std::max({peor, rPaginado, rMemoria});
                (void)hallado;
            }
            grid->setFindText(QString());
            t->rejilla->setFindText(QString());
            t->selector.reset();
            t->rejilla.reset();
            t->modelo.reset();
            t->lista.close();
            dmZarvek = nullptr;
            t->dm.reset();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "buscar_selector: %s\n", e.what());
        return 1;
    }
    zv::ui::setMessagePresenter(nullptr);
    std::printf("buscar_selector: %.2f\n", peor);
    return 0;
}
