// A date cell of a grid is typed and read as the date controls are: the forms people write reach the field
// as the date typed, a date shown without its time keeps the time the row holds, and what cannot be read
// is refused by the column's caption and stays in the cell.
#include "platform/data/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "tests/platform/ui/DataFixtureUi.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace zv::ui;
using zv::data::Dataset;
using zv::data::DatasetModel;
using zv::data::FieldType;

namespace {

TEST(DataGridDateCell, TypedFormsReachTheFieldOrAreRefusedByTheCaption)
{
    // Each case names the field, the text typed over the cell, the value the field should then
    // hold and, for refused text, the exact message expected.
    struct Caso {
        const char* columna;
        const char* escrito;
        QDateTime guardado; // invalid: refused
        const char* mensaje;
    };
    // Both fields start at 09:30 on 1 March 2025. A date-only column keeps that time, so
    // "15/03/27" is stored as 15 March 2027 09:30.
    const QDateTime antes(QDate(2025, 3, 1), QTime(9, 30));
    const Caso casos[] = {
        {"Entrega", "20-ene-2027", {QDate(2027, 1, 20), QTime(9, 30)}, nullptr},
        {"Entrega", "15/03/27", {QDate(2027, 3, 15), QTime(9, 30)}, nullptr},
        {"Cita", "15 ene-2027 10:30", {QDate(2027, 1, 15), QTime(10, 30)}, nullptr},
        {"Entrega",
         "15/03/2026 10:30",
         {},
         "Entrega lleva solo la fecha, sin hora; escríbala como 15/03/2026"},
        {"Cita", "31/02/2026 10:00", {}, "Cita: febrero de 2026 no tiene día 31"},
    };
    // Each case builds its own presenter, dataset, model and grid, so a refused entry or an open
    // editor cannot carry into the next case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escrito);
        zv::test::RecordingPresenter cajas;
        Dataset d("fdqCitas");
        d.addField("id", FieldType::Int64).setKey();
        d.addField("Entrega", FieldType::DateTime).setDisplayFormat("dd-mmm-yyyy");
        d.addField("Cita", FieldType::DateTime).setDisplayFormat("dd-mmm-yyyy hh:mm");
        d.open();
        d.append();
        d["id"].setAsLargeInt(1);
        d["Entrega"].setAsDateTime(antes);
        d["Cita"].setAsDateTime(antes);
        d.post();
        DatasetModel m(&d);
        DataGrid grid;
        grid.setModel(&m);
        grid.addColumn(GridColumn("entrega", "Entrega"));
        grid.addColumn(GridColumn("cita", "Cita"));
        grid.setEditable(true);
        zv::test::showActive(grid);
        QTableView* v = grid.view();
        v->setFocus();
        // Grid column names are the lowercased field names, so "Entrega" selects column "entrega".
        v->setCurrentIndex(v->model()->index(0, grid.modelColumn(QString::fromLatin1(c.columna).toLower())));
        // F2 opens the cell's editor. The test requires that editor to be a QLineEdit holding
        // focus.
        QTest::keyClick(v, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // Selecting everything first makes the typed text replace the shown value instead of being
        // inserted into it.
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(c.escrito));
        QTest::keyClick(editor, Qt::Key_Return);
        // The result is read from the dataset's field, not from the grid's cell.
        const QDateTime guardado = d[QString::fromLatin1(c.columna)].asDateTime();
        if (c.guardado.isValid()) {
            EXPECT_EQ(guardado, c.guardado);
            EXPECT_TRUE(cajas.shown.empty());
        } else {
            // On refusal the field keeps the earlier 09:30 value and exactly one message is shown.
            // The editor also keeps focus and the text as it was typed.
            EXPECT_EQ(guardado, antes);
            ASSERT_EQ(cajas.shown.size(), 1u);
            EXPECT_EQ(cajas.shown[0].text, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(QApplication::focusWidget(), editor);
            EXPECT_EQ(editor->text(), QString::fromUtf8(c.escrito));
        }
    }
}

} // namespace
