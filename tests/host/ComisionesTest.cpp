// The unpaid commissions through the host: the shown grid typed into by keys, closed with its close
// box, and what reached the database. An administrator edits percentage, amount and paid flag under
// the commission rules; a seller sees only their own orders and writes nothing; a save the server
// refuses says the changes were not saved.
#include "tests/host/AccionesPedido.h"
#include "tests/host/Capturas.h"
#include "tests/support/OtroProceso.h"
#include "tests/support/ScreenshotCompare.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace zv::test::acciones {
namespace {

const char* const kPantalla = "TfrmComisiones";
const int kAdministrador = 1;
const int kVendedora = 2;
const qint64 kPedido = 6101; // the seller's, total 1000, 3 % giving 30: the first row
const qint64 kOtro = 6102;   // another seller's
const QString kExcede = QStringLiteral("La comisión no puede exceder el total.");
const QString kNegativa = QStringLiteral("La comisión no puede ser negativa.");

// Two sellers and their orders; a paid commission and a closed order are not listed.
void datosDePrueba(const QString& path)
{
    for (const char* s :
         {"insert into Usuarios (id_usuario, Usuario, Acceso, Nombre, Administrador, Vendedor) values "
          "(2, 'ana', 1, 'Ana Vendedora', 0, 1), (3, 'luis', 1, 'Luis Vendedor', 0, 1)",
          "insert into Pedidos (id_pedido, id_usuario, id_usuariovendedor, Status, Fecha, Folio, "
          "Razon_Social, "
          "Moneda, Total, Saldo, Es_Comercializacion, Porcentaje_Comision, Comision, Comision_Pagada) values "
          "(6101, 2, 2, 1, '2026-11-02 10:00:00.000', 9101, 'Forjas del Bajío SA', 'MXN', 1000, 400, 1, 3, "
          "30, 0),"
          "(6102, 1, 3, 0, '2026-11-03 10:00:00.000', 9102, 'Aceros de Querétaro', 'USD', 200, 200, 0, 6, "
          "12, "
          "null),"
          "(6103, 2, 2, 1, '2026-11-04 10:00:00.000', 9103, 'Pagada SA', 'MXN', 500, 0, 0, 5, 25, 1),"
          "(6104, 2, 2, 3, '2026-11-05 10:00:00.000', 9104, 'Cerrada SA', 'MXN', 500, 0, 0, 5, 25, 0)"}) {
        ejecutar(path, QString::fromUtf8(s));
    }
}

// Answers every message box that opens while it lives, recording its text.
class Contestador {
public:
    Contestador() : estado_(std::make_shared<Estado>()) { vigilar(estado_); }
    ~Contestador() { estado_->vivo = false; }
    const QStringList& textos() const { return estado_->textos; }

private:
    struct Estado {
        bool vivo = true;
        QStringList textos;
    };
    static void vigilar(std::shared_ptr<Estado> e)
    {
        QTimer::singleShot(5, [e] {
            if (!e->vivo)
                return;
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                caja && caja->isVisible()) {
                e->textos << caja->text();
                QTest::keyClick(caja, Qt::Key_Return);
            }
            vigilar(e);
        });
    }
    std::shared_ptr<Estado> estado_;
};

// Lets events run until `listo` holds (false after some seconds). QTRY_* report to QTest, not here.
bool esperar(const std::function<bool()>& listo)
{
    return QTest::qWaitFor(listo, 5000);
}

// The shown screen, driven as a person does.
struct Pantalla {
    QWidget* w;
    QTableView* v;

