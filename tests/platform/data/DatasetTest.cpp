/*
 * Tests Dataset against a temporary SQLite document schema. The areas covered are typed reads and
 * rounding, cursor moves, locate and bookmarks, parameter binding, field change events, handlers
 * that re-enter the dataset, checks on post, event order, direct writes without cached updates,
 * and a detail opened before its master. The fixture seeds three Doc rows with folios 100, 200 and
 * 300, each leaving different columns null.
 */
#include "DataFixture.h"

#include "platform/data/Formats.h"

#include <QSignalSpy>

using namespace zv::data;
using zv::Currency;
using zv::test::DocDatasets;
using zv::test::DocTest;

namespace {

class DatasetTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // Row 1 fills every column. Row 2 leaves UID and Notas null. Row 3 also leaves Fecha and
        // Activo null.
        conn.exec("insert into Doc (id_doc, Folio, Cliente, Total, Fecha, Activo, UID, Notas) values "
                  "(1, 100, 'Ácme', 1234.56785, '2024-01-05 15:07:09.250', 1, "
                  "'a1b2c3d4-0000-4000-8000-0000000000ff', 'nota')");
        conn.exec("insert into Doc (id_doc, Folio, Cliente, Total, Fecha, Activo) values "
                  "(2, 200, 'beta', 10, '2024-02-01 08:00:00', 0)");
        conn.exec("insert into Doc (id_doc, Folio, Cliente, Total) values (3, 300, 'GAMMA', 0.1)");
    }
    void openAll(Dataset& ds)
    {
        ds.setConnection(&conn);
        ds.setSql({"select * from Doc", "order by id_doc"});
        ds.open();
    }
};

TEST_F(DatasetTest, ReadsTypedValuesAndWalksTheCursor)
{
    DocDatasets d(conn);
    // The SQL Server NOLOCK hint in the text must not stop the open on SQLite.
    d.doc.setSql({"select * from Doc WITH (NOLOCK)", "order by id_doc"});
    d.doc.open();
    ASSERT_EQ(d.doc.recordCount(), 3);
    EXPECT_EQ(d.doc.recNo(), 1);
    // Money rounded to four decimals on read, ties to even; dates from their text; GUIDs braced upper.
    EXPECT_EQ(d.doc["Total"].asCurrency().toString(), "1234.5678");
    // Field names match regardless of case, so "total" and "ACTIVO" find Total and Activo.
    EXPECT_EQ(d.doc["total"].displayText(), "$ 1,234.57");
    EXPECT_EQ(d.doc["Fecha"].asDateTime(), QDateTime(QDate(2024, 1, 5), QTime(15, 7, 9, 250)));
    // 15:07:09 shows on a twelve-hour clock without seconds.
    EXPECT_EQ(d.doc["Fecha"].displayText(), "05-ene-2024 03:07 p.m.");
    EXPECT_EQ(d.doc["UID"].asString(), "{A1B2C3D4-0000-4000-8000-0000000000FF}");
    EXPECT_TRUE(d.doc["ACTIVO"].asBoolean());
    // findField gives null for an unknown name, while field throws.
    EXPECT_EQ(d.doc.findField("nope"), nullptr);
    EXPECT_THROW(d.doc.field("nope"), EDatasetError);

    std::vector<qint64> folios;
    // next past the last row sets eof without leaving that row, so recNo is still 3 after the
    // loop.
    for (d.doc.first(); !d.doc.eof(); d.doc.next())
        folios.push_back(d.doc["Folio"].asLargeInt());
    EXPECT_EQ(folios, (std::vector<qint64>{100, 200, 300}));
    EXPECT_EQ(d.doc.recNo(), 3);
    d.doc.prior();
    EXPECT_EQ(d.doc.recNo(), 2);
    d.doc.first();
    // prior on the first row sets bof instead of moving.
    d.doc.prior();
    EXPECT_TRUE(d.doc.bof());
    EXPECT_TRUE(d.doc["Fecha"].isNull() == false);

    EXPECT_TRUE(d.doc.locate("Cliente", "gamma", {.caseInsensitive = true, .partialKey = false}));
    EXPECT_EQ(d.doc["Folio"].asLargeInt(), 300);
    // locate is case-sensitive by default, so "gamma" misses "GAMMA".
    EXPECT_FALSE(d.doc.locate("Cliente", "gamma"));
    // Both fields must match: Folio 200 with Activo false is row 2.
    EXPECT_TRUE(d.doc.locate({"Folio", "Activo"}, {200, false}));
    const auto mark = d.doc.bookmark();
    d.doc.first();
    // gotoBookmark returns to the row saved before first moved away.
    d.doc.gotoBookmark(mark);
    EXPECT_EQ(d.doc["Folio"].asLargeInt(), 200);
    // A partial key matches as a prefix, so "BE" finds "beta".
    EXPECT_TRUE(d.doc.locate("Cliente", "BE", {.caseInsensitive = true, .partialKey = true}));
    // A value that cannot convert to the field's type counts as a miss, not an exception.
    EXPECT_FALSE(d.doc.locate("Folio", "not a number"));
}

