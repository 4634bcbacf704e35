/*
 * Tests DataGrid over three kinds of model: a QStandardItemModel with a cursor of its own, a paged
 * server list on a temporary SQLite file, and a Dataset behind a DatasetModel. Each test gives the
 * grid a model, declares columns by name and source field, sets options, and then drives it with
 * calls, mouse clicks and keys. It checks rows, cursor positions, captions, stored layouts and
 * cell values. The GridServerList fixture rebuilds the database, list source, model and grid for
 * every test. Two tests run GridStep sequences under QAbstractItemModelTester in fatal mode, so
 * the first breach of the item-model contract stops the program.
 */
#include "platform/ui/DataGrid.h"
#include "platform/data/Connection.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/ServerListModel.h"
#include "platform/ui/GridLayoutStore.h"
#include "tests/platform/ui/DataFixtureUi.h"
#include "tests/support/Interaccion.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace zv::ui;
using namespace zv::data;

namespace {

// A model with a cursor of its own, as a dataset's item model has: the grid follows it and moves it.
class CursorModel : public QStandardItemModel {
    Q_OBJECT
public:
    // The row the model reports as its cursor, -1 until one is set.
    int cursor = -1;
public slots:
    // Stores the row without emitting, so a grid that sets the cursor gets no signal back from it.
    void setFocusedRow(int row) { cursor = row; }
signals:
    void focusedRowChanged(int row);

public:
    // Unlike setFocusedRow, this stores the row and emits focusedRowChanged, standing for the
    // model moving its own cursor.
    void moveCursor(int row)
    {
        cursor = row;
        emit focusedRowChanged(row);
    }
};

// Builds rows rows of id_cliente, Razon_Social and Ciudad. Row i holds id i+1, "Cliente i+1", and
// Puebla for even i or Monterrey for odd i, so rows 0, 1 and 2 read Puebla, Monterrey, Puebla. The
// caller owns the returned model.
std::unique_ptr<CursorModel> clientes(int rows)
{
    auto m = std::make_unique<CursorModel>();
    m->setHorizontalHeaderLabels({"id_cliente", "Razon_Social", "Ciudad"});
    for (int i = 0; i < rows; ++i)
        m->appendRow({new QStandardItem(QString::number(i + 1)),
                      new QStandardItem(QStringLiteral("Cliente %1").arg(i + 1)),
                      new QStandardItem(i % 2 ? "Monterrey" : "Puebla")});
    return m;
}

// What a person does to a grid, one step at a time, with the view's model watched by Qt's model tester.
struct GridStep {
    const char* what;
    // Does the step and its own checks. The loops run it inside a SCOPED_TRACE of what, so a
    // failure names its step.
    std::function<void()> change;
};

// Clicks the middle of the header section for that logical column, at half the header's height.
void clickHeader(DataGrid& grid, int modelColumn)
{
    QHeaderView* h = grid.view()->horizontalHeader();
    QTest::mouseClick(
        h->viewport(), Qt::LeftButton, {},
        QPoint(h->sectionViewportPosition(modelColumn) + h->sectionSize(modelColumn) / 2, h->height() / 2));
}

// The button is looked up by object name and must exist, be visible and be enabled. A failing
// ASSERT_TRUE returns only from this helper, so the click is skipped but the calling step goes on.
void clickNavigatorButton(DataGrid& grid, const char* name)
{
    auto* b = grid.navigator()->findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Ctrl+A then Backspace clears whatever the panel holds before typing. With empty text only the
// clearing happens, which is how the tests clear a find.
void typeFind(DataGrid& grid, const QString& text)
{
    grid.findPanel()->setFocus();
    QTest::keyClick(grid.findPanel(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(grid.findPanel(), Qt::Key_Backspace);
    QTest::keyClicks(grid.findPanel(), text);
}

// A list of deliveries on a temporary SQLite file.
class GridServerList : public ::testing::Test {
protected:
    // Creates Envios with 300 rows: id i, Folio 1000+i, and Conductor "Bruno Paz" when i is a
    // multiple of 10 (30 rows) or "Ana Ruiz" otherwise (270 rows). The finds below count against
    // those totals.
    void SetUp() override
    {
        ConnectionParams p;
        p.database = db.path();
        conn.open(p);
        conn.exec(
            "create table Envios (id_envio integer primary key, Folio integer, Conductor text, Notas text)");
        // All 300 inserts run in a single transaction and are committed together before the list
        // source opens.
        conn.startTransaction();
        for (int i = 1; i <= 300; ++i)
            conn.exec(
                "insert into Envios values (:id, :folio, :c, :n)",
                {{"id", i}, {"folio", 1000 + i}, {"c", i % 10 == 0 ? "Bruno Paz" : "Ana Ruiz"}, {"n", "n"}});
        conn.commit();
        source = std::make_unique<ServerListSource>(
            conn, "select * from Envios", "id_envio",
            QList<ListColumn>{{"id_envio", ListColumnType::Integer, {}, {}, true, true, false},
                              {"Folio", ListColumnType::Integer, {}, {}, true, true, false},
                              {"Conductor", ListColumnType::Text, {}, {}, true, true, true},
                              {"Notas", ListColumnType::Text, {}, {}, true, true, false}});
        // The list is read in pages of 50, so rows such as 199 or the end of the list lie beyond
        // the first page.
        source->setPageSize(50);
        source->open();
        model = std::make_unique<ServerListModel>(source.get());
        // The object name becomes a level of the stored layout keys, as the grdEntregas part of
        // the layout test's paths shows.
        grid.setObjectName("grdEntregas");
        grid.setModel(model.get());
        // The key column is declared but hidden. Notas is not declared at all, and the first test
        // expects it hidden too.
        grid.addColumn(GridColumn("grdEntregasSMBTVid_envio", "id_envio").hidden());
        grid.addColumn(GridColumn("grdEntregasSMBTVConductor", "Conductor").withCaption("Chofer"));
        grid.addColumn(GridColumn("grdEntregasSMBTVFolio", "Folio").withWidth(90));
        grid.setFindPanelVisible(true);
        grid.setNavigatorVisible(true);
        grid.resize(600, 400);
        grid.show();
    }

    zv::test::TestDatabase db;
    Connection conn;
    std::unique_ptr<ServerListSource> source;
    std::unique_ptr<ServerListModel> model;
    DataGrid grid;
};

TEST_F(GridServerList, ColumnsCaptionsAndHiddenColumns)
{
    // visibleColumns gives the declared, shown column names in order, so the hidden id column is
    // missing from it.
    EXPECT_EQ(grid.visibleColumns(), (QStringList{"grdEntregasSMBTVConductor", "grdEntregasSMBTVFolio"}));
    EXPECT_FALSE(grid.columnVisible("grdEntregasSMBTVid_envio"));
    EXPECT_EQ(grid.view()->model()->headerData(grid.modelColumn("grdEntregasSMBTVConductor"), Qt::Horizontal),
              "Chofer");
    EXPECT_EQ(grid.view()->model()->headerData(grid.modelColumn("grdEntregasSMBTVFolio"), Qt::Horizontal),
              "Folio");
    EXPECT_EQ(grid.columnWidth("grdEntregasSMBTVFolio"), 90);
    // Notas is in the list but not declared: not shown.
    EXPECT_TRUE(grid.view()->isColumnHidden(3));
}

TEST_F(GridServerList, CursorFollowsBothWaysAndFindGoesToTheServer)
{
    // The grid starts on row 0, and the navigator shows the 1-based row and the total as "row de
    // total".
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.navigatorInfo(), "1 de 300");
    // Row 41 counts from zero while ids start at 1, so its key is 42. Next then moves to key 43,
    // shown as "43 de 300".
    grid.setCurrentRow(41);
    EXPECT_EQ(model->focusedRow(), 41);
    EXPECT_EQ(model->focusedKey().toLongLong(), 42);
    grid.clickNavigator(int(NavButton::Next));
    EXPECT_EQ(model->focusedKey().toLongLong(), 43);
    EXPECT_EQ(grid.navigatorInfo(), "43 de 300");

    // A cursor moved by the model brings the grid along: key 200 is row 199.
    model->setFocusedKey(200);
    EXPECT_EQ(grid.currentRow(), 199);

    // Counting statements before and after shows the find runs new SQL on the source rather than
    // filtering rows already loaded.
    const int statements = source->statementsRun();
    grid.setFindText("bruno");
    EXPECT_EQ(source->findText(), "bruno");
    EXPECT_GT(source->statementsRun(), statements);
    // "bruno" in lower case matches the 30 "Bruno Paz" rows, one for every tenth id.
    EXPECT_EQ(grid.rowCount(), 30);
    EXPECT_EQ(grid.navigatorInfo().right(5), "de 30");

    // Typed into the panel, the text reaches the list after a short pause.
    QTest::keyClicks(grid.findPanel(), "x");
    // Text typed into the panel is applied after a pause, so the wait polls for up to 3 seconds.
    // "brunox" then matches no row.
    EXPECT_TRUE(QTest::qWaitFor([&] { return source->findText() == "brunox"; }, 3000));
    EXPECT_EQ(grid.rowCount(), 0);
}

TEST_F(GridServerList, PreviewLineUnderEachRow)
{
    // Notas is declared hidden, so it can feed the preview line without also being a column.
    grid.addColumn(GridColumn("grdEntregasSMBTVNotas", "Notas").hidden());
    // The plain row height is kept so the test can check that the preview adds height and that
    // removing it restores the same height.
    const int plain = grid.view()->rowHeight(0);
    grid.setPreviewColumn("grdEntregasSMBTVNotas");
    EXPECT_GT(grid.view()->rowHeight(0), plain);
    EXPECT_EQ(grid.cellText(0, "grdEntregasSMBTVNotas"), "n");
    // grab paints the grid with the preview line in place.
    EXPECT_FALSE(grid.grab().isNull());
    // An empty column name turns the preview off.
    grid.setPreviewColumn({});
    EXPECT_EQ(grid.view()->rowHeight(0), plain);
}

TEST_F(GridServerList, LayoutRoundTripUnderTheRegistryPath)
{
    // User-scope INI settings go to a temporary directory for this test. The path is set back to
    // empty at the end.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    const QString path = "\\software\\kvo\\Forms\\Tessaro\\Editar Pedido v02";
    // The registry-style path loses its leading "\software" and its backslashes become slashes,
    // giving the group that the layout keys are stored under.
    EXPECT_EQ(layoutGroup(path), "kvo/Forms/Tessaro/Editar Pedido v02");

    grid.setSortingAllowed(true);
    grid.setColumnVisible("grdEntregasSMBTVid_envio", true);
    grid.view()->setColumnWidth(grid.modelColumn("grdEntregasSMBTVConductor"), 222);
    QHeaderView* h = grid.view()->horizontalHeader();
    // Moves the Folio section to the first visual position so the restore has a column order to
    // bring back.
    h->moveSection(h->visualIndex(grid.modelColumn("grdEntregasSMBTVFolio")), 0);
    grid.view()->sortByColumn(grid.modelColumn("grdEntregasSMBTVFolio"), Qt::DescendingOrder);
    // Kept after all the changes, to be compared with the grid that restores them.
    const QStringList shown = grid.visibleColumns();
    grid.storeLayout(path);

    {
        // Keys follow group/objectName/column/Width, and the sort is stored under
        // group/objectName/SortColumn as a grid column name.
        auto s = layoutSettings();
        EXPECT_EQ(s->value("kvo/Forms/Tessaro/Editar Pedido v02/grdEntregas/grdEntregasSMBTVConductor/Width")
                      .toInt(),
                  222);
        EXPECT_EQ(s->value("kvo/Forms/Tessaro/Editar Pedido v02/grdEntregas/SortColumn").toString(),
                  "grdEntregasSMBTVFolio");
    }

    // A second grid with the same object name, default captions and the id column hidden. Its
    // restore has to bring back the visibility, order, width and sort that were stored.
    DataGrid other;
    other.setObjectName("grdEntregas");
    other.setModel(model.get());
    other.setSortingAllowed(true);
    other.addColumn(GridColumn("grdEntregasSMBTVid_envio", "id_envio").hidden());
    other.addColumn(GridColumn("grdEntregasSMBTVConductor", "Conductor"));
    other.addColumn(GridColumn("grdEntregasSMBTVFolio", "Folio").withWidth(90));
    other.restoreLayout(path);
    EXPECT_EQ(other.visibleColumns(), shown);
    EXPECT_EQ(other.columnWidth("grdEntregasSMBTVConductor"), 222);
    // The restored sort reaches the shared source by field name, "Folio", not by the grid column
    // name that was stored.
    EXPECT_EQ(source->sortColumn(), "Folio");
    EXPECT_EQ(source->sortOrder(), Qt::DescendingOrder);

    // A layout with nothing stored changes nothing.
    DataGrid fresh;
    // Nothing is stored under grdOtro, so the declared column stays as it was.
    fresh.setObjectName("grdOtro");
    fresh.setModel(model.get());
    fresh.addColumn(GridColumn("grdEntregasSMBTVConductor", "Conductor"));
    fresh.restoreLayout(path);
    EXPECT_EQ(fresh.visibleColumns(), QStringList{"grdEntregasSMBTVConductor"});
    // Resets the settings path so later code does not write into the temporary directory, which is
    // removed when settingsDir goes out of scope.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString());
}

// The grid's proxy over a server list passes the list's sorts, finds, fetches and refreshes on within Qt's
// item-model contract (the tester stops the program at the first breach).
TEST_F(GridServerList, ProxyKeepsTheItemModelContract)
{
    // With the count limit at 20, a find first shows 20 rows. Moving to the end brings in the
    // rest, the 270 "Ana Ruiz" rows.
    source->setFindCountLimit(20);
    grid.setSortingAllowed(true);
    QAbstractItemModelTester tester(grid.view()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Fetching from inside its own handling of a reset would trip the tester; the view fetches instead.
    tester.setUseFetchMore(false);
    // Polls for up to 3 seconds, since finds and fetches can land after the step's own events have
    // been handled.
    const auto rowsAre = [&](int rows) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid.rowCount() == rows; }, 3000)) << grid.rowCount();
    };
    const GridStep steps[] = {
        {"sort by a header click",
         [&] {
             clickHeader(grid, grid.modelColumn("grdEntregasSMBTVFolio"));
             EXPECT_EQ(source->sortColumn(), "Folio");
         }},
        {"find typed, counted up to its limit",
         [&] {
             typeFind(grid, "ana");
             rowsAre(20);
         }},
        {"the rest of the find at the end of the list",
         [&] {
             grid.view()->setFocus();
             QTest::keyClick(grid.view(), Qt::Key_End, Qt::ControlModifier);
             rowsAre(270);
         }},
        {"rows come and go, then the navigator reads again",
         [&] {
             // Deleting ids 1 to 100 and adding one "Ana Paz" row leaves 201 rows in the table.
             // The refreshed "ana" find shows its first 20 again.
             conn.exec("delete from Envios where id_envio <= 100");
             conn.exec("insert into Envios values (1000, 5000, 'Ana Paz', 'n')");
             clickNavigatorButton(grid, "navRefresh");
             rowsAre(20);
         }},
        {"find cleared",
         [&] {
             typeFind(grid, "");
             // 300 rows less the 100 deleted plus the 1 inserted.
             rowsAre(201);
         }},
    };
    for (const GridStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
    }
}

