// partir_paginas: a long text carried over pages costs what breaking it into lines costs, whatever its
// length (each page takes its lines without copying the ones after it).
// Measured: a report prepared from one stretched object holding 10 MB, as a delivery's long memo field:
// its text broken into lines and carried over some 1,400 pages.
// Baseline: the same text broken into the same lines alone, the least preparing must do.
// Goal: at most 2.0. Prints `partir_paginas: <ratio>` last.
#include "bench/BenchComun.h"
#include "platform/report/Report.h"
#include "platform/report/TextLayout.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>

namespace {

using namespace zv::report;

constexpr qsizetype kBytes = 10 << 20;
// The object's width in the template, and the room its text has inside the default gaps.
constexpr double kAncho = 600;
constexpr double kGapX = 2;

QString textoLargo()
{
    const QString parrafo = QStringLiteral(
        "Se entrega el material conforme a la orden de compra, revisado en almacén por el personal de "
        "calidad; las piezas con daño visible se devuelven con su remisión y el número de lote anotado. ");
    QString t;
    t.reserve(kBytes + parrafo.size());
    for (int i = 0; t.size() < kBytes; ++i)
        t += parrafo + (i % 4 == 3 ? QStringLiteral("\n") : QString());
    return t;
}

QByteArray plantilla()
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport><TfrxReportPage Name=\"Page1\" "
               "PaperWidth=\"215,9\" PaperHeight=\"279,4\"><TfrxMasterData Name=\"Nota\" Height=\"20\" "
               "DataSetName=\"Notas\"><TfrxMemoView Name=\"memTexto\" Width=\"%1\" Height=\"20\" "
               "Font.Name=\"Arial\" Font.Height=\"-11\" StretchMode=\"smActualHeight\" "
               "Text=\"[Notas.&quot;Texto&quot;]\"/></TfrxMasterData></TfrxReportPage></TfrxReport>")
        .arg(kAncho)
        .toUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const QString texto = textoLargo();
    TableReportData notas({"Texto"});
    notas.addRow({texto});
    Report report;
    report.setDataset(QStringLiteral("Notas"), &notas);
    report.load(plantilla(), QStringLiteral("Nota.fr3"));
    report.prepare();
    const ReportObject* memo = report.findObject(QStringLiteral("memTexto"));
    const QFont fuente = memo->font;
    const BrokenText partido = breakText(texto, fuente, kAncho - 2 * kGapX, true);

    benchmark::RegisterBenchmark("reporte",
                                 [&report](benchmark::State& s) {
                                     for (auto _ : s)
                                         report.prepare();
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("lineas",
                                 [&](benchmark::State& s) {
                                     for (auto _ : s)
                                         benchmark::DoNotOptimize(
                                             breakText(texto, fuente, kAncho - 2 * kGapX, true));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
    bench::Recolector recolector;
    benchmark::RunSpecifiedBenchmarks(&recolector);
    const double reporte = recolector.mediana("reporte");
    const double lineas = recolector.mediana("lineas");
    std::printf("%lld characters: %lld lines over %zu pages\n", static_cast<long long>(texto.size()),
                static_cast<long long>(partido.lines.size()), report.prepared()->pages.size());
    std::printf("report %.1f ms, breaking the lines alone %.1f ms\n", reporte, lineas);
    std::printf("partir_paginas: %.2f\n", lineas > 0 ? reporte / lineas : 0.0);
    return 0;
}
