// partir_lineas: breaking a text of 1 MB without a single space into lines is linear in its length.
// Measured: the report engine breaking it into the lines of a 600-pixel text object, as when preparing.
// Baseline: QTextLayout laying out the same text in the same font and width (breaking anywhere once no
// word boundary is left).
// Goal: at most 2.0. Prints `partir_lineas: <ratio>` last.
#include "bench/BenchComun.h"
#include "platform/report/TextLayout.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kBytes = 1 << 20;
constexpr double kAncho = 600;

QString textoSinEspacios()
{
    // Letters, digits and accented letters and nothing a line may break at.
    const QString pieza = QStringLiteral("TORNILLOHEXAGONAL38X2GALVANIZADOÑandúAcción0123456789");
    QString t;
    t.reserve(kBytes);
    while (t.size() < kBytes)
        t += pieza;
    t.truncate(kBytes);
    return t;
}

QFont fuente()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

int conQTextLayout(const QString& texto, const QFont& f)
{
    QTextLayout layout(texto, f);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcion);
    layout.setCacheEnabled(false);
    int lineas = 0;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(kAncho);
        ++lineas;
    }
    layout.endLayout();
    return lineas;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const QString texto = textoSinEspacios();
    const QFont f = fuente();
    const zv::report::BrokenText partido = zv::report::breakText(texto, f, kAncho, true);

    benchmark::RegisterBenchmark("motor",
                                 [&](benchmark::State& s) {
                                     for (auto _ : s)
                                         benchmark::DoNotOptimize(
                                             zv::report::breakText(texto, f, kAncho, true));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3);
    int lineasQt = 0;
    // QTextLayout takes seconds on such a text: one iteration a run is enough.
    benchmark::RegisterBenchmark("qtextlayout",
                                 [&](benchmark::State& s) {
                                     for (auto _ : s)
                                         benchmark::DoNotOptimize(lineasQt = conQTextLayout(texto, f));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
    bench::Recolector recolector;
    benchmark::RunSpecifiedBenchmarks(&recolector);
    const double motor = recolector.mediana("motor");
    const double qt = recolector.mediana("qtextlayout");
    std::printf("%lld characters: %lld lines by the engine, %d by QTextLayout\n",
                static_cast<long long>(texto.size()), static_cast<long long>(partido.lines.size()), lineasQt);
    std::printf("engine %.1f ms, QTextLayout %.1f ms\n", motor, qt);
    std::printf("partir_lineas: %.2f\n", qt > 0 ? motor / qt : 0.0);
    return 0;
}
