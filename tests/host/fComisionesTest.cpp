// The unpaid commissions' screen through the host: the shown grid typed into by keys and closed with
// its close box, and what reached the database: percentage, amount and paid flag under the commission
// rules, an empty list, and the screen on demo data.
#include "tests/host/Comisiones.h"
#include "tests/support/Capturas.h"
#include "tests/support/ScreenshotCompare.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <utility>

namespace zv::test::acciones {
namespace {

struct Caso {
    const char* nombre;
    std::function<void(Pantalla&)> teclas;
    double porcentaje;
    double monto;
    int pagada;
    QStringList cajas;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

// Types `texto` into the amount and Enter: refused, the cell is back as typed once the box is answered.
std::function<void(P&)> montoRechazado(const char* texto)
{
    return [=](P& p) {
        p.clic("Comision");
        teclear(QString::fromLatin1(texto));
        tecla(Qt::Key_Return);
        p.w->activateWindow();
        EXPECT_TRUE(esperar([=] { return P::editor() == QLatin1String(texto); }));
        tecla(Qt::Key_Escape);
    };
}

// Order 9101: total 1000, 3 % and 30 when the screen opens.
const Caso kCasos[] = {
    {"PorcentajeDaElMonto",
     [](P& p) {
         p.clic("Porcentaje Comision");
         teclear("5");
         tecla(Qt::Key_Return);
     },
     5,
     50,
     0,
     {}},
    {"MontoTecleadoBorraElPorcentaje",
     [](P& p) {
         p.clic("Comision");
         teclear("80");
         tecla(Qt::Key_Return);
     },
     0,
     80,
     0,
     {}},
    // Typed at once after a second click on the chosen amount: the keys edit the cell, none is lost.
    {"TecleoInmediatoTrasElSegundoClic",
     [](P& p) {
         p.clic("Comision");
         p.clic("Comision");
         teclear("80");
         tecla(Qt::Key_Return);
     },
     0,
     80,
     0,
     {}},
    // Enter walks from the percentage to the amount.
    {"PorcentajeYLuegoMonto",
     [](P& p) {
         p.clic("Porcentaje Comision");
         teclear("5");
         tecla(Qt::Key_Return);
         EXPECT_TRUE(p.enCelda("Comision"));
         teclear("80");
         tecla(Qt::Key_Return);
     },
     0,
     80,
     0,
     {}},
    {"MontoIgualAlTotalRechazado",
     [](P& p) {
         p.clic("Comision");
         teclear("1000");
         tecla(Qt::Key_Return);
         // Back on the refused cell once the box is answered.
         EXPECT_TRUE(esperar([&] { return p.enCelda("Comision") && p.v->hasFocus(); }));
         EXPECT_EQ(p.texto(p.fila(9101), "Comision"), "$ 30.00");
     },
     3,
     30,
     0,
     {kExcede}},
    {"MontoMayorAlTotalRechazadoTrasUnPorcentaje",
     [](P& p) {
         p.clic("Porcentaje Comision");
         teclear("5");
         tecla(Qt::Key_Return);
         teclear("1500");
         tecla(Qt::Key_Return);
         EXPECT_TRUE(esperar([&] { return p.enCelda("Comision") && p.v->hasFocus(); }));
     },
     5,
     50,
     0,
     {kExcede}},
    // Below zero in either column: refused, whether the rule or the cell says it, never taken unsigned.
    {"MontoNegativoRechazado",
     [](P& p) {
         p.clic("Comision");
         teclear("-500");
         tecla(Qt::Key_Return);
         EXPECT_TRUE(esperar([&] { return p.enCelda("Comision") && p.v->hasFocus(); }));
         tecla(Qt::Key_Escape);
     },
     3,
     30,
     0,
     {kNegativa}},
    {"PorcentajeNegativoRechazado",
     [](P& p) {
         p.clic("Porcentaje Comision");
         teclear("-40");
         tecla(Qt::Key_Return);
         // Back in the cell, as typed, once the box is answered.
         p.w->activateWindow();
         EXPECT_TRUE(esperar([] { return P::editor() == "-40"; }));
         tecla(Qt::Key_Escape);
     },
     3,
     30,
     0,
     {QStringLiteral("Porcentaje Comision no admite valores negativos")}},
    {"MontoApenasBajoElTotal",
     [](P& p) {
         p.clic("Comision");
         teclear("999.99");
         tecla(Qt::Key_Return);
     },
     0,
     999.99,
     0,
     {}},
    // The amount typed as the grid shows it.
    {"MontoComoSeMuestra",
     [](P& p) {
         p.clic("Comision");
         teclear("$ 900.50");
         tecla(Qt::Key_Return);
     },
     0,
     900.5,
     0,
     {}},
    // What is no amount, or more than an amount holds, is refused as typed; Esc drops it.
    {"MontoEnNotacionCientificaRechazado",
     montoRechazado("1e2"),
     3,
     30,
     0,
     {QStringLiteral("\"1e2\" no es un importe válido para Comision; escríbalo como 1,500.50 o $ 1,500.50")}},
    {"MontoDemasiadoGrandeRechazado",
     montoRechazado("99999999999999999999"),
     3,
     30,
     0,
     {QStringLiteral("Comision admite valores de -$ 922,337,203,685,477.5807 a $ 922,337,203,685,477.5807")}},
    // The percentage keeps to 0..100: 150 is refused as typed, never cut to 15; Esc drops it.
    {"PorcentajeNoPasaDeCien",
     [](P& p) {
         p.clic("Porcentaje Comision");
         teclear("150");
         tecla(Qt::Key_Return);
         // Back in the cell, as typed, once the box is answered.
         p.w->activateWindow();
         EXPECT_TRUE(esperar([] { return P::editor() == "150"; }));
         tecla(Qt::Key_Escape);
     },
     3,
     30,
     0,
     {QStringLiteral("Porcentaje Comision admite valores de 0 a 100")}},
    // Tab from the amount to the paid flag, Space ticks it.
    {"PagadaConEspacio",
     [](P& p) {
         p.clic("Comision");
         tecla(Qt::Key_Tab);
         EXPECT_TRUE(p.enCelda("Comision Pagada"));
         tecla(Qt::Key_Space);
     },
     3,
     30,
     1,
     {}},
    {"PagadaConClic", [](P& p) { p.clic("Comision Pagada"); }, 3, 30, 1, {}},
    // Closing hands the open cell over first.
    {"CeldaAbiertaAlCerrar",
     [](P& p) {
         p.clic("Porcentaje Comision");
         teclear("7");
         p.cerrar();
     },
     7,
     70,
     0,
     {}},
    // A refused value in the open cell keeps the screen open on it; the next close saves nothing.
    {"CeldaRechazadaAlCerrar",
     [](P& p) {
         p.clic("Comision");
         teclear("1000");
         p.cerrar();
         EXPECT_TRUE(p.w->isVisible());
         p.w->activateWindow();
         EXPECT_TRUE(esperar([&] { return p.enCelda("Comision") && p.v->hasFocus(); }));
         p.cerrar();
         EXPECT_FALSE(p.w->isVisible());
     },
     3,
     30,
     0,
     {kExcede}},
    // F2 and a second click open a number cell on its value; confirming it unchanged writes nothing.
    {"F2AbreLaCeldaConSuValor",
     [](P& p) {
         p.clic("Moneda");
         tecla(Qt::Key_Tab);
         EXPECT_TRUE(p.enCelda("Porcentaje Comision"));
         tecla(Qt::Key_Escape);
         EXPECT_EQ(QApplication::focusWidget(), p.v);
         tecla(Qt::Key_F2);
         EXPECT_EQ(P::editor(), "3");
         tecla(Qt::Key_Return);
     },
     3,
     30,
     0,
     {}},
    // A click on a chosen cell edits it (the row's cells are chosen with the row).
    {"ClicAbreElMonto",
     [](P& p) {
         p.clic("Folio");
         p.clic("Comision");
         p.segundoClic("Comision");
         EXPECT_EQ(P::editor(), "30");
         tecla(Qt::Key_Return);
     },
     3,
     30,
     0,
     {}},
    // No row is added or removed from the keyboard, and nothing is asked.
    {"InsertYSuprNoHacenNada",
     [](P& p) {
         const int filas = p.v->model()->rowCount();
         p.clic("Folio");
         tecla(Qt::Key_Insert);
         tecla(Qt::Key_Delete);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
         EXPECT_EQ(p.v->model()->rowCount(), filas);
     },
     3,
     30,
     0,
     {}},
    // Esc drops the cell being typed, then the row; the screen never closes on it.
    {"EscCancelaLaCelda",
     [](P& p) {
         p.clic("Porcentaje Comision");
         teclear("9");
         for (int i = 0; i < 3; ++i)
             tecla(Qt::Key_Escape);
         EXPECT_TRUE(p.w->isVisible());
     },
     3,
     30,
     0,
     {}},
    {"EscCancelaLaFila",
     [](P& p) {
         p.clic("Porcentaje Comision");
         teclear("9");
         tecla(Qt::Key_Return);
         EXPECT_EQ(p.texto(p.fila(9101), "Comision"), "$ 90.00");
         // Enter opened the amount's cell: the first Esc closes it, the second drops the row's change.
         tecla(Qt::Key_Escape);
         EXPECT_EQ(p.texto(p.fila(9101), "Comision"), "$ 90.00");
         tecla(Qt::Key_Escape);
         EXPECT_EQ(p.texto(p.fila(9101), "Comision"), "$ 30.00");
         tecla(Qt::Key_Escape);
         EXPECT_TRUE(p.w->isVisible());
     },
     3,
     30,
     0,
     {}},
};

class ReglasComision : public ::testing::TestWithParam<Caso> {};

TEST_P(ReglasComision, AdministratorTypesAndClosesAndTheOrderKeepsWhatTheRulesAllow)
{
    const Caso& c = GetParam();
    ExportHarness host;
    const QString path = host.databasePath();
    datosDePrueba(path);
    const auto otroAntes = filaPedido(path, kOtro);
    const auto antes = filaPedido(path, kPedido);
    Contestador cajas;
    bool mostrado = false;
    EXPECT_TRUE(llamarComisiones(
        host, kAdministrador,
        [&](Pantalla& p) {
            EXPECT_EQ(p.w->windowTitle(), "Comisiones");
            c.teclas(p);
        },
        &mostrado));
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(cajas.textos(), c.cajas);
    const auto despues = comision(path, kPedido);
    EXPECT_DOUBLE_EQ(despues["Porcentaje_Comision"].toDouble(), c.porcentaje);
    EXPECT_DOUBLE_EQ(despues["Comision"].toDouble(), c.monto);
    EXPECT_EQ(despues["Comision_Pagada"].toInt(), c.pagada);
    // Only commission columns may change, and only on the order typed into.
    for (const QString& col : cambiadas(antes, filaPedido(path, kPedido)))
        EXPECT_TRUE(col == "Porcentaje_Comision" || col == "Comision" || col == "Comision_Pagada")
            << col.toStdString();
    EXPECT_TRUE(cambiadas(otroAntes, filaPedido(path, kOtro)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Teclado, ReglasComision, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A seller with no unpaid commission: an empty list, and typing into it or Insert adds no row.
TEST(Comisiones, EmptyListTakesNoTypedRow)
{
    ExportHarness host;
    const QString path = host.databasePath();
    datosDePrueba(path);
    ejecutar(path,
             "insert into Usuarios (id_usuario, Usuario, Acceso, Nombre, Administrador, Vendedor) values "
             "(4, 'eva', 1, 'Eva Sin Ventas', 0, 1)");
    const QByteArray antes = huella(path);
    Contestador cajas;
    int filas = -1;
    EXPECT_TRUE(llamarComisiones(host, 4, [&](Pantalla& p) {
        // The list has the focus when the screen opens.
        EXPECT_TRUE(esperar([&] { return p.v->hasFocus(); }));
        teclear("5");
        tecla(Qt::Key_Insert);
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Tab);
        filas = p.v->model()->rowCount();
        p.cerrar();
    }));
    EXPECT_EQ(filas, 0);
    EXPECT_TRUE(cajas.textos().isEmpty()) << cajas.textos().join('\n').toStdString();
    EXPECT_EQ(huella(path), antes);
}

// On demo data every column shows without scrolling sideways at the screen's size, as the reference
// picture keeps it; with ZV_CAPTURAS set, what the administrator and a seller see is saved.
TEST(Comisiones, DemoDataCaptures)
{
    ExportHarness host(80);
    const QString vendedor = ejecutar(
        host.databasePath(),
        "select id_usuariovendedor from Pedidos where Status < 3 and coalesce(Comision_Pagada, 0) = 0 "
        "group by id_usuariovendedor order by count(*) desc limit 1");
    for (const auto& [usuario, nombre] :
         {std::pair{kAdministrador, "Comisiones"}, std::pair{vendedor.toInt(), "Comisiones-vendedor"}}) {
        int filas = 0;
        EXPECT_TRUE(llamarComisiones(host, usuario, [&, usuario = usuario, nombre = nombre](Pantalla& p) {
            filas = p.v->model()->rowCount();
            EXPECT_EQ(p.v->horizontalScrollBar()->maximum(), 0) << nombre;
            if (usuario == kAdministrador) {
                EXPECT_TRUE(matchesReference(p.w, "sales/fComisiones/demo"));
            }
            capturar(p.w, QString::fromLatin1(nombre));
            // Closed without a change: nothing to save.
        }));
        EXPECT_GT(filas, 0) << nombre;
    }
}

} // namespace
} // namespace zv::test::acciones
