/*
 * Tests TdmUsuariosPermisos, which lists users, the selected user's permission categories with a
 * row count each, and that user's permission rows in the selected category. Moving to another user
 * or category first saves pending row changes; a refused save emits GuardarFallido and keeps both
 * the changes and the selection. EjecutarDuplicar copies one user's rows to another in a single
 * transaction. Reading, saving and copying all require the user set with SetUsuario to be an
 * administrator. SetUp gives each test a fresh database with user 3 as that administrator.
 */
#include "foundation/dUsuariosPermisos.h"
#include "foundation/Kavro.Usuarios.Datos.UI.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using zv::data::Connection;
using zv::data::ConnectionParams;

namespace {

// Users Ana (2) and Beto (3) besides the seed's administrator; categories Clientes, Pedidos, Salidas.
class UsuariosPermisosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectionParams p;
        p.database = db.path();
        con.open(p);
        // Replaces the seeded categories with exactly three, so the per-category counts below are
        // known.
        con.exec("delete from Usuarios_Categorias");
        con.exec("insert into Usuarios_Categorias (Categoria) values ('Pedidos'), ('Clientes'), ('Salidas')");
        con.exec("insert into Usuarios (id_usuario, Usuario, Clave, Acceso, Nombre, Administrador) values "
                 "(2, 'ana', 'x', 1, 'Ana López', 0), (3, 'beto', 'y', 1, 'Beto Ruiz', 1)");
        con.exec("update Usuarios set Nombre = 'Zoe Admin' where id_usuario = 1");
        // User 2 holds three Clientes rows, one with Permiso 0, and one Pedidos row; user 3 holds
        // only Clientes/Editar = 1, and user 1 holds none.
        con.exec("insert into Usuarios_Permisos (id_usuario, Categoria, Opcion, Permiso) values "
                 "(2, 'Clientes', 'Nuevo', 1), (2, 'Clientes', 'Editar', 0), (2, 'Clientes', 'Borrar', 1), "
                 "(2, 'Pedidos', 'Autorizar', 1), (3, 'Clientes', 'Editar', 1)");
        dm.SetFDConnection(&con);
        // The data module acts as user 3, flagged Administrador.
        administrador.SetIDUsuario(3);
        dm.SetUsuario(&administrador);
    }

    qint64 contar(const QString& where)
    {
        return con.scalar("select count(*) from Usuarios_Permisos where " + where).toLongLong();
    }
    // A server that refuses one option, to make saves fail on purpose.
    void rechazar(const QString& opcion)
    {
        // The trigger aborts any insert of that option with a known message, so single saves and
        // copies fail at a chosen row.
        con.exec("create trigger rechazo before insert on Usuarios_Permisos when new.Opcion = '" + opcion +
                 "' begin select raise(abort, 'opción rechazada por el servidor'); end");
    }
    void irAUsuario(qint64 id) { ASSERT_TRUE(dm.fdqListaUsuarios.locate("id_usuario", id)); }
    void irACategoria(const QString& c) { ASSERT_TRUE(dm.fdqPermisosCategorias.locate("Categoria", c)); }

    zv::test::TestDatabase db;
    Connection con;
    TFDUsuarioUI administrador{&con};
    TdmUsuariosPermisos dm;
};

TEST_F(UsuariosPermisosTest, OpensOnTheFirstUserAndCategoryWithCounts)
{
    dm.AbrirTablas();
    EXPECT_EQ(dm.fdqListaUsuarios["Nombre"].asString(), "Ana López");
    // Each category shows its name with the user's row count, 3 for user 2 in Clientes.
    EXPECT_EQ(dm.fdqPermisosCategorias["Categoria"].displayText(), "Clientes (3)");
    EXPECT_EQ(dm.UsuarioCargado(), 2);
    EXPECT_EQ(dm.CategoriaCargada(), "Clientes");
    EXPECT_EQ(dm.fdqPermisos.recordCount(), 3);

    // A user without rows sees every category with 0.
    irAUsuario(1);
    QStringList textos;
    for (dm.fdqPermisosCategorias.first(); !dm.fdqPermisosCategorias.eof(); dm.fdqPermisosCategorias.next())
        textos << dm.fdqPermisosCategorias["Categoria"].displayText();
    EXPECT_EQ(textos, (QStringList{"Clientes (0)", "Pedidos (0)", "Salidas (0)"}));
}

