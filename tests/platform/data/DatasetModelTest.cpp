/*
 * Tests DatasetModel, the Qt item model over a dataset. It checks that the model shows each
 * field's display text and keeps the view's current row and the dataset cursor in step in both
 * directions. It checks that edits go through a DataSource and obey its auto-edit switch, and that
 * changes arrive as row inserts and removes rather than resets. keepsTheContract runs a list of
 * changes under Qt's model tester and compares the model, a table view and the dataset after each
 * one. It does this over an in-memory table and over a cached-update detail read from SQLite.
 */
#include "platform/data/DatasetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "tests/platform/data/DataFixture.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

using namespace zv::data;
using zv::Currency;

namespace {

class DatasetModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hidden, so the model shows three columns and column 0 is Nombre.
        t.addField("id", FieldType::Int64).setHidden();
        t.addField("Nombre", FieldType::String, 30).setDisplayLabel("Nombre del cliente");
        // With this format, row 1234, which holds 1,234,000, reads "$ 1,234,000.00".
        t.addField("Importe", FieldType::Currency).setDisplayFormat("$ #,###,##0.00");
        t.addField("Status", FieldType::Int16).onGetText = [](const Field& f, QString& text, bool) {
            text = f.asInteger() == 1 ? QStringLiteral("Cerrado") : QStringLiteral("<ERROR>");
        };
        t.open();
        // Row i holds id i, name "cliente i", amount i*1000 and status i % 2, so odd rows show
        // "Cerrado" and even rows "<ERROR>".
        for (int i = 0; i < 2000; ++i)
            t.appendRecord({i, QStringLiteral("cliente %1").arg(i),
                            QVariant::fromValue(Currency::fromInt(i * 1000)), i % 2});
        // Leaves the cursor on recNo 1, which the first cursor check relies on.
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

    // View rows count from 0 and recNo from 1, so row 1500 is recNo 1501.
    view.setCurrentIndex(model.index(1500, 0));
    EXPECT_EQ(t.recNo(), 1501);
    // Moving the dataset cursor moves the view's current index with it.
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
    // append causes one insert. Cancelling the unposted row causes one remove, and deleting the
    // first row causes another. There is no reset, so the view keeps its place.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model.rowCount(), 1999);
    // After "cliente 0" is deleted, row 0, column 0 (Nombre) reads "cliente 1".
    EXPECT_EQ(model.index(0, 0).data().toString(), "cliente 1");
}

