// What the Comisiones call adds to its screen: who sees which commissions and may change them, the save
// when the screen closes, a save the server refuses (the changes were not saved, the list again or
// left), and rows another workstation changed meanwhile never saved over.
#include "tests/host/Comisiones.h"
#include "tests/support/Capturas.h"
#include "tests/support/OtroProceso.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <functional>

namespace zv::test::acciones {
namespace {

// An administrator sees every seller's unpaid commissions of open orders, amounts as money.
TEST(Comisiones, AdministratorSeesEverySellersUnpaidCommissions)
{
    ExportHarness host;
    datosDePrueba(host.databasePath());
    QStringList folios, vendedores;
    QString total, comisionTexto, porcentaje;
    EXPECT_TRUE(llamarComisiones(host, kAdministrador, [&](Pantalla& p) {
        for (int r = 0; r < p.v->model()->rowCount(); ++r) {
            folios << p.texto(r, "Folio");
            vendedores << p.texto(r, "Vendedor");
        }
        total = p.texto(0, "Total");
        comisionTexto = p.texto(0, "Comision");
        porcentaje = p.texto(0, "Porcentaje Comision");
        // The order's own columns are shown, not edited.
        p.clic("Total");
        tecla(Qt::Key_F2);
        teclear("5");
        EXPECT_EQ(QApplication::focusWidget(), p.v) << "a cell editor opened";
    }));
    EXPECT_EQ(folios, QStringList({"9101", "9102"}));
    EXPECT_EQ(vendedores, QStringList({"Ana Vendedora", "Luis Vendedor"}));
    EXPECT_EQ(total, "$ 1,000.00");
    EXPECT_EQ(comisionTexto, "$ 30.00");
    EXPECT_EQ(porcentaje, "3 %");
}

// A seller sees only their own orders and can change nothing: typing, Space and closing write nothing.
TEST(Comisiones, SellerSeesOwnOrdersReadOnlyAndNothingIsWritten)
{
    ExportHarness host;
    const QString path = host.databasePath();
    datosDePrueba(path);
    const QByteArray antes = huella(path);
    Contestador cajas;
    QStringList folios;
    EXPECT_TRUE(llamarComisiones(host, kVendedora, [&](Pantalla& p) {
        // The find panel has no clear button.
        auto* buscar = p.w->findChild<QLineEdit*>("findPanel");
        ASSERT_NE(buscar, nullptr);
        EXPECT_TRUE(buscar->isVisible());
        EXPECT_FALSE(buscar->isClearButtonEnabled());
        for (int r = 0; r < p.v->model()->rowCount(); ++r)
            folios << p.texto(r, "Folio");
        for (const char* col : {"Porcentaje Comision", "Comision", "Comision Pagada"}) {
            SCOPED_TRACE(col);
            EXPECT_FALSE(p.v->model()->flags(p.v->model()->index(0, p.columna(col))) & Qt::ItemIsEditable);
            p.clic(col);
            tecla(Qt::Key_F2);
            teclear("5");
            tecla(Qt::Key_Space);
            tecla(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), p.v) << "a cell editor opened";
        }
        EXPECT_EQ(p.texto(0, "Comision"), "$ 30.00");
        EXPECT_FALSE(p.v->model()->index(0, p.columna("Comision Pagada")).data(Qt::EditRole).toBool());
        p.cerrar();
    }));
    EXPECT_EQ(folios, QStringList({"9101"}));
    EXPECT_TRUE(cajas.textos().isEmpty()) << cajas.textos().join('\n').toStdString();
    EXPECT_EQ(huella(path), antes);
}

// Another workstation changes one commission while the list is open, and the administrator edits it
// and another one. Closing, the save is refused with the reason and a question (No by default): No
// shows the list again with both edits kept, the changed row read again under its edit, and closing
// again saves them; Sí leaves without saving anything, and the call is false.
TEST(Comisiones, ARefusedSaveShowsTheListAgainOrIsLeft)
{
    for (const bool salir : {false, true}) {
        SCOPED_TRACE(salir ? "Sí: left" : "No: back to the list");
        ExportHarness host;
        const QString path = host.databasePath();
        datosDePrueba(path);
        QString texto, otraFila, otroValor;
        int vistas = 0;
        const bool r = llamarComisiones(host, kAdministrador, [&](Pantalla& p) {
            ++vistas;
            ejecutar(path,
                     "update Pedidos set Porcentaje_Comision = 4, Comision = 40 where id_pedido = 6101");
            p.clic("Porcentaje Comision");
            teclear("5");
            tecla(Qt::Key_Return);
            EXPECT_TRUE(esperar([&] { return p.texto(p.fila(9101), "Comision") == "$ 50.00"; }));
            p.clic("Porcentaje Comision", 9102);
            teclear("10");
            tecla(Qt::Key_Return);
            EXPECT_TRUE(esperar([&] { return p.texto(p.fila(9102), "Comision") == "$ 20.00"; }));
            cuandoAparezca(esCaja, [&](QWidget* w) {
                auto* caja = qobject_cast<QMessageBox*>(w);
                texto = caja->text();
                capturar(caja, QStringLiteral("Comisiones-rechazo"));
                if (salir) {
                    for (QAbstractButton* b : caja->buttons())
                        if (b->text().remove(u'&') == QStringLiteral("Sí"))
                            QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
                cuandoAparezca(porNombre(kPantalla), [&](QWidget* s) {
                    ++vistas;
                    Pantalla q = pantalla(s);
                    otraFila = q.texto(q.fila(9101), "Comision");
                    otroValor = q.texto(q.fila(9102), "Comision");
                    q.cerrar();
                });
                QTest::keyClick(caja, Qt::Key_Return);
            });
            p.cerrar();
        });
        EXPECT_EQ(r, !salir);
        EXPECT_TRUE(texto.startsWith("Error el editar las entregas")) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8("Otro usuario cambió este registro")))
            << "sin la razón: " << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8("El pedido 9101 lo cambió otro usuario")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains("Los cambios de las comisiones no se guardaron. ¿Descartar los cambios?"))
            << texto.toStdString();
        EXPECT_EQ(vistas, salir ? 1 : 2);
        // Left, the other workstation's values stay; back on the list, both edits are still there (the
        // changed row read again under them) and the second close, on what was seen, saves them.
        const auto cambiado = comision(path, kPedido);
        EXPECT_DOUBLE_EQ(cambiado["Porcentaje_Comision"].toDouble(), salir ? 4 : 5);
        EXPECT_DOUBLE_EQ(cambiado["Comision"].toDouble(), salir ? 40 : 50);
        const auto editado = comision(path, kOtro);
        EXPECT_DOUBLE_EQ(editado["Porcentaje_Comision"].toDouble(), salir ? 6 : 10);
        EXPECT_DOUBLE_EQ(editado["Comision"].toDouble(), salir ? 12 : 20);
        if (!salir) {
            EXPECT_EQ(otraFila, "$ 50.00") << "the changed row keeps the user's edit";
            EXPECT_EQ(otroValor, "$ 20.00") << "the other row keeps its edit";
        }
    }
}

