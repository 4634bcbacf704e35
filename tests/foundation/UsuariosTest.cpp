#include "foundation/Kavro.Crypt.h"
#include "foundation/Kavro.Usuarios.Datos.UI.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

using zv::data::Connection;
using zv::data::ConnectionParams;

namespace {

// The stored form of a password: lowercase hex MD5 of its UTF-8 bytes.
QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The seed's administrator (id 1) with a password, a plain user with some permissions (2), a user whose
// access is switched off (3).
class UsuariosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectionParams p;
        p.database = db.path();
        con.open(p);
        con.exec("update Usuarios set Clave = :c where id_usuario = 1", {{"c", md5("secreta")}});
        con.exec("insert into Usuarios (id_usuario, Usuario, Clave, Acceso, Nombre, Administrador, Vendedor, "
                 "Ver_TodosMensajes) values (2, 'Ana', :c, 1, 'Ana López', 0, 1, 0)",
                 {{"c", md5("clave-ana")}});
        con.exec("insert into Usuarios (id_usuario, Usuario, Clave, Acceso, Nombre, Administrador) "
                 "values (3, 'Beto', :c, 0, 'Beto Ruiz', 0)",
                 {{"c", md5("beto")}});
        con.exec(
            "insert into Usuarios_Permisos (id_usuario, Categoria, Opcion, Permiso) values "
            "(2, 'Salidas', 'Nuevo', 1), (2, 'Salidas', 'Cancelar', 0), (2, 'Salidas', 'Imprimir', NULL), "
            "(3, 'Salidas', 'Autorizar', 1)");
    }
    zv::test::TestDatabase db;
    Connection con;
};

TEST_F(UsuariosTest, PermisoByCategoryAndOption)
{
    struct Case {
        std::int32_t id;
        const char* categoria;
        const char* opcion;
        bool expected;
    };
    const Case cases[] = {
        {1, "Salidas", "Nuevo", true},      // administrator, no row of his own
        {1, "Cualquiera", "Cosa", true},    // administrator passes anything
        {2, "Salidas", "Nuevo", true},      // granted
        {2, "salidas", "NUEVO", true},      // texts compare without case
        {2, "Salidas", "Cancelar", false},  // row says no
        {2, "Salidas", "Imprimir", false},  // NULL counts as no
        {2, "Salidas", "Autorizar", false}, // no row for this user (another user's row)
        {2, "Salidas Internas", "Nuevo", false}, {99, "Salidas", "Nuevo", false}, // unknown user
        {3, "Salidas", "Autorizar", false}, // granted, but his access is switched off
        {4, "Salidas", "Nuevo", false},     // an administrator whose access is switched off
    };
    con.exec("insert into Usuarios (id_usuario, Usuario, Acceso, Nombre, Administrador) "
             "values (4, 'Jefa', 0, 'Jefa de Baja', 1)");
    TFDUsuarioUI u(&con);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.categoria << "/" << c.opcion);
        u.SetIDUsuario(c.id);
        EXPECT_EQ(u.Permiso(c.categoria, c.opcion), c.expected);
        EXPECT_EQ(u.Permisos().Permiso(c.categoria, c.opcion), c.expected);
    }
}

