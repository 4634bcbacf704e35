// The dialog that picks the user whose permissions are copied, opened from the permissions screen.
#include "tests/foundation/UsuariosPermisosPantalla.h"
#include "tests/support/Capturas.h"
#include "tests/support/ScreenshotCompare.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

using zv::test::ModalDriver;

namespace {

// Zoe gets Ana's permissions; a copy the server refuses half-way leaves her with none.
TEST_F(UsuariosPermisosPantallaTest, CopyFromAnotherUserIsAllOrNothing)
{
    // Runs the whole copy once. falla decides whether the reference screenshot is compared and
    // which cards Zoe is expected to show afterwards.
    auto copiar = [this](bool falla) {
        ModalDriver driver([this, falla](QWidget* modal) {
            listo(modal);
            enfocar(modal, "grdUsuarios");
            // End moves to the last user tile, Zoe, who starts with no cards.
            tecla(Qt::Key_End);
            EXPECT_EQ(usuario(modal), "Zoe Ortiz");
            EXPECT_TRUE(tarjetas(modal).isEmpty());
            enfocar(modal, "navCopiar");
            {
                // A second driver for the dialog opened from inside the first modal; it must exist
                // before Space opens that dialog.
                ModalDriver dialogo([falla](QWidget* dlg) {
                    listo(dlg);
                    EXPECT_EQ(dlg->windowTitle(), "Duplicar permisos");
                    auto* guardar = dlg->findChild<QPushButton*>("btnGuardar");
                    EXPECT_FALSE(guardar->isEnabled());
                    // With no user picked, btnGuardar is disabled and Return leaves the dialog
                    // open.
                    tecla(Qt::Key_Return); // nothing picked: stays open
                    EXPECT_TRUE(dlg->isVisible());
                    tecla(Qt::Key_Down); // Ana López
                    EXPECT_TRUE(guardar->isEnabled());
                    if (!falla) {
                        zv::test::capturar(dlg, QStringLiteral("fDuplicarPermisos"));
                        EXPECT_TRUE(zv::test::matchesReference(
                            dlg, QStringLiteral("foundation/fDuplicarPermisos/elegido")));
                    }
                    tecla(Qt::Key_Return);
                });
                // Space activates the focused navCopiar button.
                tecla(Qt::Key_Space);
                EXPECT_TRUE(dialogo.ran());
            }
            deVuelta(modal);
            EXPECT_EQ(usuario(modal), "Zoe Ortiz");
            EXPECT_EQ(tarjetas(modal),
                      falla ? QStringList{} : (QStringList{"Borrar=1", "Editar=0", "Nuevo=1"}));
            tecla(Qt::Key_Escape);
        });
        beto.EditarPermisos();
        EXPECT_TRUE(driver.ran());
    };

    // The server refuses the Nuevo option until the trigger rechazo is dropped before the second
    // run.
    rechazar("Nuevo");
    copiar(true);
    ASSERT_EQ(mensajes.shown.size(), 1u);
    EXPECT_TRUE(mensajes.shown[0].text.contains("opción rechazada por el servidor"));
    // After the refusal, user 1 has no rows in either category, although only Nuevo was refused:
    // the copy is all or nothing.
    EXPECT_TRUE(filas(1).isEmpty());
    EXPECT_TRUE(filas(1, "Pedidos").isEmpty());

    con.exec("drop trigger rechazo");
    mensajes.shown.clear();
    copiar(false);
    EXPECT_TRUE(mensajes.shown.empty());
    // After the copy, user 1 holds both of Ana's categories, and Ana's own rows (user 2) are
    // unchanged.
    EXPECT_EQ(filas(1), (QStringList{"Borrar=1", "Editar=0", "Nuevo=1"}));
    EXPECT_EQ(filas(1, "Pedidos"), (QStringList{"Autorizar=1"}));
    EXPECT_EQ(filas(2), (QStringList{"Borrar=1", "Editar=0", "Nuevo=1"}));
}

} // namespace