// The grid's find and sort proxy over a dataset keeps Qt's item-model contract while the dataset's rows
// come, go and change under an active find and sort, and while the grid adds, cancels and reads again.
TEST_F(GridServerList, DatasetProxyKeepsTheItemModelContract)
{
    // A dataset on the same connection that writes back to Envios. The key is auto-increment and
    // read-only, so rows added here set only Folio and Conductor.
    Dataset envios("fdqEnvios");
    envios.setConnection(&conn);
    envios.setSql("select * from Envios");
    envios.setUpdateTable("Envios");
    envios.addField("id_envio", FieldType::Int64).setKey().setAutoIncrement().setReadOnly();
    envios.addField("Folio", FieldType::Int64);
    envios.addField("Conductor", FieldType::String, 40);
    envios.addField("Notas", FieldType::String, 40);
    envios.open();
    DatasetModel m(&envios);
    DataGrid g;
    g.setModel(&m);
    g.addColumn(GridColumn("folio", "Folio"));
    g.addColumn(GridColumn("conductor", "Conductor"));
    g.setFindPanelVisible(true);
    g.setNavigatorVisible(true);
    g.setSortingAllowed(true);
    g.setEditable(true);
    g.setAllowInsert(true);
    g.resize(600, 400);
    // Shown and active, so the focus changes and keys of the insert-and-Escape step reach the
    // editors.
    zv::test::showActive(g);
    // The tester watches the grid's proxy over m, not m itself.
    QAbstractItemModelTester tester(g.view()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Appends and posts a row at once with Folio 2000 and the given driver.
    const auto add = [&](const char* conductor) {
        envios.append();
        envios["Folio"].setAsLargeInt(2000);
        envios["Conductor"].setAsString(conductor);
        envios.post();
    };
    const auto rowsAre = [&](int rows) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return g.rowCount() == rows; }, 3000)) << g.rowCount();
    };
    const GridStep steps[] = {
        {"sort by a header click", [&] { clickHeader(g, g.modelColumn("conductor")); }},
        {"find typed",
         [&] {
             typeFind(g, "bruno");
             // The 30 "Bruno Paz" rows.
             rowsAre(30);
         }},
        {"a row the find keeps",
         [&] {
             add("Bruno Díaz");
             // "Bruno Díaz" matches the find, so the count rises to 31 at once, without waiting.
             EXPECT_EQ(g.rowCount(), 31);
         }},
        {"a row the find leaves out",
         [&] {
             add("Carla Soto");
             // "Carla Soto" does not match, so the count stays at 31 although the dataset gained a
             // row.
             EXPECT_EQ(g.rowCount(), 31);
         }},
        {"a row edited out of the find",
         [&] {
             // Id 20 is a "Bruno Paz" row. Renamed to "Diego Luna" it leaves the find once posted,
             // taking the count from 31 to 30.
             ASSERT_TRUE(envios.locate("id_envio", 20));
             envios.edit();
             envios["Conductor"].setAsString("Diego Luna");
             // Hidden by the find, the row is still the one being edited: nothing posted it on the way.
             EXPECT_EQ(envios.state(), Dataset::State::Edit);
             EXPECT_EQ(envios["id_envio"].asLargeInt(), 20);
             envios.post();
             EXPECT_EQ(g.rowCount(), 30);
         }},
        {"a found row deleted",
         [&] {
             // Id 30 is another found row, so deleting it takes the count to 29.
             ASSERT_TRUE(envios.locate("id_envio", 30));
             envios.remove();
             EXPECT_EQ(g.rowCount(), 29);
         }},
        {"find cleared",
         [&] {
             typeFind(g, "");
             // The dataset's own count: 300 rows plus the 2 added, less the 1 removed.
             rowsAre(envios.recordCount());
         }},
        {"a row added from the navigator and cancelled with Esc",
         [&] {
             // The navigator's insert puts the dataset in Insert state. After two Escape presses
             // at the focused widget the insert has to be cancelled and the grid's row count back
             // to the dataset's.
             clickNavigatorButton(g, "navInsert");
             EXPECT_EQ(envios.state(), Dataset::State::Insert);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             EXPECT_EQ(envios.state(), Dataset::State::Browse);
             EXPECT_EQ(g.rowCount(), envios.recordCount());
         }},
        {"rows written behind the grid, then the navigator reads again",
         [&] {
             // Inserted with plain SQL behind the dataset, so only the refresh brings it in. The
             // grid then has to match the table's own count.
             conn.exec("insert into Envios values (2001, 1, 'Bruno Paz', 'n')");
             clickNavigatorButton(g, "navRefresh");
             EXPECT_EQ(g.rowCount(), conn.scalar("select count(*) from Envios").toInt());
         }},
    };
    for (const GridStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
    }
}

