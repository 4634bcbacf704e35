/*
 * Checks the parcel editor dialog TfrmPedidoEditarPaqueteria in read-only mode. SetUp stores an
 * outside-carrier delivery on a new order, with payment "Pagado" and cost 120, and opens the
 * carrier list. The test then drives the modal dialog with keys and clicks, and closes it with
 * Esc. Afterwards the order must hold exactly what it held before.
 */
#include "sales/screens/fPedidoEditarPaqueteria.h"

#include "platform/ui/BusyCursor.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/support/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace zv::test {
namespace {

class fPedidoEditarPaqueteria : public dZarvekPedidosFixture {
protected:
    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
        sql("insert into paqueterias (id_paqueteria, Nombre) values (31, 'Envíos Rápidos'), (32, 'Fletes')");
        nuevoPedido(kClienteLista);
        // This mode is index 2 of the mode box, the one that enables the carrier's controls and
        // the cost.
        dm->fdqPedidos["Modo_Entrega"].setAsString("Transporte o paqueteria externa");
        dm->fdqPedidos["Paqueteria_Pago"].setAsString("Pagado");
        dm->fdqPedidos["Costo_Paqueteria"].setAsString("120");
        dm->fdqPaqueteria.open();
        boxes.shown.clear();
    }
    QString pedido(const char* campo) const { return dm->fdqPedidos[QString::fromLatin1(campo)].asString(); }
};

// Read-only keeps the enabling of the stored mode, but no key or click changes a value; Tab still
// walks the controls and Esc closes.
TEST_F(fPedidoEditarPaqueteria, ReadOnlyShowsTheEnablingButTakesNoValue)
{
    ModalDriver driver([&](QWidget* w) {
        auto* modo = w->findChild<QComboBox*>("dcbModoEntrega");
        auto* pago = w->findChild<QComboBox*>("dcbPaqueteriaPago");
        auto* factura = w->findChild<QCheckBox*>("dchSolicitarFacturaPaqueteria");
        auto* costo = w->findChild<QLineEdit*>("dceCostoPaqueteria");
        EXPECT_EQ(modo->currentIndex(), 2);
        // Read-only leaves every control enabled, as the stored mode asks, instead of disabling
        // them.
        for (QWidget* c : std::initializer_list<QWidget*>{modo, pago, factura, costo})
            EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
        modo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(modo, Qt::Key_Up);
        QTest::mouseClick(factura, Qt::LeftButton);
        QTest::keyClick(w, Qt::Key_Tab);
        EXPECT_NE(w->focusWidget(), modo);
        pago->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pago, Qt::Key_Down);
        costo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(costo, "9");
        // Neither the Up key nor the click on the invoice box took effect.
        EXPECT_EQ(modo->currentIndex(), 2);
        EXPECT_FALSE(factura->isChecked());
        // Esc rejects the dialog, which is why execModal returns QDialog::Rejected.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    TfrmPedidoEditarPaqueteria dlg;
    dlg.setReadOnly(true);
    EXPECT_TRUE(dlg.ReadOnly());
    EXPECT_EQ(zv::ui::execModal(dlg), QDialog::Rejected);
    EXPECT_TRUE(driver.ran());
    EXPECT_FALSE(driver.failed());
    EXPECT_EQ(pedido("Modo_Entrega"), "Transporte o paqueteria externa");
    EXPECT_EQ(pedido("Paqueteria_Pago"), "Pagado");
    EXPECT_EQ(pedido("Costo_Paqueteria"), "120");
    // The invoice field stays null: the click wrote nothing to it, not even false.
    EXPECT_TRUE(dm->fdqPedidos["SOLICITAR_FACTURA_PAQUETERIA"].isNull());
}

} // namespace
} // namespace zv::test
