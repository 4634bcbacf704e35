// The delivery editor at the keyboard: the shown editor over a delivery opened in the cache as the
// deliveries screen opens it, focus put where a person puts it, keys and clicks sent to the focused
// widget.
#include "sales/screens/fEditarEntrega.h"

#include "db/Schema.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessagePresenter.h"
#include "sales/screens/uEditarMovimiento.h"
#include "tests/host/Capturas.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/sales/screens/EditorMovimientoTestUtil.h"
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
            "(4294967307, 503, 1, 1, '2026-03-03', 1)");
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

// Aceptar checks the recipient first, then the lines, and closes only when both pass. What is being
// typed counts: the recipient memo's text and a line not yet posted.
TEST_F(fEditarEntrega, AcceptRefusesWithoutRecipientThenWithoutLines)
{
    struct Caso {
        const char* nombre;
        const char* destinatario; // typed into the memo
        int lineas;               // posted before
        bool lineaSinPublicar;    // one more typed into the grid, its cell still open
        const char* mensaje;      // empty: closes with OK
    };
    const Caso casos[] = {
        {"nothing", "", 0, false, "Debe escribir o seleccionar Destinatario para poder continuar"},
        {"lines without a recipient", "", 2, false,
         "Debe escribir o seleccionar Destinatario para poder continuar"},
        {"recipient without lines", "Ana Ruiz", 0, false, "No puede guardar sin detalle la entrega."},
        {"recipient and lines", "Ana Ruiz", 1, false, ""},
        {"recipient and a line still being typed", "Ana Ruiz", 0, true, ""},
        {"blanks are a recipient", "   ", 1, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(0, c.lineas);
        clic(control("dmmDestinatario"));
        escribir(QString::fromUtf8(c.destinatario));
        if (c.lineaSinPublicar) {
            clic(lineas()->view());
            tecla(Qt::Key_Insert);
            volver();
            escribir("7");
            tecla(Qt::Key_Tab);
            escribir("2");
            ASSERT_EQ(d().state(), Dataset::State::Insert);
        }
        QTest::mouseClick(control("btnAceptar"), Qt::LeftButton);
        if (QString::fromUtf8(c.mensaje).isEmpty()) {
            EXPECT_TRUE(textos().isEmpty()) << textos().join('\n').toStdString();
            EXPECT_FALSE(frm->isVisible());
            EXPECT_EQ(frm->result(), QDialog::Accepted);
            EXPECT_EQ(e()["Destinatario"].asString(), QString::fromUtf8(c.destinatario));
            EXPECT_EQ(d().state(), Dataset::State::Browse) << "the typed line is posted, not lost";
            EXPECT_EQ(d().recordCount(), std::max(c.lineas, 1));
            if (c.lineaSinPublicar) {
                EXPECT_EQ(d()["Partida"].asInteger(), 7);
                EXPECT_EQ(d()["Cantidad"].asInteger(), 2);
            }
        } else {
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensaje)});
            EXPECT_TRUE(frm->isVisible());
            if (QString::fromUtf8(c.mensaje) == kRequerido) {
                EXPECT_EQ(foco(), control("dmmDestinatario"));
            }
        }
        frm.reset();
    }
}

// Esc leaves the editor without a question and without touching the cache; so do a click on
// Cancelar and Space on it.
TEST_F(fEditarEntrega, EscAndCancelarCloseWithCancelAndValidateNothing)
{
    const std::pair<const char*, std::function<void(fEditarEntrega&)>> casos[] = {
        {"Esc in the recipient",
         [](fEditarEntrega& t) {
             t.clic(t.control("dmmDestinatario"));
             tecla(Qt::Key_Escape);
         }},
        {"click on Cancelar",
         [](fEditarEntrega& t) { QTest::mouseClick(t.control("btnCancelar"), Qt::LeftButton); }},
        {"Space on Cancelar",
         [](fEditarEntrega& t) {
             t.control("btnCancelar")->setFocus();
             tecla(Qt::Key_Space);
         }},
    };
    for (const auto& [nombre, cerrar] : casos) {
        SCOPED_TRACE(nombre);
        abrir(0);
        cerrar(*this);
        EXPECT_FALSE(frm->isVisible());
        EXPECT_EQ(frm->result(), QDialog::Rejected);
        EXPECT_TRUE(textos().isEmpty());
        frm.reset();
    }
}