TEST_F(DatasetModelTest, EditsGoThroughTheDataSourceAndItsAutoEdit)
{
    DataSource src("dtsClientes", &t);
    DatasetModel model(&src);
    int changes = 0;
    t["Nombre"].onChange = [&](Field&) { ++changes; };
    QSignalSpy dataChanged(&src, &DataSource::dataChanged);

    // With auto-edit off, a browsing row cannot be changed through the model or the data source,
    // and nothing puts the dataset into edit.
    src.setAutoEdit(false);
    EXPECT_FALSE(model.flags(model.index(3, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(3, 0), "x"));
    EXPECT_THROW(src.setFieldValue("Nombre", "x"), EDatasetError);
    EXPECT_EQ(t.state(), Dataset::State::Browse);

    src.setAutoEdit(true);
    // With auto-edit on, setData moves the cursor to row 3 (recNo 4), puts the row in edit and
    // assigns the value, which fires onChange once.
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
    // Leaving the edited row for row 10 has to post it. The refused post leaves the cursor on
    // recNo 4 and snaps the view back to row 3. setData does not throw; the refusal's text is kept
    // in lastError.
    t.beforePost = [](Dataset&) { throw EDatasetError("Indique el nombre"); };
    ASSERT_TRUE(model.setData(model.index(3, 0), "otro"));
    view.setCurrentIndex(model.index(10, 0));
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_EQ(model.lastError(), "Indique el nombre");
    t.beforePost = nullptr;
    // The field holds 30 characters, so setData refuses the 31-character value by returning false.
    EXPECT_FALSE(model.setData(model.index(3, 0), QString(31, u'x'))); // too long for the field
}

// One change a grid may see, and the dataset's own view of it afterwards.
struct ModelStep {
    // Label given to SCOPED_TRACE, so a failure names the step it happened in.
    const char* what;
    std::function<void()> change;
};

// Runs the steps with Qt's model tester on the model (it stops the program at the first breach of the
// item-model contract) and a view on its selection, checking after each that the model, the view and the
// dataset agree on the rows and the current row.
void keepsTheContract(Dataset& ds, DatasetModel& model, const std::vector<ModelStep>& steps)
{
    // Fatal mode stops the run at the first contract breach instead of logging it and going on.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTableView view;
    view.setModel(&model);
    // Binding the view's selection lets the view's current row follow the dataset cursor, which
    // the check below compares.
    model.bindSelection(view.selectionModel());
    for (const ModelStep& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // A closed dataset must show as zero rows, not as its last row count.
        ASSERT_EQ(model.rowCount(), ds.active() ? ds.recordCount() : 0);
        // A closed or empty dataset has no current record to compare with the view.
        if (ds.active() && !ds.isEmpty()) {
            EXPECT_EQ(view.currentIndex().row(), ds.currentIndex());
        }
    }
}

TEST_F(DatasetModelTest, KeepsTheItemModelContractThroughInsertsDeletesFindsAndReopening)
{
    DatasetModel model(&t);
    keepsTheContract(t, model,
                     {
                         {"append and post",
                          [&] {
                              // The null QVariant leaves Importe null on the new row.
                              t.appendRecord({5000, "nuevo", QVariant(), 1});
                          }},
                         {"insert in the middle and post",
                          [&] {
                              t.moveTo(10);
                              // Inserting at recNo 10 puts the new row in the middle, so the model
                              // must signal an insertion there and not at the end.
                              t.insert();
                              t["Nombre"].setAsString("en medio");
                              t.post();
                          }},
                         {"insert at the first row and cancel",
                          [&] {
                              t.first();
                              t.insert();
                              // Cancelling an unposted insert at the top must remove the row the
                              // model was already told about.
                              t.cancel();
                          }},
                         {"edit a row",
                          [&] {
                              t.moveTo(20);
                              t.edit();
                              t["Importe"].setValue(QVariant::fromValue(Currency::fromInt(7)));
                              t.post();
                          }},
                         {"delete the first row",
                          [&] {
                              t.first();
                              t.remove();
                          }},
                         {"delete a middle row",
                          [&] {
                              t.moveTo(500);
                              t.remove();
                          }},
                         {"delete the last row",
                          [&] {
                              t.last();
                              t.remove();
                          }},
                         {"find a row", [&] { t.locate("Nombre", "cliente 1500"); }},
                         {"changes while controls are disabled",
                          [&] {
                              // With controls disabled, the dataset sends no per-row notices. When
                              // they are enabled again, the model has to take the whole new state
                              // at once.
                              t.disableControls();
                              t.first();
                              t.remove();
                              t.appendRecord({6000, "otro", QVariant(), 0});
                              t.enableControls();
                          }},
                         {"other columns",
                          [&] {
                              // The same field may back two columns. Only the column set changes;
                              // the rows stay.
                              model.setColumns({"Importe", "Nombre", "Importe"});
                          }},
                         {"close", [&] { t.close(); }},
                         {"open empty", [&] { t.open(); }},
                         {"first row into an empty table",
                          [&] {
                              // The first append into the reopened empty table must take the model
                              // from zero rows to one.
                              t.appendRecord({1, "uno", QVariant(), 1});
                          }},
                         {"last row out", [&] { t.remove(); }},
                     });
}

// A detail over a document under cached updates: lines added, deleted, cancelled, applied and read
// again, and the document changed under it.
class DatasetModelDocTest : public zv::test::DocTest {};

TEST_F(DatasetModelDocTest, KeepsTheItemModelContractThroughCachedUpdatesAndRefresh)
{
    // Two documents with five lines each, so switching documents swaps one whole set of detail
    // rows for another.
    for (int d = 1; d <= 2; ++d) {
        conn.exec("insert into Doc (id_doc, Folio) values (:id, :id)", {{"id", d}});
        for (int i = 0; i < 5; ++i)
            conn.exec("insert into Linea (id_doc, Cantidad, Descripcion) values (:d, 1, :t)",
                      {{"d", d}, {"t", QStringLiteral("linea %1.%2").arg(d).arg(i)}});
    }
    zv::test::DocDatasets doc(conn);
    // The detail starts on document 1's five lines.
    doc.openDoc(1);
    auto& linea = doc.linea;
    DatasetModel model(&linea);
    const auto addLine = [&](const char* text) {
        linea.append();
        linea["Descripcion"].setAsString(text);
        linea["Cantidad"].setValue(2);
        linea.post();
    };
    keepsTheContract(linea, model,
                     {
                         {"add lines",
                          [&] {
                              addLine("nueva 1");
                              addLine("nueva 2");
                          }},
                         {"delete a line",
                          [&] {
                              linea.moveTo(2);
                              linea.remove();
                          }},
                         {"cancel the cached updates", [&] { linea.cancelUpdates(); }},
                         {"add and apply",
                          [&] {
                              addLine("guardada");
                              // The adapter writes inside the connection's transaction and is
                              // expected to report 0. Its cached updates are committed only after
                              // the database commit.
                              conn.startTransaction();
                              ASSERT_EQ(doc.adapter.applyUpdates(0), 0);
                              conn.commit();
                              doc.adapter.commitUpdates();
                          }},
                         {"read again",
                          [&] {
                              linea.moveTo(3);
                              // Refreshing with the cursor on row 3 reads the detail again from
                              // the database.
                              linea.refresh();
                          }},
                         {"another document", [&] { doc.openDoc(2); }},
                         {"a document without lines", [&] { doc.openDoc(99); }},
                     });
}

} // namespace