TEST_F(DatasetTest, UndeclaredFieldsComeFromTheResultAndParametersAreBound)
{
    Dataset ds("q");
    ds.setConnection(&conn);
    // ':nada' inside quotes is literal text, so :desde is the only parameter.
    ds.setSql("select id_doc, Cliente from Doc where Folio >= :desde and Cliente <> ':nada' order by id_doc");
    ds.setParam("desde", 200);
    ds.open();
    // No fields are declared, so both come from the result's columns.
    ASSERT_EQ(ds.fieldCount(), 2);
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds["CLIENTE"].asString(), "beta");
    ds.close();
    // Parameter names match regardless of case. A value set while the dataset is closed applies at
    // the next open.
    ds.setParam("DESDE", 300);
    ds.open();
    EXPECT_EQ(ds.recordCount(), 1);
    ds.setParam("desde", 0);
    // refresh runs the query again with the current value, and Folio >= 0 takes all three rows.
    ds.refresh();
    EXPECT_EQ(ds.recordCount(), 3);
    // Setting a parameter the SQL does not have throws.
    EXPECT_THROW(ds.setParam("otro", 1), EDatasetError);
    // paramAt(0) is desde, and writing its value directly also takes effect on refresh.
    ds.paramAt(0).value = 300;
    ds.refresh();
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_THROW(ds.paramAt(1), EDatasetError); // ':nada' is text, not a parameter
}

TEST_F(DatasetTest, FieldChangeFiresOnEveryAssignmentNeverOnFetchOrCancel)
{
    DocDatasets d(conn);
    int changes = 0;
    d.doc["Cliente"].onChange = [&](Field&) { ++changes; };
    d.openDoc(1);
    // Opening and fetching rows never fires onChange.
    EXPECT_EQ(changes, 0);
    d.doc.edit();
    // Assigning the value the field already holds still counts as a change.
    d.doc["Cliente"].setValue("Ácme"); // the same value
    d.doc["Cliente"].setValue("otro");
    EXPECT_EQ(changes, 2);
    // cancel restores the old value without firing and leaves nothing pending.
    d.doc.cancel();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(d.doc["Cliente"].asString(), "Ácme");
    EXPECT_FALSE(d.doc.updatesPending());
    // Detached and attached again at run time.
    {
        // The handler is cleared for this block and restored when off goes out of scope.
        ScopedDetach off(d.doc["Cliente"].onChange);
        d.doc.edit();
        d.doc["Cliente"].setValue("x");
        d.doc.cancel();
    }
    EXPECT_EQ(changes, 2);
    d.doc.edit();
    d.doc["Cliente"].setValue("y");
    EXPECT_EQ(changes, 3);
    d.doc.post();
    // The posted edit stays pending rather than being written, so these datasets hold posts until
    // their updates are applied.
    EXPECT_TRUE(d.doc.updatesPending());
}

