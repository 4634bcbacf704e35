// abrir_selector: opening the order picker costs what it shows, not the size of the orders table.
// Measured: the picker on 100,000 orders; baseline: the picker on 1,000 orders. Each side does what
// SeleccionarPedido does until the user sees the picker: the order list opened, the picker made, shown
// and painted with its first rows.
// Goal: at most 2.0. Prints `abrir_selector: <ratio>` last.
#include "bench/PedidosBench.h"
#include "db/Schema.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fSelecionarPedido.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Base {
    explicit Base(int n) : pedidos(n)
    {
        ruta = dir.filePath(QStringLiteral("pedidos.sqlite"));
        zv::db::createDatabase(ruta);
        pedidos::llenar(ruta, n);
        pedidos::configurar(dir.path(), ruta);
        dm = std::make_unique<TdmZarvek>();
        if (!dm->AbrirDB())
            throw std::runtime_error("no se abrió la base");
        dm->Usuario().SetIDUsuario(1);
    }
    int pedidos;
    QTemporaryDir dir;
    QString ruta;
    std::unique_ptr<TdmZarvek> dm;
};

double abrir(Base& b, int& filas)
{
    dmZarvek = b.dm.get();
    std::unique_ptr<TfrmSelecionarPedido> selector;
    const double t = pedidos::segundos([&] {
        b.dm->AbrirPedidos(false);
        selector = std::make_unique<TfrmSelecionarPedido>();
        selector->show();
        pedidos::pintar(*selector);
    });
    filas = selector->findChild<QAbstractItemView*>(QStringLiteral("grdPedidosDBTV"))->model()->rowCount();
    selector.reset();
    QApplication::processEvents();
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    pedidos::Aplicacion app(argc, argv);
    try {
        Base mil(1'000), cienMil(100'000);
        std::vector<double> tMil, tCienMil;
        int filasMil = 0, filasCienMil = 0;
        // Alternated, so a change in the machine's load falls on both sides alike.
        for (int i = 0; i < 9; ++i) {
            tMil.push_back(abrir(mil, filasMil));
            tCienMil.push_back(abrir(cienMil, filasCienMil));
        }
        const double r = pedidos::mediana(tCienMil) / pedidos::mediana(tMil);
        std::printf("  1,000 pedidos (%d filas): %.1f ms, 100,000 pedidos (%d filas): %.1f ms\n", filasMil,
                    pedidos::mediana(tMil) * 1e3, filasCienMil, pedidos::mediana(tCienMil) * 1e3);
        dmZarvek = nullptr;
        std::printf("abrir_selector: %.2f\n", r);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "abrir_selector: %s\n", e.what());
        return 1;
    }
    zv::ui::setMessagePresenter(nullptr);
    return 0;
}