// A line typed from the keyboard in a delivery without an order: Insert opens the line number, Tab
// walks to the quantity and the description, Enter there starts a new line of text, Ctrl+Enter
// hands it over.
TEST_F(fEditarEntrega, ALineIsTypedFromTheKeyboard)
{
    abrir(0, 0, QStringLiteral("Ana"));
    clic(control("dteNotas"));
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(lineas()->isAncestorOf(foco()));
    tecla(Qt::Key_Insert);
    volver();
    ASSERT_TRUE(enCelda("Partida"));
    escribir("1");
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(enCelda("Cantidad"));
    escribir("12");
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(enCelda("Descripcion"));
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(foco()), nullptr) << "a memo in the cell";
    escribir("Tornillo");
    tecla(Qt::Key_Return);
    escribir("de acero");
    tecla(Qt::Key_Return, Qt::ControlModifier);
    // Past the last cell a new line starts, which nobody types into.
    EXPECT_TRUE(enCelda("Partida"));
    EXPECT_EQ(lineas()->view()->currentIndex().row(), 1);
    QTest::mouseClick(control("btnAceptar"), Qt::LeftButton);
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    EXPECT_EQ(d().recordCount(), 1) << "the empty row after the last cell is not a line";
    EXPECT_EQ(d()["Partida"].asInteger(), 1);
    EXPECT_EQ(d()["Cantidad"].asInteger(), 12);
    EXPECT_EQ(d()["Descripcion"].asString(), "Tornillo\nde acero");
    EXPECT_EQ(d()["id_pedido"].asLargeInt(), 0);
}

