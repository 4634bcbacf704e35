// The order-line picker of the delivery editor: the chosen line is left current, and an empty
// picker hands back nothing.
#include "sales/screens/fSeleccionarPedidoPartida.h"

#include "platform/ui/BusyCursor.h"
#include "tests/sales/screens/SelectoresTestUtil.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

namespace zv::test {
namespace {

TEST_F(DialogosEntrega, ThePickerLeavesTheChosenLineCurrent)
{
    // Each case moves Down one row from the first line before choosing, so the line it expects,
    // 22, is the row after the first in fdqPedidoDetalle.
    abrirPartidas(11);
    struct Caso {
        const char* nombre;
        std::function<void(QTableView*)> elegir;
        int resultado;
        // The id_pedidodetalle expected to be current once the dialog closes; -1 means no line is
        // checked, since the check at the end runs only for values above 0.
        qint64 linea;
    };
    const Caso casos[] = {
        {"Down and Enter",
         [](QTableView* v) {
             QTest::keyClick(v, Qt::Key_Down);
             QTest::keyClick(v, Qt::Key_Return);
         },
         QDialog::Accepted, 22},
        {"double click",
         [](QTableView* v) {
             QTest::keyClick(v, Qt::Key_Down);
             dobleClicEnFilaActual(v);
         },
         QDialog::Accepted, 22},
        {"Esc",
         [](QTableView* v) {
             QTest::keyClick(v, Qt::Key_Down);
             QTest::keyClick(v, Qt::Key_Escape);
         },
         QDialog::Rejected, -1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The cursor is put back on the first line for every case, because an accepted case leaves
        // it on 22 and the next Down would then land elsewhere.
        dm->fdqPedidoDetalle.first();
        ModalDriver driver([&](QWidget* w) {
            auto* v = w->findChild<QTableView*>("grdPartidasDBTV");
            // An ASSERT inside the lambda returns only from the lambda, so a missing grid fails
            // the case without sending any keys.
            ASSERT_NE(v, nullptr);
            v->setFocus();
            caso.elegir(v);
        });
        TfrmSeleccionarPedidoPartida dlg;
        EXPECT_EQ(zv::ui::execModal(dlg), caso.resultado);
        EXPECT_EQ(driver.title(), "Seleccionar partida");
        // After Esc the position of the cursor is not checked, only that the dialog was rejected.
        if (caso.linea > 0) {
            EXPECT_EQ(dm->fdqPedidoDetalle["id_pedidodetalle"].asLargeInt(), caso.linea);
        }
    }
}

// An empty picker has no line to hand back: Aceptar stays off, and Enter or a double click leaves it
// open until Esc.
TEST_F(DialogosEntrega, AnEmptyPickerAcceptsNothing)
{
    abrirPartidas(12);
    // Both flags start at the opposite of the expected values, so a callback that never runs fails
    // the checks below.
    bool aceptar = true;
    bool abierto = false;
    ModalDriver driver([&](QWidget* w) {
        aceptar = w->findChild<QPushButton*>("btnAceptar")->isEnabled();
        auto* v = w->findChild<QTableView*>("grdPartidasDBTV");
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Return);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        // Visibility is read after Enter and the double click but before Esc, so it shows that
        // neither of them closed the empty picker.
        abierto = w->isVisible();
        // Esc is the only close, so execModal's Rejected result confirms that nothing was accepted
        // earlier.
        QTest::keyClick(v, Qt::Key_Escape);
    });
    TfrmSeleccionarPedidoPartida dlg;
    EXPECT_EQ(zv::ui::execModal(dlg), QDialog::Rejected);
    EXPECT_TRUE(driver.ran());
    EXPECT_FALSE(aceptar);
    EXPECT_TRUE(abierto);
}

} // namespace
} // namespace zv::test
