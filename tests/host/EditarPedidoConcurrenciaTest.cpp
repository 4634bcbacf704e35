// Two users on one order: the other saves a column between this editor's open and its save. Whatever
// the column's kind, the save is refused and the other user's value stays.
#include "tests/host/AccionesPedido.h"
#include "tests/host/ExportHarness.h"
#include "tests/support/Interaccion.h"
#include "tests/support/OtroProceso.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

using namespace zv::test;
using acciones::ejecutar;
using EditarFn = bool (*)(ZvVentana, int32_t, int64_t*);

// Matches the editor window by its object name; both the first opening and the reopening after a
// refusal are caught with it.
bool esEditor(QWidget* w)
{
    return w->objectName() == "TfrmEditarPedido";
}

// Brings the tab that holds `w` to the front the way a person does: a click on its tab.
void mostrarPestana(QWidget* editor, QWidget* w)
{
    // ASSERT_NE here returns only from this helper; the caller goes on, so the visibility check
    // below is what fails the test.
    auto* tabs = editor->findChild<QTabWidget*>("pclPedido");
    ASSERT_NE(tabs, nullptr);
    // Clicks the first page that contains `w`; if no page holds it, nothing is clicked and the
    // final assertion fails.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(w)) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
            break;
        }
    }
    ASSERT_TRUE(w->isVisible());
}

void reemplazar(QWidget* w, const char* texto)
{
    // Focus first so the keys reach this widget; Ctrl+A then selects the old text, so the typed
    // text replaces it rather than adding to it.
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, QString::fromUtf8(texto));
}

