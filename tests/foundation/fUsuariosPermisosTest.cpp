#include "foundation/fUsuariosPermisos.h"
#include "foundation/dUsuariosPermisos.h"
#include "tests/foundation/UsuariosPermisosPantalla.h"
#include "tests/support/Capturas.h"
#include "tests/support/ScreenshotCompare.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using zv::test::ModalDriver;

namespace {

TEST_F(UsuariosPermisosPantallaTest, OpensOnTheFirstUserAndCategoryAndClosingUnchangedWritesNothing)
{
    ModalDriver driver([this](QWidget* modal) {
        listo(modal);
        EXPECT_EQ(modal->windowTitle(), "Permisos de usuarios");
        EXPECT_EQ(usuario(modal), "Ana López");
        EXPECT_EQ(categoria(modal), "Clientes (3)");
        EXPECT_EQ(tarjetas(modal), (QStringList{"Borrar=1", "Editar=0", "Nuevo=1"}));
        // The find panel narrows the tiles by name or login.
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtBuscar");
        QTest::keyClicks(QApplication::focusWidget(), "zo");
        auto* usuarios = modal->findChild<QListView*>("grdUsuarios");
        EXPECT_EQ(usuarios->model()->rowCount(), 1);
        tecla(Qt::Key_A, Qt::ControlModifier);
        tecla(Qt::Key_Delete);
        EXPECT_EQ(usuarios->model()->rowCount(), 3);
        zv::test::capturar(modal, QStringLiteral("fUsuariosPermisos"));
        EXPECT_TRUE(zv::test::matchesReference(modal, QStringLiteral("foundation/fUsuariosPermisos/inicio")));
        tecla(Qt::Key_Escape);
    });
    const QString antes = filas(2).join(',');
    beto.EditarPermisos();
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(filas(2).join(','), antes);
    EXPECT_TRUE(mensajes.shown.empty());
}

// Withdraw with Space, change category (saved), grant a new option with Insert, delete with
// Ctrl+Delete (asked, saved on closing).
TEST_F(UsuariosPermisosPantallaTest, GrantWithdrawAndDeleteByKeys)
{
    ModalDriver driver([this](QWidget* modal) {
        listo(modal);
        enfocar(modal, "grdPermisos");
        tecla(Qt::Key_Down);
        tecla(Qt::Key_Down); // Nuevo
        tecla(Qt::Key_Space);
        EXPECT_EQ(tarjetas(modal), (QStringList{"Borrar=1", "Editar=0", "Nuevo=0"}));
        EXPECT_EQ(filas(2), (QStringList{"Borrar=1", "Editar=0", "Nuevo=1"})); // still in the cache

        // Another category: the change is saved before the cards of Pedidos appear.
        tecla(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "lcbCategorias");
        tecla(Qt::Key_Down);
        EXPECT_EQ(categoria(modal), "Pedidos (1)");
        EXPECT_EQ(tarjetas(modal), (QStringList{"Autorizar=1"}));
        EXPECT_EQ(filas(2), (QStringList{"Borrar=1", "Editar=0", "Nuevo=0"}));
        tecla(Qt::Key_Up);
        EXPECT_EQ(tarjetas(modal), (QStringList{"Borrar=1", "Editar=0", "Nuevo=0"}));

        // Insert: the options of Clientes plus the common one; the third is Exportar.
        tecla(Qt::Key_Tab);
        {
            ModalDriver editar(permiso(4, true));
            tecla(Qt::Key_Insert);
            EXPECT_TRUE(editar.ran());
        }
        deVuelta(modal);
        EXPECT_EQ(tarjetas(modal), (QStringList{"Borrar=1", "Editar=0", "Nuevo=0", "Exportar=1"}));

        // F2 edits the focused card; its option shows and needs no new choice.
        enfocar(modal, "grdPermisos");
        tecla(Qt::Key_Home);
        tecla(Qt::Key_Down); // Editar
        {
            ModalDriver editar([](QWidget* dlg) {
                listo(dlg);
                EXPECT_EQ(qobject_cast<QComboBox*>(QApplication::focusWidget())->currentText(), "Editar");
                tecla(Qt::Key_Tab);
                tecla(Qt::Key_Space);
                tecla(Qt::Key_Return);
            });
            tecla(Qt::Key_F2);
            EXPECT_TRUE(editar.ran());
        }
        deVuelta(modal);
        EXPECT_EQ(tarjetas(modal), (QStringList{"Borrar=1", "Editar=1", "Nuevo=0", "Exportar=1"}));

        // Ctrl+Delete asks; No keeps the card, Yes removes it from the screen only.
        enfocar(modal, "grdPermisos");
        tecla(Qt::Key_Home); // Borrar
        tecla(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(tarjetas(modal).size(), 4);
        mensajes.answers.push_back(kSi);
        tecla(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(tarjetas(modal), (QStringList{"Editar=1", "Nuevo=0", "Exportar=1"}));
        EXPECT_EQ(filas(2), (QStringList{"Borrar=1", "Editar=0", "Nuevo=0"}));
        tecla(Qt::Key_Escape);
    });
    beto.EditarPermisos();
    EXPECT_TRUE(driver.ran());
    ASSERT_EQ(mensajes.shown.size(), 2u);
    EXPECT_EQ(mensajes.shown[0].text, "¿Eliminar el permiso \"Borrar\"?");
    EXPECT_EQ(filas(2), (QStringList{"Editar=1", "Exportar=1", "Nuevo=0"}));
    EXPECT_EQ(filas(2, "Pedidos"), (QStringList{"Autorizar=1"}));
}

// Closing with a save the server refuses reports why and asks; No keeps the screen and the edits.
TEST_F(UsuariosPermisosPantallaTest, ARefusedSaveKeepsTheEditsUntilTheUserDiscardsThem)
{
    rechazar("Exportar");
    ModalDriver driver([this](QWidget* modal) {
        listo(modal);
        enfocar(modal, "grdPermisos");
        tecla(Qt::Key_Space); // Borrar withdrawn
        {
            ModalDriver editar(permiso(4, true));
            tecla(Qt::Key_Insert);
            EXPECT_TRUE(editar.ran());
        }
        deVuelta(modal);
        tecla(Qt::Key_Escape); // refused, and the question is answered No
        ASSERT_TRUE(modal->isVisible());
        ASSERT_EQ(mensajes.shown.size(), 2u);
        EXPECT_TRUE(mensajes.shown[0].text.contains("opción rechazada por el servidor"));
        EXPECT_EQ(mensajes.shown[1].text, TfrmUsuariosPermisos::PreguntaDescartar);
        EXPECT_EQ(usuario(modal), "Ana López");
        EXPECT_EQ(tarjetas(modal), (QStringList{"Borrar=0", "Editar=0", "Nuevo=1", "Exportar=1"}));
        EXPECT_EQ(filas(2), (QStringList{"Borrar=1", "Editar=0", "Nuevo=1"}));

        // Moving to another user tries again, is refused, and stays on Ana with her edits.
        enfocar(modal, "grdUsuarios");
        tecla(Qt::Key_Down);
        QTRY_COMPARE(mensajes.shown.size(), 3u);
        QTRY_COMPARE(elegidos(modal), QStringList{"Ana López"});
        EXPECT_EQ(usuario(modal), "Ana López");
        EXPECT_EQ(tarjetas(modal).size(), 4);

        con.exec("drop trigger rechazo");
        tecla(Qt::Key_Escape);
    });
    beto.EditarPermisos();
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(filas(2), (QStringList{"Borrar=0", "Editar=0", "Exportar=1", "Nuevo=1"}));
}

// The search hides Ana, whose cards are shown: nothing can be edited until the list shows a user as
// current, and a permission granted then is that user's.
TEST_F(UsuariosPermisosPantallaTest, EditsGoOnlyToTheUserTheListShows)
{
    ModalDriver driver([this](QWidget* modal) {
        listo(modal);
        EXPECT_EQ(usuario(modal), "Ana López");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtBuscar");
        QTest::keyClicks(QApplication::focusWidget(), "zo");
        EXPECT_TRUE(elegidos(modal).isEmpty());
        EXPECT_TRUE(tarjetas(modal).isEmpty());
        auto* insertar = modal->findChild<QToolButton*>("navInsertar");
        EXPECT_FALSE(insertar->isEnabled());
        EXPECT_FALSE(modal->findChild<QWidget*>("grdPermisos")->isEnabled());
        {
            // Whatever dialog a click could open grants Exportar: it must not open.
            ModalDriver nadie(permiso(4, true), 1000);
            QTest::mouseClick(insertar, Qt::LeftButton);
            EXPECT_FALSE(nadie.ran());
        }
        // Picked, Zoe's (empty) cards show and take the new permission.
        clicUsuario(modal, "Zoe Ortiz");
        EXPECT_EQ(elegidos(modal), QStringList{"Zoe Ortiz"});
        EXPECT_TRUE(insertar->isEnabled());
        EXPECT_TRUE(tarjetas(modal).isEmpty());
        {
            ModalDriver editar(permiso(4, true));
            QTest::mouseClick(insertar, Qt::LeftButton);
            EXPECT_TRUE(editar.ran());
        }
        deVuelta(modal);
        EXPECT_EQ(tarjetas(modal), QStringList{"Exportar=1"});
        // A search that finds nobody leaves nothing to edit; cleared, Zoe is back with her cards.
        enfocar(modal, "txtBuscar");
        tecla(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "xyz");
        EXPECT_TRUE(tarjetas(modal).isEmpty());
        EXPECT_FALSE(insertar->isEnabled());
        tecla(Qt::Key_A, Qt::ControlModifier);
        tecla(Qt::Key_Delete);
        EXPECT_EQ(elegidos(modal), QStringList{"Zoe Ortiz"});
        EXPECT_EQ(tarjetas(modal), QStringList{"Exportar=1"});
        tecla(Qt::Key_Escape);
    });
    beto.EditarPermisos();
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(filas(1), QStringList{"Exportar=1"});
    EXPECT_EQ(filas(2), (QStringList{"Borrar=1", "Editar=0", "Nuevo=1"}));
    EXPECT_EQ(filas(3), QStringList{"Editar=1"});
    EXPECT_TRUE(mensajes.shown.empty()) << mensajes.shown.front().text.toStdString();
}

// A click on another user while Ana's change cannot be saved: the list stays on Ana, chosen and
// current, with her cards and her pending change; once the server takes it, the click goes through.
TEST_F(UsuariosPermisosPantallaTest, AfterARefusedSaveTheListStaysOnTheUserWhoseChangeIsPending)
{
    rechazar("Exportar");
    ModalDriver driver([this](QWidget* modal) {
        listo(modal);
        enfocar(modal, "grdPermisos");
        {
            ModalDriver editar(permiso(4, true));
            tecla(Qt::Key_Insert);
            EXPECT_TRUE(editar.ran());
        }
        deVuelta(modal);
        clicUsuario(modal, "Zoe Ortiz");
        QTRY_COMPARE(mensajes.shown.size(), size_t(1));
        EXPECT_TRUE(mensajes.shown[0].text.contains("opción rechazada por el servidor"));
        QTRY_COMPARE(elegidos(modal), QStringList{"Ana López"});
        EXPECT_EQ(usuario(modal), "Ana López");
        EXPECT_EQ(tarjetas(modal), (QStringList{"Borrar=1", "Editar=0", "Nuevo=1", "Exportar=1"}));
        EXPECT_TRUE(modal->findChild<QToolButton*>("navInsertar")->isEnabled());

        con.exec("drop trigger rechazo");
        clicUsuario(modal, "Zoe Ortiz");
        QTRY_COMPARE(elegidos(modal), QStringList{"Zoe Ortiz"});
        EXPECT_TRUE(tarjetas(modal).isEmpty());
        tecla(Qt::Key_Escape);
    });
    beto.EditarPermisos();
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(filas(2), (QStringList{"Borrar=1", "Editar=0", "Exportar=1", "Nuevo=1"}));
    EXPECT_TRUE(filas(1).isEmpty());
}

TEST_F(UsuariosPermisosPantallaTest, ANonAdministratorIsRefusedBeforeAnythingShows)
{
    TFDUsuarioUI ana(&con);
    ana.SetIDUsuario(2);
    ModalDriver driver(ModalDriver::reject(), 500);
    EXPECT_THROW(ana.EditarPermisos(), EPermisoDenegado);
    EXPECT_THROW(TfrmUsuariosPermisos{ana}, EPermisoDenegado);
    EXPECT_FALSE(driver.ran());
}

} // namespace
