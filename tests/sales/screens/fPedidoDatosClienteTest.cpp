#include "sales/screens/fPedidoDatosCliente.h"

#include "platform/ui/BusyCursor.h"
#include "sales/screens/fPedidoDomicilio.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/support/ModalDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace zv::test {
namespace {

class fPedidoDatosCliente : public dZarvekPedidosFixture {
protected:
    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
        sql("insert into Clientes_Contactos (id_cliente, Cargo, Contacto, Celular, Mail) values "
            "(1, 'Compras', 'Luis Mora', '811 000', 'luis@aceros.mx'), "
            "(1, 'Almacén', 'Eva Paz', '812 000', 'eva@aceros.mx'), "
            "(2, 'Dirección', 'Otro Cliente', '1', 'o@banda.mx')");
    }
    // A new order on `cliente`; the boxes its opening showed are not this screen's.
    void abrir(qint64 cliente = 0)
    {
        nuevoPedido(cliente);
        boxes.shown.clear();
    }
    QString pedido(const char* campo) const { return dm->fdqPedidos[QString::fromLatin1(campo)].asString(); }

    // Shows the dialog as the order editor does and runs `accion` on it while it is open.
    void mostrar(std::function<void(QWidget*)> accion)
    {
        ModalDriver driver([&](QWidget* w) {
            accion(w);
            QTest::mouseClick(findChildOrFail(w, "btnCerrar"), Qt::LeftButton);
        });
        TfrmPedidoDatosCliente dlg;
        EXPECT_EQ(zv::ui::execModal(dlg), QDialog::Accepted);
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(driver.title(), "Datos del cliente");
    }
};

TEST_F(fPedidoDatosCliente, ListsTheClientsAddressesAndContactsAndTakesOne)
{
    abrir(kClienteLista);
    const QString telefonos = pedido("Telefonos");
    ASSERT_FALSE(telefonos.isEmpty());
    mostrar([&](QWidget* w) {
        auto* contactos = w->findChild<QComboBox*>("lcbContactos");
        auto* domicilios = w->findChild<QComboBox*>("lcbDomicilios");
        ASSERT_EQ(contactos->count(), 2);
        EXPECT_EQ(domicilios->count(), 2);
        EXPECT_EQ(contactos->itemText(0), "Almacén"); // ordered by contact name
        // The second contact chosen by typing the start of its post.
        contactos->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(contactos, "C");
        EXPECT_EQ(contactos->currentIndex(), 1);
        QTest::mouseClick(w->findChild<QToolButton*>("btnTomarContacto"), Qt::LeftButton);
        EXPECT_EQ(w->findChild<QLineEdit*>("dbtContacto")->text(), "Luis Mora");

        // Typed and not yet handed over when the dialog closes.
        auto* rfc = w->findChild<QLineEdit*>("dbtRFC");
        rfc->setFocus();
        rfc->selectAll();
        QTest::keyClicks(rfc, "XAXX010101000");
    });
    EXPECT_EQ(pedido("Contacto"), "Luis Mora");
    EXPECT_EQ(pedido("Celular"), "811 000");
    EXPECT_EQ(pedido("Mail"), "luis@aceros.mx");
    EXPECT_EQ(pedido("Telefonos"), telefonos);
    EXPECT_EQ(pedido("RFC"), "XAXX010101000");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(fPedidoDatosCliente, OrderWithoutClientHasEmptyListsAndKeepsItsContact)
{
    abrir();
    dm->fdqPedidos["Contacto"].setAsString("Escrito a mano");
    // Lists left open for another client by an earlier screen.
    dm->fdqContactos.setParam("id_cliente", kClienteLista);
    dm->fdqContactos.open();
    mostrar([&](QWidget* w) {
        EXPECT_EQ(w->findChild<QComboBox*>("lcbContactos")->count(), 0);
        EXPECT_EQ(w->findChild<QComboBox*>("lcbDomicilios")->count(), 0);
        QTest::mouseClick(w->findChild<QToolButton*>("btnTomarContacto"), Qt::LeftButton);
    });
    EXPECT_EQ(pedido("Contacto"), "Escrito a mano");
}

} // namespace
} // namespace zv::test
