// The delivery editor at the keyboard: the shown editor over a delivery opened in the cache as the
// deliveries screen opens it, focus put where a person puts it, keys and clicks sent to the focused
// widget.
#include "sales/screens/fEditarEntrega.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessagePresenter.h"
#include "sales/screens/uEditarMovimiento.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/sales/screens/EditorMovimientoTestUtil.h"
#include "tests/support/Capturas.h"
#include "tests/support/ModalDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace zv::test {
namespace {

using zv::data::Dataset;

constexpr qint64 kPedido = 11;                  // client 1, two lines, the first with two sub-items
constexpr qint64 kPedidoSinLineas = 12;         // client 2
constexpr qint64 kPedidoGrande = 0x1'0000'000B; // 2^32 + 11: never to be cut to order 11
const QString kRequerido = QStringLiteral("Debe escribir o seleccionar Destinatario para poder continuar");

class fEditarEntrega : public dZarvekPedidosFixture, public EditorMovimiento {
public:
    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
        sql("insert into Pedidos (id_pedido, Folio, Status, id_cliente, Fecha, id_usuariovendedor) values "
            "(11, 501, 1, 1, '2026-03-01', 1), (12, 502, 1, 2, '2026-03-02', 1), "
            "(4294967307, 503, 1, 1, '2026-03-03', 1), (13, 504, 0, 1, '2026-03-04', 1)");
        sql("insert into Pedidos_Detalle (id_pedidodetalle, id_pedido, Cantidad, Descripcion) values "
            "(21, 11, 2, 'Motor'), (22, 11, 1, 'Chasis'), (4294967317, 4294967307, 1, 'Grua')");
        sql("insert into Pedidos_Subpartidas (id_PedidoSubpartida, id_pedidodetalle, Descripcion) values "
            "(31, 21, 'Motor de 5 HP trifasico'), (32, 21, 'Base del motor'), (33, 22, 'Lamina'), "
            "(34, 4294967317, 'Grua de 3 toneladas')");
        dm->AbrirPedidos(true);
    }
    void TearDown() override
    {
        frm.reset();
        dmZarvek = nullptr;
        dZarvekPedidosFixture::TearDown();
    }

    // A new delivery of `pedido` (0: without an order) with `lineas` lines, opened as the deliveries
    // screen opens it, and the editor shown and active over it.
    void abrir(qint64 pedido, int lineas = 0, const QString& destinatario = {})
    {
        Dataset& e = dm->fdqEntregas;
        dm->AbrirEntregasEdicion(-1);
        dm->fdqClientesDirecciones.close();
        e.append();
        e["Fecha"].setAsDateTime(kAhora);
        e["Status"].setAsInteger(0);
        e["id_pedido"].setAsLargeInt(pedido);
        if (pedido > 0) {
            e["Tipo"].setAsString("Pedido");
            const qint64 cliente =
                scalar("select id_cliente from Pedidos where id_pedido = :id", {{"id", pedido}}).toLongLong();
            e["id_cliente"].setAsLargeInt(cliente);
            dm->AbrirListaDirecciones(cliente);
        } else {
            e["id_cliente"].setAsLargeInt(0);
        }
        if (!destinatario.isEmpty())
            e["Destinatario"].setAsString(destinatario);
        e.post();
        e.edit();
        for (int i = 1; i <= lineas; ++i) {
            Dataset& d = dm->fdqEntregasDetalle;
            d.append();
            d["Partida"].setAsInteger(i);
            d["Cantidad"].setAsInteger(i);
            d["Descripcion"].setAsString(QStringLiteral("Linea %1").arg(i));
            d.post();
        }
        boxes.shown.clear();
        frm = std::make_unique<TfrmEditarEntrega>();
        frm->SetIDPedido(pedido);
        mostrar(frm.get());
    }

