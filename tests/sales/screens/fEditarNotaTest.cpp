// The note dialog: the note comes back as typed, or not at all after Esc.
#include "sales/screens/fEditarNota.h"

#include "platform/ui/BusyCursor.h"
#include "tests/sales/screens/SelectoresTestUtil.h"

#include <QLineEdit>
#include <QTest>

namespace zv::test {
namespace {

TEST_F(DialogosEntrega, TheNoteComesBackAsTyped)
{
    // Each case gives the text typed over the note (empty leaves it), the key that closes the
    // dialog, the expected exec result and the expected note. A null note skips that check, as
    // after Esc.
    struct Caso {
        const char* nombre;
        const char* teclas;
        Qt::Key cierre;
        int resultado;
        const char* nota;
    };
    const Caso casos[] = {
        {"accepted untouched", "", Qt::Key_Return, QDialog::Accepted, "Llamar antes"},
        {"typed over", "Tocar en bodega", Qt::Key_Return, QDialog::Accepted, "Tocar en bodega"},
        {"Esc", "otra", Qt::Key_Escape, QDialog::Rejected, nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TfrmEditarNota dlg;
        dlg.SetNota(QStringLiteral("Llamar antes"));
        // The driver acts while the dialog runs modally, so its keys reach the line edit inside
        // exec. The window is activated and the edit focused first, so the key clicks land there.
        ModalDriver driver([&](QWidget* w) {
            auto* txt = w->findChild<QLineEdit*>("txtNota");
            w->activateWindow();
            txt->setFocus();
            // An empty key string leaves "Llamar antes" untouched. Otherwise selectAll makes the
            // typed text replace the note instead of joining it.
            if (*caso.teclas) {
                txt->selectAll();
                QTest::keyClicks(txt, QString::fromUtf8(caso.teclas));
            }
            QTest::keyClick(txt, caso.cierre);
        });
        EXPECT_EQ(zv::ui::execModal(dlg), caso.resultado);
        EXPECT_EQ(driver.title(), "Editar nota");
        if (caso.nota) {
            EXPECT_EQ(dlg.Nota(), QString::fromUtf8(caso.nota));
        }
    }
}

} // namespace
} // namespace zv::test
