/*
 * Checks that data-aware controls stay bound to a data source and its dataset. A DBEdit is bound
 * to a DataSource over the fixture's orders dataset. The test then checks that its read-only state
 * follows the source's auto-edit flag, that typed text reaches the field when focus leaves, and
 * that it shows the new dataset's value once the source is repointed. The other two tests put a
 * DataGrid over a DatasetModel and check that the grid row and the dataset cursor move together
 * both ways: through the find panel, an appended row, and a row change the dataset refuses.
 */
#include "platform/data/DataSource.h"
#include "platform/data/DatasetModel.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "tests/platform/ui/DataFixtureUi.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace zv::ui;
using zv::data::Dataset;
using zv::data::DatasetModel;
using zv::data::DataSource;

namespace {

TEST(DataSourceBinding, ControlsFollowTheSourceAndItsAutoEdit)
{
    zv::test::PedidosMemoria data;
    DataSource dtsPedidos("dtsPedidos", &data.pedidos);
    // The controls and the layout are parented to w, so Qt deletes them with w at the end of the
    // test.
    QWidget w;
    auto* folio = new DBEdit(&w);
    auto* other = new QLineEdit(&w);
    auto* l = new QVBoxLayout(&w);
    l->addWidget(folio);
    l->addWidget(other);
    folio->setDataSource(&dtsPedidos);
    folio->setDataField("Folio");
    zv::test::showActive(w);
    EXPECT_EQ(folio->text(), "A-1");

    dtsPedidos.setAutoEdit(false);
    folio->link().setAutoEdit(true); // the source's own setting rules
    // The read-only state is checked only after reset(), so each check pins what reset computes
    // from the source's flag, whatever the link's own flag holds.
    folio->reset();
    EXPECT_TRUE(folio->isReadOnly());
    dtsPedidos.setAutoEdit(true);
    folio->reset();
    EXPECT_FALSE(folio->isReadOnly());

    folio->setFocus();
    // With auto-edit on, typing "x" edits the record; the expected "A-1x" shows the key is added
    // after the existing text.
    QTest::keyClicks(folio, "x");
    other->setFocus();
    EXPECT_EQ(data.pedidos["Folio"].asString(), "A-1x");

    // The source moved to another dataset: the control follows.
    Dataset otro("fdqOtro");
    // The new dataset carries a field with the same name the control is bound to, "Folio".
    otro.addField("Folio", zv::data::FieldType::String, 10);
    otro.open();
    otro.append();
    otro["Folio"].setAsString("Z-9");
    otro.post();
    dtsPedidos.setDataset(&otro);
    EXPECT_EQ(folio->text(), "Z-9");
}

TEST(DataSourceBinding, GridOnADatasetModelKeepsTheCursorBothWays)
{
    zv::test::PedidosMemoria data;
    DatasetModel model(&data.pedidos);
    DataGrid grid;
    grid.setModel(&model);
    grid.addColumn(GridColumn("grdPedidosFolio", "Folio"));
    grid.addColumn(GridColumn("grdPedidosTotal", "Total"));
    grid.setEditable(true);
    grid.setAllowInsert(true);
    zv::test::showActive(grid);

    // The model keeps the very dataset it was given, not a copy.
    EXPECT_EQ(model.dataset(), &data.pedidos);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.visibleColumns(), (QStringList{"grdPedidosFolio", "grdPedidosTotal"}));
    // The Total cell shows formatted currency text, not the raw number.
    EXPECT_EQ(grid.cellText(0, "grdPedidosTotal"), "$ 1,234.50");
    data.pedidos.next();
    EXPECT_EQ(grid.currentRow(), 1);
    grid.setCurrentRow(0);
    EXPECT_EQ(data.pedidos.currentIndex(), 0);

    // The find panel filters on the client; the cursor follows the row chosen among the found ones.
    grid.setFindText("A-2");
    ASSERT_EQ(grid.rowCount(), 1);
    grid.setCurrentRow(0);
    EXPECT_EQ(data.pedidos.currentIndex(), 1);
    // Clearing the find text brings both rows back before the insert steps.
    grid.setFindText("");

    // Past the last cell a new row is appended to the dataset; Cancel takes it back.
    grid.setCurrentRow(1);
    // The column comes from the dataset model's columnOfField and is used directly as a column of
    // the view's model.
    grid.view()->setCurrentIndex(grid.view()->model()->index(1, model.columnOfField("Total")));
    grid.view()->setFocus();
    QTest::keyClick(grid.view(), Qt::Key_Return);
    EXPECT_EQ(data.pedidos.state(), Dataset::State::Insert);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.currentRow(), 2);
    // Cancel through the navigator ends the insert: the state returns to Browse and the appended
    // row disappears.
    grid.clickNavigator(int(NavButton::Cancel));
    EXPECT_EQ(data.pedidos.state(), Dataset::State::Browse);
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST(DataSourceBinding, RefusedRowChangeKeepsTheGridOnTheDatasetRow)
{
    zv::test::PedidosMemoria data;
    DatasetModel model(&data.pedidos);
    DataGrid grid;
    grid.setModel(&model);
    grid.addColumn(GridColumn("grdPedidosFolio", "Folio"));
    // The first record is left in edit with a changed Folio, so leaving the row requires a post.
    data.pedidos.edit();
    data.pedidos["Folio"].setAsString("B-1");
    // The beforePost hook throws, so the post that the row change triggers fails and the dataset
    // stays on record 0.
    data.pedidos.beforePost = [](Dataset&) { throw zv::Exception("Indique la cantidad solicitada"); };
    zv::test::RecordingPresenter boxes;
    grid.setCurrentRow(1);
    // The grid goes back to the dataset's row once the refusal is handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.currentRow() == 0; }));
    EXPECT_EQ(data.pedidos.currentIndex(), 0);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown[0].text, "Indique la cantidad solicitada");
    // The throwing hook is cleared before cancel, so the edit is discarded and the fixture is left
    // with no handler.
    data.pedidos.beforePost = nullptr;
    data.pedidos.cancel();
}

} // namespace
