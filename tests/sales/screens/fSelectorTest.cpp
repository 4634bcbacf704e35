// What every picker does, shown on the client and product pickers: the key of the focused visible row,
// no choice without one, and the keys that move the list.
#include "sales/screens/fSelector.h"

#include "tests/sales/screens/SelectoresTestUtil.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace zv::test {
namespace {

TEST_F(ClientProductPickers, GiveTheKeyOfTheRowTheFindPanelLeaves)
{
    const struct {
        // Each picker entry supplies the name used in the trace, the expected title, and buscar,
        // which opens the picker and returns the chosen key.
        const Picker& picker;
        const char* texto;
        qint64 id;
    } casos[] = {
        {kCliente, "Banda", kClienteSinDir},
        {kCliente, "ANO010101", kClienteLista},
        {kProducto, "Pintura", kPintura},
        {kProducto, "Refaccion", kRefaccion},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.picker.nombre) + " " + c.texto);
        int filas = -1;
        QString boton;
        ModalDriver driver([&](QWidget* w) {
            // The find text is set directly instead of typed, and the row count is read straight
            // after, so it must narrow the grid at once.
            grid(w, c.picker)->setFindText(QString::fromLatin1(c.texto));
            filas = grid(w, c.picker)->rowCount();
            // The button's caption is compared as it is spelled on the screen, "Selecionar".
            boton = aceptar(w)->text();
            QTest::keyClick(grid(w, c.picker)->view(), Qt::Key_Return);
        });
        EXPECT_EQ(c.picker.buscar(), c.id);
        EXPECT_EQ(driver.title(), c.picker.titulo);
        EXPECT_EQ(filas, 1);
        EXPECT_EQ(boton, "Selecionar");
    }
    // The cursor is left on the chosen rows, where the callers read them.
    EXPECT_EQ(dm->fdqClientes["id_cliente"].asLargeInt(), kClienteLista);
    // Each dataset still holds the last row chosen with its picker: kRefaccion is the last product
    // case, just as kClienteLista is the last client case.
    EXPECT_EQ(dm->fdqComercializacion["ID"].asLargeInt(), kRefaccion);
}

TEST_F(ClientProductPickers, NoVisibleRowDisablesSelectAndEscapeCancels)
{
    for (const Picker* p : {&kCliente, &kProducto}) {
        SCOPED_TRACE(p->nombre);
        bool alMostrar = false, sinFilas = true, trasEnter = false;
        ModalDriver driver([&](QWidget* w) {
            alMostrar = aceptar(w)->isEnabled();
            // A text that matches nothing leaves the grid without rows, which must disable the
            // button and keep Enter from closing the picker.
            grid(w, *p)->setFindText("nada coincide con esto");
            sinFilas = aceptar(w)->isEnabled();
            QTest::keyClick(grid(w, *p)->view(), Qt::Key_Return);
            trasEnter = w->isVisible();
            QTest::keyClick(grid(w, *p)->view(), Qt::Key_Escape);
        });
        // A cancelled picker returns 0 for both clients and products.
        EXPECT_EQ(p->buscar(), 0);
        EXPECT_TRUE(driver.ran());
        EXPECT_TRUE(alMostrar);
        EXPECT_FALSE(sinFilas);
        EXPECT_TRUE(trasEnter);
    }
}

// The pickers open with the focus on their list, so the arrows move it and Enter takes the row they
// moved to; Ctrl+F goes to the find box, whose arrows move the list too.
TEST_F(ClientProductPickers, OpenOnTheListAndTakeTheRowTheKeysMovedTo)
{
    // Three of the four new clients contain "Delta" and one does not, so the find box narrows the
    // list to three rows that Down can still move through.
    sql("insert into Clientes (id_cliente, Status, Codigo, Razon_Social, Razon_Comercial, RFC) values "
        "(21, 1, 'C21', 'Delta Uno SA', 'Delta Uno', 'DUN'), (22, 1, 'C22', 'Delta Dos SA', 'Delta Dos', "
        "'DDO'), "
        "(23, 1, 'C23', 'Delta Tres SA', 'Delta Tres', 'DTR'), (24, 1, 'C24', 'Epsilon SA', 'Epsilon', "
        "'EPS')");
    sql("insert into Productos (id_producto, Descripcion, Tipo, Precio) values "
        "(21, 'Delta uno', 'PT', 1), (22, 'Delta dos', 'PT', 1), (23, 'Delta tres', 'PT', 1), "
        "(24, 'Epsilon', 'PT', 1)");
    // Both datasets are reopened so the rows just inserted are in what the pickers show.
    dm->fdqClientes.close();
    dm->fdqClientes.open();
    dm->fdqComercializacion.close();
    dm->fdqComercializacion.open();
    // Keys go to whatever widget has the focus, so each case follows the focus as a person's
    // typing would; an ASSERT here returns only from this lambda.
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    const auto abajo = [&](int veces) {
        for (int i = 0; i < veces; ++i)
            tecla(Qt::Key_Down);
    };
    struct Caso {
        const char* nombre;
        std::function<void(QWidget*)> teclas;
        bool enBusqueda; // the find box holds the focus when Enter is pressed
    };
    const Caso casos[] = {
        {"abajo cuatro veces", [&](QWidget*) { abajo(4); }, false},
        {"Ctrl+F, Delta y abajo",
         [&](QWidget*) {
             tecla(Qt::Key_F, Qt::ControlModifier);
             QTest::keyClicks(QApplication::focusWidget(), "Delta");
             abajo(1);
         },
         true},
        {"abajo, Ctrl+F, Delta y abajo dos veces",
         [&](QWidget*) {
             abajo(1);
             tecla(Qt::Key_F, Qt::ControlModifier);
             QTest::keyClicks(QApplication::focusWidget(), "Delta");
             abajo(2);
         },
         true},
    };
    for (const Picker* p : {&kCliente, &kProducto}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(p->nombre) + ", " + c.nombre);
            bool enLista = false, enBusqueda = false;
            qint64 mostrado = -1;
            ModalDriver driver([&](QWidget* w) {
                zv::ui::DataGrid* g = grid(w, *p);
                // The focus can arrive after the picker is shown, so the test waits for some
                // widget to hold it before checking that it is the list.
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
                enLista = QApplication::focusWidget() == g->view();
                c.teclas(w);
                enBusqueda = QApplication::focusWidget() == g->findPanel();
                // The key column is named id_cliente for clients and ID for products.
                const QString clave = p == &kCliente ? QStringLiteral("id_cliente") : QStringLiteral("ID");
                // The grid names its columns with the view's object name put in front of the field
                // name.
                const int columna = g->modelColumn(g->view()->objectName() + clave);
                // The grid's current row is mapped to a model row before the key is read, so the
                // row shown under the find filter is the one whose key is taken.
                mostrado =
                    g->model()->index(g->modelRow(g->currentRow()), columna).data(Qt::EditRole).toLongLong();
                tecla(Qt::Key_Return);
            });
            const qint64 elegido = p->buscar();
            EXPECT_TRUE(driver.ran());
            EXPECT_TRUE(enLista);
            EXPECT_EQ(enBusqueda, c.enBusqueda);
            // A key above 0 proves that some row was current; the choice is then compared with
            // that row, not with a fixed id.
            EXPECT_GT(mostrado, 0);
            EXPECT_EQ(elegido, mostrado);
        }
    }
}

} // namespace
} // namespace zv::test