TEST_F(DatasetTest, HandlersMayReEnterTheDataset)
{
    DocDatasets d(conn);
    d.openDoc(1);
    // A field change that sets another field and posts its own row, like the product rule.
    d.doc["Folio"].onChange = [&](Field& f) {
        f.dataset()["Cliente"].setValue(QStringLiteral("folio %1").arg(f.asLargeInt()));
        f.dataset().post();
        f.dataset().edit();
        f.dataset()["Notas"].setValue("editado");
    };
    int afterPosts = 0;
    d.doc.afterPost = [&](Dataset& ds) {
        ++afterPosts;
        // Two posts happen: the one inside onChange and the one below. The count is still 1,
        // because the first call removes the handler.
        ds.afterPost = nullptr; // a handler that detaches itself
    };
    d.doc.edit();
    d.doc["Folio"].setAsLargeInt(7);
    EXPECT_EQ(d.doc.state(), Dataset::State::Edit);
    d.doc.post();
    EXPECT_EQ(afterPosts, 1);
    EXPECT_EQ(d.doc["Cliente"].asString(), "folio 7");
    EXPECT_EQ(d.doc["Notas"].asString(), "editado");
    // BeforePost refusing keeps the row in edit.
    d.doc.beforePost = [](Dataset&) { throw EDatasetError("no"); };
    d.doc.edit();
    d.doc["Notas"].setValue("z");
    // A throwing beforePost aborts the post and keeps the row in Edit with its unposted change.
    EXPECT_THROW(d.doc.post(), EDatasetError);
    EXPECT_EQ(d.doc.state(), Dataset::State::Edit);
    // cancel drops "z" and brings back the value posted earlier.
    d.doc.cancel();
    EXPECT_EQ(d.doc["Notas"].asString(), "editado");
}

TEST_F(DatasetTest, PostChecksRequiredFieldsAndSizesWithTheFieldsLabel)
{
    DocDatasets d(conn);
    d.doc["Cliente"].setRequired();
    // Document 0 has no row, so the dataset opens empty and append starts its only row.
    d.openDoc(0);
    d.doc.append();
    EXPECT_LT(d.doc["id_doc"].asLargeInt(), 0); // provisional key
    try {
        d.doc.post();
        ADD_FAILURE() << "posted without a required field";
    } catch (const EDatasetError& e) {
        // The message names the field as "Cliente del documento", not by its column name.
        EXPECT_EQ(e.message(), QString::fromUtf8("El campo \"Cliente del documento\" debe tener un valor"));
    }
    // A failed required-field check leaves the new row in Insert.
    EXPECT_EQ(d.doc.state(), Dataset::State::Insert);
    // Cliente holds 20 characters: 21 throws on assignment, while the 20 below is accepted.
    EXPECT_THROW(d.doc["Cliente"].setValue(QString(21, u'x')), EDatasetError);
    // The integer field refuses text that is not a number.
    EXPECT_THROW(d.doc["Folio"].setValue("doce"), EDatasetError);
    EXPECT_THROW(d.doc["id_doc"].setValue(5), EDatasetError); // read-only
    d.doc["Cliente"].setValue(QString(20, u'x'));
    d.doc.post();
    EXPECT_EQ(d.doc.recordCount(), 1);
    // After the post the row is browsing again, and assigning outside edit throws.
    EXPECT_THROW(d.doc["Cliente"].setValue("fuera de edición"), EDatasetError);
}

TEST_F(DatasetTest, EventsRunInOrderAndControlsCanBeSilenced)
{
    DocDatasets d(conn);
    QStringList log;
    d.doc.onNewRecord = [&](Dataset& ds) {
        log << "new";
        ds["Folio"].setValue(1);
    };
    d.doc["Folio"].onChange = [&](Field&) { log << "change"; };
    d.doc.beforePost = [&](Dataset&) { log << "before"; };
    d.doc.afterPost = [&](Dataset&) { log << "after"; };
    d.doc.beforeDelete = [&](Dataset&) { log << "bdel"; };
    d.doc.afterDelete = [&](Dataset&) { log << "adel"; };
    d.openDoc(1);
    // Attached after open, so the open's own scroll is not logged.
    d.doc.afterScroll = [&](Dataset&) { log << "scroll"; };
    QSignalSpy resets(&d.doc, &Dataset::dataReset);
    QSignalSpy changed(&d.doc, &Dataset::rowChanged);
    // While controls are disabled, handlers still run but rowChanged stays silent. Enabling them
    // sends exactly one dataReset.
    d.doc.disableControls();
    d.doc.append();
    d.doc.post();
    d.doc.remove();
    EXPECT_EQ(changed.count(), 0);
    d.doc.enableControls();
    EXPECT_EQ(resets.count(), 1);
    // append logs new, then change from the handler's Folio assignment, then scroll. post logs
    // before and after. remove logs bdel, adel and a scroll.
    EXPECT_EQ(log, QStringList({"new", "change", "scroll", "before", "after", "bdel", "adel", "scroll"}));
}