// What the module's entry points ask before anything else: the user is there, with access on.
TEST_F(UsuariosTest, OnlyAUserWithAccessPassesTheCheck)
{
    TFDUsuarioUI u(&con);
    const struct {
        std::int32_t id;
        const char* refusal; // empty: passes
    } cases[] = {
        {1, ""},
        {2, ""},
        {3, "El usuario Beto Ruiz (3) no tiene acceso al sistema."},
        {999, "No existe el usuario 999."},
        {0, "No existe el usuario 0."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        u.SetIDUsuario(c.id);
        if (QString::fromUtf8(c.refusal).isEmpty()) {
            EXPECT_NO_THROW(u.ComprobarAcceso());
            continue;
        }
        try {
            u.ComprobarAcceso();
            ADD_FAILURE() << "not refused";
        } catch (const EUsuarioSinAcceso& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
        }
    }
}

TEST_F(UsuariosTest, PermisoByColumnOfTheUserRow)
{
    TFDUsuarioUI u(&con);
    u.SetIDUsuario(2);
    EXPECT_TRUE(u.Permiso("Vendedor"));
    EXPECT_TRUE(u.Permiso("vendedor"));
    EXPECT_FALSE(u.Permiso("Ver_TodosMensajes"));
    EXPECT_FALSE(u.Permiso("Editar_Pedidos_Autorizados")); // NULL
    for (const char* bad : {"NoExiste", "Vendedor] from Usuarios; --", "\"Vendedor\""})
        EXPECT_THROW(u.Permiso(bad), zv::data::EDatabaseError) << bad;
    u.SetIDUsuario(1);
    EXPECT_TRUE(u.Permiso("Vendedor")); // administrator
}

TEST_F(UsuariosTest, LoadingByIdFillsNameAndRightsOnly)
{
    TFDUsuarioUI u(&con);
    EXPECT_EQ(u.IDUsuario(), 0);
    u.SetIDUsuario(1);
    EXPECT_EQ(u.Nombre(), "Administrador");
    EXPECT_TRUE(u.Administrador());
    EXPECT_TRUE(u.Usuario().isEmpty());
    EXPECT_FALSE(u.Acceso());

    u.SetIDUsuario(99);
    EXPECT_EQ(u.IDUsuario(), 99);
    EXPECT_TRUE(u.Nombre().isEmpty());
    EXPECT_FALSE(u.Administrador());

    u.SetIDUsuario(2);
    con.exec("update Usuarios set Nombre = 'Ana María' where id_usuario = 2");
    u.SetIDUsuario(2);
    EXPECT_EQ(u.Nombre(), "Ana María");
}

TEST_F(UsuariosTest, SignIn)
{
    struct Case {
        const char* usuario;
        const char* clave;
        TLoginResult result;
        std::int32_t id; // after the sign-in, starting from a clean state
    };
    const Case cases[] = {
        {"Ana", "clave-ana", TLoginResult::lrCorrecto, 2},
        {"ANA", "clave-ana", TLoginResult::lrCorrecto, 2}, // names compare without case
        {"Ana", "CLAVE-ANA", TLoginResult::lrNoExiste, 0}, // the password does not
        {"Ana", "mala", TLoginResult::lrNoExiste, 0},
        {"Nadie", "clave-ana", TLoginResult::lrNoExiste, 0},
        {"' or '1'='1", "' or '1'='1", TLoginResult::lrNoExiste, 0},
        {"Beto", "beto", TLoginResult::lrNoAcceso, 0},
        {"admin", "secreta", TLoginResult::lrCorrecto, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usuario);
        TFDUsuarioUI u(&con);
        EXPECT_EQ(u.Login(c.usuario, md5(c.clave), true), c.result);
        EXPECT_EQ(u.IDUsuario(), c.id);
        const bool ok = c.result == TLoginResult::lrCorrecto;
        EXPECT_EQ(u.Acceso(), ok);
        EXPECT_EQ(u.Usuario(), ok ? QString(c.usuario) : QString());
        EXPECT_EQ(u.Nombre().isEmpty(), !ok);
    }
}

// The typed password is hashed by the crypto library into the text the other modules store.
TEST_F(UsuariosTest, SignInWithTheTypedPassword)
{
    EXPECT_EQ(TKavroCrypt::Md5("clave-ana"), md5("clave-ana"));
    TFDUsuarioUI u(&con);
    EXPECT_EQ(u.Login("ana", "clave-ana"), TLoginResult::lrCorrecto);
    EXPECT_EQ(u.IDUsuario(), 2);
    EXPECT_EQ(u.Usuario(), "ana");
    EXPECT_EQ(u.Login("Ana", "otra"), TLoginResult::lrNoExiste);
    EXPECT_EQ(u.IDUsuario(), 0);
    EXPECT_FALSE(u.Acceso());
}

TEST_F(UsuariosTest, FailedSignInKeepsOrClearsTheUser)
{
    TFDUsuarioUI u(&con);
    ASSERT_EQ(u.Login("Ana", md5("clave-ana"), true), TLoginResult::lrCorrecto);

    EXPECT_EQ(u.Login("Beto", md5("beto"), false), TLoginResult::lrNoAcceso);
    EXPECT_EQ(u.IDUsuario(), 2);
    EXPECT_EQ(u.Usuario(), "Ana");
    EXPECT_EQ(u.Nombre(), "Ana López");
    EXPECT_EQ(u.Login("Ana", md5("mala"), false), TLoginResult::lrNoExiste);
    EXPECT_TRUE(u.Acceso());

    EXPECT_EQ(u.Login("Beto", md5("beto"), true), TLoginResult::lrNoAcceso);
    EXPECT_EQ(u.IDUsuario(), 0);
    EXPECT_TRUE(u.Usuario().isEmpty());
    EXPECT_TRUE(u.Nombre().isEmpty());
    EXPECT_FALSE(u.Acceso());
}

TEST_F(UsuariosTest, ChangeOfPassword)
{
    TFDUsuarioUI u(&con);
    u.SetIDUsuario(2);
    EXPECT_TRUE(u.CambiarClave(md5("nueva")));
    EXPECT_EQ(con.scalar("select Clave from Usuarios where id_usuario = 2").toString(), md5("nueva"));
    EXPECT_EQ(con.scalar("select Clave from Usuarios where id_usuario = 1").toString(), md5("secreta"));
    EXPECT_EQ(u.Login("Ana", md5("clave-ana"), true), TLoginResult::lrNoExiste);
    EXPECT_EQ(u.Login("Ana", md5("nueva"), true), TLoginResult::lrCorrecto);

    // The current password is checked by id: a user loaded by id has no login name.
    TFDUsuarioUI porId(&con);
    porId.SetIDUsuario(2);
    EXPECT_TRUE(porId.Usuario().isEmpty());
    EXPECT_TRUE(porId.VerificarClave(md5("nueva")));
    EXPECT_FALSE(porId.VerificarClave(md5("secreta"))); // another user's
    EXPECT_FALSE(porId.VerificarClave("nueva"));        // the plain text is never what is stored

    // No row with the id: nothing was stored, so it is no success.
    u.SetIDUsuario(99);
    EXPECT_FALSE(u.VerificarClave(md5("nueva")));
    EXPECT_FALSE(u.CambiarClave(md5("otra")));
    EXPECT_EQ(con.scalar("select count(*) from Usuarios where Clave = :c", {{"c", md5("otra")}}).toInt(), 0);
}

TEST_F(UsuariosTest, ScreensAreRefusedClearly)
{
    EXPECT_THROW(TFDUsuarioUI{nullptr}, zv::Exception);
    TFDUsuarioUI u(&con);
    u.SetIDUsuario(2);
    EXPECT_THROW(u.EditarPermisos(), EPermisoDenegado);
}

} // namespace
