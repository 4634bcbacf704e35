// The dialog of one permission, opened from the permissions screen with Insert: what it refuses and
// what a cancel leaves.
#include "tests/foundation/UsuariosPermisosPantalla.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

using zv::test::ModalDriver;

namespace {

// A new permission whose dialog is cancelled after the switch was set leaves nothing behind.
TEST_F(UsuariosPermisosPantallaTest, ACancelledNewPermissionIsNeverSaved)
{
    ModalDriver driver([](QWidget* modal) {
        listo(modal);
        enfocar(modal, "grdPermisos");
        {
            ModalDriver editar(permiso(4, true, Qt::Key_Escape));
            tecla(Qt::Key_Insert);
            EXPECT_TRUE(editar.ran());
        }
        deVuelta(modal);
        EXPECT_EQ(tarjetas(modal).size(), 3);
        // Saving without an option is refused by the dialog, which stays open.
        {
            ModalDriver editar([](QWidget* dlg) {
                listo(dlg);
                tecla(Qt::Key_Return);
                EXPECT_TRUE(dlg->isVisible());
                tecla(Qt::Key_Escape);
            });
            tecla(Qt::Key_Insert);
            EXPECT_TRUE(editar.ran());
        }
        deVuelta(modal);
        tecla(Qt::Key_Escape);
    });
    beto.EditarPermisos();
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(filas(2), (QStringList{"Borrar=1", "Editar=0", "Nuevo=1"}));
    ASSERT_EQ(mensajes.shown.size(), 1u);
    EXPECT_TRUE(mensajes.shown[0].text.contains("Opcion o permiso"));
}

// An option the user already holds cannot be given a second card: the dialog says so and stays open
// on the choice.
TEST_F(UsuariosPermisosPantallaTest, AnOptionHeldAlreadyIsNotGrantedTwice)
{
    ModalDriver driver([this](QWidget* modal) {
        listo(modal);
        enfocar(modal, "grdPermisos");
        {
            ModalDriver editar([this](QWidget* dlg) {
                listo(dlg);
                tecla(Qt::Key_Down);
                tecla(Qt::Key_Down); // Borrar, which Ana holds
                EXPECT_EQ(qobject_cast<QComboBox*>(QApplication::focusWidget())->currentText(), "Borrar");
                tecla(Qt::Key_Return);
                EXPECT_TRUE(dlg->isVisible());
                ASSERT_EQ(mensajes.shown.size(), 1u);
                EXPECT_EQ(mensajes.shown[0].text, "El usuario ya tiene la opción \"Borrar\" en Clientes; "
                                                  "cámbiela en su tarjeta en lugar de agregarla otra vez.");
                tecla(Qt::Key_Escape);
            });
            tecla(Qt::Key_Insert);
            EXPECT_TRUE(editar.ran());
        }
        deVuelta(modal);
        EXPECT_EQ(tarjetas(modal), (QStringList{"Borrar=1", "Editar=0", "Nuevo=1"}));
        tecla(Qt::Key_Escape);
    });
    beto.EditarPermisos();
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(filas(2), (QStringList{"Borrar=1", "Editar=0", "Nuevo=1"}));
}

// An older database may hold an option twice for one user: each of those cards can still be switched
// and saved, and no new card of that option can be added.
TEST_F(UsuariosPermisosPantallaTest, AnOptionHeldTwiceByAnOlderDatabaseStaysEditable)
{
    con.exec("insert into Usuarios_Permisos (id_usuario, Categoria, Opcion, Permiso) values "
             "(2, 'Clientes', 'Editar', 0)");
    ModalDriver driver([this](QWidget* modal) {
        listo(modal);
        enfocar(modal, "grdPermisos");
        tecla(Qt::Key_Home);
        tecla(Qt::Key_Down); // the first Editar
        tecla(Qt::Key_Space);
        EXPECT_EQ(tarjetas(modal), (QStringList{"Borrar=1", "Editar=1", "Editar=0", "Nuevo=1"}));
        {
            ModalDriver editar([this](QWidget* dlg) {
                listo(dlg);
                for (int i = 0; i < 3; ++i) // Ver, Borrar, Editar
                    tecla(Qt::Key_Down);
                EXPECT_EQ(qobject_cast<QComboBox*>(QApplication::focusWidget())->currentText(), "Editar");
                tecla(Qt::Key_Return);
                EXPECT_TRUE(dlg->isVisible());
                tecla(Qt::Key_Escape);
            });
            tecla(Qt::Key_Insert);
            EXPECT_TRUE(editar.ran());
        }
        deVuelta(modal);
        tecla(Qt::Key_Escape);
    });
    beto.EditarPermisos();
    EXPECT_TRUE(driver.ran());
    ASSERT_EQ(mensajes.shown.size(), 1u);
    EXPECT_TRUE(mensajes.shown[0].text.startsWith("El usuario ya tiene la opción \"Editar\""))
        << mensajes.shown[0].text.toStdString();
    QStringList guardadas = filas(2);
    guardadas.sort();
    EXPECT_EQ(guardadas, (QStringList{"Borrar=1", "Editar=0", "Editar=1", "Nuevo=1"}));
}

} // namespace