TEST(DataGrid, ClientModelCursorAndFindFilter)
{
    // cursor is set directly, with no signal, before the grid sees the model. The grid still
    // starts on row 0.
    auto m = clientes(20);
    m->cursor = 3;
    DataGrid grid;
    grid.setModel(m.get());
    grid.addColumn(GridColumn("grdClientesRazon", "Razon_Social"));
    grid.addColumn(GridColumn("grdClientesCiudad", "Ciudad").hidden());
    EXPECT_EQ(grid.currentRow(), 0);

    // moveCursor's signal moves the grid, and setCurrentRow writes back into the model's cursor.
    m->moveCursor(7);
    EXPECT_EQ(grid.currentRow(), 7);
    grid.setCurrentRow(2);
    EXPECT_EQ(m->cursor, 2);

    // The find text looks at the visible columns only, every word somewhere.
    grid.setFindText("cliente 1");
    EXPECT_EQ(grid.rowCount(), 11); // 1, 10..19
    grid.setFindText("puebla");
    EXPECT_EQ(grid.rowCount(), 0);
    // Only "Cliente 15" has both words, so one row is left. Its grid row 0 is model row 14.
    grid.setFindText("cliente 15");
    ASSERT_EQ(grid.rowCount(), 1);
    grid.setCurrentRow(0);
    EXPECT_EQ(m->cursor, 14); // the model's own row, not the filtered one
    m->moveCursor(3);         // filtered out: no row of the grid
    EXPECT_EQ(grid.currentRow(), -1);
    grid.setFindText("");
    EXPECT_EQ(grid.rowCount(), 20);
}