    int columna(const char* titulo) const
    {
        for (int c = 0; c < v->model()->columnCount(); ++c)
            if (!v->isColumnHidden(c) && v->model()->headerData(c, Qt::Horizontal).toString() == titulo)
                return c;
        ADD_FAILURE() << "sin columna " << titulo;
        return -1;
    }
    int fila(qint64 folio) const
    {
        const int c = columna("Folio");
        for (int r = 0; r < v->model()->rowCount(); ++r)
            if (v->model()->index(r, c).data(Qt::EditRole).toLongLong() == folio)
                return r;
        return -1;
    }
    QString texto(int r, const char* titulo) const
    {
        return v->model()->index(r, columna(titulo)).data().toString();
    }
    // A click on the cell of the order's row, as a person puts the focus on it.
    void clic(const char* titulo, qint64 folio = 9101) const
    {
        const QModelIndex i = v->model()->index(fila(folio), columna(titulo));
        ASSERT_TRUE(i.isValid()) << titulo;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        ASSERT_EQ(v->currentIndex(), i);
    }
    // A second click on the chosen cell opens its editor once the double-click time has passed.
    void segundoClic(const char* titulo) const
    {
        clic(titulo);
        EXPECT_TRUE(esperar([] { return editor() != QStringLiteral("<sin editor>"); }));
    }
    bool enCelda(const char* titulo) const { return v->currentIndex().column() == columna(titulo); }
    static void tecla(Qt::Key k)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), k);
    }
    // The text of the cell editor that has the focus.
    static QString editor()
    {
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget()))
            return spin->text();
        if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            return line->text();
        return QStringLiteral("<sin editor>");
    }
    // The window's close box.
    void cerrar() const { w->close(); }
};

Pantalla pantalla(QWidget* w)
{
    auto* v = w->findChild<QTableView*>();
    EXPECT_NE(v, nullptr);
    return {w, v};
}

// Calls the export as `usuario` with `accion` run on the shown screen; the screen is closed by its
// close box afterwards if the action left it open.
bool llamarComisiones(ExportHarness& host, int usuario, std::function<void(Pantalla&)> accion,
                      bool* mostrado = nullptr)
{
    auto f = host.exportFn<ZvExportSinId>("Comisiones");
    EXPECT_NE(f, nullptr);
    if (!f)
        return false;
    bool visto = false;
    cuandoAparezca(porNombre(kPantalla), [&](QWidget* w) {
        visto = true;
        Pantalla p = pantalla(w);
        // Keys go where a click put the focus only once the screen is the active window.
        w->activateWindow();
        EXPECT_TRUE(
            esperar([w] { return QApplication::activeWindow() == w && QApplication::focusWidget(); }));
        if (p.v)
            accion(p);
        for (int i = 0; i < 3 && w->isVisible(); ++i)
            w->close();
    });
    const bool r = f(host.window(), usuario);
    if (mostrado)
        *mostrado = visto;
    return r;
}

QMap<QString, QVariant> comision(const QString& path, qint64 id)
{
    const auto fila = filaPedido(path, id);
    return {{"Porcentaje_Comision", fila["Porcentaje_Comision"]},
            {"Comision", fila["Comision"]},
            {"Comision_Pagada", fila["Comision_Pagada"]}};
}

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

using P = Pantalla;

// Types `texto` into the amount and Enter: refused, the cell is back as typed once the box is answered.
std::function<void(P&)> montoRechazado(const char* texto)
{
    return [=](P& p) {
        p.clic("Comision");
        teclear(QString::fromLatin1(texto));
        P::tecla(Qt::Key_Return);
        p.w->activateWindow();
        EXPECT_TRUE(esperar([=] { return P::editor() == QLatin1String(texto); }));
        P::tecla(Qt::Key_Escape);
    };
}