TEST_F(UsuariosPermisosTest, ListsNeverCarryThePasswordText)
{
    dm.AbrirTablas();
    dm.AbrirPerfil(2);
    // Neither the user list nor the profile query selects the Clave column.
    EXPECT_EQ(dm.fdqListaUsuarios.findField("Clave"), nullptr);
    EXPECT_EQ(dm.fdqPerfil.findField("Clave"), nullptr);
    EXPECT_EQ(dm.fdqPerfil["Usuario"].asString(), "ana");
}

TEST_F(UsuariosPermisosTest, OptionListHasTheCategoryAndTheCommonOptions)
{
    con.exec("delete from Usuarios_TiposPermisos");
    // A NULL or empty category marks an option common to all categories, and Pedidos options are
    // left out; the list is sorted because the query's order is not checked.
    con.exec("insert into Usuarios_TiposPermisos (Categoria, Permiso) values ('Clientes', 'Nuevo'), "
             "(NULL, 'Ver'), ('', 'Imprimir'), ('Pedidos', 'Autorizar')");
    dm.AbrirListaPermisos("Clientes");
    QStringList opciones;
    for (dm.fdqListaPermisos.first(); !dm.fdqListaPermisos.eof(); dm.fdqListaPermisos.next())
        opciones << dm.fdqListaPermisos["Permiso"].asString();
    opciones.sort();
    EXPECT_EQ(opciones, (QStringList{"Imprimir", "Nuevo", "Ver"}));
}

TEST_F(UsuariosPermisosTest, MovingSavesThePendingChangeFirst)
{
    dm.AbrirTablas();
    // One row is edited and another appended; nothing is written until the category changes.
    ASSERT_TRUE(dm.fdqPermisos.locate("Opcion", "Editar"));
    dm.fdqPermisos.edit();
    dm.fdqPermisos["Permiso"].setAsBoolean(true);
    dm.fdqPermisos.append();
    dm.fdqPermisos["Opcion"].setAsString("Exportar");
    dm.fdqPermisos["Categoria"].setAsString("Clientes");
    // Still in the cache.
    EXPECT_EQ(contar("id_usuario = 2 and Opcion = 'Exportar'"), 0);

    irACategoria("Pedidos");
    // The save committed and closed its transaction, and the Pedidos list holds user 2's single
    // row there.
    EXPECT_FALSE(con.inTransaction());
    EXPECT_EQ(contar("id_usuario = 2 and Opcion = 'Exportar' and Categoria = 'Clientes'"), 1);
    EXPECT_EQ(contar("id_usuario = 2 and Opcion = 'Editar' and Permiso = 1"), 1);
    EXPECT_EQ(dm.CategoriaCargada(), "Pedidos");
    EXPECT_EQ(dm.fdqPermisos.recordCount(), 1);

    // The same by a move to another user: the new row takes the selected user's id.
    dm.fdqPermisos.append();
    dm.fdqPermisos["Opcion"].setAsString("Cerrar");
    dm.fdqPermisos["Categoria"].setAsString("Pedidos");
    // The appended row set no id, yet it is stored for user 2, the user selected when it was
    // added; the move then opens user 3 on its first category.
    irAUsuario(3);
    EXPECT_EQ(contar("id_usuario = 2 and Opcion = 'Cerrar'"), 1);
    EXPECT_EQ(dm.UsuarioCargado(), 3);
    EXPECT_EQ(dm.CategoriaCargada(), "Clientes");
}

