// editor_pedido: the order editor's cost follows what it shows, not the size of the order.
// Opening, measured: AbrirPedidos plus building and showing the editor on an order of 1,000 lines with a
// sub-item each; baseline: the same on an order of 10 lines. Goal at most 1.5, printed as
// `editor_pedido_abrir: <ratio>`. AbrirPedidos alone is also set against raw sqlite3 SELECTs of the rows it
// reads, inside one read transaction as AbrirPedidos reads them (printed for reading, no goal).
// Editing, measured: one change of a line's quantity in the shown editor, as its grid makes it, with the
// screen brought up to date, in an order of 10,000 lines; baseline: the same in an order of 100 lines.
// Goal at most 3.0, printed as `editor_pedido_editar_linea: <ratio>`.
// Prints `editor_pedido: <worst ratio>` last.
#include "bench/BaseZarvek.h"
#include "db/Schema.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fEditarPedido.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::mediana;
using bench::segundos;

// Inserts one order for cliente with a single element and `lineas` detail lines, each with one
// sub-item, and returns the order's id. Each line has Cantidad 2 and Precio_Unitario 10.3333, so
// Importe is 2 × 10.3333 = 20.6666. For lineas = 1000, that is 1 header, 1 element, 1000 lines and
// 1000 sub-items.
qint64 crearPedido(zv::data::Connection& c, qint64 cliente, int lineas)
{
    // Every insert of the order runs inside one transaction, so the rows of even the 10,000-line
    // order are committed together by the single commit at the end.
    c.startTransaction();
    const qint64 id = c.insert(QStringLiteral("insert into Pedidos (UID, Status, Porcentaje_IVA, id_cliente) "
                                              "values ('{00000000-0000-0000-0000-000000000001}', 0, 16, :c)"),
                               {{QStringLiteral("c"), cliente}});
    // All lines hang off this one element, so the element rows stay at one whatever the line
    // count.
    const qint64 elemento = c.insert(
        QStringLiteral("insert into Pedidos_Elementos (id_pedido, Descripcion) values (:id, 'Grupo')"),
        {{QStringLiteral("id"), id}});
    for (int i = 0; i < lineas; ++i) {
        // The line's id is kept so that its sub-item can point at it through id_pedidodetalle.
        const qint64 linea =
            c.insert(QStringLiteral(
                         "insert into Pedidos_Detalle (id_pedido, id_pedidoelemento, Cantidad, Descripcion, "
                         "Precio_Unitario, Importe, IVA, Porcentaje_Descuento, Descuento) values "
                         "(:id, :e, 2, :d, 10.3333, 20.6666, 3.3067, 0, 0)"),
                     {{QStringLiteral("id"), id},
                      {QStringLiteral("e"), elemento},
                      {QStringLiteral("d"), QStringLiteral("Partida %1").arg(i)}});
        c.exec(QStringLiteral("insert into Pedidos_Subpartidas (id_pedidodetalle, UID, Descripcion) values "
                              "(:l, '{00000000-0000-0000-0000-000000000002}', :d)"),
               {{QStringLiteral("l"), linea}, {QStringLiteral("d"), QStringLiteral("Subpartida %1").arg(i)}});
    }
    c.commit();
    return id;
}

