/*
 * Tests the TEditarMemo component, which edits one dataset field in a TfrmEditarMemo window. Each
 * test builds the in-memory PedidosMemoria data and an owner widget, then binds the component to
 * the "Observaciones" field. It then either shows the window modally, with a ModalDriver typing
 * and closing from inside the modal loop, or shows and hides it modelessly. The checks cover three
 * things: typed text reaches the field however the window closes, read-only mode refuses edits,
 * and the window object outlives both hiding and the component itself.
 */
#include "framework/fEditarMemo.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/MessagePresenter.h"
#include "tests/platform/ui/DataFixtureUi.h"
#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

TEST(EditarMemo, TypedTextIsInTheFieldWhateverTheWindowClosesWith)
{
    // Each case pairs a way of ending the modal window with the result ShowModal must return for
    // it.
    struct Case {
        const char* name;
        zv::test::ModalDriver::Action close;
        int result;
    };
    const Case cases[] = {
        {"close box", [](QWidget* w) { w->close(); }, zv::ui::mr::Cancel},
        {"accepted", zv::test::ModalDriver::accept(), zv::ui::mr::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zv::test::PedidosMemoria data;
        QWidget owner;
        // A QPointer turns null if the window is deleted, so the check after the inner block tells
        // whether the owner, not the component, keeps the window.
        QPointer<TfrmEditarMemo> window;
        {
            TEditarMemo memo(&owner);
            memo.setCaption("Editar notas de la partida");
            memo.setDataSource(&data.pedidos);
            memo.setDataField("Observaciones");
            window = memo.frmEditarMemo();
            // The stored note is already in the editor before ShowModal, so binding the field
            // loads its value.
            EXPECT_EQ(window->dbmMemo()->toPlainText(), "nota uno");
            // The callback runs inside the modal loop that ShowModal starts below; typing at the
            // end gives "nota uno" + " mas".
            zv::test::ModalDriver driver([&](QWidget* w) {
                auto* m = w->findChild<zv::ui::DBMemo*>("dbmMemo");
                m->setFocus();
                m->moveCursor(QTextCursor::End);
                QTest::keyClicks(m, " mas");
                c.close(w);
            });
            // "close box" must give Cancel and "accepted" Ok, yet both cases expect the same
            // stored text afterwards.
            EXPECT_EQ(memo.ShowModal(), c.result);
            EXPECT_TRUE(driver.ran());
            EXPECT_EQ(driver.title(), "Editar notas de la partida");
        }
        EXPECT_EQ(data.pedidos["Observaciones"].asString(), "nota uno mas");
        // The window stays with its owner after the component is gone.
        EXPECT_FALSE(window.isNull());
    }
}

TEST(EditarMemo, ReadOnlyRefusesTyping)
{
    zv::test::PedidosMemoria data;
    QWidget owner;
    TEditarMemo memo(&owner);
    memo.setDataSource(&data.pedidos);
    memo.setDataField("Observaciones");
    memo.setReadOnly(true);
    EXPECT_TRUE(memo.ReadOnly());
    zv::test::ModalDriver driver([&](QWidget* w) {
        auto* m = w->findChild<zv::ui::DBMemo*>("dbmMemo");
        m->setFocus();
        QTest::keyClicks(m, "x");
        w->close();
    });
    memo.ShowModal();
    // Typing into a read-only memo must neither change the value nor leave the dataset out of
    // Browse state.
    EXPECT_EQ(data.pedidos["Observaciones"].asString(), "nota uno");
    EXPECT_EQ(data.pedidos.state(), zv::data::Dataset::State::Browse);
}

TEST(EditarMemo, ShowStaysOnTopAndHideKeepsTheWindow)
{
    zv::test::PedidosMemoria data;
    QWidget owner;
    TEditarMemo memo(&owner);
    // With no caption set, Caption reports the form's own name.
    EXPECT_EQ(memo.Caption(), "frmEditarMemo");
    memo.setDataSource(&data.pedidos);
    memo.setDataField("Observaciones");
    memo.Show();
    QPointer<TfrmEditarMemo> w = memo.frmEditarMemo();
    EXPECT_TRUE(w->isVisible());
    // Show is modeless and keeps the window above others, at a fixed starting size.
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->size(), QSize(624, 281));
    memo.Hide();
    EXPECT_FALSE(w->isVisible());
    // Hide only hides; the same window object is still alive.
    EXPECT_FALSE(w.isNull());
}

} // namespace