TEST(DataGrid, EnterAndTabMoveOnAndPastTheEndAddARow)
{
    auto m = clientes(2);
    DataGrid grid;
    grid.setModel(m.get());
    grid.addColumn(GridColumn("id", "id_cliente").notEditable());
    grid.addColumn(GridColumn("razon", "Razon_Social"));
    grid.addColumn(GridColumn("ciudad", "Ciudad"));
    grid.setEditable(true);
    zv::test::showActive(grid);
    grid.view()->setFocus();
    grid.view()->setCurrentIndex(grid.view()->model()->index(0, 1));

    // Return moves on to the next column instead of opening an editor.
    QTest::keyClick(grid.view(), Qt::Key_Return);
    EXPECT_EQ(grid.view()->currentIndex().column(), 2);
    // Typing edits the cell; Tab hands it over and moves on, skipping the read-only column.
    zv::test::teclear(QStringLiteral("Saltillo"));
    zv::test::tecla(Qt::Key_Tab);
    // Tab from the last column wraps to the next row at its first editable column, 1.
    EXPECT_EQ(m->item(0, 2)->text(), "Saltillo");
    EXPECT_EQ(grid.view()->currentIndex().row(), 1);
    EXPECT_EQ(grid.view()->currentIndex().column(), 1);

    // Without inserting allowed the last cell stays.
    grid.view()->setCurrentIndex(grid.view()->model()->index(1, 2));
    // On the last cell of the last row, Return adds no row while inserting is not allowed.
    QTest::keyClick(grid.view(), Qt::Key_Return);
    EXPECT_EQ(m->rowCount(), 2);
    grid.setAllowInsert(true);
    // With inserting allowed, the same Return appends a third row and goes to its first editable
    // column.
    QTest::keyClick(grid.view(), Qt::Key_Return);
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(grid.view()->currentIndex().row(), 2);
    EXPECT_EQ(grid.view()->currentIndex().column(), 1);
}