// The same rows the editor reads, into native values: header, elements, lines, and the sub-items of
// the focused line (the first), which are all the editor loads when it opens.
double selectCrudo(sqlite3* db, sqlite3_int64 id, size_t& filas)
{
    // Holds one row's values, split by SQLite storage class; NULL and blob columns fall to the
    // default branch and are not kept.
    struct Fila {
        std::vector<sqlite3_int64> enteros;
        std::vector<double> numeros;
        std::vector<std::string> textos;
    };
    // The clock starts before the four statements are prepared, so preparing them is part of the
    // raw time.
    const auto t0 = Clock::now();
    std::vector<Fila> salida;
    sqlite3_stmt *p, *e, *l, *s;
    sqlite3_prepare_v2(db, "select * from Pedidos where id_pedido = ?", -1, &p, nullptr);
    sqlite3_prepare_v2(db, "select * from Pedidos_Elementos where id_pedido = ?", -1, &e, nullptr);
    sqlite3_prepare_v2(db, "select * from Pedidos_Detalle where id_pedido = ?", -1, &l, nullptr);
    sqlite3_prepare_v2(db, "select * from Pedidos_Subpartidas where id_pedidodetalle = ?", -1, &s, nullptr);
    std::vector<sqlite3_int64> lineas;
    // Steps a statement to its end, copying each column by its SQLite type. With guardarId it also
    // records each row's first column, and the sub-item query later binds that value.
    auto leer = [&](sqlite3_stmt* st, bool guardarId) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            Fila f;
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    f.enteros.push_back(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    f.numeros.push_back(sqlite3_column_double(st, c));
                    break;
                case SQLITE_TEXT:
                    f.textos.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
                    break;
                default:
                    break;
                }
            }
            if (guardarId)
                lineas.push_back(sqlite3_column_int64(st, 0));
            salida.push_back(std::move(f));
        }
    };
    // All four reads share one transaction, so SQLite takes one read snapshot for them instead of
    // one per statement.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // p, e and l each bind the order id as their only parameter. Only l keeps ids, because only
    // detail lines have sub-items to fetch.
    for (auto* st : {p, e, l}) {
        sqlite3_bind_int64(st, 1, id);
        leer(st, st == l);
    }
    // Only the first line's sub-items are read, as the editor loads for its focused line. An order
    // with no lines skips this query.
    if (!lineas.empty()) {
        sqlite3_bind_int64(s, 1, lineas.front());
        leer(s, false);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    for (auto* st : {p, e, l, s})
        sqlite3_finalize(st);
    // Counts every row read across the four statements: 1 + 1 + 1000 + 1 = 1003 for the 1,000-line
    // order.
    filas = salida.size();
    return segundos(t0, Clock::now());
}

// Per-run times of the three stages of opening, kept so each stage's median can be printed apart.
struct Fases {
    std::vector<double> datos, construir, mostrar;
};

// Times AbrirPedidos, the editor's construction, and its show with pending events processed, as
// three stages. It returns their sum and reports in filas the header, element and detail rows
// held.
double abrirEditor(TdmZarvek& dm, qint64 pedido, size_t& filas, Fases& fases)
{
    const auto t0 = Clock::now();
    dm.AbrirPedidos(pedido);
    const auto t1 = Clock::now();
    auto frm = std::make_unique<TfrmEditarPedido>();
    const auto t2 = Clock::now();
    frm->show();
    // Events posted by show, such as layout and painting, are processed before t3, so they count
    // toward showing.
    QApplication::processEvents();
    const auto t3 = Clock::now();
    fases.datos.push_back(segundos(t0, t1));
    fases.construir.push_back(segundos(t1, t2));
    fases.mostrar.push_back(segundos(t2, t3));
    const double t = segundos(t0, t3);
    // For the 1,000-line order: 1 header + 1 element + 1000 lines = 1002.
    filas = 1 + size_t(dm.fdqElementos.recordCount()) + size_t(dm.fdqDetalle.recordCount());
    // The form is destroyed and events are processed before the next run opens a fresh editor.
    frm.reset();
    QApplication::processEvents();
    return t;
}

