/*
 * Exercises the order-header frame TfraPedidoDatos over the order data module, with the
 * authorised-orders list opened before the frame is built. Each test works the frame through
 * SetIDPedido, the look-up's keys, the clear button or the modal picker, then reads IDPedido, the
 * list's current row and the shown texts. It also counts how often the frame's OnChange fires.
 * Controles finds the frame's children by component name afresh on each c() call. muestraPedido
 * checks that the "no order" label and the five order texts never show together.
 */
#include "sales/screens/fPedidoDatos.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/ListLookupCombo.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/support/ModalDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace zv::test {
namespace {

// Two authorised orders and a new one, which the authorised list leaves out.
class fPedidoDatos : public dZarvekPedidosFixture {
public:
    // The frame is made only after AbrirPedidos(true) has filled the list, so its look-up starts
    // from the two authorised orders that ANewFrameSaysNothingUntilItsValueChanges counts.
    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
        // Orders 11 and 12 (folios 501 and 502) have Status 1; order 13 has Status 0 and must stay
        // out of the look-up.
        sql("insert into Pedidos (id_pedido, Folio, Status, id_cliente, Fecha, id_usuariovendedor) values "
            "(11, 501, 1, 1, '2026-03-01', 1), (12, 502, 1, 2, '2026-03-02', 1), "
            "(13, 503, 0, 1, '2026-03-03', 1)");
        dm->AbrirPedidos(true);
        frame = std::make_unique<TfraPedidoDatos>();
        // Every test reads `cambios` to see how many times the frame told its owner of a change,
        // so an extra or missing call shows up as a wrong count.
        frame->OnChange = [this](QObject*) { ++cambios; };
        frame->resize(640, 59);
        frame->show();
        // Focus and key clicks need a shown, exposed window; the ASSERT stops the test here rather
        // than letting later key checks fail for an unrelated reason.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    void TearDown() override
    {
        // The frame is destroyed first, while the data module it reads from and dmZarvek still
        // exist.
        frame.reset();
        dmZarvek = nullptr;
        dZarvekPedidosFixture::TearDown();
    }
    // The frame's controls by their component names.
    struct Controles {
        QWidget* f;
        template <typename T = QWidget> T* w(const char* n) const
        {
            // A missing control records a failure that names it and returns nullptr, so the test
            // reports which component name was not found.
            T* r = f->findChild<T*>(QString::fromLatin1(n));
            EXPECT_NE(r, nullptr) << n;
            return r;
        }
        // Default member initialisers run in declaration order after `f` is set by c(), so `f`
        // must stay the first member.
        QLabel* lblSinPedido = w<QLabel>("lblSinPedido");
        zv::ui::ListLookupCombo* lcbPedidos = w<zv::ui::ListLookupCombo>("lcbPedidos");
        QToolButton* btnQuitarPedido = w<QToolButton>("btnQuitarPedido");
        QToolButton* btnBuscarPedido = w<QToolButton>("btnBuscarPedido");
        QLabel* dbtFecha = w<QLabel>("dbtFecha");
        QLabel* dbtRazonComercial = w<QLabel>("dbtRazonComercial");
        QLabel* dbtVendedor = w<QLabel>("dbtVendedor");
        QLabel* dbtIDPedido = w<QLabel>("dbtIDPedido");
        QLabel* dbtIDCliente = w<QLabel>("dbtIDCliente");
    };
    Controles c() { return Controles{frame.get()}; }
    // Which of the label and the five order texts show.
    bool muestraPedido()
    {
        // For each of the five texts, its visibility must be the opposite of the label's; the
        // return value is whether the client name shows, which stands for all five.
        for (QWidget* t : {static_cast<QWidget*>(c().dbtFecha), static_cast<QWidget*>(c().dbtRazonComercial),
                           static_cast<QWidget*>(c().dbtVendedor), static_cast<QWidget*>(c().dbtIDPedido),
                           static_cast<QWidget*>(c().dbtIDCliente)})
            EXPECT_NE(t->isVisible(), c().lblSinPedido->isVisible()) << t->objectName().toStdString();
        return c().dbtRazonComercial->isVisible();
    }
    // The id on the list's current row, so a test can check that the frame moved the shared list
    // and not only its own value.
    qint64 filaLista() { return dm->fdqListaPedidos["id_pedido"].asLargeInt(); }