// One column kind: `original` is written before the editor reads the order, `ajeno` is what the
// other process writes afterwards, and `teclear` makes a local edit that differs from both.
struct Caso {
    const char* nombre;
    const char* tabla; // Pedidos or Pedidos_Detalle: every row of the order takes the values
    const char* columna;
    // Pasted into the SQL verbatim, so text and dates carry their own quotes.
    const char* original; // SQL literals
    const char* ajeno;
    std::function<void(QWidget* editor)> teclear;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

std::string nombreDe(const testing::TestParamInfo<Caso>& i)
{
    // The suffix of each test name, so every `nombre` must be unique and a valid identifier.
    return i.param.nombre;
}

class EditarPedidoConcurrencia : public testing::TestWithParam<Caso> {};

// Aceptar on the editor `w`: the save must be refused as a change of another user, the editor must open
// again on what was typed, and leaving it then asks before it throws the typing away.
void AceptarRechazado(QWidget* w, bool& rechazo, bool& reabierto)
{
    // Registered before the click, because the box is modal and shows during the click. The
    // handler for the reopened editor is registered before Return closes the box, since the editor
    // comes back only after the box is gone.
    cuandoAparezca(esCaja, [&](QWidget* caja) {
        const QString texto = qobject_cast<QMessageBox*>(caja)->text();
        rechazo = texto.contains(
            QString::fromUtf8("Otro usuario cambió este registro después de que usted lo leyó"));
        EXPECT_TRUE(rechazo) << texto.toStdString();
        cuandoAparezca(esEditor, [&](QWidget* otra) {
            reabierto = true;
            // Still unsaved: thrown away only after the question, answered Sí.
            EXPECT_EQ(clicConMensajes(otra, "btnCancelar", true), QStringList{"¿Descartar los cambios?"});
        });
        QTest::keyClick(caja, Qt::Key_Return);
    });
    auto* aceptar = w->findChild<QAbstractButton*>("btnAceptar");
    ASSERT_TRUE(aceptar && aceptar->isVisible());
    QTest::mouseClick(aceptar, Qt::LeftButton);
}

TEST_P(EditarPedidoConcurrencia, AChangeSavedByAnotherUserMeanwhileIsReportedNeverOverwritten)
{
    const Caso& caso = GetParam();
    ExportHarness host(3);
    const QString path = host.databasePath();
    // The smallest order that has detail lines, so the Pedidos_Detalle cases touch at least one
    // row; an empty result reads as 0 and fails the next assertion.
    const qint64 id = ejecutar(path, "select min(id_pedido) from Pedidos_Detalle").toLongLong();
    ASSERT_GT(id, 0);
    // The first `arg` fills %1 to %3 and the second fills %4; for Texto this gives `update Pedidos
    // set Vigencia = '30 dias' where id_pedido = <id>`.
    const QString cambiar = QStringLiteral("update %1 set %2 = %3 where id_pedido = %4");
    ejecutar(path, cambiar.arg(caso.tabla, caso.columna, caso.original).arg(id));
    // Rows of the order that do not hold the other user's value.
    const QString sinElAjeno =
        QStringLiteral("select count(*) from %1 where id_pedido = %4 and (%2 is null or %2 <> %3)")
            .arg(caso.tabla, caso.columna, caso.ajeno)
            .arg(id);

    bool rechazo = false, reabierto = false;
    // The other user writes only once the editor has read the order, and the local typing comes
    // after that write, so the save meets a newer value.
    cuandoAparezca(esEditor, [&](QWidget* w) {
        // The other user is a process of its own.
        enOtroProceso(path, cambiar.arg(caso.tabla, caso.columna, caso.ajeno).arg(id));
        caso.teclear(w);
        AceptarRechazado(w, rechazo, reabierto);
    });
    int64_t pedido = id;
    // The save never succeeds and the reopened editor is cancelled, so the call returns false.
    EXPECT_FALSE(host.exportFn<EditarFn>("EditarPedido")(host.window(), 1, &pedido));
    EXPECT_TRUE(rechazo);
    EXPECT_TRUE(reabierto);
    EXPECT_EQ(ejecutar(path, sinElAjeno), "0");
}

// A line deleted here that another user changed meanwhile: the deletion is refused as that change, and
// the line stays with the other user's value.
TEST(EditarPedidoConcurrenciaBorrado, ALineAnotherUserChangedIsNeverDeletedOverTheChange)
{
    ExportHarness host(3);
    const QString path = host.databasePath();
    const qint64 id = ejecutar(path, "select min(id_pedido) from Pedidos_Detalle").toLongLong();
    ASSERT_GT(id, 0);
    // The count and the number of lines at 120, joined by '|'; the comparison yields 1 or 0, so 4
    // lines all at 120 give "4|4".
    const QString lineas = QStringLiteral("select count(*) || '|' || sum(Precio_Unitario = 120) from "
                                          "Pedidos_Detalle where id_pedido = %1")
                               .arg(id);
    // Every line starts at 100, so the other process's 120 is a real change.
    ejecutar(path,
             QStringLiteral("update Pedidos_Detalle set Precio_Unitario = 100 where id_pedido = %1").arg(id));
    // Taken before the editor opens, so the final check proves that no line was removed.
    const QString cuantas =
        ejecutar(path, QStringLiteral("select count(*) from Pedidos_Detalle where id_pedido = %1").arg(id));
    bool rechazo = false, reabierto = false;
    QStringList pregunta;
    cuandoAparezca(esEditor, [&](QWidget* w) {
        enOtroProceso(
            path,
            QStringLiteral("update Pedidos_Detalle set Precio_Unitario = 120 where id_pedido = %1").arg(id));
        auto* v = w->findChild<QWidget*>("grdDetalle")->findChild<QTableView*>();
        v->setFocus();
        // Row 0 on the P. U. column becomes the current cell that Ctrl+Delete removes.
        v->setCurrentIndex(v->model()->index(0, columna(v, "P. U.")));
        const int filas = v->model()->rowCount();
        // Ctrl+Delete asks first; the texts of the boxes it shows are kept in `pregunta` and
        // checked once the call returns.
        pregunta = conMensajes([&] { QTest::keyClick(v, Qt::Key_Delete, Qt::ControlModifier); }, true);
        // The line is gone from the screen before Aceptar, so the refusal comes from the save, not
        // from the delete.
        EXPECT_EQ(v->model()->rowCount(), filas - 1);
        AceptarRechazado(w, rechazo, reabierto);
    });
    int64_t pedido = id;
    EXPECT_FALSE(host.exportFn<EditarFn>("EditarPedido")(host.window(), 1, &pedido));
    EXPECT_EQ(pregunta, QStringList{"¿Eliminar el registro?"});
    EXPECT_TRUE(rechazo);
    EXPECT_TRUE(reabierto);
    EXPECT_EQ(ejecutar(path, lineas), cuantas + "|" + cuantas);
}

// Raw strings keep the backslashes; the outer quotes are SQL's, and the doubled quote inside
// stands for a single quote in the stored value.
const char* const kRtfOriginal = R"('{\rtf1\ansi Garant\''eda de 6 meses.\par}')";
const char* const kRtfAjeno = R"('{\rtf1\ansi Garant\''eda de 24 meses.\par}')";

// Each `teclear` edits the case's column through its own widget, with a value different from both
// `original` and `ajeno`.
INSTANTIATE_TEST_SUITE_P(
    PorTipoDeColumna, EditarPedidoConcurrencia,
    testing::Values(Caso{"Texto", "Pedidos", "Vigencia", "'30 dias'", "'15 dias'",
                         [](QWidget* w) { reemplazar(w->findChild<QWidget*>("dbeVigencia"), "60 dias"); }},
                    Caso{"Numero", "Pedidos", "Porcentaje_IVA", "16", "8",
                         [](QWidget* w) { reemplazar(w->findChild<QWidget*>("dcePorcentajeIVA"), "11"); }},
                    Caso{"Moneda", "Pedidos_Detalle", "Precio_Unitario", "100", "120",
                         [](QWidget* w) {
                             auto* v = w->findChild<QWidget*>("grdDetalle")->findChild<QTableView*>();
                             v->setFocus();
                             v->setCurrentIndex(v->model()->index(0, columna(v, "P. U.")));
                             // F2 opens the cell's inline editor; of the line edits under the
                             // viewport, the last visible one is taken as that editor.
                             QTest::keyClick(v, Qt::Key_F2);
                             QLineEdit* celda = nullptr;
                             for (auto* l : v->viewport()->findChildren<QLineEdit*>())
                                 if (l->isVisible())
                                     celda = l;
                             ASSERT_NE(celda, nullptr);
                             reemplazar(celda, "95");
                             // Return commits the cell's text to the grid's row.
                             QTest::keyClick(celda, Qt::Key_Return);
                         }},
                    Caso{"Fecha", "Pedidos", "Fecha", "'2026-01-10 00:00:00.000'",
                         "'2026-01-12 00:00:00.000'",
                         [](QWidget* w) {
                             auto* fecha = w->findChild<QWidget*>("ddeFecha");
                             fecha->setFocus();
                             // Home goes to the date's first section and Up steps it by one, so
                             // the date differs from both stored values.
                             QTest::keyClick(fecha, Qt::Key_Home);
                             QTest::keyClick(fecha, Qt::Key_Up);
                         }},
                    Caso{"Memo", "Pedidos", "Observaciones", "'Nota original'", "'Nota del otro usuario'",
                         [](QWidget* w) {
                             auto* notas = w->findChild<QWidget*>("dmmNotas");
                             // The notes sit on a tab that is not in front, so it is brought
                             // forward before the focus is set.
                             mostrarPestana(w, notas);
                             notas->setFocus();
                             // Ctrl+End puts the cursor after the existing note, so the typing is
                             // appended to it.
                             QTest::keyClick(notas, Qt::Key_End, Qt::ControlModifier);
                             QTest::keyClicks(notas, " y la mia");
                         }},
                    Caso{"TextoEnriquecido", "Pedidos", "Garantia", kRtfOriginal, kRtfAjeno,
                         [](QWidget* w) {
                             // The rich text editor is the QTextEdit inside the frame, not the
                             // frame itself.
                             auto* garantia = w->findChild<QWidget*>("fraGarantia")->findChild<QTextEdit*>();
                             mostrarPestana(w, garantia);
                             garantia->setFocus();
                             QTest::keyClick(garantia, Qt::Key_End, Qt::ControlModifier);
                             QTest::keyClicks(garantia, " Con servicio.");
                         }}),
    nombreDe);

} // namespace
