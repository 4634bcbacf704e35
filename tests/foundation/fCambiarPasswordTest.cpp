/*
 * Tests for the change-password modal that TFDUsuarioUI::CambiarClave opens for user 2, driven
 * through real key and mouse events. Each test sets up a ModalDriver whose callback runs while
 * CambiarClave blocks on the modal. The callback types into the edits and closes the screen. The
 * test then checks the return value, that the callback ran, the messages recorded in
 * mensajes.shown, and the Clave column read straight from the database. SetUp stores the MD5 of
 * kActual and loads the user by id only.
 */
#include "foundation/fCambiarPassword.h"
#include "foundation/Kavro.Crypt.h"
#include "foundation/Kavro.Usuarios.Datos.UI.h"
#include "tests/support/Capturas.h"
#include "tests/support/Interaccion.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/ScreenshotCompare.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

using zv::data::Connection;
using zv::data::ConnectionParams;
using zv::test::borrarTodo;
using zv::test::ModalDriver;
using zv::test::tecla;
using zv::test::teclear;

namespace {

// Every test starts from this stored password, and each test that expects nothing saved compares
// Clave with its MD5 again at the end.
const QString kActual = QStringLiteral("Vieja#2024");
const QString kLongitud = QStringLiteral("La contraseña debe tener entre 8 y 64 caracteres.");

// Gives the lowercase hex MD5 of the UTF-8 bytes, 32 characters long. A successful change is
// expected to store exactly this form, so "Año nuevo 1!" is hashed with ñ as two bytes.
QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Ana (2), loaded by id as every export does, so the object holds no login name.
class CambiarPasswordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectionParams p;
        p.database = db.path();
        con.open(p);
        con.exec("insert into Usuarios (id_usuario, Usuario, Clave, Acceso, Nombre, Administrador) values "
                 "(2, 'ana', :c, 1, 'Ana López', 0)",
                 {{"c", md5(kActual)}});
        // Only the id is set; the second test asserts that Usuario() stays empty, so the change
        // must work without a login name.
        usuario.SetIDUsuario(2);
    }

    // Reads the column from the database rather than from the object, so it shows what was really
    // written.
    QString guardada() { return con.scalar("select Clave from Usuarios where id_usuario = 2").toString(); }

    // Waits until the modal is the active window and some widget holds focus; QTRY_VERIFY keeps
    // the event loop turning until then, so later key events reach a widget.
    static void listo(QWidget* modal)
    {
        ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    }
    // Fails the test if no child has that name; qobject_cast gives null if the child is of another
    // type.
    template <typename T> static T* hijo(QWidget* modal, const char* nombre)
    {
        return qobject_cast<T*>(zv::test::findChildOrFail(modal, QString::fromLatin1(nombre)));
    }

    // Members are built in declaration order, so the connection exists before usuario takes its
    // address.
    zv::test::TestDatabase db;
    Connection con;
    TFDUsuarioUI usuario{&con};
    zv::test::RecordingPresenter mensajes;
};

