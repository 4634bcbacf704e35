/*
 * Checks that a TBitacora built with no query accepts each Agregar overload without throwing and
 * adds no row to Bitacora in a test database.
 */
#include "framework/uBitacora.h"
#include "tests/support/TestDatabase.h"

#include "platform/data/Connection.h"

#include <gtest/gtest.h>

// The writer records nothing in this module: every form returns at once and no row reaches Bitacora.
TEST(BitacoraTest, AgregarWritesNothing)
{
    zv::test::TestDatabase db;
    zv::data::Connection con;
    zv::data::ConnectionParams p;
    p.database = db.path();
    con.open(p);
    // Compared with the count after the calls, so the check does not depend on rows the test
    // database already holds.
    const int before = con.scalar("select count(*) from Bitacora").toInt();

    TBitacora b;
    EXPECT_EQ(b.FDQuery(), nullptr);
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_NO_THROW({
        b.Agregar(7, now, "Pedidos", "Autorizar", true);
        b.Agregar(7, now, "Pedidos", "Autorizar");
        b.Agregar(now, "Pedidos", "Autorizar");
        b.Agregar("Pedidos", "Autorizar");
        b.Agregar("Pedidos");
        b.Agregar(7, "Pedidos", "Autorizar");
    });
    EXPECT_EQ(con.scalar("select count(*) from Bitacora").toInt(), before);
}
