// lista_entregas_primera_pagina: the server-mode deliveries list over a million rows shows a page, not
// the whole table.
// Measured: the list opened, sorted by folio and found in, each until its first page is read.
// Baseline: every row of the list's own statement, in that operation's order, read raw with sqlite3 into
// native values.
// Goal: each at most 0.05. Prints `lista_entregas_primera_pagina: <worst ratio>` last.
// Also: a rare find text through the list against one raw sqlite3 scan of the same LIKE (goal at most
// 1.2), printed as `lista_entregas_buscar_raro: <ratio>`.
#include "bench/EntregasBench.h"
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

using namespace entregas;

// The deliveries screen's list: every column of its grid, in its order.
QList<ListColumn> deliveryColumns()
{
    using T = ListColumnType;
    const auto col = [](const char* name, T type, const char* caption = "", bool findable = false,
                        bool sortable = true) {
        return ListColumn{
            QString::fromUtf8(name), type, QString::fromUtf8(caption), {}, sortable, sortable, findable};
    };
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

const QString ListSql =
    QStringLiteral("select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) ");

// What a grid draws on first showing: the display text of every cell of its visible rows.
void showFirstPage(const ServerListModel& model)
{
    const int rows = std::min(model.rowCount(), VisibleRows);
    qsizetype chars = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < model.columnCount(); ++c)
            chars += model.data(model.index(r, c)).toString().size();
    }
    if (rows > 0 && chars == 0)
        throw std::runtime_error("la primera página salió vacía");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        // `--db FILE` keeps the filled database there and reuses it on the next run.
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("entregas.sqlite"));
        const QStringList args = app.arguments();
        if (const qsizetype at = args.indexOf(QStringLiteral("--db")); at >= 0 && at + 1 < args.size())
            path = args.at(at + 1);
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

        // Baselines: every row of the list, read raw, in the order of each operation.
        qint64 total = 0;
        const auto baseline = [&](const QString& sortColumn, Qt::SortOrder order) {
            ServerListSource source(connection, ListSql, QStringLiteral("id_pedido_embarque"),
                                    deliveryColumns());
            source.setSort(sortColumn, order);
            const ListStatement st = source.allStatement();
            const QString sql = connection.dialect().prepare(st.sql);
            return best(2, [&] { total = readAllRaw(path, sql, st.params); });
        };
        const double allByFecha = baseline(QStringLiteral("Fecha"), Qt::DescendingOrder);
        const double allByFolio = baseline(QStringLiteral("Folio"), Qt::AscendingOrder);
        std::printf("  todas las filas (%lld): por fecha %.3f s, por folio %.3f s\n",
                    static_cast<long long>(total), allByFecha, allByFolio);

        const double open = best(5, [&] {
            ServerListSource source(connection, ListSql, QStringLiteral("id_pedido_embarque"),
                                    deliveryColumns());
            source.setSort(QStringLiteral("Fecha"), Qt::DescendingOrder);
            source.open();
            ServerListModel model(&source);
            showFirstPage(model);
        });

        ServerListSource source(connection, ListSql, QStringLiteral("id_pedido_embarque"), deliveryColumns());
        source.setSort(QStringLiteral("Fecha"), Qt::DescendingOrder);
        source.open();
        ServerListModel model(&source);
        showFirstPage(model);
        const int folio = model.columnOf(QStringLiteral("Folio"));
        const int fecha = model.columnOf(QStringLiteral("Fecha"));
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
        model.sort(fecha, Qt::DescendingOrder);

        int found = 0;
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
            ServerListSource probe(connection, ListSql, QStringLiteral("id_pedido_embarque"),
                                   deliveryColumns());
            probe.setFindText(QString::fromUtf8(RareText));
            const ListStatement st = probe.countStatement();
            const QByteArray sql = connection.dialect().prepare(st.sql).toUtf8();
            sqlite3* raw = nullptr;
            check(sqlite3_open(path.toUtf8().constData(), &raw), raw);
            if (!zv::data::installLike(raw))
                throw std::runtime_error("no se pudo instalar LIKE");
            sqlite3_stmt* q = nullptr;
            check(sqlite3_prepare_v2(raw, sql.constData(), -1, &q, nullptr), raw);
            for (auto it = st.params.cbegin(); it != st.params.cend(); ++it) {
                const QByteArray name = ':' + it.key().toUtf8();
                const QByteArray value = it.value().toString().toUtf8();
                sqlite3_bind_text(q, sqlite3_bind_parameter_index(q, name.constData()), value.constData(),
                                  int(value.size()), SQLITE_TRANSIENT);
            }
            rawScan = best(3, [&] {
                sqlite3_reset(q);
                check(sqlite3_step(q), raw);
            });
            sqlite3_finalize(q);
            sqlite3_close(raw);
        }

        const double rOpen = open / allByFecha;
        const double rSort = sort / allByFolio;
        const double rFind = find / allByFecha;
        std::printf("  abrir y primera pagina: %.4f s  ratio %.4f\n", open, rOpen);
        std::printf("  ordenar por folio: %.4f s  ratio %.4f\n", sort, rSort);
        std::printf("  buscar \"%s\" (%d filas): %.4f s  ratio %.4f\n", FindText, found, find, rFind);
        std::printf("  buscar \"%s\" (%d filas): %.4f s, un recorrido crudo del mismo LIKE %.4f s\n",
                    RareText, rare, findRare, rawScan);
        std::printf("  paginas en memoria: %d de %d filas\n", source.cachedPages(), source.pageSize());
        std::printf("lista_entregas_buscar_raro: %.2f\n", findRare / rawScan);
        std::printf("lista_entregas_primera_pagina: %.4f\n", std::max({rOpen, rSort, rFind}));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lista_entregas_primera_pagina: %s\n", e.what());
        return 1;
    }
    return 0;
}
