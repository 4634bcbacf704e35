#include "platform/data/DatasetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

using namespace zv::data;
using zv::Currency;

namespace {

class DatasetModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.addField("id", FieldType::Int64).setHidden();
        t.addField("Nombre", FieldType::String, 30).setDisplayLabel("Nombre del cliente");
        t.addField("Importe", FieldType::Currency).setDisplayFormat("$ #,###,##0.00");
        t.addField("Status", FieldType::Int16).onGetText = [](const Field& f, QString& text, bool) {
            text = f.asInteger() == 1 ? QStringLiteral("Cerrado") : QStringLiteral("<ERROR>");
        };
        t.open();
        for (int i = 0; i < 2000; ++i)
            t.appendRecord({i, QStringLiteral("cliente %1").arg(i),
                            QVariant::fromValue(Currency::fromInt(i * 1000)), i % 2});
        t.first();
    }
    MemTable t{"clientes"};
};

TEST_F(DatasetModelTest, ShowsDisplayTextsAndFollowsTheCursorBothWays)
{
    DatasetModel model(&t);
    QTableView view;
    view.setModel(&model);
    model.bindSelection(view.selectionModel());
    ASSERT_EQ(model.rowCount(), 2000);
    ASSERT_EQ(model.columnCount(), 3); // the hidden key is not a column
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Nombre del cliente");
    EXPECT_EQ(model.index(1234, 1).data().toString(), "$ 1,234,000.00");
    EXPECT_EQ(model.index(1, 2).data().toString(), "Cerrado");
    EXPECT_EQ(model.index(2, 2).data().toString(), "<ERROR>");
    EXPECT_EQ(t.recNo(), 1); // painting never moves the cursor

    view.setCurrentIndex(model.index(1500, 0));
    EXPECT_EQ(t.recNo(), 1501);
    t.locate("Nombre", "cliente 42");
    EXPECT_EQ(view.currentIndex().row(), 42);
    t.last();
    EXPECT_EQ(view.currentIndex().row(), 1999);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    t.append();
    EXPECT_EQ(model.rowCount(), 2001);
    EXPECT_EQ(view.currentIndex().row(), 2000);
    t.cancel();
    t.first();
    t.remove();
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model.rowCount(), 1999);
    EXPECT_EQ(model.index(0, 0).data().toString(), "cliente 1");
}

TEST_F(DatasetModelTest, EditsGoThroughTheDataSourceAndItsAutoEdit)
{
    DataSource src("dtsClientes", &t);
    DatasetModel model(&src);
    int changes = 0;
    t["Nombre"].onChange = [&](Field&) { ++changes; };
    QSignalSpy dataChanged(&src, &DataSource::dataChanged);

    src.setAutoEdit(false);
    EXPECT_FALSE(model.flags(model.index(3, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(3, 0), "x"));
    EXPECT_THROW(src.setFieldValue("Nombre", "x"), EDatasetError);
    EXPECT_EQ(t.state(), Dataset::State::Browse);

    src.setAutoEdit(true);
    ASSERT_TRUE(model.setData(model.index(3, 0), "nuevo nombre"));
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_EQ(t.state(), Dataset::State::Edit);
    EXPECT_EQ(changes, 1);
    EXPECT_GT(dataChanged.count(), 0);
    t.post();
    EXPECT_EQ(model.index(3, 0).data().toString(), "nuevo nombre");

    // A refused post keeps the cursor, and the view with it.
    QTableView view;
    view.setModel(&model);
    model.bindSelection(view.selectionModel());
    t.beforePost = [](Dataset&) { throw EDatasetError("Indique el nombre"); };
    ASSERT_TRUE(model.setData(model.index(3, 0), "otro"));
    view.setCurrentIndex(model.index(10, 0));
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_EQ(model.lastError(), "Indique el nombre");
    t.beforePost = nullptr;
    EXPECT_FALSE(model.setData(model.index(3, 0), QString(31, u'x'))); // too long for the field
}

} // namespace