TEST(DataGrid, CellEditIsHandedOverOnAccept)
{
    auto m = clientes(2);
    DataGrid grid;
    grid.setModel(m.get());
    grid.addColumn(GridColumn("razon", "Razon_Social"));
    grid.setEditable(true);
    zv::test::showActive(grid);
    // Column 1 is Razon_Social, the only declared column, opened directly with edit.
    const QModelIndex cell = grid.view()->model()->index(0, 1);
    grid.view()->setCurrentIndex(cell);
    grid.view()->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("Nuevo nombre");
    // The accept button's hand-over finds the grid above the cell editor.
    handOverFocus(&grid);
    // Only the hand-over took place, with no Return or Tab, yet the text reached the model.
    EXPECT_EQ(m->item(0, 1)->text(), "Nuevo nombre");
}

TEST(DataGrid, WidthsComeFromTheFirstRowsOnly)
{
    auto m = clientes(200);
    // Row 150 is beyond the first 50 rows, so its 300-character text must not widen the column.
    // The width still has to fit "Cliente 50", the widest text within those rows.
    m->item(150, 1)->setText(QString(300, u'W'));
    DataGrid grid;
    grid.setModel(m.get());
    grid.addColumn(GridColumn("razon", "Razon_Social"));
    grid.sizeColumnsFromFirstRows(50);
    const int w = grid.columnWidth("razon");
    EXPECT_GT(w, grid.view()->fontMetrics().horizontalAdvance("Cliente 50"));
    EXPECT_LT(w, grid.view()->fontMetrics().horizontalAdvance(QString(100, u'W')));
}