TEST_F(UsuariosPermisosTest, ARefusedSaveKeepsTheChangesAndTheSelectedPair)
{
    dm.AbrirTablas();
    rechazar("Exportar");
    QSignalSpy fallas(&dm, &TdmUsuariosPermisos::GuardarFallido);
    dm.fdqPermisos.append();
    dm.fdqPermisos["Opcion"].setAsString("Exportar");
    dm.fdqPermisos["Categoria"].setAsString("Clientes");

    // The refused save leaves the selection on user 2 and Clientes, keeps the appended row in the
    // cache and writes nothing.
    irAUsuario(3);
    ASSERT_EQ(fallas.count(), 1);
    EXPECT_TRUE(fallas.at(0).at(0).toString().contains("opción rechazada por el servidor"));
    EXPECT_EQ(dm.fdqListaUsuarios["id_usuario"].asLargeInt(), 2);
    EXPECT_EQ(dm.fdqPermisosCategorias["Categoria"].asString(), "Clientes");
    EXPECT_TRUE(dm.fdqPermisos.updatesPending());
    EXPECT_TRUE(dm.fdqPermisos.locate("Opcion", "Exportar"));
    EXPECT_FALSE(con.inTransaction());
    EXPECT_EQ(contar("Opcion = 'Exportar'"), 0);

    // Once the server accepts it, the next move saves what was kept.
    con.exec("drop trigger rechazo");
    // With the trigger dropped, the next move saves the kept row without a second failure signal.
    irACategoria("Pedidos");
    EXPECT_EQ(fallas.count(), 1) << fallas.last().at(0).toString().toStdString();
    EXPECT_EQ(contar("id_usuario = 2 and Opcion = 'Exportar'"), 1);
}

TEST_F(UsuariosPermisosTest, CopyAddsWhatTheTargetLacksAndKeepsItsOwnRows)
{
    dm.AbrirTablas();
    // User 3 keeps its Editar row and gains Nuevo, Borrar and Autorizar from user 2, giving 4
    // rows; the source keeps its 4.
    dm.EjecutarDuplicar(2, 3);
    // Beto had Clientes/Editar = 1; Ana's Editar = 0 does not replace it.
    EXPECT_EQ(contar("id_usuario = 3 and Opcion = 'Editar' and Permiso = 1"), 1);
    EXPECT_EQ(contar("id_usuario = 3"), 4);
    EXPECT_EQ(contar("id_usuario = 3 and Categoria = 'Pedidos' and Opcion = 'Autorizar'"), 1);
    EXPECT_EQ(contar("id_usuario = 2"), 4);

    // Onto oneself nothing is added.
    dm.EjecutarDuplicar(2, 2);
    EXPECT_EQ(contar("id_usuario = 2"), 4);
}

TEST_F(UsuariosPermisosTest, ACopyThatFailsPartWayLeavesNothing)
{
    dm.AbrirTablas();
    rechazar("Nuevo");
    // The trigger refuses Nuevo partway through the copy, so user 1 ends with no rows and no
    // transaction is left open; without the trigger, a retry copies all 4.
    EXPECT_THROW(dm.EjecutarDuplicar(2, 1), EGuardarPermisos);
    EXPECT_EQ(contar("id_usuario = 1"), 0);
    EXPECT_FALSE(con.inTransaction());

    con.exec("drop trigger rechazo");
    dm.EjecutarDuplicar(2, 1);
    EXPECT_EQ(contar("id_usuario = 1"), 4);
}

TEST_F(UsuariosPermisosTest, OnlyAnAdministratorReadsSavesOrCopies)
{
    TFDUsuarioUI ana(&con);
    ana.SetIDUsuario(2);
    TdmUsuariosPermisos otro;
    otro.SetFDConnection(&con);
    // Access is denied with no user set and with a non-administrator, and in that case the user
    // list stays closed.
    EXPECT_THROW(otro.AbrirTablas(), EPermisoDenegado); // no user at all
    otro.SetUsuario(&ana);
    EXPECT_THROW(otro.AbrirTablas(), EPermisoDenegado);
    EXPECT_FALSE(otro.fdqListaUsuarios.active());
    EXPECT_THROW(otro.EjecutarDuplicar(2, 1), EPermisoDenegado);
    EXPECT_EQ(contar("id_usuario = 1"), 0);

    // Rights lost while the screen is open: the pending change is not written.
    dm.AbrirTablas();
    dm.fdqPermisos.edit();
    dm.fdqPermisos["Permiso"].setAsBoolean(false);
    dm.fdqPermisos.post();
    // The change was posted to the cache; with a non-administrator set, GuardarPermisos refuses,
    // the change stays pending, and only the seeded Permiso = 0 row exists.
    dm.SetUsuario(&ana);
    EXPECT_THROW(dm.GuardarPermisos(), EPermisoDenegado);
    EXPECT_TRUE(dm.fdqPermisos.updatesPending());
    EXPECT_EQ(contar("id_usuario = 2 and Permiso = 0"), 1);
}

} // namespace
