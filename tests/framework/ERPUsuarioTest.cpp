/*
 * Tests TERPUsuario against a test database with one office and three users added next to user 1,
 * whose row is already in the test database. Selecting a user fills the office name from Oficinas
 * by id_oficina and the flags from the user's row; NULL columns, an office id with no row and an
 * unknown user all give empty text and false. Setters write only the selected user's row, and
 * granting the right to edit authorised orders throws EPermisoDenegado for user 2, who is not an
 * administrator, while it succeeds for user 1.
 */
#include "framework/uERP.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using zv::data::Connection;

namespace {

class ERPUsuarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection is opened before seeding, so the inserts go to this test's own database.
        zv::data::ConnectionParams p;
        p.database = db.path();
        con.open(p);
        con.exec("insert into Oficinas (id_oficina, Oficina) values (2, 'Sucursal Norte')");
        // User 2 has every column set, user 3 has NULL in each optional column, and user 4 points
        // at office 77, which has no Oficinas row.
        con.exec(
            "insert into Usuarios (id_usuario, Usuario, Acceso, Nombre, Administrador, EMail, id_oficina, "
            "Vendedor, MostrarNotificaciones, Ver_TodosMensajes, Editar_Pedidos_Autorizados) values "
            "(2, 'ana', 1, 'Ana', 0, 'ana@example.com', 2, 1, 0, 1, 0), "
            "(3, 'beto', 1, 'Beto', 0, NULL, NULL, NULL, NULL, NULL, NULL), "
            "(4, 'caro', 1, 'Caro', 0, 'caro@example.com', 77, 0, 1, 0, 1)");
    }
    // Reads one integer column of one user straight from the table, bypassing TERPUsuario, to see
    // what was actually written.
    int column(const char* name, int id)
    {
        return con
            .scalar(QStringLiteral("select %1 from Usuarios where id_usuario = :id").arg(name), {{"id", id}})
            .toInt();
    }
    zv::test::TestDatabase db;
    Connection con;
};

TEST_F(ERPUsuarioTest, LoadsTheErpColumnsAndTheOffice)
{
    struct Case {
        std::int32_t id;
        const char* oficina;
        const char* mail;
        bool vendedor, notificaciones, todos, editar;
    };
    const Case cases[] = {
        {1, "Matriz", "", false, true, true, true},
        {2, "Sucursal Norte", "ana@example.com", true, false, true, false},
        {3, "", "", false, false, false, false},               // NULL office and flags
        {4, "", "caro@example.com", false, true, false, true}, // office that does not exist
        {99, "", "", false, false, false, false},              // no such user
    };
    // One object serves every id, so each SetIDUsuario must replace all that the previous user
    // loaded; the row for 99, which follows user 4, shows nothing of user 4 remains.
    TERPUsuario u(&con);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        u.SetIDUsuario(c.id);
        EXPECT_EQ(u.Oficina(), QString::fromUtf8(c.oficina));
        EXPECT_EQ(u.Mail(), QString::fromUtf8(c.mail));
        EXPECT_EQ(u.Vendedor(), c.vendedor);
        EXPECT_EQ(u.MostrarNotificaciones(), c.notificaciones);
        EXPECT_EQ(u.VerTodosMensajes(), c.todos);
        EXPECT_EQ(u.EditarPedidoAutorizado(), c.editar);
    }
}

TEST_F(ERPUsuarioTest, NotificationPreferenceIsStoredInTheOwnRowOnly)
{
    TERPUsuario u(&con);
    u.SetIDUsuario(2);
    // Users 4 and 1 already held 1, so the checks below show only user 2's row changed.
    u.SetMostrarNotificaciones(true);
    EXPECT_TRUE(u.MostrarNotificaciones());
    EXPECT_EQ(column("MostrarNotificaciones", 2), 1);
    EXPECT_EQ(column("MostrarNotificaciones", 4), 1);
    EXPECT_EQ(column("MostrarNotificaciones", 1), 1);
    u.SetMostrarNotificaciones(false);
    // Reloading user 2 reads the stored value back from the table.
    u.SetIDUsuario(2);
    EXPECT_FALSE(u.MostrarNotificaciones());
    EXPECT_EQ(column("MostrarNotificaciones", 4), 1);
}

TEST_F(ERPUsuarioTest, OnlyAnAdministratorGrantsTheRightToEditAuthorisedOrders)
{
    TERPUsuario u(&con);
    u.SetIDUsuario(2);
    // Refused for user 2: the exception leaves both the object and the row at 0.
    EXPECT_THROW(u.SetEditarPedidoAutorizado(true), EPermisoDenegado);
    EXPECT_FALSE(u.EditarPedidoAutorizado());
    EXPECT_EQ(column("Editar_Pedidos_Autorizados", 2), 0);

    // Clears user 1's flag directly, so the grant below is seen to change it.
    con.exec("update Usuarios set Editar_Pedidos_Autorizados = 0 where id_usuario = 1");
    u.SetIDUsuario(1);
    EXPECT_FALSE(u.EditarPedidoAutorizado());
    u.SetEditarPedidoAutorizado(true);
    EXPECT_TRUE(u.EditarPedidoAutorizado());
    EXPECT_EQ(column("Editar_Pedidos_Autorizados", 1), 1);
    EXPECT_EQ(column("Editar_Pedidos_Autorizados", 2), 0);
    // Reloading shows the grant was stored.
    u.SetIDUsuario(1);
    EXPECT_TRUE(u.EditarPedidoAutorizado());
}

} // namespace
