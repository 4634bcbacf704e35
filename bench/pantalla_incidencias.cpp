// pantalla_incidencias: an order's incidents screen with 300 photographs of 12 megapixels appears at once
// and draws its thumbnails at about the cost of decoding them small.
// Showing, measured: AbrirPedidos, building the screen and its first paint with 300 photographs in the
// order's folder; baseline: the same with none. Goal at most 1.5, printed as
// `pantalla_incidencias_mostrar: <ratio>`.
// Thumbnails, measured: from building the screen until every thumbnail has been drawn; baseline: reading
// the same 300 files at thumbnail size one after another on one thread (QImageReader with a scaled size,
// as the screen asks). Goal at most 3.0, printed as `pantalla_incidencias_miniaturas: <ratio>`.
// Each side is the median of 30 showings, taken in turn. Prints `pantalla_incidencias: <worst ratio>` last.
#include "bench/BaseZarvek.h"
#include "db/Schema.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fEditarPedidoIncidencias.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using bench::Clock;
using bench::mediana;
using bench::segundos;
constexpr int kFotos = 300;

// A photograph as a camera takes it: 4000 by 3000, with detail the encoder cannot flatten.
bool fotografia(const QString& ruta)
{
    QImage imagen(4000, 3000, QImage::Format_RGB32);
    QPainter p(&imagen);
    QLinearGradient g(0, 0, 4000, 3000);
    g.setColorAt(0, QColor(0x4A, 0x7A, 0xB0));
    g.setColorAt(1, QColor(0xC8, 0xA8, 0x60));
    p.fillRect(imagen.rect(), g);
    for (int i = 0; i < 2000; ++i) {
        p.setPen(QColor((i * 37) % 256, (i * 91) % 256, (i * 53) % 256));
        p.drawEllipse((i * 131) % 4000, (i * 71) % 3000, 40 + i % 300, 30 + i % 200);
    }
    p.end();
    return imagen.save(ruta, "JPG", 90);
}

qint64 crearPedido(zv::data::Connection& c, const QString& uid)
{
    return c.insert(QStringLiteral("insert into Pedidos (UID, Status, Porcentaje_IVA) values (:u, 0, 16)"),
                    {{QStringLiteral("u"), uid}});
}

int listas(TfrmEditarPedidoIncidencias& frm)
{
    const auto* modelo = frm.findChild<QListView*>(QStringLiteral("slvFotos"))->model();
    int n = 0;
    for (int i = 0; i < modelo->rowCount(); ++i)
        n += modelo->index(i, 0).data(TfrmEditarPedidoIncidencias::RolMiniaturaLista).toBool();
    return n;
}

// Opening the order and showing the screen until its first paint; with `todas`, then until every
// thumbnail is drawn (returned in `miniaturas`, from the screen's building).
double mostrar(TdmZarvek& dm, qint64 pedido, bool todas, double* miniaturas = nullptr)
{
    const auto t0 = Clock::now();
    dm.AbrirPedidos(pedido);
    const auto t1 = Clock::now();
    auto frm = std::make_unique<TfrmEditarPedidoIncidencias>();
    frm->show();
    QApplication::processEvents();
    const auto t2 = Clock::now();
    if (todas) {
        const int total = frm->findChild<QListView*>(QStringLiteral("slvFotos"))->model()->rowCount();
        while (listas(*frm) < total)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        *miniaturas = segundos(t1, Clock::now());
    }
    frm.reset();
    dm.fdqPedidos.cancelUpdates();
    QApplication::processEvents();
    return segundos(t0, t2);
}

// The yardstick: the same files read at thumbnail size, one after another.
double decodificar(const QStringList& rutas)
{
    const auto t0 = Clock::now();
    int leidas = 0;
    for (const QString& ruta : rutas) {
        QImageReader lector(ruta);
        lector.setAutoTransform(true);
        const QSize original = lector.size();
        lector.setScaledSize(original.scaled(96, 96, Qt::KeepAspectRatio));
        leidas += !lector.read().isNull();
    }
    if (leidas != rutas.size())
        std::printf("only %d of %lld files read\n", leidas, static_cast<long long>(rutas.size()));
    return segundos(t0, Clock::now());
}

} // namespace

int main(int argc, char** argv)
{
    bench::Aplicacion app(argc, argv);
    bench::BaseZarvek datos(QStringLiteral("incidencias.sqlite"));
    if (!datos.dm)
        return 1;
    auto& dm = datos.dm;
    const QString raiz = datos.dir.filePath(QStringLiteral("Incidencias"));
    dm->fdcMain().exec(QStringLiteral("update config set Valor = :r where Categoria = 'Pedidos' and "
                                      "Clave = 'Ruta Incidencias'"),
                       {{QStringLiteral("r"), raiz}});
    const QString uidVacio = QStringLiteral("{00000000-0000-4000-8000-000000000000}");
    const QString uidFotos = QStringLiteral("{00000000-0000-4000-8000-000000000300}");
    const qint64 vacio = crearPedido(dm->fdcMain(), uidVacio);
    const qint64 conFotos = crearPedido(dm->fdcMain(), uidFotos);
    const QString carpeta = QDir(raiz).filePath(uidFotos);
    QDir().mkpath(carpeta);
    const QString primera = QDir(carpeta).filePath(QStringLiteral("IMG_0000.jpg"));
    if (!fotografia(primera))
        return 1;
    QStringList rutas{primera};
    // Names of their own for one photograph: each is read as a file of its own.
    for (int i = 1; i < kFotos; ++i) {
        const QString ruta =
            QDir(carpeta).filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        if (::link(QFile::encodeName(primera).constData(), QFile::encodeName(ruta).constData()) != 0)
            return 1;
        rutas << ruta;
    }
    std::printf("%d photographs of %lld bytes\n", kFotos, static_cast<long long>(QFileInfo(primera).size()));

    decodificar(rutas); // the files in the system's cache for both sides
    std::vector<double> sinFotos, trescientas;
    for (int i = 0; i < 30; ++i) {
        sinFotos.push_back(mostrar(*dm, vacio, false));
        trescientas.push_back(mostrar(*dm, conFotos, false));
    }
    const double mostrarRazon = mediana(trescientas) / mediana(sinFotos);
    std::printf("show the screen: %d photographs %.2f ms, none %.2f ms\n", kFotos, mediana(trescientas) * 1e3,
                mediana(sinFotos) * 1e3);
    std::printf("pantalla_incidencias_mostrar: %.2f\n", mostrarRazon);

    std::vector<double> miniaturas, solo;
    for (int i = 0; i < 3; ++i) {
        double t = 0;
        mostrar(*dm, conFotos, true, &t);
        miniaturas.push_back(t);
        solo.push_back(decodificar(rutas));
    }
    const double miniaturasRazon = mediana(miniaturas) / mediana(solo);
    std::printf("every thumbnail drawn: %.1f ms; decoding them at thumbnail size alone: %.1f ms\n",
                mediana(miniaturas) * 1e3, mediana(solo) * 1e3);
    std::printf("pantalla_incidencias_miniaturas: %.2f\n", miniaturasRazon);

    dm->CerrarDB();
    dmZarvek = nullptr;
    dm.reset();
    zv::ui::setMessagePresenter(nullptr);
    std::printf("pantalla_incidencias: %.2f\n", std::max(mostrarRazon, miniaturasRazon));
    return 0;
}