TEST(DataGrid, NavigatorButtonsAndCustomButton)
{
    auto m = clientes(5);
    DataGrid grid;
    grid.setModel(m.get());
    // Only these five buttons are shown. The later checks find navFirst hidden and navInsert
    // shown.
    grid.setNavigatorButtons(
        {NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post, NavButton::Cancel});
    // The first custom button gets the id NavButton::Custom.
    const int borrarTodo = grid.addCustomButton({}, "Eliminar todas las partidas");
    EXPECT_EQ(borrarTodo, int(NavButton::Custom));
    std::vector<int> clicks;
    // Every click is recorded before the grid acts. Returning false for Last still lets the grid
    // move to the last row, shown as "5 de 5", even though Last is not among the shown buttons.
    grid.onNavigatorClick = [&](int b) {
        clicks.push_back(b);
        return b == borrarTodo;
    };
    grid.clickNavigator(borrarTodo);
    grid.clickNavigator(int(NavButton::Last));
    EXPECT_EQ(clicks, (std::vector<int>{borrarTodo, int(NavButton::Last)}));
    EXPECT_EQ(grid.navigatorInfo(), "5 de 5");
    // Delete removes the current row, the fifth, leaving 4.
    grid.clickNavigator(int(NavButton::Delete));
    EXPECT_EQ(m->rowCount(), 4);
    EXPECT_FALSE(grid.navigator()->findChild<QWidget*>("navFirst")->isVisibleTo(grid.navigator()));
    EXPECT_TRUE(grid.navigator()->findChild<QWidget*>("navInsert")->isVisibleTo(grid.navigator()));
}

