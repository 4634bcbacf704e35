#include "foundation/fUsuariosPermisos.h"
#include "foundation/Kavro.Usuarios.Datos.UI.h"
#include "foundation/dUsuariosPermisos.h"
#include "tests/host/Capturas.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/ScreenshotCompare.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using zv::data::Connection;
using zv::data::ConnectionParams;
using zv::test::ModalDriver;

namespace {

constexpr int kSi = 6;

// Ana (2) and Zoe (1) are plain users, Beto (3) administers; he is the one signed in. Ana holds three
// Clientes permissions and one of Pedidos, Beto one of Clientes, Zoe none.
class UsuariosPermisosPantallaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectionParams p;
        p.database = db.path();
        con.open(p);
        con.exec("delete from Usuarios_Categorias");
        con.exec("insert into Usuarios_Categorias (Categoria) values ('Pedidos'), ('Clientes'), ('Salidas')");
        con.exec("insert into Usuarios (id_usuario, Usuario, Clave, Acceso, Nombre, Administrador) values "
                 "(2, 'ana', 'x', 1, 'Ana López', 0), (3, 'beto', 'y', 1, 'Beto Ruiz', 1)");
        con.exec("update Usuarios set Nombre = 'Zoe Ortiz', Usuario = 'zoe', Administrador = 0 "
                 "where id_usuario = 1");
        con.exec("insert into Usuarios_Permisos (id_usuario, Categoria, Opcion, Permiso) values "
                 "(2, 'Clientes', 'Borrar', 1), (2, 'Clientes', 'Editar', 0), (2, 'Clientes', 'Nuevo', 1), "
                 "(2, 'Pedidos', 'Autorizar', 1), (3, 'Clientes', 'Editar', 1)");
        con.exec("delete from Usuarios_TiposPermisos");
        con.exec("insert into Usuarios_TiposPermisos (Categoria, Permiso) values ('Clientes', 'Borrar'), "
                 "('Clientes', 'Editar'), ('Clientes', 'Exportar'), ('Clientes', 'Nuevo'), (NULL, 'Ver'), "
                 "('Pedidos', 'Autorizar')");
        beto.SetIDUsuario(3);
    }

    // "Opcion=Permiso" of one user's rows, in option order.
    QStringList filas(qint64 id, const QString& categoria = QStringLiteral("Clientes"))
    {
        QSqlQuery q = con.exec("select Opcion, Permiso from Usuarios_Permisos where id_usuario = :id and "
                               "Categoria = :c order by Opcion",
                               {{"id", id}, {"c", categoria}});
        QStringList v;
        while (q.next())
            v << q.value(0).toString() + "=" + q.value(1).toString();
        return v;
    }
    void rechazar(const QString& opcion)
    {
        con.exec("create trigger rechazo before insert on Usuarios_Permisos when new.Opcion = '" + opcion +
                 "' begin select raise(abort, 'opción rechazada por el servidor'); end");
    }

    static void listo(QWidget* modal)
    {
        ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
        QTRY_VERIFY(modal->isAncestorOf(QApplication::focusWidget()));
    }
    // Back on a screen after a dialog over it closed.
    static void deVuelta(QWidget* modal)
    {
        modal->activateWindow();
        QTRY_VERIFY(modal->isAncestorOf(QApplication::focusWidget()));
    }
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, k, m);
    }
    static void enfocar(QWidget* modal, const char* nombre)
    {
        QWidget* w = zv::test::findChildOrFail(modal, QString::fromLatin1(nombre));
        w->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w);
    }
    // The cards as the screen shows them: "Opcion=1" when checked.
    static QStringList tarjetas(QWidget* modal)
    {
        auto* v = modal->findChild<QListView*>("grdPermisos");
        QStringList t;
        for (int i = 0; i < v->model()->rowCount(); ++i) {
            const QModelIndex ix = v->model()->index(i, 0);
            t << ix.data().toString() + "=" +
                     (ix.data(Qt::CheckStateRole).toInt() == Qt::Checked ? "1" : "0");
        }
        return t;
    }
    static QString categoria(QWidget* modal)
    {
        return modal->findChild<QComboBox*>("lcbCategorias")->currentText();
    }
    static QString usuario(QWidget* modal)
    {
        auto* v = modal->findChild<QListView*>("grdUsuarios");
        return v->currentIndex().data().toString();
    }
    // The users the list shows chosen (highlighted).
    static QStringList elegidos(QWidget* modal)
    {
        auto* v = modal->findChild<QListView*>("grdUsuarios");
        QStringList n;
        for (const QModelIndex& i : v->selectionModel()->selectedIndexes())
            n << i.data().toString();
        return n;
    }
    // A click on a user's tile, as a person picks it.
    static void clicUsuario(QWidget* modal, const QString& nombre)
    {
        auto* v = modal->findChild<QListView*>("grdUsuarios");
        for (int r = 0; r < v->model()->rowCount(); ++r) {
            const QModelIndex i = v->model()->index(r, 0);
            if (i.data().toString() == nombre) {
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
                return;
            }
        }
        ADD_FAILURE() << "sin tile de " << nombre.toStdString();
    }
    // Picks an option in the edit dialog and sets its switch, all by keys, then saves with Enter.
    static ModalDriver::Action permiso(int bajar, bool conceder, Qt::Key cierre = Qt::Key_Return)
    {
        return [=](QWidget* dlg) {
            listo(dlg);
            EXPECT_EQ(dlg->windowTitle(), "Editar permiso");
            EXPECT_EQ(QApplication::focusWidget()->objectName(), "dlcOpcionPermiso");
            for (int i = 0; i < bajar; ++i)
                tecla(Qt::Key_Down);
            tecla(Qt::Key_Tab);
            auto* sw = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            ASSERT_NE(sw, nullptr);
            ASSERT_TRUE(dlg->isAncestorOf(sw));
            EXPECT_EQ(sw->text(), "Tiene accceso");
            if (sw->isChecked() != conceder)
                tecla(Qt::Key_Space);
            tecla(cierre);
        };
    }

    zv::test::TestDatabase db;
    Connection con;
    TFDUsuarioUI beto{&con};
    zv::test::RecordingPresenter mensajes;
};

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

