/*
 * Tests the global KavroMsgHints, which keeps one balloon of its own for ShowHint and shows
 * message balloons on one the caller owns. The first test follows that single balloon through
 * reuse, a delayed show with a timed hide, and HideHint, which deletes it. The second swaps the
 * SonidoMensaje hook to record the sound each message kind asks for, then restores it. Because the
 * balloon is shared state, the first test begins with HideHint.
 */
#include "foundation/Kavro.Mensajes.Hints.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts the times a widget was hidden.
class Ocultaciones : public QObject {
public:
    // veces counts Hide events; returning false still lets each event reach the balloon.
    int veces = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            ++veces;
        return false;
    }
};

TEST(BalloonHints, OneBalloonIsReused)
{
    // Clears any balloon an earlier test left, since KavroMsgHints is shared.
    KavroMsgHints.HideHint();
    EXPECT_EQ(BalloonHintActual(), nullptr);

    QWidget ventana;
    auto* edit = new QLineEdit(&ventana);
    new QVBoxLayout(&ventana);
    ventana.layout()->addWidget(edit);
    ventana.show();

    KavroMsgHints.ShowHint(edit, QStringLiteral("Escriba el folio"), 0, 0);
    TBalloonHint* primero = BalloonHintActual();
    ASSERT_NE(primero, nullptr);
    EXPECT_TRUE(primero->isVisible());
    EXPECT_EQ(primero->Title, QStringLiteral("Zarvek pruebas"));
    Ocultaciones ocultar;
    primero->installEventFilter(&ocultar);

    const QList<QIcon> iconos{QIcon(), QIcon()};
    // Showing again hides the same balloon once, replaces its title, text, image index and image
    // list, then shows it; the list is kept by pointer, so iconos must outlive the balloon's use
    // of it.
    KavroMsgHints.ShowHint(edit, QStringLiteral("El folio ya existe"), QStringLiteral("Folio"), 1, &iconos, 0,
                           0);
    EXPECT_EQ(BalloonHintActual(), primero);
    EXPECT_EQ(ocultar.veces, 1);
    EXPECT_TRUE(primero->isVisible());
    EXPECT_EQ(primero->Title, QStringLiteral("Folio"));
    EXPECT_EQ(primero->Description, QStringLiteral("El folio ya existe"));
    EXPECT_EQ(primero->ImageIndex, 1);
    EXPECT_EQ(primero->Images, &iconos);
    // Below the control, pointing at it.
    EXPECT_GE(primero->y(), edit->mapToGlobal(QPoint(0, edit->height())).y());

    // Shown after its delay, hidden after its time.
    KavroMsgHints.ShowHint(edit, QStringLiteral("Más tarde"), 100, 200);
    // The 100 ms delay leaves it hidden right after the call; the waits then see it appear and,
    // 200 ms later, disappear.
    EXPECT_FALSE(primero->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return primero->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !primero->isVisible(); }, 5000));

    // HideHint deletes the balloon, which the QPointer sees as null; a second call finds nothing
    // and does nothing.
    QPointer<TBalloonHint> vigilado = primero;
    KavroMsgHints.HideHint();
    EXPECT_EQ(BalloonHintActual(), nullptr);
    EXPECT_TRUE(vigilado.isNull());
    KavroMsgHints.HideHint();
    EXPECT_EQ(BalloonHintActual(), nullptr);
}

TEST(BalloonHints, MessageBalloonsOnTheCallersBalloon)
{
    QWidget ventana;
    auto* edit = new QLineEdit(&ventana);
    ventana.show();
    TBalloonHint globo(&ventana);
    std::vector<unsigned> sonidos;
    const auto antes = SonidoMensaje;
    // Records the sound codes instead of playing them; the old hook is put back after the table.
    SonidoMensaje = [&](unsigned s) { sonidos.push_back(s); };

    using Fn = void (TKavroMsgHints::*)(TBalloonHint*, const QString&, const QString&, QWidget*, bool) const;
    // Each kind sends one sound code when the last argument is true and none when it is false.
    const struct {
        const char* name;
        Fn fn;
        bool sonido;
        std::vector<unsigned> oido;
    } cases[] = {
        {"info", &TKavroMsgHints::ShowMsgBallonInfo, true, {64}},
        {"aviso", &TKavroMsgHints::ShowMsgBallonWarning, true, {48}},
        {"error", &TKavroMsgHints::ShowMsgBallonError, true, {16}},
        {"error callado", &TKavroMsgHints::ShowMsgBallonError, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sonidos.clear();
        (KavroMsgHints.*c.fn)(&globo, QStringLiteral("Cliente"), QStringLiteral("Sin crédito"), edit,
                              c.sonido);
        EXPECT_TRUE(globo.isVisible());
        EXPECT_EQ(globo.Title, QStringLiteral("Cliente"));
        EXPECT_EQ(globo.Description, QStringLiteral("Sin crédito"));
        EXPECT_EQ(sonidos, c.oido);
    }
    SonidoMensaje = antes;
    // These calls drew on the caller's balloon, so no global one was created.
    EXPECT_EQ(BalloonHintActual(), nullptr);
    // Three seconds, then it hides on its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !globo.isVisible(); }, 6000));
}

} // namespace