// What the user reads under the bar while typing, and the bar itself.
TEST_F(CambiarPasswordTest, LiveFeedbackFollowsTheRulesAndTheConfirmation)
{
    ModalDriver driver([](QWidget* modal) {
        listo(modal);
        auto* msg = hijo<QLabel>(modal, "lblMsg");
        auto* barra = hijo<QProgressBar>(modal, "pbClave");
        auto* confirmar = hijo<QLineEdit>(modal, "txtConfirmar");
        EXPECT_EQ(modal->windowTitle(), "Cambiar tu contraseña");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtClave");
        EXPECT_EQ(barra->value(), 0);
        EXPECT_TRUE(msg->text().isEmpty());
        tecla(Qt::Key_Tab);

        // One step: the field to type into, the text that replaces its content, the expected
        // message, the expected bar value, and whether the confirmation background is red.
        struct Paso {
            const char* campo;
            QString texto;
            QString mensaje;
            int barra;
            bool rojo;
        };
        // Rows run in order and depend on what earlier rows left in the other field. For example,
        // the last row types "abc" into the confirmation while the new-password field still holds
        // "abc" from the row before.
        const Paso pasos[] = {
            {"txtNuevoPassword", "abc", kLongitud, 36, false},
            {"txtNuevoPassword", "abcdefg1", "La contraseña debe incluir al menos 1 mayúscula(s).", 63,
             false},
            // Passing the rules compares with the confirmation, still empty.
            {"txtNuevoPassword", "Abcdef1!", TfrmCambiarPassword::MsgDiferentes, 81, true},
            {"txtConfirmar", "Abcdef1", TfrmCambiarPassword::MsgDiferentes, 81, true},
            {"txtConfirmar", "Abcdef1!", TfrmCambiarPassword::MsgCumple, 100, false},
            {"txtConfirmar", "Abcdef1!x", TfrmCambiarPassword::MsgDiferentes, 100, true},
            // The same text typed in both while the rules refuse it keeps the rule's message.
            {"txtNuevoPassword", "abc", kLongitud, 36, true},
            {"txtConfirmar", "abc", kLongitud, 36, true},
        };
        for (const Paso& p : pasos) {
            SCOPED_TRACE(p.texto.toStdString() + " en " + p.campo);
            auto* edit = hijo<QLineEdit>(modal, p.campo);
            // Focus is set and the field cleared before typing, so each row replaces the text
            // instead of appending to it.
            edit->setFocus();
            borrarTodo();
            teclear(p.texto);
            EXPECT_EQ(msg->text(), p.mensaje);
            EXPECT_EQ(barra->value(), p.barra);
            // Red is RGB 192, 57, 43 on the confirmation's Base role; otherwise the background is
            // white.
            EXPECT_EQ(confirmar->palette().color(QPalette::Base),
                      p.rojo ? QColor(192, 57, 43) : QColor(Qt::white));
        }
        // Escape closes without saving, hence the false result and the unchanged hash below.
        tecla(Qt::Key_Escape);
    });
    EXPECT_FALSE(usuario.CambiarClave());
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(guardada(), md5(kActual));
}

TEST_F(CambiarPasswordTest, AUserLoadedByIdChangesHisPasswordAndTheEditsAreCleared)
{
    ASSERT_TRUE(usuario.Usuario().isEmpty());
    QList<QPointer<QLineEdit>> edits;
    ModalDriver driver([&](QWidget* modal) {
        listo(modal);
        // This order is also the Tab order the typing below relies on, starting from txtClave,
        // which has focus on open.
        for (const char* n : {"txtClave", "txtNuevoPassword", "txtConfirmar"})
            edits << hijo<QLineEdit>(modal, n);
        for (QLineEdit* e : edits)
            EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        teclear(kActual);
        tecla(Qt::Key_Tab);
        // Twelve characters with a capital, a digit, a symbol and a non-ASCII letter, within the 8
        // to 64 rule.
        teclear(QStringLiteral("Año nuevo 1!"));
        tecla(Qt::Key_Tab);
        teclear(QStringLiteral("Año nuevo 1!"));
        zv::test::capturar(modal, QStringLiteral("fCambiarPassword"));
        EXPECT_TRUE(zv::test::matchesReference(modal, QStringLiteral("foundation/fCambiarPassword/lista")));
        // Return accepts. The test expects the modal to be hidden and all three edits to be
        // emptied.
        tecla(Qt::Key_Return);
        EXPECT_FALSE(modal->isVisible());
        for (QLineEdit* e : edits)
            EXPECT_TRUE(e->text().isEmpty());
    });
    EXPECT_TRUE(usuario.CambiarClave());
    EXPECT_TRUE(driver.ran());
    // A successful change shows no message at all.
    EXPECT_TRUE(mensajes.shown.empty());
    EXPECT_EQ(guardada(), md5(QStringLiteral("Año nuevo 1!")));
}

