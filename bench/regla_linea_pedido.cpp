// regla_linea_pedido: the cost of one line edit does not grow with the order (the module's own rules).
// Measured: one change of a line's quantity in an order of 10,000 lines, running the whole chain: amount
// rule, line tax (which reads the configured rate), checks before post, running sums, order totals, header
// tax and total.
// Baseline: the same change in an order of 100 lines.
// Goal: at most 3.0. Prints `regla_linea_pedido: <ratio>` last.
#include "bench/BaseZarvek.h"
#include "db/Schema.h"
#include "sales/data/dZarvek.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using bench::Clock;
using bench::mediana;

qint64 crearPedido(zv::data::Connection& c, int lineas)
{
    const qint64 id = c.insert(QStringLiteral("insert into Pedidos (UID, Status, Porcentaje_IVA) values "
                                              "('{00000000-0000-0000-0000-000000000001}', 0, 16)"));
    const qint64 elemento = c.insert(
        QStringLiteral("insert into Pedidos_Elementos (id_pedido, Descripcion) values (:id, 'Grupo')"),
        {{QStringLiteral("id"), id}});
    c.startTransaction();
    for (int i = 0; i < lineas; ++i)
        c.exec(QStringLiteral(
                   "insert into Pedidos_Detalle (id_pedido, id_pedidoelemento, Cantidad, Descripcion, "
                   "Precio_Unitario, Importe, IVA, Porcentaje_Descuento, Descuento) values "
                   "(:id, :e, 2, 'Linea', 10.3333, 20.6666, 3.3067, 0, 0)"),
               {{QStringLiteral("id"), id}, {QStringLiteral("e"), elemento}});
    c.commit();
    return id;
}

double porCambio(TdmZarvek& dm, qint64 pedido, int lineas)
{
    dm.AbrirPedidos(pedido);
    zv::data::Dataset& d = dm.fdqDetalle;
    if (d.recordCount() != lineas)
        std::printf("expected %d lines, got %d\n", lineas, d.recordCount());
    d.moveTo(lineas / 2);
    constexpr int kCambios = 500;
    const auto t0 = Clock::now();
    for (int i = 0; i < kCambios; ++i) {
        d.edit();
        d["Cantidad"].setAsInteger(1 + i % 13);
        d.post();
    }
    const double t = std::chrono::duration<double>(Clock::now() - t0).count() / kCambios;
    if (dm.fdqPedidos["Total"].asCurrency().isZero())
        std::printf("no total\n");
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    bench::Aplicacion app(argc, argv);
    bench::BaseZarvek datos(QStringLiteral("b3.sqlite"));
    if (!datos.dm)
        return 1;
    TdmZarvek& dm = *datos.dm;
    const qint64 chico = crearPedido(dm.fdcMain(), 100);
    const qint64 grande = crearPedido(dm.fdcMain(), 10000);

    std::vector<double> cien, diezMil;
    for (int i = 0; i < 5; ++i) {
        cien.push_back(porCambio(dm, chico, 100));
        diezMil.push_back(porCambio(dm, grande, 10000));
    }
    dm.CerrarDB();
    zv::ui::setMessagePresenter(nullptr);
    std::printf("change in 100 lines: %.2f us, in 10,000 lines: %.2f us\n", mediana(cien) * 1e6,
                mediana(diezMil) * 1e6);
    std::printf("regla_linea_pedido: %.2f\n", mediana(diezMil) / mediana(cien));
    return 0;
}