TEST_F(DatasetTest, WithoutCachedUpdatesEachPostAndDeleteIsWrittenAtOnce)
{
    Dataset ds("fdqDoc");
    ds.setConnection(&conn);
    ds.setSql("select * from Doc order by id_doc");
    ds.addField("id_doc", FieldType::Int64).setKey().setAutoIncrement().setReadOnly();
    ds.addField("Folio", FieldType::Int64);
    ds.addField("Cliente", FieldType::String, 20);
    ds.setFilter([](const Dataset& d) { return d["Folio"].asLargeInt() < 300; });
    ds.open();
    EXPECT_EQ(ds.recordCount(), 2); // the client filter leaves folio 300 out
    ds.edit();
    ds["Cliente"].setValue("cambiado");
    // Without cached updates, the post writes the row to the database straight away.
    ds.post();
    EXPECT_EQ(conn.scalar("select Cliente from Doc where id_doc = 1").toString(), "cambiado");
    EXPECT_FALSE(ds.updatesPending());
    ds.append();
    ds["Folio"].setValue(5);
    ds.post();
    // The autoincrement key comes back from the insert, past the three seeded ids.
    EXPECT_GT(ds["id_doc"].asLargeInt(), 3);
    EXPECT_EQ(conn.scalar("select count(*) from Doc").toLongLong(), 4);
    // A write the server refuses keeps the row in edit with the server's reason.
    conn.exec("create trigger no_cambio before update on Doc when new.Cliente = 'prohibido' "
              "begin select raise(abort, 'cliente prohibido'); end");
    ds.first();
    ds.edit();
    ds["Cliente"].setValue("prohibido");
    try {
        ds.post();
        ADD_FAILURE() << "the refused write was taken as done";
    } catch (const EDatasetError& e) {
        EXPECT_TRUE(e.message().contains("cliente prohibido")) << e.message().toStdString();
    }
    // The refused write leaves the row in Edit, and cancel restores the value last written.
    EXPECT_EQ(ds.state(), Dataset::State::Edit);
    ds.cancel();
    EXPECT_EQ(ds["Cliente"].asString(), "cambiado");
    ds.last();
    // remove deletes from the database at once, taking Doc from four rows to three.
    ds.remove();
    EXPECT_EQ(conn.scalar("select count(*) from Doc").toLongLong(), 3);
}

// A detail opened while its master is closed reads the rows of its own parameter; once the master is
// open, it follows the master's row again.
TEST_F(DatasetTest, ADetailOpensOnItsOwnParameterWhileTheMasterIsClosed)
{
    conn.exec("insert into Elem (id_elem, id_doc, Descripcion) values (1, 1, 'uno'), (2, 2, 'dos'), "
              "(3, 2, 'tres')");
    DocDatasets d(conn);
    // The detail gets its own id_doc parameter, set to 2, which selects elements 2 and 3.
    d.elem.addParam("id_doc", ParamType::Int64);
    d.elem.setParam("id_doc", 2);
    d.elem.open();
    EXPECT_EQ(d.elem.recordCount(), 2);
    EXPECT_EQ(d.elem["Descripcion"].asString(), "dos");

    // Opening the master on ID 1 makes the detail follow it and show only element 1.
    d.doc.setParam("ID", 1);
    d.doc.open();
    EXPECT_EQ(d.elem.recordCount(), 1);
    EXPECT_EQ(d.elem["Descripcion"].asString(), "uno");
}

} // namespace