    // The entry `entrada` of the Insert menu (0 "Desde pedido...", 1 "En blanco"), chosen by keys when
    // the menu pops up.
    static void elegirDelMenu(int entrada)
    {
        alAbrirMenu([entrada](QMenu* m) {
            for (int i = 0; i <= entrada; ++i)
                QTest::keyClick(m, Qt::Key_Down);
            QTest::keyClick(m, Qt::Key_Return);
        });
    }
    // What to do in the order-line picker, its grid focused, when it opens.
    static ModalDriver::Action enSelector(std::function<void(QWidget*, QTableView*)> accion)
    {
        return [accion](QWidget* w) {
            auto* v = w->findChild<QTableView*>("grdPartidasDBTV");
            ASSERT_NE(v, nullptr);
            v->setFocus();
            accion(w, v);
        };
    }

    Dataset& e() { return dm->fdqEntregas; }
    Dataset& d() { return dm->fdqEntregasDetalle; }
    const RecordingPresenter& cajas() const override { return boxes; }

    std::unique_ptr<TfrmEditarEntrega> frm;
};

TEST_F(fEditarEntrega, ShowsTheDeliveryAndItsOrder)
{
    abrir(kPedido, 2, QStringLiteral("Ana"));
    EXPECT_EQ(frm->windowTitle(), "Editar salida");
    EXPECT_EQ(frm->IDPedido(), kPedido);
    EXPECT_EQ(texto("dbtRazonComercial"), "Aceros del Norte SA");
    EXPECT_FALSE(control("lcbPedidos")->isEnabled());
    EXPECT_FALSE(control("btnBuscarPedido")->isVisible());
    EXPECT_FALSE(control("btnQuitarPedido")->isVisible());
    EXPECT_TRUE(control("lcbClientes")->isVisible());
    EXPECT_EQ(control<QPlainTextEdit>("dmmDestinatario")->toPlainText(), "Ana");
    EXPECT_EQ(lineas()->rowCount(), 2);
    EXPECT_FALSE(lineas()->columnVisible(TEdicionMovimiento::Columna("id_pedido_embarque")));
    EXPECT_EQ(lineas()->visibleColumns(),
              QStringList({"grdDetalleDBTVPartida", "grdDetalleDBTVCantidad", "grdDetalleDBTVDescripcion"}));
    EXPECT_EQ(lineas()->navigatorInfo(), "2 de 2");
    zv::test::capturar(frm.get(), QStringLiteral("fEditarEntrega-pedido"));
}

// Without an order there are no addresses to offer: the recipient takes the picker's place, taller.
TEST_F(fEditarEntrega, WithoutAnOrderTheRecipientTakesThePickersPlace)
{
    abrir(kPedido);
    const int arriba = control("lcbClientes")->mapTo(frm.get(), QPoint(0, 0)).y();
    frm.reset();
    abrir(0);
    EXPECT_EQ(frm->IDPedido(), 0);
    EXPECT_FALSE(control("lcbClientes")->isVisible());
    EXPECT_EQ(control("dmmDestinatario")->height(), 109);
    EXPECT_EQ(control("dmmDestinatario")->mapTo(frm.get(), QPoint(0, 0)).y(), arriba);
}

// The header frame shows the delivery's own order, or its label when there is none to show: no
// order, or one that is not among the authorised orders (never another order's texts).
TEST_F(fEditarEntrega, TheHeaderShowsTheOrderOrSaysThereIsNone)
{
    const std::pair<qint64, const char*> casos[] = {
        {kPedido, "Aceros del Norte SA"}, {kPedidoSinLineas, "Banda Sur SC"}, {0, ""}, {13, ""}};
    for (const auto& [pedido, cliente] : casos) {
        SCOPED_TRACE(pedido);
        abrir(pedido);
        const bool conPedido = *cliente != 0;
        EXPECT_EQ(control("lblSinPedido")->isVisible(), !conPedido);
        EXPECT_EQ(control("dbtRazonComercial")->isVisible(), conPedido);
        if (conPedido) {
            EXPECT_EQ(texto("dbtRazonComercial"), cliente);
        }
        frm.reset();
    }
}