// Order 9101: total 1000, 3 % and 30 when the screen opens.
const Caso kCasos[] = {
    {"PorcentajeDaElMonto",
     [](P& p) {
         p.clic("Porcentaje Comision");
         teclear("5");
         P::tecla(Qt::Key_Return);
     },
     5,
     50,
     0,
     {}},
    {"MontoTecleadoBorraElPorcentaje",
     [](P& p) {
         p.clic("Comision");
         teclear("80");
         P::tecla(Qt::Key_Return);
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
         P::tecla(Qt::Key_Return);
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
         P::tecla(Qt::Key_Return);
         EXPECT_TRUE(p.enCelda("Comision"));
         teclear("80");
         P::tecla(Qt::Key_Return);
     },
     0,
     80,
     0,
     {}},
    {"MontoIgualAlTotalRechazado",
     [](P& p) {
         p.clic("Comision");
         teclear("1000");
         P::tecla(Qt::Key_Return);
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
         P::tecla(Qt::Key_Return);
         teclear("1500");
         P::tecla(Qt::Key_Return);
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
         P::tecla(Qt::Key_Return);
         EXPECT_TRUE(esperar([&] { return p.enCelda("Comision") && p.v->hasFocus(); }));
         P::tecla(Qt::Key_Escape);
     },
     3,
     30,
     0,
     {kNegativa}},
    {"PorcentajeNegativoRechazado",
     [](P& p) {
         p.clic("Porcentaje Comision");
         teclear("-40");
         P::tecla(Qt::Key_Return);
         // Back in the cell, as typed, once the box is answered.
         p.w->activateWindow();
         EXPECT_TRUE(esperar([] { return P::editor() == "-40"; }));
         P::tecla(Qt::Key_Escape);
     },
     3,
     30,
     0,
     {QStringLiteral("Porcentaje Comision no admite valores negativos")}},
    {"MontoApenasBajoElTotal",
     [](P& p) {
         p.clic("Comision");
         teclear("999.99");
         P::tecla(Qt::Key_Return);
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
         P::tecla(Qt::Key_Return);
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
         P::tecla(Qt::Key_Return);
         // Back in the cell, as typed, once the box is answered.
         p.w->activateWindow();
         EXPECT_TRUE(esperar([] { return P::editor() == "150"; }));
         P::tecla(Qt::Key_Escape);
     },
     3,
     30,
     0,
     {QStringLiteral("Porcentaje Comision admite valores de 0 a 100")}},
    // Tab from the amount to the paid flag, Space ticks it.
    {"PagadaConEspacio",
     [](P& p) {
         p.clic("Comision");
         P::tecla(Qt::Key_Tab);
         EXPECT_TRUE(p.enCelda("Comision Pagada"));
         P::tecla(Qt::Key_Space);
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
         P::tecla(Qt::Key_Tab);
         EXPECT_TRUE(p.enCelda("Porcentaje Comision"));
         P::tecla(Qt::Key_Escape);
         EXPECT_EQ(QApplication::focusWidget(), p.v);
         P::tecla(Qt::Key_F2);
         EXPECT_EQ(P::editor(), "3");
         P::tecla(Qt::Key_Return);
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
         P::tecla(Qt::Key_Return);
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
         P::tecla(Qt::Key_Insert);
         P::tecla(Qt::Key_Delete);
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
             P::tecla(Qt::Key_Escape);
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
         P::tecla(Qt::Key_Return);
         EXPECT_EQ(p.texto(p.fila(9101), "Comision"), "$ 90.00");
         // Enter opened the amount's cell: the first Esc closes it, the second drops the row's change.
         P::tecla(Qt::Key_Escape);
         EXPECT_EQ(p.texto(p.fila(9101), "Comision"), "$ 90.00");
         P::tecla(Qt::Key_Escape);
         EXPECT_EQ(p.texto(p.fila(9101), "Comision"), "$ 30.00");
         P::tecla(Qt::Key_Escape);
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
        P::tecla(Qt::Key_F2);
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
            P::tecla(Qt::Key_F2);
            teclear("5");
            P::tecla(Qt::Key_Space);
            P::tecla(Qt::Key_Return);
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
        P::tecla(Qt::Key_Insert);
        P::tecla(Qt::Key_Return);
        P::tecla(Qt::Key_Tab);
        filas = p.v->model()->rowCount();
        p.cerrar();
    }));
    EXPECT_EQ(filas, 0);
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
            P::tecla(Qt::Key_Return);
            EXPECT_TRUE(esperar([&] { return p.texto(p.fila(9101), "Comision") == "$ 50.00"; }));
            p.clic("Porcentaje Comision", 9102);
            teclear("10");
            P::tecla(Qt::Key_Return);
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
         P::tecla(Qt::Key_Return);
     },
     "1000|3|30|1"},
    {"PorcentajeSobreUnTotalCambiado", "update Pedidos set Total = 2000 where id_pedido = 6101",
     [](P& p) {
         p.clic("Porcentaje Comision");
         teclear("10");
         P::tecla(Qt::Key_Return);
     },
     "2000|3|30|0"},
    {"MontoSobreUnTotalRebajado", "update Pedidos set Total = 800 where id_pedido = 6101",
     [](P& p) {
         p.clic("Comision");
         teclear("900");
         P::tecla(Qt::Key_Return);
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
