#include "sales/screens/fEditarPedido.h"

#include "tests/sales/data/dZarvekPedidosFixture.h"

#include <QPushButton>

namespace zv::test {
namespace {

class fEditarPedidoVentana : public dZarvekPedidosFixture {
public:
    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
    }
    void TearDown() override
    {
        dmZarvek = nullptr;
        dZarvekPedidosFixture::TearDown();
    }
};

// The window flags are set before the controls are built; the screen must still come up as a
// resizable dialog of its own, with its style sheet and its buttons left out of Enter.
TEST_F(fEditarPedidoVentana, OpensAsAResizableDialogWithItsControlsInPlace)
{
    nuevoPedido(kClienteLista);
    TfrmEditarPedido frm;
    frm.show();
    EXPECT_TRUE(frm.isWindow());
    const Qt::WindowFlags f = frm.windowFlags();
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog);
    for (Qt::WindowType h :
         {Qt::WindowSystemMenuHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(f.testFlag(h)) << h;
    EXPECT_TRUE(frm.styleSheet().contains(QLatin1String("TfrmEditarPedido")));
    const auto botones = frm.findChildren<QPushButton*>();
    ASSERT_FALSE(botones.isEmpty());
    for (QPushButton* b : botones)
        EXPECT_FALSE(b->autoDefault() || b->isDefault()) << b->objectName().toStdString();
}

} // namespace
} // namespace zv::test
