/*
 * Checks a data-bound spin edit against an in-memory order dataset whose first row has a null
 * incident count and whose second has 7. Each test builds a fresh Pantalla: a shown window holding
 * the spin edit bound to Numero_Incidencias and a plain line edit that takes the focus away from
 * it. Key sequences go to the spin edit, and the result is then read from the field of the
 * dataset's current row and from the dataset's state.
 */
#include "platform/ui/DBSpinEdit.h"
#include "tests/platform/ui/DataFixtureUi.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using zv::data::Dataset;
using zv::ui::DBSpinEdit;

namespace {

struct Pantalla {
    // Declared before ventana, so the dataset is destroyed after the window and the bound control
    // it owns.
    Dataset datos{"fdqPedidos"};
    QWidget ventana;
    DBSpinEdit* numero = new DBSpinEdit(&ventana);
    QLineEdit* otro = new QLineEdit(&ventana);

    Pantalla()
    {
        datos.addField("id_pedido", zv::data::FieldType::Int64).setKey();
        datos.addField("Numero_Incidencias", zv::data::FieldType::Int32);
        datos.open();
        // Two rows are added, the first with a null count and the second with 7; each id comes
        // from the record count so the two ids differ.
        for (const QVariant& n : {QVariant(), QVariant(7)}) {
            datos.append();
            datos["id_pedido"].setAsLargeInt(datos.recordCount() + 1);
            datos["Numero_Incidencias"].setValue(n);
            datos.post();
        }
        // The cursor goes back to the null row, which is why every case starts from a shown 0.
        datos.first();
        auto* l = new QVBoxLayout(&ventana);
        l->addWidget(numero);
        l->addWidget(otro);
        numero->setDataSource(&datos);
        numero->setDataField("Numero_Incidencias");
        // Shown and activated before setFocus so that the key clicks land in the spin edit.
        zv::test::showActive(ventana);
        numero->setFocus();
    }
    QVariant valor() const { return datos["Numero_Incidencias"].value(); }
};

// Typed digits and arrow steps reach the field when the focus leaves or on Enter; Escape drops them;
// a null number shows 0 and stays null until something is typed.
TEST(DBSpinEdit, TypedAndSteppedNumbersReachTheField)
{
    const struct {
        const char* nombre;
        std::function<void(Pantalla&)> teclas;
        QVariant esperado;
    } casos[] = {
        {"digits, Tab away",
         [](Pantalla& p) {
             // Ctrl+A selects the shown 0 so the typed 12 replaces it instead of being added to
             // it.
             QTest::keyClick(p.numero, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(p.numero, "12");
             p.otro->setFocus();
         },
         12},
        {"arrow up, Enter",
         [](Pantalla& p) {
             // Up steps the shown 0 to 1 and Enter writes it, so this case expects 1 in the field.
             QTest::keyClick(p.numero, Qt::Key_Up);
             QTest::keyClick(p.numero, Qt::Key_Return);
         },
         1},
        {"digits, Escape, Tab away",
         [](Pantalla& p) {
             QTest::keyClick(p.numero, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(p.numero, "5");
             QTest::keyClick(p.numero, Qt::Key_Escape);
             p.otro->setFocus();
         },
         QVariant()},
        {"nothing typed", [](Pantalla& p) { p.otro->setFocus(); }, QVariant()},
        {"Enter on nothing typed",
         [](Pantalla& p) {
             QTest::keyClick(p.numero, Qt::Key_Return);
             p.otro->setFocus();
         },
         QVariant()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Pantalla p;
        EXPECT_EQ(p.numero->value(), 0);
        c.teclas(p);
        EXPECT_EQ(p.valor().isNull(), c.esperado.isNull());
        if (!c.esperado.isNull()) {
            EXPECT_EQ(p.valor().toInt(), c.esperado.toInt());
        }
        EXPECT_FALSE(p.numero->modified());
        // Only the cases with nothing typed also require that no edit was started on the dataset.
        if (QByteArray(c.nombre).contains("nothing")) {
            EXPECT_EQ(p.datos.state(), Dataset::State::Browse) << "no edit for nothing typed";
        }
    }
}

TEST(DBSpinEdit, FollowsTheRowAndTakesNoKeyWhenReadOnly)
{
    Pantalla p;
    p.datos.next();
    EXPECT_EQ(p.numero->value(), 7);
    // The row's 7 must survive both the arrow key and the typed 3, with the dataset left in
    // Browse.
    p.numero->setReadOnlyControl(true);
    QTest::keyClick(p.numero, Qt::Key_Up);
    QTest::keyClicks(p.numero, "3");
    p.otro->setFocus();
    EXPECT_EQ(p.valor().toInt(), 7);
    EXPECT_EQ(p.datos.state(), Dataset::State::Browse);
}

} // namespace