TEST(DataGrid, CellEditorsAndShownTexts)
{
    // The fixture is used only for its client dataset, as the lookup's source.
    zv::test::PedidosMemoria data;
    QStandardItemModel m;
    m.setHorizontalHeaderLabels({"Porcentaje_Comision", "id_cliente", "Especificaciones", "Comision_Pagada"});
    // One row: 5.0 as the percentage, client id 2, 40 'e' characters, and a null paid flag.
    m.appendRow({new QStandardItem, new QStandardItem, new QStandardItem, new QStandardItem});
    m.setData(m.index(0, 0), 5.0);
    m.setData(m.index(0, 1), 2);
    m.setData(m.index(0, 2), QString(40, u'e'));
    m.setData(m.index(0, 3), QVariant());
    std::vector<int> clicked;
    DataGrid grid;
    grid.setModel(&m);
    grid.addColumn(GridColumn("porc", "Porcentaje_Comision").spin(0, 100, false));
    // The id is looked up in the clients' id_cliente and shown as Razon_Comercial, so 2 reads
    // "Beta".
    grid.addColumn(
        GridColumn("cliente", "id_cliente").lookup(&data.clientes, "id_cliente", "Razon_Comercial"));
    GridColumn esp("esp", "Especificaciones");
    esp.button([&](int row) { clicked.push_back(row); }, false);
    // Cuts the text to its first 15 characters plus "...". Empty text stays empty.
    esp.displayText = [](const QModelIndex&, const QString& t) {
        return t.isEmpty() ? t : t.left(15) + "...";
    };
    grid.addColumn(esp);
    grid.addColumn(GridColumn("pagada", "Comision_Pagada").checkBox());
    grid.setEditable(true);
    grid.resize(700, 200);
    zv::test::showActive(grid);

    EXPECT_EQ(grid.cellText(0, "cliente"), "Beta");
    EXPECT_EQ(grid.cellText(0, "esp"), "eeeeeeeeeeeeeee...");
    // A null check-box value shows no text.
    EXPECT_EQ(grid.cellText(0, "pagada"), "");

    // Opens the editor of the given column in row 0 and returns whatever then holds focus.
    auto editCell = [&](int column) {
        const QModelIndex i = grid.view()->model()->index(0, column);
        grid.view()->setCurrentIndex(i);
        grid.view()->edit(i);
        return QApplication::focusWidget();
    };
    auto* spin = qobject_cast<QDoubleSpinBox*>(editCell(0));
    ASSERT_NE(spin, nullptr);
    // 150 is past the maximum of 100, so the committed value is 100.
    spin->setValue(150);
    grid.commitValue();
    EXPECT_EQ(m.data(m.index(0, 0)).toDouble(), 100.0);

    auto* combo = qobject_cast<QComboBox*>(editCell(1));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "Beta");
    // Index 2 is the third client in dataset order, Gamma, with id 3. After the commit the cell
    // shows "Gamma".
    combo->setCurrentIndex(2);
    grid.commitValue();
    EXPECT_EQ(m.data(m.index(0, 1)).toLongLong(), 3);
    EXPECT_EQ(grid.cellText(0, "cliente"), "Gamma");

    // A button column opens a read-only QLineEdit. Its first action calls the column's callback
    // with the row, here 0.
    auto* button = qobject_cast<QLineEdit*>(editCell(2));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isReadOnly());
    ASSERT_FALSE(button->actions().isEmpty());
    button->actions().front()->trigger();
    EXPECT_EQ(clicked, std::vector<int>{0});
    grid.commitValue();

    const QModelIndex check = grid.view()->model()->index(0, 3);
    // A single click at the check-box cell's centre is enough to store true over the null.
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, grid.view()->visualRect(check).center());
    EXPECT_TRUE(m.data(m.index(0, 3)).toBool());
}

