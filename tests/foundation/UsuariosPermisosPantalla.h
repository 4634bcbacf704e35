#pragma once
// The permissions screen over a small set of users, driven by keys: what its tests and the tests of
// its dialogs share.
#include "foundation/Kavro.Usuarios.Datos.UI.h"
#include "tests/support/Interaccion.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QSqlQuery>
#include <QTest>

using zv::test::enfocar;
using zv::test::tecla;

inline constexpr int kSi = 6;

// Ana (2) and Zoe (1) are plain users, Beto (3) administers; he is the one signed in. Ana holds three
// Clientes permissions and one of Pedidos, Beto one of Clientes, Zoe none.
class UsuariosPermisosPantallaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zv::data::ConnectionParams p;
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
    static zv::test::ModalDriver::Action permiso(int bajar, bool conceder, Qt::Key cierre = Qt::Key_Return)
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
    zv::data::Connection con;
    TFDUsuarioUI beto{&con};
    zv::test::RecordingPresenter mensajes;
};
