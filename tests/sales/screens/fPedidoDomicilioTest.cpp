/*
 * Tests the delivery-address frame TfraPedidoDomicilio on a new order. SetUp gives client 1 a
 * fiscal address and shows the frame. The stored-address list follows the order's id_cliente as it
 * changes. btnDireccion copies the current stored address into the order's eight address fields,
 * and btnFiscal copies the client's fiscal address through fdqFiscal. direccion reads those eight
 * fields and escribirDireccion writes them, in the fixed order Calle to CP.
 */
#include "sales/screens/fPedidoDomicilio.h"

#include "platform/ui/DataControls.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"

#include <QComboBox>
#include <QTest>
#include <QToolButton>

namespace zv::test {
namespace {

class fPedidoDomicilio : public dZarvekPedidosFixture {
protected:
    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
        // This is the fiscal address that UsarFiscalCopiesTheClientsFiscalAddress expects for
        // kClienteLista.
        sql("update Clientes set Calle = 'Fiscal 1', Exterior = '100', Interior = 'B', Colonia = 'Obrera', "
            "Municipio = 'Monterrey', Estado = 'Nuevo León', Pais = 'México', CP = '64010' where id_cliente "
            "= 1");
        fra = std::make_unique<TfraPedidoDomicilio>();
        fra->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fra.get()));
    }
    void TearDown() override
    {
        fra.reset();
        dZarvekPedidosFixture::TearDown();
    }

    QComboBox* domicilios() const { return fra->findChild<QComboBox*>("lcbDomicilios"); }
    void clic(const char* boton) const
    {
        QTest::mouseClick(fra->findChild<QToolButton*>(QString::fromLatin1(boton)), Qt::LeftButton);
    }
    // A new order on `cliente`; the boxes its opening showed are not this screen's.
    void abrir(qint64 cliente = 0)
    {
        nuevoPedido(cliente);
        boxes.shown.clear();
    }
    QString pedido(const char* campo) const { return dm->fdqPedidos[QString::fromLatin1(campo)].asString(); }
    QStringList direccion() const
    {
        // Same field order as the expected lists in the tests: Calle, Exterior, Interior, Colonia,
        // Municipio, Estado, Pais, CP.
        QStringList r;
        for (const char* c :
             {"Calle", "Exterior", "Interior", "Colonia", "Municipio", "Estado", "Pais", "CP"})
            r << pedido(c);
        return r;
    }
    void escribirDireccion(const QString& calle)
    {
        // Blanks all eight fields before setting Calle, so nothing left over from an earlier copy
        // can pass for a copied value.
        for (const char* c :
             {"Calle", "Exterior", "Interior", "Colonia", "Municipio", "Estado", "Pais", "CP"})
            dm->fdqPedidos[QString::fromLatin1(c)].setAsString(QString());
        dm->fdqPedidos["Calle"].setAsString(calle);
    }

    std::unique_ptr<TfraPedidoDomicilio> fra;
};

TEST_F(fPedidoDomicilio, TomarCopiesTheChosenStoredAddress)
{
    abrir(kClienteLista);
    escribirDireccion("Escrita a mano");
    // SetCampos is called after the order's fields are set, and the street edit shows the
    // hand-typed text.
    fra->SetCampos();
    auto* calle = fra->findChild<zv::ui::DBEdit*>("dbtCalle");
    EXPECT_EQ(calle->text(), "Escrita a mano");
    ASSERT_EQ(domicilios()->count(), 2);
    EXPECT_EQ(domicilios()->currentText(), "Bodega"); // first by description

    // Without choosing: the list's current row.
    clic("btnDireccion");
    EXPECT_EQ(direccion(),
              QStringList({"Calle Dos", "20", "", "Industrial", "Apodaca", "Nuevo León", "México", "66600"}));
    EXPECT_EQ(calle->text(), "Calle Dos");

    domicilios()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(domicilios(), Qt::Key_Down);
    // Down in the list moves fdqDirecciones itself to the next row, "Planta", which btnDireccion
    // then copies.
    EXPECT_EQ(dm->fdqDirecciones["Descripcion"].asString(), "Planta");
    clic("btnDireccion");
    EXPECT_EQ(direccion(),
              QStringList({"Av. Uno", "10", "A", "Centro", "Monterrey", "Nuevo León", "México", "64000"}));
}

TEST_F(fPedidoDomicilio, AddressListFollowsTheOrdersClient)
{
    // The owner opened the list for another client before the order got its own.
    abrir(kClienteSinDir);
    // The list is opened for kClienteLista while the order's client is kClienteSinDir; SetCampos
    // must reload it for the order's client, leaving it empty.
    dm->fdqDirecciones.close();
    dm->fdqDirecciones.setParam("id_cliente", kClienteLista);
    dm->fdqDirecciones.open();
    fra->SetCampos();
    EXPECT_EQ(domicilios()->count(), 0);

    // Changing id_cliente alone reloads the list, with no further SetCampos call.
    dm->fdqPedidos["id_cliente"].setAsLargeInt(kClienteLista);
    EXPECT_EQ(domicilios()->count(), 2);

    dm->fdqPedidos["id_cliente"].setAsLargeInt(kClienteSinDir);
    EXPECT_EQ(domicilios()->count(), 0);
    // An empty list leaves the typed address alone.
    escribirDireccion("Escrita a mano");
    clic("btnDireccion");
    EXPECT_EQ(pedido("Calle"), "Escrita a mano");

    // A cleared client leaves the list's parameter at 0, and the list is empty.
    dm->fdqPedidos["id_cliente"].clear();
    EXPECT_EQ(domicilios()->count(), 0);
    EXPECT_EQ(dm->fdqDirecciones.param("id_cliente").value.toLongLong(), 0);
}

TEST_F(fPedidoDomicilio, UsarFiscalCopiesTheClientsFiscalAddress)
{
    abrir(kClienteLista);
    fra->SetCampos();
    clic("btnFiscal");
    EXPECT_EQ(direccion(),
              QStringList({"Fiscal 1", "100", "B", "Obrera", "Monterrey", "Nuevo León", "México", "64010"}));
    // fdqFiscal is closed again after the copy, and no message box is shown.
    EXPECT_FALSE(dm->fdqFiscal.active());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(fPedidoDomicilio, UsarFiscalWithoutAFiscalRowKeepsTheAddress)
{
    abrir(); // no client: the fiscal view has no row for it
    fra->SetCampos();
    escribirDireccion("Escrita a mano");
    clic("btnFiscal");
    EXPECT_EQ(pedido("Calle"), "Escrita a mano");
    EXPECT_FALSE(dm->fdqFiscal.active());
}

} // namespace
} // namespace zv::test