// Over a dataset: an editor opens on the stored value (an amount kept as Currency too), a confirm
// nobody changed starts no edit and runs no rule, and two columns on one field are columns of their own.
TEST(DataGrid, DatasetCellsOpenOnTheirValueAndTwoColumnsOnOneFieldStayApart)
{
    Dataset d("fdqLineas");
    d.addField("id", FieldType::Int64).setKey();
    d.addField("Cantidad", FieldType::Decimal).setScale(4);
    d.addField("Precio", FieldType::Currency);
    d.open();
    int cambios = 0;
    // Counts changes to Cantidad. It is reset after the setup's post, so only changes made through
    // the grid count.
    d.field("Cantidad").onChange = [&](Field&) { ++cambios; };
    d.append();
    d["id"].setAsLargeInt(7);
    d["Cantidad"].setValue("2.5");
    d["Precio"].setValue("40");
    d.post();
    cambios = 0;
    DatasetModel m(&d);
    // The model's columns name id twice, so the two grid columns on id map to model columns 2 and
    // 3 and stay separate.
    m.setColumns({"Cantidad", "Precio", "id", "id"});
    DataGrid grid;
    grid.setModel(&m);
    grid.addColumn(GridColumn("cantidad", "Cantidad").spin(0, 999999));
    grid.addColumn(GridColumn("precio", "Precio").currency());
    grid.addColumn(GridColumn("idA", "id"));
    grid.addColumn(GridColumn("idB", "id").hidden());
    grid.setEditable(true);
    zv::test::showActive(grid);

    EXPECT_NE(grid.modelColumn("idA"), grid.modelColumn("idB"));
    EXPECT_TRUE(grid.columnVisible("idA"));
    EXPECT_FALSE(grid.columnVisible("idB"));

    for (const char* columna : {"cantidad", "precio"}) {
        SCOPED_TRACE(columna);
        const QModelIndex i = grid.view()->model()->index(0, grid.modelColumn(columna));
        grid.view()->setFocus();
        grid.view()->setCurrentIndex(i);
        QTest::keyClick(grid.view(), Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        auto* spin = qobject_cast<QAbstractSpinBox*>(editor);
        auto* line = qobject_cast<QLineEdit*>(editor);
        ASSERT_TRUE(spin || line);
        // The editor must open on the stored value: "2.5" for the Decimal of scale 4, and "40" for
        // the Currency.
        EXPECT_EQ(spin ? spin->text() : line->text(), std::string(columna) == "cantidad" ? "2.5" : "40");
        QTest::keyClick(editor, Qt::Key_Return);
        // Confirming an unchanged value leaves the dataset in Browse and fires no onChange.
        EXPECT_EQ(d.state(), Dataset::State::Browse);
        EXPECT_EQ(cambios, 0);
    }
}

// Keys typed at once after a click are never lost: the cell edits with them, whatever the click did.
// A second click on the selected cell opens its editor only once the double-click time has passed, and
// a key typed before then takes over.
TEST(DataGrid, KeysTypedRightAfterAClickEditTheCell)
{
    struct Caso {
        const char* nombre;
        int fila;  // the row clicked; row 0 holds the focus and its price is selected before
        int clics; // 2: a double click
        const char* tecleado;
        const char* guardado;
    };
    // The F2 case types nothing, so the price has to stay at its stored 30.
    const Caso casos[] = {
        {"clic en la celda elegida y teclear", 0, 1, "80", "80"},
        {"clic en otra fila y teclear", 1, 1, "80", "80"},
        {"doble clic y teclear", 0, 2, "80", "80"},
        {"clic en la celda elegida y F2", 0, 1, "", "30"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Dataset d("fdqLineas");
        d.addField("id", FieldType::Int64).setKey();
        d.addField("Descripcion", FieldType::String, 20);
        d.addField("Precio", FieldType::Currency);
        d.open();
        for (int i = 1; i <= 2; ++i) {
            d.append();
            d["id"].setAsLargeInt(i);
            d["Descripcion"].setAsString(QStringLiteral("Linea %1").arg(i));
            d["Precio"].setValue("30");
            d.post();
        }
        d.first();
        DatasetModel m(&d);
        DataGrid grid;
        grid.setModel(&m);
        grid.addColumn(GridColumn("descripcion", "Descripcion"));
        grid.addColumn(GridColumn("precio", "Precio").currency());
        grid.setEditable(true);
        zv::test::showActive(grid);
        QTableView* v = grid.view();
        v->setFocus();
        v->setCurrentIndex(v->model()->index(0, grid.modelColumn("precio")));
        // The click and key handling under test assumes the view already holds focus, so the test
        // waits until it does.
        ASSERT_TRUE(QTest::qWaitFor([&] { return v->hasFocus(); }));

        const QModelIndex celda = v->model()->index(c.fila, grid.modelColumn("precio"));
        const QPoint centro = v->visualRect(celda).center();
        if (c.clics == 2)
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, centro);
        else
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centro);
        // With nothing to type, F2 opens the editor instead.
        if (*c.tecleado == 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        // Each character is sent as text with Key_unknown to the widget focused at that moment. If
        // the first one opens an editor, the rest go to that editor.
        for (const QChar ch : QString::fromLatin1(c.tecleado))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "no cell editor took the keys";
        // Past the double-click time the cell is not opened again on its old value.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        ASSERT_EQ(QApplication::focusWidget(), editor);
        QTest::keyClick(editor, Qt::Key_Return);
        // Moves the dataset to the clicked row to read the price stored there.
        d.moveTo(c.fila);
        EXPECT_EQ(d["Precio"].asCurrency().toShortString(), c.guardado);
    }
}

} // namespace

#include "DataGridTest.moc"
