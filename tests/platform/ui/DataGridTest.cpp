#include "platform/ui/DataGrid.h"
#include "platform/data/Connection.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/ServerListModel.h"
#include "platform/ui/GridLayoutStore.h"
#include "tests/platform/ui/DataFixtureUi.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

using namespace zv::ui;
using namespace zv::data;

namespace {

// A model with a cursor of its own, as a dataset's item model has: the grid follows it and moves it.
class CursorModel : public QStandardItemModel {
    Q_OBJECT
public:
    int cursor = -1;
public slots:
    void setFocusedRow(int row) { cursor = row; }
signals:
    void focusedRowChanged(int row);

public:
    void moveCursor(int row)
    {
        cursor = row;
        emit focusedRowChanged(row);
    }
};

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

// A list of deliveries on a temporary SQLite file.
class GridServerList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectionParams p;
        p.database = db.path();
        conn.open(p);
        conn.exec(
            "create table Envios (id_envio integer primary key, Folio integer, Conductor text, Notas text)");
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
        source->setPageSize(50);
        source->open();
        model = std::make_unique<ServerListModel>(source.get());
        grid.setObjectName("grdEntregas");
        grid.setModel(model.get());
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
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.navigatorInfo(), "1 de 300");
    grid.setCurrentRow(41);
    EXPECT_EQ(model->focusedRow(), 41);
    EXPECT_EQ(model->focusedKey().toLongLong(), 42);
    grid.clickNavigator(int(NavButton::Next));
    EXPECT_EQ(model->focusedKey().toLongLong(), 43);
    EXPECT_EQ(grid.navigatorInfo(), "43 de 300");

    model->setFocusedKey(200);
    EXPECT_EQ(grid.currentRow(), 199);

    const int statements = source->statementsRun();
    grid.setFindText("bruno");
    EXPECT_EQ(source->findText(), "bruno");
    EXPECT_GT(source->statementsRun(), statements);
    EXPECT_EQ(grid.rowCount(), 30);
    EXPECT_EQ(grid.navigatorInfo().right(5), "de 30");

    // Typed into the panel, the text reaches the list after a short pause.
    QTest::keyClicks(grid.findPanel(), "x");
    EXPECT_TRUE(QTest::qWaitFor([&] { return source->findText() == "brunox"; }, 3000));
    EXPECT_EQ(grid.rowCount(), 0);
}

TEST_F(GridServerList, PreviewLineUnderEachRow)
{
    grid.addColumn(GridColumn("grdEntregasSMBTVNotas", "Notas").hidden());
    const int plain = grid.view()->rowHeight(0);
    grid.setPreviewColumn("grdEntregasSMBTVNotas");
    EXPECT_GT(grid.view()->rowHeight(0), plain);
    EXPECT_EQ(grid.cellText(0, "grdEntregasSMBTVNotas"), "n");
    EXPECT_FALSE(grid.grab().isNull());
    grid.setPreviewColumn({});
    EXPECT_EQ(grid.view()->rowHeight(0), plain);
}

TEST_F(GridServerList, LayoutRoundTripUnderTheRegistryPath)
{
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    const QString path = "\\software\\kvo\\Forms\\Tessaro\\Editar Pedido v02";
    EXPECT_EQ(layoutGroup(path), "kvo/Forms/Tessaro/Editar Pedido v02");

    grid.setSortingAllowed(true);
    grid.setColumnVisible("grdEntregasSMBTVid_envio", true);
    grid.view()->setColumnWidth(grid.modelColumn("grdEntregasSMBTVConductor"), 222);
    QHeaderView* h = grid.view()->horizontalHeader();
    h->moveSection(h->visualIndex(grid.modelColumn("grdEntregasSMBTVFolio")), 0);
    grid.view()->sortByColumn(grid.modelColumn("grdEntregasSMBTVFolio"), Qt::DescendingOrder);
    const QStringList shown = grid.visibleColumns();
    grid.storeLayout(path);

    {
        auto s = layoutSettings();
        EXPECT_EQ(s->value("kvo/Forms/Tessaro/Editar Pedido v02/grdEntregas/grdEntregasSMBTVConductor/Width")
                      .toInt(),
                  222);
        EXPECT_EQ(s->value("kvo/Forms/Tessaro/Editar Pedido v02/grdEntregas/SortColumn").toString(),
                  "grdEntregasSMBTVFolio");
    }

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
    EXPECT_EQ(source->sortColumn(), "Folio");
    EXPECT_EQ(source->sortOrder(), Qt::DescendingOrder);

    // A layout with nothing stored changes nothing.
    DataGrid fresh;
    fresh.setObjectName("grdOtro");
    fresh.setModel(model.get());
    fresh.addColumn(GridColumn("grdEntregasSMBTVConductor", "Conductor"));
    fresh.restoreLayout(path);
    EXPECT_EQ(fresh.visibleColumns(), QStringList{"grdEntregasSMBTVConductor"});
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString());
}

