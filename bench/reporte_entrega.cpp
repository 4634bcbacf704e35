// reporte_entrega: a delivery of 1,000 lines printed from the shipped "Entregas.fr3".
// Measured: the report prepared and written to PDF, with the metadata pass.
// Baseline: the same texts painted in the same fonts and places with QPainter into QPdfWriter directly.
// Goal: at most 2.0. Prints `reporte_entrega: <ratio>` last.
#include "bench/BenchComun.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace zv::report;

// The detail rows of the single delivery. The measured report and the painted baseline both carry
// every one of them.
constexpr int kLineas = 1'000;

// Fills one header row and kLineas detail rows. Detail row i gets partida i, a quantity of (i * 7)
// % 40 + 1, which lies between 1 and 40, and a description taken in turn from the list below.
void llenar(TableReportData& entrega, TableReportData& detalle)
{
    entrega.addRow(
        {QStringLiteral("1520"), QDateTime(QDate(2026, 3, 14), QTime(10, 0)),
         QStringLiteral("Ing. Marcela Quintero\r\nAlmacén general, andén 3\r\nCarretera a Saltillo km 12"),
         QStringLiteral("Camioneta propia"), QStringLiteral("NLR-48-21"), QStringLiteral("José Ibarra"),
         QStringLiteral("F-88213"), QStringLiteral("Parcial"),
         QStringLiteral("Entregar en horario de 8 a 14 h; presentar identificación en la caseta.")});
    // Six descriptions used in turn by i % 6. The fourth is much longer than the rest, so some
    // rows span more than one printed line.
    static const char* const piezas[] = {"Tornillo hexagonal 3/8 x 2\" galvanizado",
                                         "Rodamiento 6204-2RS",
                                         "Banda en V tipo A-42",
                                         "Motor trifásico 5 HP 1750 rpm con base deslizante y polea de "
                                         "doble canal, incluye guardas y tornillería de montaje",
                                         "Cople flexible de mordaza L-100",
                                         "Empaque de neopreno 1/8\""};
    // For example, row 1 gets quantity 8 and the second description, and row 3 gets quantity 22
    // and the fourth.
    for (int i = 1; i <= kLineas; ++i)
        detalle.addRow({i, (i * 7) % 40 + 1, QString::fromUtf8(piezas[i % 6])});
}

// One line of text as the report places it: its font, its baseline point and its string.
struct Texto {
    QFont font;
    QPointF at;
    QString text;
};

// Every line of text the report prints, where and in which font: what the direct painting draws.
std::vector<std::vector<Texto>> textosDe(const PreparedReport& r)
{
    std::vector<std::vector<Texto>> pages;
    for (const PreparedPage& p : r.pages) {
        auto& out = pages.emplace_back();
        for (const PreparedItem& it : p.items) {
            const QFontMetricsF fm(it.font);
            // The first baseline sits at the item's top plus its vertical gap plus the font
            // ascent. Each later line moves down by the font height plus the item's extra line
            // spacing.
            double y = it.rect.top() + it.gapY + fm.ascent();
            for (const QString& line : it.lines) {
                out.push_back({it.font, QPointF(it.rect.left() + it.gapX, y), line});
                y += fm.height() + it.lineSpacing;
            }
        }
    }
    return pages;
}

// Paints the collected lines into a PDF held in memory. The baseline therefore pays only for
// drawing and PDF writing, never for layout.
QByteArray pintar(const std::vector<std::vector<Texto>>& pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 96 dots per inch the painter's units match the coordinates of the prepared items. Zero
    // margins make those coordinates count from the page corner.
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QSizeF(215.9, 279.4), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    for (size_t i = 0; i < pages.size(); ++i) {
        // newPage is called between pages only, so the first page is the one the writer opens by
        // itself.
        if (i > 0)
            writer.newPage();
        for (const Texto& t : pages[i]) {
            p.setFont(t.font);
            p.drawText(t.at, t.text);
        }
    }
    p.end();
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // The shipped templates are compiled in as resources and must be registered before
    // ":/reportes" can be read.
    Q_INIT_RESOURCE(reports);
    // The offscreen platform lets fonts and painting work without a display, unless the caller has
    // chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    TableReportData entrega({"Folio", "Fecha", "Destinatario", "Transporte", "Placas", "Conductor", "Factura",
                             "Tipo", "Observaciones"});
    TableReportData detalle({"Partida", "Cantidad", "Descripcion"});
    llenar(entrega, detalle);
    Report report;
    report.setDataset(QStringLiteral("Entregas"), &entrega);
    report.setDataset(QStringLiteral("Entrega Detalle"), &detalle);
    // Templates are read from a reports folder, as a customer keeps them, never from the program's resources.
    QTemporaryDir carpeta;
    const QString plantilla = carpeta.filePath(QStringLiteral("Entregas.fr3"));
    // A failed copy ends the run with status 1 before anything is measured.
    if (!QFile::copy(QStringLiteral(":/reportes/Entregas.fr3"), plantilla)) {
        std::fprintf(stderr, "no se pudo copiar la plantilla a %s\n", qPrintable(plantilla));
        return 1;
    }
    report.loadFromFile(plantilla);
    report.setVariable(QStringLiteral("Empresa"), QStringLiteral("Refacciones O'Neill"));
    report.setVariable(QStringLiteral("Direccion"), QStringLiteral("Av. Constitución 100, Monterrey"));
    report.prepare();
    // The lines are collected once from the prepared report. The baseline then draws the same
    // texts without preparing anything.
    const auto textos = textosDe(*report.prepared());
    std::size_t lineas = 0;
    for (const auto& p : textos)
        lineas += p.size();
    // Builds both PDFs once, before timing, to print their sizes alongside the page and line
    // counts.
    std::printf("%zu pages, %zu lines of text, report PDF %lld bytes, direct PDF %lld bytes\n", textos.size(),
                lineas, static_cast<long long>(pdfBytes(*report.prepared()).size()),
                static_cast<long long>(pintar(textos).size()));

    // Each iteration prepares the report again and exports it, so the measured time covers layout
    // plus PDF writing.
    benchmark::RegisterBenchmark("reporte",
                                 [&report](benchmark::State& s) {
                                     for (auto _ : s) {
                                         report.prepare();
                                         benchmark::DoNotOptimize(pdfBytes(*report.prepared()));
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("directo",
                                 [&textos](benchmark::State& s) {
                                     for (auto _ : s)
                                         benchmark::DoNotOptimize(pintar(textos));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3);
    bench::Recolector recolector;
    benchmark::RunSpecifiedBenchmarks(&recolector);
    const double reporte = recolector.mediana("reporte");
    const double directo = recolector.mediana("directo");
    std::printf("report %.1f ms, direct painting %.1f ms\n", reporte, directo);
    // The ratio is printed as 0 when the baseline measured no time.
    std::printf("reporte_entrega: %.2f\n", directo > 0 ? reporte / directo : 0.0);
    return 0;
}
