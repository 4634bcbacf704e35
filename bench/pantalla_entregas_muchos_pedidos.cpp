// pantalla_entregas_muchos_pedidos: opening the deliveries screen costs what it shows, not the size of
// the orders table.
// Measured: a base of 500,000 orders; baseline: a base of 5,000 orders; both hold the same 10,000
// deliveries of the same 5,000 orders. Each side does what SalidasPedido does until the user sees the
// screen: the data module made and connected, the user loaded, the deliveries opened, the screen made with
// its order handed to the header, shown and painted. Once with every delivery (the header's order look-up
// free) and once for one order.
// Goal: each at most 2.0. Prints `pantalla_entregas_muchos_pedidos: <worst ratio>` last.
//
// `--dir FOLDER` keeps the two bases there and uses them again on the next run.
#include "bench/PedidosBench.h"
#include "db/Schema.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fPedidoDatos.h"
#include "sales/screens/fPedidosSalidas.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kEntregas = 10'000;
constexpr int kPedidosConEntregas = 5'000;
constexpr qint64 kPedidoVisto = 1234; // authorised in both bases, with its two deliveries

// The same deliveries in every base: two of each of the first orders.
void llenarEntregas(const QString& base)
{
    sqlite3* db = nullptr;
    pedidos::check(sqlite3_open(base.toUtf8().constData(), &db), db);
    pedidos::check(sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN;", nullptr, nullptr, nullptr), db);
    pedidos::check(
        sqlite3_exec(db, "UPDATE Pedidos SET Status = 1 WHERE id_pedido = 1234", nullptr, nullptr, nullptr),
        db);
    sqlite3_stmt* st = nullptr;
    pedidos::check(
        sqlite3_prepare_v2(db,
                           "INSERT INTO Pedidos_Embarques (id_pedido_embarque, id_pedido, Folio, Fecha, "
                           "Transporte, Placas, Conductor, Observaciones, Destinatario, Tipo, Status, "
                           "id_cliente, Notas) SELECT ?, id_pedido, ?, ?, ?, ?, ?, 'Entrega parcial', "
                           "Razon_Social || char(13, 10) || 'Av. Principal 100', 'Pedido', ?, id_cliente, ? "
                           "FROM Pedidos WHERE id_pedido = ?",
                           -1, &st, nullptr),
        db);
    static const char* transportes[] = {"Propio", "Paqueteria", "Flete", "Cliente recoge"};
    pedidos::Lcg rnd;
    const QDateTime inicio(QDate(2021, 1, 1), QTime(7, 0));
    for (int i = 1; i <= kEntregas; ++i) {
        const QByteArray fecha = inicio.addSecs(qint64(rnd.below(5 * 365 * 24 * 60)) * 60)
                                     .toString(u"yyyy-MM-dd HH:mm:ss.zzz")
                                     .toUtf8();
        const QByteArray placas = QStringLiteral("ABC-%1").arg(i % 10000, 4, 10, QLatin1Char('0')).toUtf8();
        const QByteArray conductor =
            QStringLiteral("Luis %1").arg(pedidos::apellidos[rnd.below(15)]).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_int(st, 2, i);
        sqlite3_bind_text(st, 3, fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, transportes[rnd.below(4)], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, placas.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, conductor.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 7, rnd.below(3));
        i % 10 == 0 ? sqlite3_bind_text(st, 8, "Revisar con almacen", -1, SQLITE_STATIC)
                    : sqlite3_bind_null(st, 8);
        sqlite3_bind_int(st, 9, 1 + (i - 1) % kPedidosConEntregas);
        pedidos::check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    pedidos::check(sqlite3_exec(db, "COMMIT; ANALYZE;", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

QString base(const QString& carpeta, int pedidos)
{
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("pedidos-%1.sqlite").arg(pedidos));
    if (!QFileInfo::exists(ruta)) {
        std::printf("preparando %d pedidos...\n", pedidos);
        std::fflush(stdout);
        zv::db::createDatabase(ruta);
        pedidos::llenar(ruta, pedidos);
        llenarEntregas(ruta);
    }
    return ruta;
}

// From the export's call to the screen painted; the screen and the data module are freed untimed.
double abrir(const QString& carpeta, const QString& ruta, qint64 pedido, int& filas)
{
    pedidos::configurar(carpeta, ruta);
    std::unique_ptr<TdmZarvek> dm;
    std::unique_ptr<TfrmPedidosSalidas> pantalla;
    const double t = pedidos::segundos([&] {
        dm = std::make_unique<TdmZarvek>();
        dmZarvek = dm.get();
        if (!dm->AbrirDB())
            throw std::runtime_error("no se abrió la base");
        dm->Usuario().SetIDUsuario(1);
        dm->AbrirEntregas(pedido);
        pantalla = std::make_unique<TfrmPedidosSalidas>(*dm);
        pantalla->fraPedidoDatos()->SetIDPedido(pedido);
        pantalla->show();
        pedidos::pintar(*pantalla);
    });
    filas = int(dm->smqEntregas.rowCount());
    pantalla.reset();
    QApplication::processEvents();
    dmZarvek = nullptr;
    dm.reset();
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    pedidos::Aplicacion app(argc, argv);
    try {
        QTemporaryDir temporal;
        QString carpeta = temporal.path();
        const QStringList args = app.argumentos();
        if (const qsizetype at = args.indexOf(QStringLiteral("--dir")); at >= 0 && at + 1 < args.size()) {
            carpeta = QFileInfo(args.at(at + 1)).absoluteFilePath();
            QDir().mkpath(carpeta);
        }
        const QString chica = base(carpeta, 5'000);
        const QString grande = base(carpeta, 500'000);

        double peor = 0;
        for (const qint64 pedido : {qint64(0), kPedidoVisto}) {
            std::vector<double> tChica, tGrande;
            int filasChica = 0, filasGrande = 0;
            // Alternated, so a change in the machine's load falls on both sides alike.
            for (int i = 0; i < 7; ++i) {
                tChica.push_back(abrir(app.configuracion(), chica, pedido, filasChica));
                tGrande.push_back(abrir(app.configuracion(), grande, pedido, filasGrande));
            }
            if (filasChica != filasGrande)
                std::printf("  las listas difieren: %d y %d entregas\n", filasChica, filasGrande);
            const double r = pedidos::mediana(tGrande) / pedidos::mediana(tChica);
            std::printf("  %s (%d entregas): 5,000 pedidos %.1f ms, 500,000 pedidos %.1f ms, ratio %.2f\n",
                        pedido == 0 ? "todas las entregas" : "un pedido", filasChica,
                        pedidos::mediana(tChica) * 1e3, pedidos::mediana(tGrande) * 1e3, r);
            peor = std::max(peor, r);
        }
        std::printf("pantalla_entregas_muchos_pedidos: %.2f\n", peor);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pantalla_entregas_muchos_pedidos: %s\n", e.what());
        return 1;
    }
    zv::ui::setMessagePresenter(nullptr);
    return 0;
}