TEST_F(CambiarPasswordTest, RefusalsKeepTheScreenOpenAndThePasswordStored)
{
    struct Caso {
        const char* nombre;
        QString actual;
        QString nueva;
        QString confirmar;
        QString mensaje;
        const char* foco;
    };
    // Each case fails one check, and focus must land on the field at fault. A wrong current
    // password returns focus to txtClave, a weak new one to txtNuevoPassword.
    const Caso casos[] = {
        {"sin actual", "", "Nueva#2025", "Nueva#2025",
         "Debe escribir o seleccionar contraseña para poder continuar", "txtClave"},
        {"sin confirmación", kActual, "Nueva#2025", "",
         "Debe escribir o seleccionar Confirmar contraseña para poder continuar", "txtConfirmar"},
        {"actual incorrecta", "Otra#2024", "Nueva#2025", "Nueva#2025",
         TfrmCambiarPassword::MsgActualIncorrecta, "txtClave"},
        {"nueva débil", kActual, "nueva2025", "nueva2025",
         "La contraseña debe incluir al menos 1 mayúscula(s).", "txtNuevoPassword"},
        {"confirmación distinta", kActual, "Nueva#2025", "Nueva#2026", TfrmCambiarPassword::MsgNoIguales,
         "txtConfirmar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The presenter is shared across cases, so it is cleared to allow exactly one message per
        // case.
        mensajes.shown.clear();
        ModalDriver driver([&](QWidget* modal) {
            listo(modal);
            teclear(c.actual);
            tecla(Qt::Key_Tab);
            teclear(c.nueva);
            tecla(Qt::Key_Tab);
            teclear(c.confirmar);
            tecla(Qt::Key_Return);
            // A refused Return must leave the modal open; Escape then closes it, which makes
            // CambiarClave return false.
            ASSERT_TRUE(modal->isVisible());
            EXPECT_EQ(QApplication::focusWidget()->objectName(), c.foco);
            tecla(Qt::Key_Escape);
        });
        EXPECT_FALSE(usuario.CambiarClave());
        EXPECT_TRUE(driver.ran());
        ASSERT_EQ(mensajes.shown.size(), 1u);
        EXPECT_EQ(mensajes.shown[0].text, c.mensaje);
        EXPECT_EQ(guardada(), md5(kActual));
    }
}

TEST_F(CambiarPasswordTest, TheEyeButtonShowsAndHidesThePassword)
{
    ModalDriver driver([](QWidget* modal) {
        listo(modal);
        auto* nueva = hijo<QLineEdit>(modal, "txtNuevoPassword");
        QToolButton* ojo = nullptr;
        // Keeps the last visible QToolButton child of the edit; hidden buttons are skipped.
        for (QToolButton* b : nueva->findChildren<QToolButton*>())
            if (b->isVisible())
                ojo = b;
        ASSERT_NE(ojo, nullptr);
        QTest::mouseClick(ojo, Qt::LeftButton);
        EXPECT_EQ(nueva->echoMode(), QLineEdit::Normal);
        // Only the edit owning the button changes mode; txtClave stays masked.
        EXPECT_EQ(hijo<QLineEdit>(modal, "txtClave")->echoMode(), QLineEdit::Password);
        QTest::mouseClick(ojo, Qt::LeftButton);
        EXPECT_EQ(nueva->echoMode(), QLineEdit::Password);
        tecla(Qt::Key_Escape);
    });
    EXPECT_FALSE(usuario.CambiarClave());
    EXPECT_TRUE(driver.ran());
}

// A hashing library that cannot be loaded is reported; nothing is stored and the screen stays open.
TEST_F(CambiarPasswordTest, AFailureOfTheHashIsShownAndTheScreenStaysOpen)
{
    // Points the hash library at a path that does not exist, so hashing the new password fails.
    TKavroCrypt::SetLibraryPath(QStringLiteral("/no/existe/libKavroCrypt.so"));
    ModalDriver driver([](QWidget* modal) {
        listo(modal);
        teclear(kActual);
        tecla(Qt::Key_Tab);
        teclear(QStringLiteral("Nueva#2025"));
        tecla(Qt::Key_Tab);
        teclear(QStringLiteral("Nueva#2025"));
        tecla(Qt::Key_Return);
        EXPECT_TRUE(modal->isVisible());
        tecla(Qt::Key_Escape);
    });
    const bool cambiada = usuario.CambiarClave();
    // Restored right after the call and before any ASSERT, so an early return cannot leave the bad
    // path set for later tests.
    TKavroCrypt::SetLibraryPath(QString());
    EXPECT_FALSE(cambiada);
    EXPECT_TRUE(driver.ran());
    ASSERT_EQ(mensajes.shown.size(), 1u);
    // Checked with startsWith, so text that follows this prefix does not fail the test.
    EXPECT_TRUE(mensajes.shown[0].text.startsWith(TfrmCambiarPassword::MsgNoActualizada));
    EXPECT_EQ(guardada(), md5(kActual));
}

} // namespace