// The lines grid at the keyboard, one road per row.
TEST_F(fEditarEntrega, LinesGridKeys)
{
    struct Caso {
        const char* nombre;
        std::function<void(fEditarEntrega&)> teclas;
        std::deque<int> respuestas;
        int lineas;           // left in the cache
        const char* cantidad; // of the first line
        const char* pregunta; // the box asked, if any
        bool abierto;         // the editor still open
    };
    const Caso casos[] = {
        {"F2 opens the number on its value, Enter keeps it",
         [](fEditarEntrega& t) {
             t.clicCelda("Cantidad", 0);
             tecla(Qt::Key_F2);
             EXPECT_EQ(editor(), "1");
             tecla(Qt::Key_Return);
         },
         {},
         2,
         "1",
         "",
         true},
        {"typing into a number cell replaces it",
         [](fEditarEntrega& t) {
             t.clicCelda("Cantidad", 0);
             escribir("25");
             tecla(Qt::Key_Return);
         },
         {},
         2,
         "25",
         "",
         true},
        {"letters do not go into a number cell",
         [](fEditarEntrega& t) {
             t.clicCelda("Cantidad", 0);
             escribir("4x");
             tecla(Qt::Key_Return);
         },
         {},
         2,
         "4",
         "",
         true},
        {"Esc first drops the open cell, then the row's change, then closes",
         [](fEditarEntrega& t) {
             t.clicCelda("Cantidad", 0);
             escribir("9");
             tecla(Qt::Key_Return); // handed over, the description open
             EXPECT_EQ(t.d()["Cantidad"].asInteger(), 9);
             tecla(Qt::Key_Escape);
             EXPECT_EQ(t.d()["Cantidad"].asInteger(), 9);
             EXPECT_EQ(t.d().state(), Dataset::State::Edit);
             tecla(Qt::Key_Escape);
             EXPECT_EQ(t.d()["Cantidad"].asInteger(), 1);
             EXPECT_TRUE(t.frm->isVisible());
             tecla(Qt::Key_Escape);
         },
         {},
         2,
         "1",
         "",
         false},
        {"Delete asks, No is the default",
         [](fEditarEntrega& t) {
             t.clicCelda("Cantidad", 0);
             tecla(Qt::Key_Delete);
         },
         {},
         2,
         "1",
         "¿Eliminar el registro?",
         true},
        {"Ctrl+Delete answered Yes deletes",
         [](fEditarEntrega& t) {
             t.clicCelda("Cantidad", 0);
             tecla(Qt::Key_Delete, Qt::ControlModifier);
         },
         {zv::ui::mr::Yes},
         1,
         "2",
         "¿Eliminar el registro?",
         true},
        {"Ctrl+Delete from an open cell answered Yes deletes",
         [](fEditarEntrega& t) {
             t.clicCelda("Cantidad", 0);
             escribir("5");
             tecla(Qt::Key_Delete, Qt::ControlModifier);
         },
         {zv::ui::mr::Yes},
         1,
         "2",
         "¿Eliminar el registro?",
         true},
        {"Insert then Esc leaves no line",
         [](fEditarEntrega& t) {
             t.clicCelda("Cantidad", 0);
             tecla(Qt::Key_Insert);
             t.volver();
             tecla(Qt::Key_Escape);
             tecla(Qt::Key_Escape);
         },
         {},
         2,
         "1",
         "",
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(0, 2, QStringLiteral("Ana"));
        boxes.answers = c.respuestas;
        c.teclas(*this);
        EXPECT_EQ(d().recordCount(), c.lineas);
        d().first();
        EXPECT_EQ(QString::number(d()["Cantidad"].asInteger()), QString::fromUtf8(c.cantidad));
        EXPECT_EQ(textos(), QString::fromUtf8(c.pregunta).isEmpty()
                                ? QStringList()
                                : QStringList{QString::fromUtf8(c.pregunta)});
        if (!boxes.shown.empty()) {
            EXPECT_EQ(boxes.shown[0].style & 0xF00, zv::ui::mb::DefButton2);
        }
        EXPECT_EQ(frm->isVisible(), c.abierto);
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
        int entrada;             // menu entry chosen: 0 "Desde pedido...", 1 "En blanco"
        int filaPartida;         // picker row chosen; -1: the picker is left with Esc
        int lineas;              // lines after
        const char* descripcion; // of the last line
    };
    const Caso casos[] = {
        {"the first order line", kPedido, 0, 0, 3, "Motor de 5 HP trifasico"},
        {"the second order line", kPedido, 0, 1, 3, "Lamina"},
        {"an order and a line past 32 bits", kPedidoGrande, 0, 0, 3, "Grua de 3 toneladas"},
        {"the picker left with Esc", kPedido, 0, -1, 2, "Linea 2"},
        {"a blank line", kPedido, 1, -1, 3, ""},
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
        tecla(Qt::Key_Insert);
        volver();
        EXPECT_EQ(opciones, QStringList({"Desde pedido...", "En blanco"}));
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
    alAbrirMenu([](QMenu* m) {
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
    });
    tecla(Qt::Key_Insert); // "En blanco"
    volver();
    ASSERT_TRUE(enCelda("Partida"));
    escribir("2");
    tecla(Qt::Key_Return); // handed over, the quantity open
    tecla(Qt::Key_Escape); // the quantity left as it is; the line is still being typed
    ASSERT_EQ(d().state(), Dataset::State::Insert);
    alAbrirMenu([](QMenu* m) {
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
    });
    ModalDriver selector([](QWidget* w) {
        auto* v = w->findChild<QTableView*>("grdPartidasDBTV");
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Return);
    });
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
    alAbrirMenu([](QMenu* m) {
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
    });
    ModalDriver selector([&](QWidget* w) {
        aceptarActivo = w->findChild<QPushButton*>("btnAceptar")->isEnabled();
        auto* v = w->findChild<QTableView*>("grdPartidasDBTV");
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Return);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_TRUE(w->isVisible()) << "nothing chosen, still open";
        QTest::keyClick(v, Qt::Key_Escape);
    });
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
    alAbrirMenu([](QMenu* m) {
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
    });
    ModalDriver selector([](QWidget* w) {
        auto* v = w->findChild<QTableView*>("grdPartidasDBTV");
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Return);
    });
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