    std::unique_ptr<TfraPedidoDatos> frame;
    int cambios = 0;
};

TEST_F(fPedidoDatos, ANewFrameSaysNothingUntilItsValueChanges)
{
    EXPECT_FALSE(c().lblSinPedido->isVisible());
    // An id of 0 means no order, and nothing fires OnChange at construction.
    EXPECT_EQ(frame->IDPedido(), 0);
    EXPECT_EQ(c().lcbPedidos->count(), 2) << "only authorised orders";
    EXPECT_EQ(cambios, 0);
}

TEST_F(fPedidoDatos, SettingTheIdShowsTheOrderAndTellsTheOwnerOnce)
{
    frame->SetIDPedido(12);
    EXPECT_EQ(frame->IDPedido(), 12);
    EXPECT_EQ(filaLista(), 12);
    EXPECT_TRUE(muestraPedido());
    EXPECT_EQ(c().dbtRazonComercial->text(), "Banda Sur SC");
    EXPECT_EQ(c().lcbPedidos->currentText(), "502");
    EXPECT_EQ(cambios, 1);

    // Setting the value the frame already holds must not call OnChange.
    frame->SetIDPedido(12);
    EXPECT_EQ(cambios, 1) << "the same value again is no change";

    frame->SetIDPedido(0x1'0000'000C); // 2^32 + 12: not in the list, never cut to 12
    EXPECT_EQ(frame->IDPedido(), 0x1'0000'000C);
    EXPECT_FALSE(muestraPedido()) << "an id not in the list shows no order's texts";
    // Going from 12 to the large id is a real change, so the count rises to 2.
    EXPECT_EQ(cambios, 2);
}

// The keys and buttons that clear or choose, as a table of roads from an order shown to the result.
TEST_F(fPedidoDatos, KeysAndButtonsClearOrChoose)
{
    // `esperado` is the id the frame should hold after `accion`; 0 means the order was cleared.
    struct Caso {
        const char* nombre;
        std::function<void(fPedidoDatos&)> accion;
        qint64 esperado;
    };
    const Caso casos[] = {
        {"Delete in the look-up",
         [](fPedidoDatos& t) {
             t.c().lcbPedidos->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
         },
         0},
        {"clear button", [](fPedidoDatos& t) { QTest::mouseClick(t.c().btnQuitarPedido, Qt::LeftButton); },
         0},
        {"arrow down in the look-up",
         [](fPedidoDatos& t) {
             t.c().lcbPedidos->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
         },
         12},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts from order 11 and resets the counter, so it measures exactly its own
        // single change. Down from folio 501 lands on folio 502, which is order 12.
        frame->SetIDPedido(11);
        cambios = 0;
        caso.accion(*this);
        EXPECT_EQ(frame->IDPedido(), caso.esperado);
        EXPECT_EQ(muestraPedido(), caso.esperado != 0);
        EXPECT_EQ(cambios, 1);
        // The list row is only checked when an order was chosen; a cleared frame leaves the row
        // wherever it was.
        if (caso.esperado) {
            EXPECT_EQ(filaLista(), caso.esperado);
        }
    }
}

TEST_F(fPedidoDatos, ThePickerChoosesFromTheKeyboard)
{
    // Ctrl+End then Return picks the picker's last row, which is order 12 among the two authorised
    // orders.
    ModalDriver driver([](QWidget* w) {
        auto* vista = w->findChild<QTableView*>("grdPedidosDBTV");
        ASSERT_NE(vista, nullptr);
        w->activateWindow();
        vista->setFocus();
        QTest::keyClick(vista, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(vista, Qt::Key_Return);
    });
    c().btnBuscarPedido->setFocus();
    // Space on the focused button opens the picker, and the driver works it while the modal loop
    // runs.
    QTest::keyClick(c().btnBuscarPedido, Qt::Key_Space);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(driver.title(), "Lista de pedidos");
    EXPECT_EQ(frame->IDPedido(), 12);
    EXPECT_EQ(c().dbtRazonComercial->text(), "Banda Sur SC");
    EXPECT_EQ(cambios, 1);
}

TEST_F(fPedidoDatos, ACancelledPickerChangesNothing)
{
    frame->SetIDPedido(11);
    cambios = 0;
    // Esc rejects the picker, so the id stays 11 and OnChange is never called.
    ModalDriver driver([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    QTest::mouseClick(c().btnBuscarPedido, Qt::LeftButton);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(frame->IDPedido(), 11);
    EXPECT_EQ(cambios, 0);
}

// Thousands of authorised orders: the look-up reads them a page at a time and is worked by keys: a
// folio typed, the arrows, Home and End, Delete, and the picker's find panel.
TEST_F(fPedidoDatos, AHeaderOverThousandsOfOrdersIsWorkedByKeys)
{
    // Adds 2500 authorised orders: ids 101 to 2600 and folios 1001 to 3500, with the client
    // alternating through 1 + i % 2. For example, i = 1250 gives order 1350, folio 2250, client 1.
    sql("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2500) "
        "insert into Pedidos (id_pedido, Folio, Status, id_cliente, Fecha, id_usuariovendedor) "
        "select 100 + i, 1000 + i, 1, 1 + i % 2, '2026-01-01', 1 from n");
    // The list is reopened and a new frame replaces the old one, so the look-up holds 2500 + 2 =
    // 2502 authorised rows.
    dm->AbrirPedidos(true);
    frame = std::make_unique<TfraPedidoDatos>();
    frame->OnChange = [this](QObject*) { ++cambios; };
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    EXPECT_EQ(c().lcbPedidos->count(), 2502);

    // Each key goes to whatever widget holds the focus at that moment.
    const auto teclas = [this](std::initializer_list<Qt::Key> ks) {
        for (Qt::Key k : ks)
            QTest::keyClick(QApplication::focusWidget(), k);
    };
    frame->activateWindow();
    c().lcbPedidos->setFocus();
    QTest::keyClicks(c().lcbPedidos, "2250"); // the folio of order 1350
    EXPECT_EQ(frame->IDPedido(), 1350);
    EXPECT_EQ(c().lcbPedidos->currentText(), "2250");
    EXPECT_TRUE(muestraPedido());
    EXPECT_EQ(c().dbtRazonComercial->text(), "Aceros del Norte SA");
    // Two Downs from folio 2250 give 2252, which is order 1352 (i = 1252, client 1). One Up gives
    // order 1351 (i = 1251, client 2).
    teclas({Qt::Key_Down, Qt::Key_Down});
    EXPECT_EQ(frame->IDPedido(), 1352);
    EXPECT_EQ(c().dbtIDPedido->text(), "1352");
    EXPECT_EQ(c().dbtRazonComercial->text(), "Aceros del Norte SA");
    teclas({Qt::Key_Up});
    EXPECT_EQ(c().dbtRazonComercial->text(), "Banda Sur SC");
    // End reaches the last folio in the list, 3500.
    teclas({Qt::Key_End});
    EXPECT_EQ(c().lcbPedidos->currentText(), "3500");
    teclas({Qt::Key_Home});
    EXPECT_EQ(frame->IDPedido(), 11) << "folio 501 comes first";
    teclas({Qt::Key_Delete});
    EXPECT_EQ(frame->IDPedido(), 0);
    EXPECT_FALSE(muestraPedido());
    // The folios are 501, 502 and 1001 to 3500, so "9" matches none and the frame stays cleared.
    QTest::keyClicks(c().lcbPedidos, "9");
    EXPECT_EQ(frame->IDPedido(), 0) << "no folio starts with 9";

    // The picker, narrowed by typing into its find panel and chosen with Enter.
    ModalDriver driver([](QWidget* w) {
        w->activateWindow();
        auto* buscador = w->findChild<QLineEdit*>("findPanel");
        ASSERT_NE(buscador, nullptr);
        buscador->setFocus();
        QTest::keyClicks(buscador, "2250");
        auto* vista = w->findChild<QTableView*>("grdPedidosDBTV");
        // QTRY_COMPARE waits until the find panel's filter has been applied and a single row
        // remains.
        QTRY_COMPARE(vista->model()->rowCount(), 1);
        vista->setFocus();
        QTest::keyClick(vista, Qt::Key_Return);
    });
    c().btnBuscarPedido->setFocus();
    QTest::keyClick(c().btnBuscarPedido, Qt::Key_Space);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(frame->IDPedido(), 1350);
    EXPECT_TRUE(muestraPedido());
}

} // namespace
} // namespace zv::test