// With an order, Insert offers "Desde pedido..." and "En blanco"; a line from the order takes the next
// number, quantity 1 and the text of the order line's first sub-item.
TEST_F(fEditarEntrega, InsertWithAnOrderOffersItsLines)
{
    struct Caso {
        const char* nombre;
        qint64 pedido;
        int entrada;               // menu entry chosen: 0 "Desde pedido...", 1 "En blanco"
        int filaPartida;           // picker row chosen; -1: the picker is left with Esc
        int lineas;                // lines after
        const char* descripcion;   // of the last line
        bool celdaAbierta = false; // Insert typed while a quantity is being typed
    };
    const Caso casos[] = {
        {"the first order line", kPedido, 0, 0, 3, "Motor de 5 HP trifasico"},
        {"the second order line", kPedido, 0, 1, 3, "Lamina"},
        {"an order and a line past 32 bits", kPedidoGrande, 0, 0, 3, "Grua de 3 toneladas"},
        {"the picker left with Esc", kPedido, 0, -1, 2, "Linea 2"},
        {"a blank line", kPedido, 1, -1, 3, ""},
        {"the first order line, Insert typed in an open cell", kPedido, 0, 0, 3, "Motor de 5 HP trifasico",
         true},
        {"a blank line, Insert typed in an open cell", kPedido, 1, -1, 3, "", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(c.pedido, 2, QStringLiteral("Ana"));
        QStringList opciones;
        QString titulo;
        alAbrirMenu([&](QMenu* m) {
            for (QAction* a : m->actions())
                opciones << a->text();
            for (int i = 0; i <= c.entrada; ++i)
                QTest::keyClick(m, Qt::Key_Down);
            QTest::keyClick(m, Qt::Key_Return);
        });
        ModalDriver selector(
            [&](QWidget* w) {
                titulo = w->windowTitle();
                auto* v = w->findChild<QTableView*>("grdPartidasDBTV");
                ASSERT_NE(v, nullptr);
                v->setFocus();
                if (c.filaPartida < 0) {
                    QTest::keyClick(v, Qt::Key_Escape);
                    return;
                }
                for (int i = 0; i < c.filaPartida; ++i)
                    QTest::keyClick(v, Qt::Key_Down);
                QTest::keyClick(v, Qt::Key_Return);
            },
            c.entrada == 0 ? 10000 : 300);
        clicCelda("Cantidad", 1);
        if (c.celdaAbierta)
            teclear("8");
        tecla(Qt::Key_Insert);
        volver();
        EXPECT_EQ(opciones, QStringList({"Desde pedido...", "En blanco"}));
        if (c.celdaAbierta) {
            EXPECT_EQ(d().valueAt(1, d()["Cantidad"].index()).toInt(), 8) << "the typed quantity is kept";
        }
        EXPECT_EQ(selector.ran(), c.entrada == 0);
        if (c.entrada == 0) {
            EXPECT_EQ(titulo, "Seleccionar partida");
        }
        EXPECT_EQ(d().recordCount(), c.lineas);
        if (c.entrada == 1) {
            EXPECT_EQ(d().state(), Dataset::State::Insert);
            EXPECT_TRUE(enCelda("Partida")) << "the blank line is open for typing";
        }
        d().last();
        EXPECT_EQ(d()["Descripcion"].asString(), QString::fromUtf8(c.descripcion));
        if (c.lineas == 3 && c.entrada == 0) {
            EXPECT_EQ(d().state(), Dataset::State::Browse);
            EXPECT_EQ(d()["Partida"].asInteger(), 3);
            EXPECT_EQ(d()["Cantidad"].asInteger(), 1);
            EXPECT_EQ(d()["id_pedido"].asLargeInt(), c.pedido);
        }
        if (c.entrada == 1) {
            EXPECT_TRUE(d()["Partida"].isNull());
            EXPECT_TRUE(d()["Cantidad"].isNull());
        }
        EXPECT_FALSE(dm->fdqPedidoDetalle.active()) << "the order's lines are closed again";
        EXPECT_TRUE(textos().isEmpty()) << textos().join('\n').toStdString();
        frm.reset();
    }
}

// A line being typed when Insert is pressed is posted first and counted in the next number.
TEST_F(fEditarEntrega, ALineFromTheOrderFollowsTheLineBeingTyped)
{
    abrir(kPedido, 1, QStringLiteral("Ana"));
    clicCelda("Cantidad", 0);
    elegirDelMenu(1);
    tecla(Qt::Key_Insert); // "En blanco"
    volver();
    ASSERT_TRUE(enCelda("Partida"));
    teclear("2");
    tecla(Qt::Key_Return); // handed over, the quantity open
    tecla(Qt::Key_Escape); // the quantity left as it is; the line is still being typed
    ASSERT_EQ(d().state(), Dataset::State::Insert);
    elegirDelMenu(0);
    ModalDriver selector(enSelector([](QWidget*, QTableView* v) { QTest::keyClick(v, Qt::Key_Return); }));
    tecla(Qt::Key_Insert); // "Desde pedido..."
    volver();
    EXPECT_TRUE(selector.ran());
    ASSERT_EQ(d().recordCount(), 3);
    QStringList partidas;
    for (d().first(); !d().eof(); d().next())
        partidas << QString::number(d()["Partida"].asInteger()) + u' ' + d()["Descripcion"].asString();
    EXPECT_EQ(partidas, QStringList({"1 Linea 1", "2 ", "3 Motor de 5 HP trifasico"}));
}

// An order without lines: the picker's Aceptar stays off and Enter or a double click chooses nothing.
TEST_F(fEditarEntrega, AnOrderWithoutLinesGivesNothingToChoose)
{
    abrir(kPedidoSinLineas, 0, QStringLiteral("Beto"));
    bool aceptarActivo = true;
    elegirDelMenu(0);
    ModalDriver selector(enSelector([&](QWidget* w, QTableView* v) {
        aceptarActivo = w->findChild<QPushButton*>("btnAceptar")->isEnabled();
        QTest::keyClick(v, Qt::Key_Return);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_TRUE(w->isVisible()) << "nothing chosen, still open";
        QTest::keyClick(v, Qt::Key_Escape);
    }));
    clic(lineas()->view());
    tecla(Qt::Key_Insert);
    volver();
    EXPECT_TRUE(selector.ran());
    EXPECT_FALSE(aceptarActivo);
    EXPECT_EQ(d().recordCount(), 0);
    EXPECT_TRUE(frm->isVisible());
}

// A database error while copying the line is shown with its reason; no half line stays behind.
TEST_F(fEditarEntrega, AFailedCopyShowsWhyAndLeavesNoLine)
{
    abrir(kPedido, 1, QStringLiteral("Ana"));
    sql("drop table Pedidos_Subpartidas");
    elegirDelMenu(0);
    ModalDriver selector(enSelector([](QWidget*, QTableView* v) { QTest::keyClick(v, Qt::Key_Return); }));
    clicCelda("Cantidad", 0);
    tecla(Qt::Key_Insert);
    volver();
    EXPECT_TRUE(selector.ran());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("Pedidos_Subpartidas")) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(d().recordCount(), 1);
    EXPECT_EQ(d().state(), Dataset::State::Browse);
    EXPECT_TRUE(frm->isVisible());
}