// Another workstation writes the order between this list's read and its save: it marks the commission
// paid, or changes the total the commission was worked out from or must stay below. Whatever column
// was typed, the save is refused with the reason and nothing of this list reaches the order.
struct CasoOtro {
    const char* nombre;
    const char* otro;
    std::function<void(Pantalla&)> teclas;
    const char* despues; // Total|Porcentaje_Comision|Comision|Comision_Pagada of the order afterwards
};

void PrintTo(const CasoOtro& c, std::ostream* os)
{
    *os << c.nombre;
}

class OtraEstacion : public ::testing::TestWithParam<CasoOtro> {};

TEST_P(OtraEstacion, ARowChangedElsewhereIsNeverSavedOver)
{
    const CasoOtro& c = GetParam();
    ExportHarness host;
    const QString path = host.databasePath();
    datosDePrueba(path);
    QString texto;
    EXPECT_FALSE(llamarComisiones(host, kAdministrador, [&](Pantalla& p) {
        // Another workstation, a process of its own, writes the order while the list is open.
        zv::test::enOtroProceso(path, QString::fromLatin1(c.otro));
        c.teclas(p);
        // Refused: the reason, then leave without saving.
        cuandoAparezca(esCaja, [&](QWidget* w) {
            auto* caja = qobject_cast<QMessageBox*>(w);
            texto = caja->text();
            for (QAbstractButton* b : caja->buttons())
                if (b->text().remove(u'&') == QStringLiteral("Sí"))
                    QTest::mouseClick(b, Qt::LeftButton);
        });
        p.cerrar();
    }));
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Otro usuario cambió este registro")))
        << texto.toStdString();
    EXPECT_EQ(ejecutar(path, "select Total || '|' || Porcentaje_Comision || '|' || Comision || '|' || "
                             "Comision_Pagada from Pedidos where id_pedido = 6101"),
              c.despues);
}

const CasoOtro kOtros[] = {
    {"PagadaPorOtro", "update Pedidos set Comision_Pagada = 1 where id_pedido = 6101",
     [](P& p) {
         p.clic("Porcentaje Comision");
         teclear("5");
         tecla(Qt::Key_Return);
     },
     "1000|3|30|1"},
    {"PorcentajeSobreUnTotalCambiado", "update Pedidos set Total = 2000 where id_pedido = 6101",
     [](P& p) {
         p.clic("Porcentaje Comision");
         teclear("10");
         tecla(Qt::Key_Return);
     },
     "2000|3|30|0"},
    {"MontoSobreUnTotalRebajado", "update Pedidos set Total = 800 where id_pedido = 6101",
     [](P& p) {
         p.clic("Comision");
         teclear("900");
         tecla(Qt::Key_Return);
     },
     "800|3|30|0"},
};

INSTANTIATE_TEST_SUITE_P(Comisiones, OtraEstacion, ::testing::ValuesIn(kOtros),
                         [](const auto& i) { return std::string(i.param.nombre); });

// The seller's name comes from Usuarios: a change to it elsewhere is no conflict for the order's
// commission, which is compared only by the order's own columns.
TEST(Comisiones, AChangeToTheSellersNameIsNoConflict)
{
    ExportHarness host;
    const QString path = host.databasePath();
    datosDePrueba(path);
    Contestador cajas;
    EXPECT_TRUE(llamarComisiones(host, kAdministrador, [&](Pantalla& p) {
        ejecutar(path, "update Usuarios set Nombre = 'Ana María Vendedora' where id_usuario = 2");
        p.clic("Porcentaje Comision");
        teclear("5");
        p.cerrar();
    }));
    EXPECT_TRUE(cajas.textos().isEmpty()) << cajas.textos().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(comision(path, kPedido)["Comision"].toDouble(), 50);
}

} // namespace
} // namespace zv::test::acciones
