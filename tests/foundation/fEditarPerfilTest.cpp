/*
 * Tests for the profile editor that TFDUsuarioUI::EditarPerfil opens for user 2, with user 3 in
 * the same table. Each test drives the modal through key events. escribir replaces the focused
 * edit's text, and tab moves one field along the order Nombre, Iniciales, Usuario, EMail, Celular.
 * Afterwards the tests check the return value, the recorded messages and the rows read back by
 * fila. Only the typed columns may change, and the other user's row and Clave must stay as
 * inserted.
 */
#include "foundation/Kavro.Usuarios.Datos.UI.h"
#include "tests/support/Capturas.h"
#include "tests/support/Interaccion.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using zv::data::Connection;
using zv::data::ConnectionParams;
using zv::test::ModalDriver;
using zv::test::tecla;

namespace {

// Ana (2) edits her own profile; Beto (3) holds the login "beto".
class EditarPerfilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectionParams p;
        p.database = db.path();
        con.open(p);
        // Beto's EMail and Celular are NULL; fila turns them into empty strings through
        // QVariant::toString.
        con.exec(
            "insert into Usuarios (id_usuario, Usuario, Clave, Acceso, Nombre, Administrador, Iniciales, "
            "EMail, Celular) values (2, 'ana', 'x', 1, 'Ana López', 0, 'AL', 'ana@ejemplo.mx', '555'), "
            "(3, 'beto', 'y', 1, 'Beto Ruiz', 0, 'BR', NULL, NULL)");
        usuario.SetIDUsuario(2);
    }

    // Returns the six columns in a fixed order, or an empty list when no row has that id.
    QStringList fila(qint64 id)
    {
        QSqlQuery q = con.exec("select Nombre, Iniciales, Usuario, EMail, Celular, Clave from Usuarios "
                               "where id_usuario = :id",
                               {{"id", id}});
        QStringList v;
        if (q.next())
            for (int i = 0; i < 6; ++i)
                v << q.value(i).toString();
        return v;
    }

    // Replaces the focused edit's text the way a person does: select all, type.
    static void escribir(const QString& texto)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        // Ctrl+A selects everything first, so typing replaces it; for empty text, Delete clears
        // the selection because there is nothing to type over it.
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        if (texto.isEmpty())
            QTest::keyClick(w, Qt::Key_Delete);
        else
            for (const QChar ch : texto) // accented letters as a Spanish keyboard sends them
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // The screen as a person meets it: shown, active, the first edit focused.
    static void listo(QWidget* modal)
    {
        ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    }
    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

    zv::test::TestDatabase db;
    Connection con;
    TFDUsuarioUI usuario{&con};
    zv::test::RecordingPresenter mensajes;
};

TEST_F(EditarPerfilTest, SavesTheTypedColumnsOfTheOwnRow)
{
    ModalDriver driver([](QWidget* modal) {
        listo(modal);
        EXPECT_EQ(modal->windowTitle(), "Editar Mi Perfil de usuario");
        zv::test::capturar(modal, QStringLiteral("fEditarPerfil"));
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "dbtNombre");
        escribir("Ana María López");
        tab();
        tab();
        tab();
        // From dbtNombre, four tabs skip Iniciales, Usuario and EMail to reach Celular.
        tab(); // Celular
        escribir("5512345678");
        tecla(Qt::Key_Return);
    });
    EXPECT_TRUE(usuario.EditarPerfil());
    EXPECT_TRUE(driver.ran());
    // Only Nombre and Celular changed; Clave and the other user's row are untouched.
    EXPECT_EQ(fila(2), (QStringList{"Ana María López", "AL", "ana", "ana@ejemplo.mx", "5512345678", "x"}));
    EXPECT_EQ(fila(3), (QStringList{"Beto Ruiz", "BR", "beto", "", "", "y"}));
    EXPECT_TRUE(mensajes.shown.empty());
}

TEST_F(EditarPerfilTest, CancelLeavesTheRowAsItWas)
{
    ModalDriver driver([](QWidget* modal) {
        listo(modal);
        escribir("Otro nombre");
        tab();
        tab();
        // Two tabs from the name reach the login field.
        escribir("otra");
        // The first Esc takes back the edit being typed, the next one closes the screen.
        tecla(Qt::Key_Escape);
        EXPECT_TRUE(modal->isVisible());
        // The second Escape closes the screen, so EditarPerfil returns false and the row keeps its
        // values.
        tecla(Qt::Key_Escape);
    });
    EXPECT_FALSE(usuario.EditarPerfil());
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(fila(2), (QStringList{"Ana López", "AL", "ana", "ana@ejemplo.mx", "555", "x"}));
}

TEST_F(EditarPerfilTest, RefusesAnEmptyNameAndALoginTakenByAnotherUser)
{
    struct Caso {
        const char* nombre;
        const char* login;
        const char* mensaje;
    };
    // Cases are an empty name, an empty login, and "BETO", which must be refused although the
    // stored login is "beto" in lower case.
    const Caso casos[] = {
        {"", "ana", "Nombre a mostrar"},
        {"Ana", "", "Nombre de usuarior"},
        {"Ana", "BETO", "ya lo usa otro usuario"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        mensajes.shown.clear();
        ModalDriver driver([&](QWidget* modal) {
            listo(modal);
            escribir(QString::fromUtf8(c.nombre));
            tab();
            tab();
            escribir(QString::fromUtf8(c.login));
            tecla(Qt::Key_Return);
            // Refused: the screen stays open.
            ASSERT_TRUE(modal->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // A second Escape is sent only if the first one just undid the typing.
            if (modal->isVisible())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        EXPECT_FALSE(usuario.EditarPerfil());
        ASSERT_EQ(mensajes.shown.size(), 1u);
        // The check is contains, so the message may wrap the expected words; on failure, the full
        // text is printed.
        EXPECT_TRUE(mensajes.shown[0].text.contains(QString::fromUtf8(c.mensaje)))
            << mensajes.shown[0].text.toStdString();
        EXPECT_EQ(fila(2), (QStringList{"Ana López", "AL", "ana", "ana@ejemplo.mx", "555", "x"}));
    }
}

TEST_F(EditarPerfilTest, NeverCommitsTheCallersTransaction)
{
    // The caller's open transaction: EditarPerfil returns true while it is still open, and the
    // rollback then brings back the old name, so the save was never committed on its own.
    con.startTransaction();
    ModalDriver driver([](QWidget* modal) {
        listo(modal);
        escribir("Nombre en la transacción de otro");
        tecla(Qt::Key_Return);
    });
    EXPECT_TRUE(usuario.EditarPerfil());
    ASSERT_TRUE(con.inTransaction());
    con.rollback();
    EXPECT_EQ(fila(2).value(0), "Ana López");
}

} // namespace
