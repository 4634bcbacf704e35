/*
 * Tests SchemaAdapter, which saves the cached edits of a master-detail set of datasets (Doc, Elem,
 * Linea, Sub in DocDatasets) to the database. Rows appended in the cache carry negative
 * provisional keys. applyUpdates writes the changes, swaps provisional keys for real ones in every
 * detail, and returns the count of refused rows, with their messages in errors(). A caller commits
 * its transaction and then calls commitUpdates, which clears the pending state. A refused or
 * rolled-back apply leaves the cache as it was, so it can be retried. Other tests cover conflicts
 * with another Connection, aggregates, cancelUpdates, lost links and cascading deletes.
 */
#include "DataFixture.h"
#include "tests/support/EnlaceRoto.h"

using namespace zv::data;
using zv::Currency;
using zv::test::DocDatasets;
using zv::test::DocTest;

namespace {

// Adds two helpers: buildNew fills a fresh document in the cache, and expectConsistent checks,
// after a save, that every key stored in the database agrees.
class SchemaAdapterTest : public DocTest {
protected:
    // A new document: header, one element, `lines` lines pointing at the element, one sub-item each.
    void buildNew(DocDatasets& d, int lines, const QString& failAt = {})
    {
        // Opening with id 0 starts from empty datasets, so every appended row gets a provisional
        // key (the first test checks that id_doc is below 0).
        d.openDoc(0);
        d.doc.append();
        d.doc["Folio"].setValue(77);
        d.doc["Cliente"].setValue("nuevo");
        d.doc.post();
        d.elem.append();
        d.elem["Descripcion"].setValue("elemento");
        d.elem.post();
        // Read after post, so this is the element's provisional key; every line carries it, and
        // the apply must replace it with the real one.
        const qint64 elemKey = d.elem["id_elem"].asLargeInt();
        for (int i = 0; i < lines; ++i) {
            d.linea.append();
            d.linea["id_elem"].setValue(elemKey);
            d.linea["Cantidad"].setValue(i + 1);
            d.linea["Importe"].setValue(Currency::fromInt(10));
            // failAt names a line index as text, and that line gets the Descripcion "FALLA", which
            // the failing-apply test expects the database to refuse with a CHECK error.
            d.linea["Descripcion"].setValue(QString::number(i) == failAt ? QStringLiteral("FALLA")
                                                                         : QStringLiteral("linea %1").arg(i));
            d.linea.post();
            // Nothing sets id_linea: the sub-item is appended right after its line is posted, so
            // the master-detail link attaches it to that line.
            d.sub.append();
            d.sub["Descripcion"].setValue(QStringLiteral("sub %1").arg(i));
            d.sub.post();
        }
    }
    // Every key in the database agrees: lines and sub-items point at rows of this document.
    void expectConsistent(qint64 docId, int lines)
    {
        // buildNew makes exactly one element per document.
        EXPECT_EQ(conn.scalar("select count(*) from Elem where id_doc = :d", {{"d", docId}}).toLongLong(), 1);
        EXPECT_EQ(conn.scalar("select count(*) from Linea l join Elem e on e.id_elem = l.id_elem "
                              "where l.id_doc = :d and e.id_doc = :d",
                              {{"d", docId}})
                      .toLongLong(),
                  lines);
        // substr(l.Descripcion, 7) takes the index after "linea ", so "sub 2" must sit under
        // "linea 2"; a key swapped between lines lowers the count.
        EXPECT_EQ(conn.scalar("select count(*) from Sub s join Linea l on l.id_linea = s.id_linea "
                              "where l.id_doc = :d and s.Descripcion = 'sub ' || substr(l.Descripcion, 7)",
                              {{"d", docId}})
                      .toLongLong(),
                  lines);
    }
};

TEST_F(SchemaAdapterTest, NewDocumentAppliesInOrderAndPropagatesEveryKey)
{
    // After id 500, the next key the database hands out is 501, which is checked once the save is
    // done.
    conn.exec("insert into Doc (id_doc, Folio) values (500, 1)"); // real ids differ from provisional ones
    DocDatasets d(conn);
    buildNew(d, 3);
    EXPECT_LT(d.doc["id_doc"].asLargeInt(), 0);
    Transaction t(conn);
    ASSERT_EQ(d.adapter.applyUpdates(0), 0) << d.adapter.errors().join("\n").toStdString();
    t.commit();
    // Only after the commit and this call does updatesPending become false.
    d.adapter.commitUpdates();
    const qint64 id = d.doc["id_doc"].asLargeInt();
    EXPECT_EQ(id, 501);
    expectConsistent(id, 3);
    // The cache holds the real keys, and the details still follow their master.
    EXPECT_EQ(d.linea.recordCount(), 3);
    d.linea.first();
    EXPECT_EQ(d.linea["id_doc"].asLargeInt(), id);
    EXPECT_EQ(d.linea["id_elem"].asLargeInt(), d.elem["id_elem"].asLargeInt());
    EXPECT_EQ(d.sub.recordCount(), 1);
    EXPECT_EQ(d.sub["id_linea"].asLargeInt(), d.linea["id_linea"].asLargeInt());
    EXPECT_FALSE(d.adapter.updatesPending());
    // Reopening reads the same document back.
    d.openDoc(id);
    EXPECT_EQ(d.linea.recordCount(), 3);
    // TotalImporte sums Importe: three lines of 10 each give 30.
    EXPECT_EQ(d.linea.aggregate("TotalImporte").value<Currency>(), Currency::fromInt(30));
}

TEST_F(SchemaAdapterTest, FailedApplyWritesNothingAndCanBeRetriedWithEveryKeyRight)
{
    DocDatasets d(conn);
    // Five lines, and the third one (index "2") is refused.
    buildNew(d, 5, "2");
    const qint64 provisionalDoc = d.doc["id_doc"].asLargeInt();
    {
        Transaction t(conn);
        EXPECT_EQ(d.adapter.applyUpdates(0), 1);
        EXPECT_EQ(d.adapter.errors().size(), 1);
        EXPECT_TRUE(d.adapter.errors().first().contains("CHECK")) << d.adapter.errors().first().toStdString();
    } // the caller rolls back
    // The Transaction left scope uncommitted, which rolled it back, so no row of the document
    // remains.
    EXPECT_EQ(count("Doc"), 0);
    EXPECT_EQ(count("Linea"), 0);
    // The cache is as before: provisional keys, failing row marked with the server's message.
    EXPECT_EQ(d.doc["id_doc"].asLargeInt(), provisionalDoc);
    EXPECT_EQ(d.linea.recordCount(), 5);
    ASSERT_TRUE(d.linea.locate("Descripcion", "FALLA"));
    EXPECT_FALSE(d.linea.rowError().isEmpty());
    // Every line still holds its provisional keys and its single sub-item, so the refused apply
    // swapped no key halfway.
    for (d.linea.first(); !d.linea.eof(); d.linea.next()) {
        EXPECT_EQ(d.linea["id_doc"].asLargeInt(), provisionalDoc);
        EXPECT_LT(d.linea["id_linea"].asLargeInt(), 0);
        EXPECT_EQ(d.sub.recordCount(), 1);
        EXPECT_EQ(d.sub["id_linea"].asLargeInt(), d.linea["id_linea"].asLargeInt());
    }
    // Fix the cause and apply again.
    ASSERT_TRUE(d.linea.locate("Descripcion", "FALLA"));
    // Only the bad value needs mending; the retry uses the same cache, with its provisional keys.
    d.linea.edit();
    d.linea["Descripcion"].setValue("linea 2");
    d.linea.post();
    Transaction t(conn);
    ASSERT_EQ(d.adapter.applyUpdates(0), 0) << d.adapter.errors().join("\n").toStdString();
    t.commit();
    d.adapter.commitUpdates();
    const qint64 id = d.doc["id_doc"].asLargeInt();
    EXPECT_GT(id, 0);
    EXPECT_EQ(count("Doc"), 1);
    EXPECT_EQ(count("Linea"), 5);
    expectConsistent(id, 5);
}

TEST_F(SchemaAdapterTest, ChangesByAnotherConnectionAreReportedNeverOverwritten)
{
    // The baseline row; each case restores these values before it opens fresh datasets.
    conn.exec("insert into Doc (id_doc, Folio, Cliente, Total, Notas) values (1, 10, 'uno', 5.5, 'n')");
    conn.exec(
        "insert into Linea (id_linea, id_doc, Cantidad, Descripcion) values (1, 1, 1, 'a'), (2, 1, 2, 'b')");
    // A second connection to the same database plays the other user; its statement runs after the
    // cache has read and edited a row, and before the apply.
    Connection other;
    other.open(params());

    struct Case {
        const char* what;
        std::function<void(DocDatasets&)> edit;
        const char* otherSql;
        bool fails;
        const char* check; // a query that must return 1 afterwards
    };
    // A conflict is any change elsewhere to a column the dataset read, not only the edited one. A
    // column the dataset never read (Version) is no conflict, and a money or date value read back
    // in another form must still compare equal.
    const Case cases[] = {
        {"same column changed elsewhere",
         [](DocDatasets& d) {
             d.doc.edit();
             d.doc["Cliente"].setValue("mio");
             d.doc.post();
         },
         "update Doc set Cliente = 'suyo' where id_doc = 1", true,
         "select count(*) from Doc where Cliente = 'suyo'"},
        {"money changed elsewhere",
         [](DocDatasets& d) {
             d.doc.edit();
             d.doc["Total"].setValue(Currency::fromInt(9));
             d.doc.post();
         },
         "update Doc set Total = 6 where id_doc = 1", true, "select count(*) from Doc where Total = 6"},
        // The row is no longer what the user saw, whichever column changed.
        {"another column changed elsewhere",
         [](DocDatasets& d) {
             d.doc.edit();
             d.doc["Cliente"].setValue("mio");
             d.doc.post();
         },
         "update Doc set Notas = 'suya' where id_doc = 1", true,
         "select count(*) from Doc where Cliente = 'uno' and Notas = 'suya'"},
        {"delete of a row changed elsewhere",
         [](DocDatasets& d) {
             d.linea.locate("Descripcion", "b");
             d.linea.remove();
         },
         "update Linea set Cantidad = 7 where id_linea = 2", true,
         "select count(*) from Linea where id_linea = 2 and Cantidad = 7"},
        {"a column not in the dataset changed elsewhere",
         [](DocDatasets& d) {
             d.doc.edit();
             d.doc["Cliente"].setValue("mio");
             d.doc.post();
         },
         "update Doc set Version = Version + 1 where id_doc = 1", false,
         "select count(*) from Doc where Cliente = 'mio'"},
        {"row deleted elsewhere",
         [](DocDatasets& d) {
             d.linea.locate("Descripcion", "b");
             d.linea.edit();
             d.linea["Cantidad"].setValue(5);
             d.linea.post();
         },
         "delete from Linea where id_linea = 2", true, "select count(*) = 0 from Linea where id_linea = 2"},
        {"delete of a row deleted elsewhere",
         [](DocDatasets& d) {
             d.linea.locate("Descripcion", "b");
             d.linea.remove();
         },
         "delete from Linea where id_linea = 2", true, "select count(*) = 1 from Linea where id_linea = 1"},
        {"unchanged money compares equal after rounding on read",
         [](DocDatasets& d) {
             d.doc.edit();
             d.doc["Total"].setValue(Currency::fromText("7.25"));
             d.doc.post();
         },
         "select 1", false, "select count(*) from Doc where Total = 7.25"},
        {"memo changed elsewhere",
         [](DocDatasets& d) {
             d.doc.edit();
             d.doc["Notas"].setValue("mia");
             d.doc.post();
         },
         "update Doc set Notas = 'suya' where id_doc = 1", true,
         "select count(*) from Doc where Notas = 'suya'"},
        {"date changed elsewhere",
         [](DocDatasets& d) {
             d.doc.edit();
             d.doc["Fecha"].setValue(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
             d.doc.post();
         },
         "update Doc set Fecha = '2026-01-11 08:30:00.000' where id_doc = 1", true,
         "select count(*) from Doc where Fecha = '2026-01-11 08:30:00.000'"},
        {"a date stored in another spelling is still the date that was read",
         [](DocDatasets& d) {
             d.doc.edit();
             d.doc["Fecha"].setValue(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
             d.doc.post();
         },
         "select 1", false, "select count(*) from Doc where Fecha like '2026-03-01 09:00:00%'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fecha is stored with a "T" separator, while the last case's check finds it written back
        // with a space.
        conn.exec("update Doc set Folio = 10, Cliente = 'uno', Total = 5.5, Notas = 'n', "
                  "Fecha = '2026-01-10T08:30:00' where id_doc = 1");
        conn.exec(
            "insert or replace into Linea (id_linea, id_doc, Cantidad, Descripcion) values (2, 1, 2, 'b')");
        DocDatasets d(conn);
        d.openDoc(1);
        c.edit(d);
        // Runs between the cached edit and the apply, so the row the apply checks is no longer
        // what the user saw.
        other.exec(c.otherSql);
        Transaction t(conn);
        const int failures = d.adapter.applyUpdates(0);
        EXPECT_EQ(failures, c.fails ? 1 : 0) << d.adapter.errors().join("\n").toStdString();
        if (failures == 0) {
            t.commit();
            d.adapter.commitUpdates();
        } else {
            EXPECT_TRUE(d.adapter.errors().first().contains("otro usuario", Qt::CaseInsensitive));
        }
        // On a conflict, the check shows the other connection's value still in place; the
        // Transaction rolls back when the iteration ends.
        EXPECT_EQ(conn.scalar(c.check).toLongLong(), 1);
    }
}

// After a refusal the row shows what the server holds now with the user's own change on top, so a
// second apply saves the user's change without undoing the other's; a row the user deleted and the
// other user deleted too needs nothing more; a change to a row deleted elsewhere stays refused.
TEST_F(SchemaAdapterTest, AfterAConflictTheRowIsReadAgainKeepingTheUsersChangeAndSavesOnRetry)
{
    conn.exec("insert into Doc (id_doc, Folio, Cliente, Total, Notas) values (1, 10, 'uno', 5.5, 'n')");
    conn.exec("insert into Linea (id_linea, id_doc, Cantidad, Importe, Descripcion) values "
              "(1, 1, 1, 4, 'a'), (2, 1, 2, 6, 'b'), (3, 1, 3, 8, 'c')");
    Connection other;
    other.open(params());
    DocDatasets d(conn);
    d.openDoc(1);
    d.doc.edit();
    d.doc["Cliente"].setValue("mio");
    d.doc.post();
    ASSERT_TRUE(d.linea.locate("Descripcion", "a"));
    d.linea.remove();
    ASSERT_TRUE(d.linea.locate("Descripcion", "c"));
    d.linea.edit();
    d.linea["Cantidad"].setValue(9);
    d.linea.post();
    other.exec("update Doc set Notas = 'suya', Total = 6 where id_doc = 1");
    other.exec("delete from Linea where id_linea = 1");
    other.exec("update Linea set Importe = 12 where id_linea = 3");

    auto aplicar = [&] {
        Transaction t(conn);
        const int fallas = d.adapter.applyUpdates(0);
        if (fallas == 0) {
            t.commit();
            d.adapter.commitUpdates();
        }
        return fallas;
    };
    EXPECT_EQ(aplicar(), 3) << d.adapter.errors().join("\n").toStdString();
    // None of the user's edits was saved: Cliente is still "uno".
    EXPECT_EQ(conn.scalar("select Cliente || '/' || Notas from Doc where id_doc = 1").toString(), "uno/suya");
    // What the screen shows now: the other user's values, and the user's own change.
    EXPECT_EQ(d.doc["Cliente"].asString(), "mio");
    EXPECT_EQ(d.doc["Notas"].asString(), "suya");
    EXPECT_EQ(d.doc["Total"].asCurrency(), Currency::fromInt(6));
    ASSERT_TRUE(d.linea.locate("Descripcion", "c"));
    EXPECT_EQ(d.linea["Cantidad"].asCurrency(), Currency::fromInt(9));
    EXPECT_EQ(d.linea["Importe"].asCurrency(), Currency::fromInt(12));
    EXPECT_EQ(d.linea.aggregate("TotalImporte").value<Currency>(), Currency::fromInt(18));

    EXPECT_EQ(aplicar(), 0) << d.adapter.errors().join("\n").toStdString();
    EXPECT_EQ(
        conn.scalar("select Cliente || '/' || Notas || '/' || Total from Doc where id_doc = 1").toString(),
        "mio/suya/6");
    EXPECT_EQ(conn.scalar("select group_concat(id_linea || ':' || Cantidad || ':' || Importe, ' ') from "
                          "(select * from Linea order by id_linea)")
                  .toString(),
              "2:2:6 3:9:12");

    // A line changed here and deleted elsewhere cannot be saved, however often it is tried.
    d.linea.locate("Descripcion", "b");
    d.linea.edit();
    d.linea["Cantidad"].setValue(4);
    d.linea.post();
    other.exec("delete from Linea where id_linea = 2");
    // The refusal does not clear itself: a second try gives the same single message.
    for (int intento = 0; intento < 2; ++intento) {
        EXPECT_EQ(aplicar(), 1);
        ASSERT_EQ(d.adapter.errors().size(), 1);
        EXPECT_TRUE(d.adapter.errors().first().contains("Otro usuario eliminó este registro"))
            << d.adapter.errors().first().toStdString();
    }
}

// Values a fetch normalises (a GUID in another spelling, a flag held as any non-zero number, a text
// longer than its field, money with more decimals than it keeps) still read as what was seen.
TEST_F(SchemaAdapterTest, ValuesStoredInAnotherSpellingAreNoConflict)
{
    struct Caso {
        const char* que;
        QString columna;
        QString guardado;
    };
    // Each value is stored in a form that the fetch reads back changed; comparing it with what was
    // seen must still find no conflict.
    const Caso casos[] = {
        {"GUID in lower case without braces", "UID", "'4f0c2a1e-9b7d-4c3e-8a5f-1d2e3f4a5b6c'"},
        {"flag held as 5", "Activo", "5"},
        {"text longer than its field", "Cliente", "'" + QString(30, u'x') + "'"},
        {"money with six decimals", "Total", "12.345649"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        conn.exec("delete from Linea");
        conn.exec("delete from Doc");
        // guardado goes into the statement as a literal SQL value, quotes included.
        conn.exec(QStringLiteral("insert into Doc (id_doc, Folio, %1) values (1, 10, %2)")
                      .arg(c.columna, c.guardado));
        DocDatasets d(conn);
        d.openDoc(1);
        d.doc.edit();
        // Only Folio is edited, so any refusal could come only from comparing the column under
        // test.
        d.doc["Folio"].setValue(11);
        d.doc.post();
        Transaction t(conn);
        ASSERT_EQ(d.adapter.applyUpdates(0), 0) << d.adapter.errors().join("\n").toStdString();
        t.commit();
        d.adapter.commitUpdates();
        EXPECT_EQ(conn.scalar("select Folio from Doc where id_doc = 1").toLongLong(), 11);
    }
}

// A line left pointing at an element deleted in the cache, or at one that was added and dropped
// again, never reaches the database: the apply refuses it before writing anything.
TEST_F(SchemaAdapterTest, ARowPointingAtADeletedRowIsRefusedBeforeAnythingIsWritten)
{
    conn.exec("insert into Doc (id_doc, Folio) values (1, 10)");
    conn.exec("insert into Elem (id_elem, id_doc, Descripcion) values (4, 1, 'maquina')");
    conn.exec(
        "insert into Linea (id_linea, id_doc, id_elem, Cantidad, Descripcion) values (1, 1, 4, 1, 'a')");
    {
        DocDatasets d(conn);
        d.openDoc(1);
        d.elem.remove();
        Transaction t(conn);
        EXPECT_EQ(d.adapter.applyUpdates(0), 1);
        ASSERT_EQ(d.adapter.errors().size(), 1);
        EXPECT_TRUE(d.adapter.errors().first().contains("Elem que se eliminó (clave 4)"))
            << d.adapter.errors().first().toStdString();
    }
    // The refusal came before any write, so the element is still in the database.
    EXPECT_EQ(count("Elem"), 1);
    {
        DocDatasets d(conn);
        d.openDoc(1);
        d.elem.append();
        d.elem["Descripcion"].setValue("otra");
        d.elem.post();
        const qint64 provisional = d.elem["id_elem"].asLargeInt();
        d.linea.append();
        d.linea["id_elem"].setValue(provisional);
        d.linea["Descripcion"].setValue("b");
        d.linea.post();
        // The element is dropped after a new line took its provisional key.
        d.elem.remove();
        Transaction t(conn);
        EXPECT_EQ(d.adapter.applyUpdates(0), 1);
    }
    EXPECT_EQ(count("Linea"), 1);
}

TEST_F(SchemaAdapterTest, CancelUpdatesRestoresExactlyWhatWasThere)
{
    conn.exec("insert into Doc (id_doc, Folio, Cliente) values (1, 10, 'uno')");
    conn.exec("insert into Linea (id_linea, id_doc, Cantidad, Importe, Descripcion) values "
              "(1, 1, 1, 1.5, 'a'), (2, 1, 2, 2.5, 'b'), (3, 1, 3, 3.5, 'c')");
    conn.exec("insert into Sub (id_sub, id_linea, Descripcion) values (1, 2, 's')");
    DocDatasets d(conn);
    d.openDoc(1);
    // Records Cliente; then, for each line, its id, Cantidad, Descripcion and sub-item count; then
    // the total. It moves the line cursor.
    auto snapshot = [&] {
        QStringList s;
        s << d.doc["Cliente"].asString();
        for (d.linea.first(); !d.linea.eof(); d.linea.next())
            s << QStringLiteral("%1/%2/%3/%4")
                     .arg(d.linea["id_linea"].asString(), d.linea["Cantidad"].asString(),
                          d.linea["Descripcion"].asString())
                     .arg(d.sub.recordCount());
        s << d.linea.aggregate("TotalImporte").value<Currency>().toString();
        return s;
    };
    const QStringList before = snapshot();
    d.doc.edit();
    d.doc["Cliente"].setValue("cambiado");
    d.doc.post();
    d.linea.first();
    d.linea.edit();
    d.linea["Descripcion"].setValue("A");
    d.linea.post();
    d.linea.edit();
    d.linea["Importe"].setValue(Currency::fromInt(100));
    d.linea.post();
    d.linea.locate("Descripcion", "b");
    d.linea.remove(); // takes its sub-item along
    d.linea.first();
    // insert adds the row at the cursor, here the first line, rather than at the end.
    d.linea.insert();
    d.linea["Descripcion"].setValue("nueva");
    d.linea.post();
    EXPECT_NE(snapshot(), before);
    EXPECT_THROW(d.linea.refresh(), EDatasetError); // would lose the edits
    // Must also bring back line "b" together with the sub-item its removal took along.
    d.adapter.cancelUpdates();
    EXPECT_EQ(snapshot(), before);
    // Allowed now that nothing is pending, and it reads the same values again.
    d.linea.refresh();
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(d.adapter.updatesPending());
}

TEST_F(SchemaAdapterTest, DetailsOfEveryVisitedMasterStayCachedAndApply)
{
    conn.exec("insert into Doc (id_doc, Folio) values (1, 10), (2, 20), (3, 30)");
    conn.exec("insert into Linea (id_linea, id_doc, Cantidad, Importe, Descripcion) values "
              "(1, 1, 1, 1, 'a'), (2, 2, 1, 2, 'b'), (3, 3, 1, 3, 'c')");
    conn.exec("insert into Sub (id_linea, Descripcion) values (1, 's1'), (3, 's3')");
    DocDatasets d(conn);
    // Opens every document in id order, with each detail following the current master.
    d.doc.setSql("select * from Doc order by id_doc");
    d.doc.open();
    d.elem.open();
    d.linea.open();
    d.sub.open();
    EXPECT_EQ(d.linea["Descripcion"].asString(), "a");
    d.linea.edit();
    d.linea["Descripcion"].setValue("a2");
    d.linea.post();
    d.doc.next();
    EXPECT_EQ(d.linea["Descripcion"].asString(), "b");
    d.linea.append();
    d.linea["Descripcion"].setValue("b-nueva");
    d.linea["Importe"].setValue(5);
    d.linea.post();
    // Document 2 now has line "b" with 2 and "b-nueva" with 5, giving 7.
    EXPECT_EQ(d.linea.aggregate("TotalImporte").value<Currency>(), Currency::fromInt(7));
    d.doc.next();
    d.doc.remove(); // cascades to its lines and their sub-items
    d.doc.first();
    EXPECT_EQ(d.linea["Descripcion"].asString(), "a2"); // kept in the cache, not read again
    // Document 1 has a single line with Importe 1.
    EXPECT_EQ(d.linea.aggregate("TotalImporte").value<Currency>(), Currency::fromInt(1));
    d.doc.append();
    d.doc["Folio"].setValue(40);
    d.doc.post();
    d.linea.append();
    d.linea["Descripcion"].setValue("d");
    d.linea.post();
    Transaction t(conn);
    ASSERT_EQ(d.adapter.applyUpdates(0), 0) << d.adapter.errors().join("\n").toStdString();
    t.commit();
    d.adapter.commitUpdates();
    // "a2" belongs to document 1, "b" and "b-nueva" to document 2, and "d" to the new document 40;
    // "c" went with document 3.
    EXPECT_EQ(
        conn.scalar("select group_concat(Descripcion, ',') from (select Descripcion from Linea order by "
                    "id_doc, id_linea)")
            .toString(),
        "a2,b,b-nueva,d");
    EXPECT_EQ(count("Doc"), 3);
    // "s1" remains, and "s3" went with document 3's line.
    EXPECT_EQ(count("Sub"), 1);
    EXPECT_EQ(conn.scalar("select count(*) from Linea l join Doc o on o.id_doc = l.id_doc where o.Folio = 40")
                  .toLongLong(),
              1);
}

TEST_F(SchemaAdapterTest, AggregatesFollowPostDeleteAndCancel)
{
    DocDatasets d(conn);
    d.openDoc(0);
    d.doc.append();
    d.doc.post();
    // With no lines, the aggregate is null, not zero.
    EXPECT_TRUE(d.linea.aggregate("TotalImporte").isNull());
    struct Step {
        std::function<void()> act;
        const char* total; // "" when null
    };
    // Only posted values count: an unposted edit, a cancelled edit and a cancelled append all
    // leave the total as it was. Totals print with four decimals.
    const Step steps[] = {
        {[&] {
             d.linea.append();
             d.linea["Importe"].setValue(Currency::fromText("10.5"));
             d.linea.post();
         },
         "10.5000"},
        {[&] {
             d.linea.append();
             d.linea["Importe"].setValue(Currency::fromText("0.25"));
             d.linea.post();
         },
         "10.7500"},
        {[&] {
             d.linea.edit();
             d.linea["Importe"].setValue(Currency::fromText("1"));
         },
         "10.7500"}, // not posted yet
        {[&] { d.linea.cancel(); }, "10.7500"},
        {[&] {
             // The cursor is still on the 0.25 line, so the total becomes 10.5 + 1 = 11.5.
             d.linea.edit();
             d.linea["Importe"].setValue(Currency::fromText("1"));
             d.linea.post();
         },
         "11.5000"},
        {[&] {
             d.linea.append();
             d.linea["Importe"].setValue(Currency::fromText("3"));
             d.linea.cancel();
         },
         "11.5000"},
        {[&] {
             // Removing the 10.5 line leaves the 1 line.
             d.linea.first();
             d.linea.remove();
         },
         "1.0000"},
        {[&] { d.linea.remove(); }, ""},
        {[&] { d.adapter.cancelUpdates(); }, ""},
    };
    // The final cancelUpdates drops the appended document and lines, so the total stays null.
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].act();
        const QVariant v = d.linea.aggregate("TotalImporte");
        EXPECT_EQ(v.isNull() ? QString() : v.value<Currency>().toString(), steps[i].total) << "step " << i;
    }
}

TEST_F(SchemaAdapterTest, AmountsThatCannotBeKeptAreRefusedBeforeTheSave)
{
    DocDatasets d(conn);
    d.openDoc(0);
    d.doc.append();
    d.doc.post();
    // Two such lines sum to 1,200,000,000,000,000, which the test expects to exceed the largest
    // Currency amount.
    const Currency line = Currency::fromText("600000000000000");
    d.linea.append();
    d.linea["Importe"].setValue(line);
    d.linea.post();
    // The second line would take the sum past the largest amount: refused while still editable.
    d.linea.append();
    d.linea["Importe"].setValue(line);
    // Computes the total with the row being edited included, and raises the same error that post
    // does.
    EXPECT_THROW(d.linea.pendingAggregate("TotalImporte"), zv::ECurrencyError);
    try {
        d.linea.post();
        ADD_FAILURE() << "posted";
    } catch (const zv::ECurrencyError& e) {
        EXPECT_TRUE(e.message().contains("La suma de Importe")) << e.message().toStdString();
    }
    // The refused post leaves the row in Insert state, and the posted total holds only the first
    // line.
    EXPECT_EQ(d.linea.state(), Dataset::State::Insert);
    EXPECT_EQ(d.linea.aggregate("TotalImporte").value<Currency>(), line);
    // Negating the amount brings the pending sum to zero, so the post goes through.
    d.linea["Importe"].setValue(-line);
    EXPECT_EQ(d.linea.pendingAggregate("TotalImporte").value<Currency>(), Currency());
    d.linea.post();
    EXPECT_EQ(d.linea.aggregate("TotalImporte").value<Currency>(), Currency());

    // SQLite keeps 15 significant digits of a fractional NUMERIC: such an amount is refused with no
    // statement run, a whole one of the same size is kept exactly.
    d.linea.first();
    d.linea.edit();
    // This amount has 19 significant digits.
    d.linea["Precio"].setValue(Currency::fromText("600000000000000.1234"));
    d.linea.post();
    // Run with no Transaction; the single refusal names the amount, and nothing was written.
    EXPECT_EQ(d.adapter.applyUpdates(0), 1);
    EXPECT_TRUE(d.adapter.errors().join("").contains("600000000000000.1234"))
        << d.adapter.errors().join("").toStdString();
    EXPECT_EQ(count("Doc"), 0);
    EXPECT_EQ(count("Linea"), 0);
    // The cache is as it was: mend the amount and save again.
    d.linea.edit();
    // This amount has 15 significant digits, which SQLite keeps exactly.
    d.linea["Precio"].setValue(Currency::fromText("99999999999.9999"));
    d.linea.post();
    EXPECT_EQ(d.adapter.applyUpdates(0), 0) << d.adapter.errors().join("").toStdString();
    EXPECT_EQ(conn.scalar("select count(*) from Linea where Importe = 600000000000000").toLongLong(), 1);
    EXPECT_EQ(conn.scalar("select Precio from Linea where Precio is not null").toString(),
              "99999999999.9999");
}

// A link lost while a document waits in the cache: the access that finds it fails, the next one
// connects again by itself, and the cached document saves on the new connection.
TEST_F(SchemaAdapterTest, ALostLinkIsReplacedAndTheCacheSavesOnTheNewOne)
{
    DocDatasets d(conn);
    buildNew(d, 3);
    zv::test::romperEnlace(conn);
    EXPECT_TRUE(conn.isOpen()); // as a dropped server link looks
    // The first access raises ELostConnection and leaves the connection closed.
    EXPECT_THROW(conn.scalar("select count(*) from Doc"), ELostConnection);
    EXPECT_FALSE(conn.isOpen());
    EXPECT_EQ(count("Doc"), 0);

    zv::test::romperEnlace(conn);
    conn.startTransaction(); // nothing ran yet: the start itself replaces the link
    EXPECT_EQ(d.adapter.applyUpdates(0), 0) << d.adapter.errors().join("\n").toStdString();
    conn.commit();
    d.adapter.commitUpdates();
    expectConsistent(d.doc["id_doc"].asLargeInt(), 3);
}

// A link lost inside a transaction takes the transaction with it: nothing of it stays, the apply
// raises with the cache as it was, and the same apply goes through on a new connection. Both the
// handle failing underneath and the handle closed underneath.
TEST_F(SchemaAdapterTest, ALinkLostInATransactionUndoesItAndTheApplyRunsAgain)
{
    // Each entry is a label and a way to break conn while a transaction is open.
    const std::pair<const char*, std::function<void(Connection&)>> roturas[] = {
        {"falla", [](Connection& c) { zv::test::romperEnlace(c); }},
        {"cerrada", [](Connection& c) { c.database().close(); }},
    };
    for (const auto& [nombre, romper] : roturas) {
        SCOPED_TRACE(nombre);
        DocDatasets d(conn);
        buildNew(d, 2);
        conn.startTransaction();
        // Written inside the transaction, so its count of 0 afterwards shows that the lost link
        // undid it.
        conn.exec("insert into config (Categoria, Clave, Valor) values ('a', 'b', 'c')");
        romper(conn);
        try {
            d.adapter.applyUpdates(0);
            ADD_FAILURE() << "applied";
        } catch (const ELostConnection& e) {
            EXPECT_TRUE(e.message().contains("la transacción se deshizo")) << e.message().toStdString();
        }
        // After the raise, no transaction is left open and the cache is still pending, ready for
        // the same apply.
        EXPECT_FALSE(conn.inTransaction());
        EXPECT_TRUE(d.adapter.updatesPending());
        EXPECT_EQ(count("config"), 0);
        EXPECT_EQ(count("Doc"), 0);
        conn.startTransaction();
        ASSERT_EQ(d.adapter.applyUpdates(0), 0) << d.adapter.errors().join("\n").toStdString();
        conn.commit();
        d.adapter.commitUpdates();
        expectConsistent(d.doc["id_doc"].asLargeInt(), 2);
        // Empties the tables, so the next case's counts start from zero.
        conn.exec("delete from Sub");
        conn.exec("delete from Linea");
        conn.exec("delete from Elem");
        conn.exec("delete from Doc");
    }
}

TEST_F(SchemaAdapterTest, DeletingAMasterTakesEveryCachedAndUnvisitedDetailAlong)
{
    conn.exec("insert into Doc (id_doc, Folio) values (1, 10), (2, 20)");
    conn.exec("insert into Elem (id_doc, Descripcion) values (1, 'e1'), (2, 'e2')");
    conn.exec(
        "insert into Linea (id_linea, id_doc, Descripcion) values (1, 1, 'a'), (2, 1, 'b'), (3, 2, 'c')");
    conn.exec("insert into Sub (id_linea, Descripcion) values (1, 's1'), (2, 's2'), (2, 's2b'), (3, 's3')");
    DocDatasets d(conn);
    d.openDoc(1); // only the first line's sub-items have been read
    d.doc.remove();
    EXPECT_TRUE(d.doc.isEmpty());
    Transaction t(conn);
    ASSERT_EQ(d.adapter.applyUpdates(0), 0) << d.adapter.errors().join("\n").toStdString();
    t.commit();
    d.adapter.commitUpdates();
    EXPECT_EQ(count("Doc"), 1);
    EXPECT_EQ(count("Elem"), 1);
    EXPECT_EQ(count("Linea"), 1);
    // Only document 2's sub-item survives.
    EXPECT_EQ(conn.scalar("select group_concat(Descripcion) from Sub").toString(), "s3");
}

} // namespace

namespace {

// A list of documents edited in place, another connection changes one of them: the refused row is read
// again (its edit dropped, the other connection's values shown), the other rows keep theirs, and the
// next apply saves them. A row the server no longer has leaves the cache.
TEST_F(SchemaAdapterTest, ARefusedRowIsReadAgainAndTheOthersKeepTheirEdits)
{
    conn.exec(
        "insert into Doc (id_doc, Folio, Cliente) values (1, 100, 'uno'), (2, 200, 'dos'), (3, 300, 'tres')");
    DocDatasets d(conn);
    // All three documents load, because the parameters are cleared.
    d.doc.setSql({"select * from Doc", "order by id_doc"});
    d.doc.params().clear();
    d.doc.open();
    // A separate adapter that holds only d.doc, so its apply touches Doc rows and nothing else.
    SchemaAdapter solo;
    solo.add(&d.doc);
    for (const char* cliente : {"UNO", "DOS", "TRES"}) {
        d.doc.edit();
        d.doc["Cliente"].setValue(QString::fromLatin1(cliente));
        d.doc.post();
        d.doc.next();
    }
    // Written through conn directly, outside the cache: document 1 changes, and document 2
    // disappears.
    conn.exec("update Doc set Cliente = 'del otro' where id_doc = 1");
    conn.exec("delete from Doc where id_doc = 2");

    // Every conflicting row of a save is reported at once.
    conn.startTransaction();
    // Document 1 is changed and document 2 is gone; document 3 is not refused. The rollback
    // discards whatever was written.
    ASSERT_EQ(solo.applyUpdates(0), 2);
    conn.rollback();
    QList<qint64> refusadas;
    d.doc.first();
    // A refused row gets refreshRecord, which returns true when the server still has it. A row it
    // drops leaves the cursor on the following row, so next() is skipped then.
    while (!d.doc.eof()) {
        if (d.doc.rowError().isEmpty()) {
            d.doc.next();
            continue;
        }
        const qint64 id = d.doc["id_doc"].asLargeInt();
        refusadas << id;
        // A row read again stays current; one the server no longer has leaves the cache.
        EXPECT_EQ(d.doc.refreshRecord(), id == 1) << id;
        if (id == 1)
            d.doc.next();
    }
    EXPECT_EQ(refusadas, (QList<qint64>{1, 2}));
    ASSERT_EQ(d.doc.recordCount(), 2);
    d.doc.first();
    // Document 1's edit was dropped for the other connection's value, and document 3 kept "TRES".
    EXPECT_EQ(d.doc["Cliente"].asString(), "del otro");
    d.doc.next();
    EXPECT_EQ(d.doc["Cliente"].asString(), "TRES");
    conn.startTransaction();
    // Only document 3 still has an edit to save; document 1 was read again with none.
    EXPECT_EQ(solo.applyUpdates(0), 0);
    conn.commit();
    solo.commitUpdates();
    EXPECT_EQ(conn.scalar("select group_concat(Cliente, ',') from (select Cliente from Doc order by id_doc)")
                  .toString(),
              "del otro,TRES");
}

// What an editor compares to know whether anything was typed: values and rows, whatever the cursor.
TEST_F(SchemaAdapterTest, ContentsTellAChangeFromNone)
{
    DocDatasets d(conn);
    d.openDoc(0);
    d.doc.append();
    d.doc["Cliente"].setValue("nuevo");
    d.doc.post();
    d.linea.append();
    d.linea["Descripcion"].setValue("una");
    d.linea.post();
    // Taken after both rows were posted; each case compares against these.
    const Dataset::Contents doc = d.doc.contents(), lineas = d.linea.contents();
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        bool igual;
    } casos[] = {
        {"nothing", [] {}, true},
        {"a value being typed", [&] { d.linea.edit(), d.linea["Descripcion"].setValue("otra"); }, false},
        {"the same value again",
         [&] { d.linea.edit(), d.linea["Descripcion"].setValue("una"), d.linea.post(); }, true},
        {"a row added", [&] { d.linea.append(); }, false},
        {"a row deleted", [&] { d.linea.remove(); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.cambio();
        EXPECT_EQ(d.linea.sameContents(lineas), c.igual);
        // The document row is never touched, so its contents must compare equal in every case.
        EXPECT_TRUE(d.doc.sameContents(doc));
        // Cancelling after each case makes the next one start from the posted line; after "a value
        // being typed", Descripcion is back to "una".
        if (d.linea.isEditing())
            d.linea.cancel();
    }
}

} // namespace