// Inputs stop at the column sizes; nothing longer reaches the cache.
TEST_F(fEditarEntrega, InputsStopAtTheirColumnSizes)
{
    abrir(0, 1, QStringLiteral("Ana"));
    const std::pair<const char*, int> campos[] = {{"dteNotas", 255},
                                                  {"dbtFactura", 20},
                                                  {"dbtPlacas", 10},
                                                  {"dbtTransporte", 50},
                                                  {"dbtConductor", 100}};
    for (const auto& [control_, tam] : campos) {
        SCOPED_TRACE(control_);
        clic(control(control_));
        escribir(QString(tam + 5, u'x'));
        tecla(Qt::Key_Tab);
    }
    QTest::mouseClick(control("btnAceptar"), Qt::LeftButton);
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    for (const auto& [campo, tam] :
         {std::pair{"Notas", 255}, {"Factura", 20}, {"Placas", 10}, {"Transporte", 50}, {"Conductor", 100}})
        EXPECT_EQ(e()[QString::fromLatin1(campo)].asString(), QString(tam, u'x')) << campo;
}

// The editor over a delivery of the demo data, for a look under Xvfb (ZV_CAPTURAS).
TEST(fEditarEntregaDemo, DemoDelivery)
{
    if (qEnvironmentVariableIsEmpty("ZV_CAPTURAS"))
        GTEST_SKIP() << "captures only";
    TestDatabase db;
    zv::db::fillDemoData(db.path(), 30);
    QTemporaryDir cfg;
    const QByteArray antes = qgetenv("ZARVEK_CONFIG_DIR");
    qputenv("ZARVEK_CONFIG_DIR", cfg.path().toUtf8());
    QFile ini(cfg.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[DB]\nServidor=\nBase=" + db.path().toUtf8() + "\n");
    ini.close();
    RecordingPresenter cajas;
    {
        TdmZarvek dm;
        ASSERT_TRUE(dm.AbrirDB());
        dm.Usuario().SetIDUsuario(1);
        dmZarvek = &dm;
        // The delivery of an authorised order with the most lines.
        const qint64 id =
            dm.fdcMain()
                .scalar("select e.id_pedido_embarque from Pedidos_Embarques e "
                        "join Pedidos p on p.id_pedido = e.id_pedido "
                        "join Pedidos_EmbarquesDetalle d on d.id_pedido_embarque = e.id_pedido_embarque "
                        "where p.Status = 1 group by e.id_pedido_embarque "
                        "order by count(*) desc, e.id_pedido_embarque limit 1")
                .toLongLong();
        ASSERT_GT(id, 0);
        dm.AbrirEntregas(0);
        dm.AbrirEntregasEdicion(id);
        const qint64 pedido = dm.fdqEntregas["id_pedido"].asLargeInt();
        dm.AbrirListaDirecciones(dm.fdqEntregas["id_cliente"].asLargeInt());
        dm.fdqEntregas.edit();
        {
            TfrmEditarEntrega frm;
            frm.SetIDPedido(pedido);
            frm.show();
            QApplication::setActiveWindow(&frm);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
            capturar(&frm, QStringLiteral("fEditarEntrega-demo"));
        }
        dmZarvek = nullptr;
    }
    if (antes.isNull())
        qunsetenv("ZARVEK_CONFIG_DIR");
    else
        qputenv("ZARVEK_CONFIG_DIR", antes);
}

} // namespace
} // namespace zv::test
