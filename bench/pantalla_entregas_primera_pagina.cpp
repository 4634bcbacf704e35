// pantalla_entregas_primera_pagina: the deliveries screen over a million deliveries shows a page, not
// the whole table.
// Measured: the screen opened on every delivery, a click on the folio's header and a find typed into its
// find panel, each until the screen has painted its first page.
// Baseline: every row of the screen's list statement, in that operation's order, read raw with sqlite3
// into native values.
// Goal: each at most 0.05. Prints `pantalla_entregas_primera_pagina: <worst ratio>` last.
#include "bench/EntregasBench.h"
#include "bench/BenchComun.h"
#include "platform/data/ServerListSource.h"
#include "platform/ui/DataGrid.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fPedidoDatos.h"
#include "sales/screens/fPedidosSalidas.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

using bench::pintar;

int main(int argc, char** argv)
{
    bench::Aplicacion app(argc, argv, nullptr);
    try {
        // `--db FILE` keeps the filled database there and reuses it on the next run.
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("entregas.sqlite"));
        const QStringList args = app.argumentos();
        if (const qsizetype at = args.indexOf(QStringLiteral("--db")); at >= 0 && at + 1 < args.size())
            path = QFileInfo(args.at(at + 1)).absoluteFilePath();
        if (!QFileInfo::exists(path)) {
            zv::db::createDatabase(path);
            std::printf("preparando %d entregas...\n", entregas::Deliveries);
            std::fflush(stdout);
            std::printf("  llenado: %.1f s\n", entregas::seconds([&] { entregas::fill(path); }));
        }
        bench::configurar(app.configuracion(), path);

        TdmZarvek dm;
        dmZarvek = &dm;
        if (!dm.AbrirDB())
            throw std::runtime_error("no se abrió la base");
        dm.Usuario().SetIDUsuario(1);
        dm.AbrirEntregas(0);

        // Baselines: every row of the screen's list, read raw, in the order of each operation.
        qint64 filas = 0;
        const auto baseline = [&](const QString& columna, Qt::SortOrder orden) {
            dm.AbrirListaEntregas(0);
            dm.smqEntregas.setSort(columna, orden);
            const zv::data::ListStatement st = dm.smqEntregas.allStatement();
            const QString sql = dm.fdcMain().dialect().prepare(st.sql);
            return entregas::best(2, [&] { filas = entregas::readAllRaw(path, sql, st.params); });
        };
        const double porFecha = baseline(QStringLiteral("Fecha"), Qt::DescendingOrder);
        const double porFolio = baseline(QStringLiteral("Folio"), Qt::AscendingOrder);
        std::printf("  todas las filas (%lld): por fecha %.3f s, por folio %.3f s\n",
                    static_cast<long long>(filas), porFecha, porFolio);

        // Opening: the list opened as the export opens it, the screen made, shown and painted.
        const double abrir = entregas::best(3, [&] {
            dm.AbrirListaEntregas(0);
            TfrmPedidosSalidas pantalla(dm);
            pantalla.fraPedidoDatos()->SetIDPedido(0);
            pantalla.show();
            pintar(pantalla);
        });

        TfrmPedidosSalidas pantalla(dm);
        pantalla.fraPedidoDatos()->SetIDPedido(0);
        pantalla.show();
        pintar(pantalla);
        zv::ui::DataGrid* grid = pantalla.Grid();
        QTableView* vista = grid->view();
        const int folio = grid->modelColumn(QStringLiteral("grdEntregasSMBTVFolio"));
        const int fecha = grid->modelColumn(QStringLiteral("grdEntregasSMBTVFecha"));
        // A header click sorts by that column.
        const double ordenar = entregas::best(
            5,
            [&] {
                vista->sortByColumn(folio, Qt::AscendingOrder);
                pintar(pantalla);
            },
            [&] {
                vista->sortByColumn(fecha, Qt::DescendingOrder);
                pintar(pantalla);
            });
        vista->sortByColumn(fecha, Qt::DescendingOrder);
        const double buscar = entregas::best(
            5,
            [&] {
                grid->setFindText(QString::fromUtf8(entregas::FindText));
                pintar(pantalla);
            },
            [&] {
                grid->setFindText({});
                pintar(pantalla);
            });
        pantalla.hide();

        const double rAbrir = abrir / porFecha;
        const double rOrdenar = ordenar / porFolio;
        const double rBuscar = buscar / porFecha;
        std::printf("  abrir la pantalla y pintarla: %.4f s  ratio %.4f\n", abrir, rAbrir);
        std::printf("  clic en el encabezado Folio: %.4f s  ratio %.4f\n", ordenar, rOrdenar);
        std::printf("  buscar \"%s\": %.4f s  ratio %.4f\n", entregas::FindText, buscar, rBuscar);
        std::printf("pantalla_entregas_primera_pagina: %.4f\n", std::max({rAbrir, rOrdenar, rBuscar}));
        dmZarvek = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pantalla_entregas_primera_pagina: %s\n", e.what());
        return 1;
    }
    return 0;
}