// Opens the editor on the order, then times kCambios quantity changes on the middle line. Each
// change is edit, set, post and processing events. Returns the mean seconds per change.
double porCambio(TdmZarvek& dm, qint64 pedido, int lineas)
{
    dm.AbrirPedidos(pedido);
    auto frm = std::make_unique<TfrmEditarPedido>();
    frm->show();
    QApplication::processEvents();
    zv::data::Dataset& d = dm.fdqDetalle;
    // A count other than expected is only printed; the run still goes on.
    if (d.recordCount() != lineas)
        std::printf("expected %d lines, got %d\n", lineas, d.recordCount());
    // The middle row: 50 for 100 lines, 5000 for 10,000.
    d.moveTo(lineas / 2);
    QApplication::processEvents();
    constexpr int kCambios = 200;
    const auto t0 = Clock::now();
    for (int i = 0; i < kCambios; ++i) {
        d.edit();
        // 1 + i % 13 runs 1 through 13 and wraps: i = 12 gives 13, and i = 13 gives 1 again. Two
        // consecutive changes never set the same value.
        d["Cantidad"].setAsInteger(1 + i % 13);
        d.post();
        // Processing events after each post keeps the screen updates that the change triggers
        // inside the timed span.
        QApplication::processEvents();
    }
    const double t = segundos(t0, Clock::now()) / kCambios;
    // The header's Total is read after the loop and printed when zero, so the loop has an outcome
    // that is read.
    if (dm.fdqPedidos["Total"].asCurrency().isZero())
        std::printf("no total\n");
    frm.reset();
    QApplication::processEvents();
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    bench::Aplicacion app(argc, argv);
    bench::BaseZarvek datos(QStringLiteral("b5.sqlite"));
    // A null data module ends the run with status 1.
    if (!datos.dm)
        return 1;
    auto& dm = datos.dm;
    const qint64 cliente = dm->fdcMain().insert(
        QStringLiteral("insert into Clientes (Status, Codigo, Razon_Social, Razon_Comercial) values "
                       "(1, 'C1', 'Aceros del Norte SA', 'Aceros')"));
    // All four orders are created once, before any timing: 1,000 and 10 lines for opening, 100 and
    // 10,000 lines for editing.
    const qint64 mil = crearPedido(dm->fdcMain(), cliente, 1000);
    const qint64 diez = crearPedido(dm->fdcMain(), cliente, 10);
    const qint64 cien = crearPedido(dm->fdcMain(), cliente, 100);
    const qint64 diezMil = crearPedido(dm->fdcMain(), cliente, 10000);

    // A second, raw sqlite3 connection to the same file feeds selectCrudo.
    sqlite3* crudo = nullptr;
    sqlite3_open(datos.base.toUtf8().constData(), &crudo);
    std::vector<double> editorMil, editorDiez, select;
    size_t filasEditor = 0, filasDiez = 0, filasCrudo = 0;
    Fases fases, fasesDiez;
    // Alternated, so a change in the machine's load falls on both sides alike.
    for (int i = 0; i < 11; ++i) {
        select.push_back(selectCrudo(crudo, mil, filasCrudo));
        editorMil.push_back(abrirEditor(*dm, mil, filasEditor, fases));
        editorDiez.push_back(abrirEditor(*dm, diez, filasDiez, fasesDiez));
    }
    sqlite3_close(crudo);
    // The opening ratio is the median on 1,000 lines over the median on 10 lines; 11 runs, so each
    // median is the sixth value.
    const double abrir = mediana(editorMil) / mediana(editorDiez);
    std::printf("open editor on 1,000 lines: %.3f ms (%zu rows held), on 10 lines: %.3f ms (%zu rows held)\n",
                mediana(editorMil) * 1e3, filasEditor, mediana(editorDiez) * 1e3, filasDiez);
    std::printf("  1,000 lines: AbrirPedidos %.3f ms, constructing %.3f ms, showing %.3f ms\n",
                mediana(fases.datos) * 1e3, mediana(fases.construir) * 1e3, mediana(fases.mostrar) * 1e3);
    std::printf("  10 lines: AbrirPedidos %.3f ms, constructing %.3f ms, showing %.3f ms\n",
                mediana(fasesDiez.datos) * 1e3, mediana(fasesDiez.construir) * 1e3,
                mediana(fasesDiez.mostrar) * 1e3);
    std::printf("  AbrirPedidos on 1,000 lines against raw selects of its rows (%zu): %.3f ms, ratio %.2f\n",
                filasCrudo, mediana(select) * 1e3, mediana(fases.datos) / mediana(select));
    // The 100- and 10,000-line orders are opened five times each for the printout only.
    // filasEditor is overwritten here and no longer read.
    for (const auto& [pedido, lineas] : {std::pair{cien, 100}, std::pair{diezMil, 10000}}) {
        Fases f;
        std::vector<double> v;
        for (int i = 0; i < 5; ++i)
            v.push_back(abrirEditor(*dm, pedido, filasEditor, f));
        std::printf(
            "  open editor on %d lines: %.3f ms (AbrirPedidos %.3f, constructing %.3f, showing %.3f)\n",
            lineas, mediana(v) * 1e3, mediana(f.datos) * 1e3, mediana(f.construir) * 1e3,
            mediana(f.mostrar) * 1e3);
    }
    std::printf("editor_pedido_abrir: %.2f\n", abrir);

    std::vector<double> chico, grande;
    for (int i = 0; i < 5; ++i) {
        chico.push_back(porCambio(*dm, cien, 100));
        grande.push_back(porCambio(*dm, diezMil, 10000));
    }
    // The editing ratio is the median on 10,000 lines over the median on 100 lines.
    const double editar = mediana(grande) / mediana(chico);
    std::printf("change in the editor, 100 lines: %.2f us, 10,000 lines: %.2f us\n", mediana(chico) * 1e6,
                mediana(grande) * 1e6);
    std::printf("editor_pedido_editar_linea: %.2f\n", editar);

    dm->CerrarDB();
    dm.reset();
    zv::ui::setMessagePresenter(nullptr);
    // The last line prints the worse of the two ratios.
    std::printf("editor_pedido: %.2f\n", std::max(abrir, editar));
    return 0;
}