// The address picker writes the chosen address as the recipient and is empty again at once; a
// recipient already written is replaced only after a Yes.
TEST_F(fEditarEntrega, AnAddressBecomesTheRecipient)
{
    const QString planta = QStringLiteral(
        "Aceros del Norte SA\r\nAceros\r\nAv. Uno 10 A Centro Monterrey Nuevo León México 64000\r\n"
        "Ana Ruiz, Tel: 81 1111 1111, cel: 811, ana@aceros.mx");
    struct Caso {
        const char* nombre;
        const char* antes;
        std::deque<int> respuestas;
        bool pregunta;
        bool reemplaza;
    };
    const Caso casos[] = {
        {"empty recipient: no question", "", {}, false, true},
        {"a recipient and No (the default)", "Otro", {}, true, false},
        {"a recipient and Yes", "Otro", {zv::ui::mr::Yes}, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(kPedido, 1, QString::fromUtf8(c.antes));
        boxes.answers = c.respuestas;
        // Tab from the invoice and the type reaches the picker; Down opens its list of addresses.
        clic(control("dbtFactura"));
        tecla(Qt::Key_Tab);
        tecla(Qt::Key_Tab);
        ASSERT_EQ(foco(), control("lcbClientes"));
        tecla(Qt::Key_Down);
        elegirDeLista(control<QComboBox>("lcbClientes"),
                      QStringLiteral("Av. Uno 10 A Centro Monterrey Nuevo León México 64000"));
        volver();
        EXPECT_EQ(boxes.shown.size(), c.pregunta ? 1u : 0u);
        if (c.pregunta && !boxes.shown.empty()) {
            EXPECT_EQ(boxes.shown[0].text, "¿Eliminar el destinatario actual?");
            EXPECT_EQ(boxes.shown[0].caption, "Destinatario");
            EXPECT_EQ(boxes.shown[0].style & 0xF00, zv::ui::mb::DefButton2);
            EXPECT_EQ(boxes.shown[0].style & 0xF0, zv::ui::mb::IconWarning);
        }
        EXPECT_EQ(e()["Destinatario"].asString(), c.reemplaza ? planta : QString::fromUtf8(c.antes));
        EXPECT_TRUE(control<zv::ui::DBLookupCombo>("lcbClientes")->keyValue().isNull());
        EXPECT_EQ(control<QComboBox>("lcbClientes")->currentIndex(), -1);
        QTRY_COMPARE(foco(), control("dmmDestinatario"));
        frm.reset();
    }
}

// Empty parts of an address keep their separators; two addresses with one description stay apart.
TEST_F(fEditarEntrega, EmptyAddressPartsKeepTheirSeparators)
{
    sql("update Clientes set Contacto = '', Telefonos = '', Celular = '', Mail = '' where id_cliente = 2");
    sql("insert into Clientes_Direcciones (id_cliente, Descripcion, Calle) values "
        "(2, 'Obra', 'Calle A'), (2, 'Obra', 'Calle B')");
    abrir(kPedidoSinLineas);
    for (const char* calle : {"Calle B", "Calle A"}) {
        boxes.answers = {zv::ui::mr::Yes};
        control("lcbClientes")->setFocus();
        tecla(Qt::Key_Down);
        elegirDeLista(control<QComboBox>("lcbClientes"), QString::fromLatin1(calle));
        volver();
        EXPECT_TRUE(e()["Destinatario"].asString().contains(QString::fromLatin1(calle)));
    }
    EXPECT_EQ(e()["Destinatario"].asString(), "Banda Sur SC\r\nBanda\r\nCalle A\r\n, Tel: , cel: , ");
}

TEST_F(EditoresDemoPictures, DeliveryOfAnOrder)
{
    const qint64 id = conMasLineas("Pedidos_Embarques", "Pedidos_EmbarquesDetalle", "id_pedido_embarque",
                                   "t.id_pedido in (select id_pedido from Pedidos where Status = 1)");
    ASSERT_GT(id, 0);
    dm->AbrirEntregas(0);
    dm->AbrirEntregasEdicion(id);
    dm->AbrirListaDirecciones(dm->fdqEntregas["id_cliente"].asLargeInt());
    dm->fdqEntregas.edit();
    TfrmEditarEntrega frm;
    frm.SetIDPedido(dm->fdqEntregas["id_pedido"].asLargeInt());
    mostrarYCapturar(frm, QStringLiteral("fEditarEntrega-demo"));
    // A description open in its cell (F2), then the Insert menu of a delivery of an order.
    QTableView* v = frm.findChild<zv::ui::DataGrid*>("grdDetalle")->view();
    const QModelIndex celda = v->model()->index(
        0, frm.findChild<zv::ui::DataGrid*>("grdDetalle")->modelColumn("grdDetalleDBTVDescripcion"));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(celda).center());
    QTest::keyClick(v, Qt::Key_F2);
    QTRY_VERIFY(qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()));
    capturar(&frm, QStringLiteral("fEditarEntrega-demo-memo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EditorMovimiento::alAbrirMenu([&](QMenu* m) {
        capturar(&frm, QStringLiteral("fEditarEntrega-demo-insertar"));
        capturar(m, QStringLiteral("fEditarEntrega-demo-menu"));
        QTest::keyClick(m, Qt::Key_Escape);
    });
    QTest::keyClick(v, Qt::Key_Insert);
}

} // namespace
} // namespace zv::test