// Zoe gets Ana's permissions; a copy the server refuses half-way leaves her with none.
TEST_F(UsuariosPermisosPantallaTest, CopyFromAnotherUserIsAllOrNothing)
{
    auto copiar = [this](bool falla) {
        ModalDriver driver([this, falla](QWidget* modal) {
            listo(modal);
            enfocar(modal, "grdUsuarios");
            tecla(Qt::Key_End);
            EXPECT_EQ(usuario(modal), "Zoe Ortiz");
            EXPECT_TRUE(tarjetas(modal).isEmpty());
            enfocar(modal, "navCopiar");
            {
                ModalDriver dialogo([falla](QWidget* dlg) {
                    listo(dlg);
                    EXPECT_EQ(dlg->windowTitle(), "Duplicar permisos");
                    auto* guardar = dlg->findChild<QPushButton*>("btnGuardar");
                    EXPECT_FALSE(guardar->isEnabled());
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

    rechazar("Nuevo");
    copiar(true);
    ASSERT_EQ(mensajes.shown.size(), 1u);
    EXPECT_TRUE(mensajes.shown[0].text.contains("opción rechazada por el servidor"));
    EXPECT_TRUE(filas(1).isEmpty());
    EXPECT_TRUE(filas(1, "Pedidos").isEmpty());

    con.exec("drop trigger rechazo");
    mensajes.shown.clear();
    copiar(false);
    EXPECT_TRUE(mensajes.shown.empty());
    EXPECT_EQ(filas(1), (QStringList{"Borrar=1", "Editar=0", "Nuevo=1"}));
    EXPECT_EQ(filas(1, "Pedidos"), (QStringList{"Autorizar=1"}));
    EXPECT_EQ(filas(2), (QStringList{"Borrar=1", "Editar=0", "Nuevo=1"}));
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
