#pragma once
// What every benchmark program shares: timing, the median, an application that runs the screens offscreen
// with its own configuration folder and no message boxes, the config.ini that opens a database, and the
// reporter that keeps each benchmark's times.
#include "platform/ui/MessagePresenter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double segundos(const std::function<void()>& f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

inline double segundos(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

class SinCajas : public zv::ui::MessagePresenter {
public:
    int show(const zv::ui::MessageRequest& r) override { return zv::ui::defaultResultOf(r.style); }
};

// The offscreen platform reports on every window shown that it cannot propagate size hints.
inline void sinAvisoDePlataforma(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    if (!texto.contains(QLatin1String("propagateSizeHints")))
        std::fprintf(stderr, "%d: %s\n", int(tipo), qPrintable(texto));
}

inline void sinAvisos(QtMsgType, const QMessageLogContext&, const QString&) {}

// What a screen benchmark runs in: the offscreen platform unless another is asked for, a configuration
// folder of its own, and message boxes answered by their default button.
class Aplicacion {
public:
    Aplicacion(int& argc, char** argv, QtMessageHandler avisos = sinAvisoDePlataforma)
        : listo_([this, avisos] {
              qInstallMessageHandler(avisos);
              if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                  qputenv("QT_QPA_PLATFORM", "offscreen");
              qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
              return true;
          }()),
          app_(argc, argv)
    {
        zv::ui::setMessagePresenter(&sinCajas_);
    }
    QStringList argumentos() const { return QCoreApplication::arguments(); }
    // The configuration folder, where a config.ini may go.
    QString configuracion() const { return config_.path(); }

private:
    QTemporaryDir config_;
    bool listo_;
    QApplication app_;
    SinCajas sinCajas_;
};

// What the user sees: the window painted, its grids' visible rows included.
inline void pintar(QWidget& w)
{
    QCoreApplication::processEvents();
    if (w.grab().isNull())
        throw std::runtime_error("la ventana no se pintó");
}

// A config.ini in `carpeta` that opens `base`, for a data module made after it.
inline void configurar(const QString& carpeta, const QString& base)
{
    qputenv("ZARVEK_CONFIG_DIR", QFile::encodeName(carpeta));
    QFile ini(carpeta + QStringLiteral("/config.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("sin config.ini");
    ini.write("[DB]\nDriver=SQLite\nServidor=\nBase=" + base.toUtf8() + "\n");
}

// Keeps each benchmark's iteration times, for the ratio between two of them.
class Recolector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                tiempos[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    double mediana(const std::string& nombre) const
    {
        const auto it = tiempos.find(nombre);
        return it == tiempos.end() ? 0 : bench::mediana(it->second);
    }
    std::map<std::string, std::vector<double>> tiempos;
};

} // namespace bench