TEST(DataGrid, ClientModelCursorAndFindFilter)
{
    auto m = clientes(20);
    m->cursor = 3;
    DataGrid grid;
    grid.setModel(m.get());
    grid.addColumn(GridColumn("grdClientesRazon", "Razon_Social"));
    grid.addColumn(GridColumn("grdClientesCiudad", "Ciudad").hidden());
    EXPECT_EQ(grid.currentRow(), 0);

    m->moveCursor(7);
    EXPECT_EQ(grid.currentRow(), 7);
    grid.setCurrentRow(2);
    EXPECT_EQ(m->cursor, 2);

    // The find text looks at the visible columns only, every word somewhere.
    grid.setFindText("cliente 1");
    EXPECT_EQ(grid.rowCount(), 11); // 1, 10..19
    grid.setFindText("puebla");
    EXPECT_EQ(grid.rowCount(), 0);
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

    QTest::keyClick(grid.view(), Qt::Key_Return);
    EXPECT_EQ(grid.view()->currentIndex().column(), 2);
    // Typing edits the cell; Enter hands it over and moves on, skipping the read-only column.
    QTest::keyClicks(grid.view()->focusWidget(), "");
    grid.commitValue();
    QTest::keyClick(grid.view(), Qt::Key_Tab);
    EXPECT_EQ(grid.view()->currentIndex().row(), 1);
    EXPECT_EQ(grid.view()->currentIndex().column(), 1);

    // Without inserting allowed the last cell stays.
    grid.view()->setCurrentIndex(grid.view()->model()->index(1, 2));
    QTest::keyClick(grid.view(), Qt::Key_Return);
    EXPECT_EQ(m->rowCount(), 2);
    grid.setAllowInsert(true);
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
    const QModelIndex cell = grid.view()->model()->index(0, 1);
    grid.view()->setCurrentIndex(cell);
    grid.view()->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("Nuevo nombre");
    // The accept button's hand-over finds the grid above the cell editor.
    handOverFocus(&grid);
    EXPECT_EQ(m->item(0, 1)->text(), "Nuevo nombre");
}

TEST(DataGrid, WidthsComeFromTheFirstRowsOnly)
{
    auto m = clientes(200);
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
    grid.setNavigatorButtons(
        {NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post, NavButton::Cancel});
    const int borrarTodo = grid.addCustomButton({}, "Eliminar todas las partidas");
    EXPECT_EQ(borrarTodo, int(NavButton::Custom));
    std::vector<int> clicks;
    grid.onNavigatorClick = [&](int b) {
        clicks.push_back(b);
        return b == borrarTodo;
    };
    grid.clickNavigator(borrarTodo);
    grid.clickNavigator(int(NavButton::Last));
    EXPECT_EQ(clicks, (std::vector<int>{borrarTodo, int(NavButton::Last)}));
    EXPECT_EQ(grid.navigatorInfo(), "5 de 5");
    grid.clickNavigator(int(NavButton::Delete));
    EXPECT_EQ(m->rowCount(), 4);
    EXPECT_FALSE(grid.navigator()->findChild<QWidget*>("navFirst")->isVisibleTo(grid.navigator()));
    EXPECT_TRUE(grid.navigator()->findChild<QWidget*>("navInsert")->isVisibleTo(grid.navigator()));
}

TEST(DataGrid, CellEditorsAndShownTexts)
{
    zv::test::PedidosMemoria data;
    QStandardItemModel m;
    m.setHorizontalHeaderLabels({"Porcentaje_Comision", "id_cliente", "Especificaciones", "Comision_Pagada"});
    m.appendRow({new QStandardItem, new QStandardItem, new QStandardItem, new QStandardItem});
    m.setData(m.index(0, 0), 5.0);
    m.setData(m.index(0, 1), 2);
    m.setData(m.index(0, 2), QString(40, u'e'));
    m.setData(m.index(0, 3), QVariant());
    std::vector<int> clicked;
    DataGrid grid;
    grid.setModel(&m);
    grid.addColumn(GridColumn("porc", "Porcentaje_Comision").spin(0, 100, false));
    grid.addColumn(
        GridColumn("cliente", "id_cliente").lookup(&data.clientes, "id_cliente", "Razon_Comercial"));
    GridColumn esp("esp", "Especificaciones");
    esp.button([&](int row) { clicked.push_back(row); }, false);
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
    EXPECT_EQ(grid.cellText(0, "pagada"), "");

    auto editCell = [&](int column) {
        const QModelIndex i = grid.view()->model()->index(0, column);
        grid.view()->setCurrentIndex(i);
        grid.view()->edit(i);
        return QApplication::focusWidget();
    };
    auto* spin = qobject_cast<QDoubleSpinBox*>(editCell(0));
    ASSERT_NE(spin, nullptr);
    spin->setValue(150);
    grid.commitValue();
    EXPECT_EQ(m.data(m.index(0, 0)).toDouble(), 100.0);

    auto* combo = qobject_cast<QComboBox*>(editCell(1));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "Beta");
    combo->setCurrentIndex(2);
    grid.commitValue();
    EXPECT_EQ(m.data(m.index(0, 1)).toLongLong(), 3);
    EXPECT_EQ(grid.cellText(0, "cliente"), "Gamma");

    auto* button = qobject_cast<QLineEdit*>(editCell(2));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isReadOnly());
    ASSERT_FALSE(button->actions().isEmpty());
    button->actions().front()->trigger();
    EXPECT_EQ(clicked, std::vector<int>{0});
    grid.commitValue();

    const QModelIndex check = grid.view()->model()->index(0, 3);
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
    d.field("Cantidad").onChange = [&](Field&) { ++cambios; };
    d.append();
    d["id"].setAsLargeInt(7);
    d["Cantidad"].setValue("2.5");
    d["Precio"].setValue("40");
    d.post();
    cambios = 0;
    DatasetModel m(&d);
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
        EXPECT_EQ(spin ? spin->text() : line->text(), std::string(columna) == "cantidad" ? "2.5" : "40");
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(d.state(), Dataset::State::Browse);
        EXPECT_EQ(cambios, 0);
    }
}

} // namespace

#include "DataGridTest.moc"
