/*
 * Tests the wait window that KavroMsgHints.ShowWait creates and HideWait frees, reading its
 * progress bar and launcher progress children by object name through the two lookup helpers. Every
 * test holds the returned window in an Espera, so HideWait runs at scope exit even when a fatal
 * assertion ends the test early. The checks cover the style and state a new window starts with,
 * its owner, title, flags and size, how the TWaitProgress setters feed both the bar and the
 * launcher progress, and that freeing the window also destroys the launcher child. The last test
 * only writes screenshots when an environment variable names a folder.
 */
#include "foundation/Kavro.Mensajes.Hints.h"
#include "platform/os/LauncherProgress.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using zv::os::LauncherProgress;

namespace {

// Finds the window's progress bar by its object name, so the tests read the widget itself and not
// only what TWaitProgress reports.
QProgressBar* barra(TfrmWait* w)
{
    return w->findChild<QProgressBar*>(QStringLiteral("pbrWait"));
}

// Same lookup for the launcher progress child, which carries the bar's value, range and state to
// the task bar.
LauncherProgress* tareas(TfrmWait* w)
{
    return w->findChild<LauncherProgress*>(QStringLiteral("tbrWait"));
}

// Frees what a test showed, also when an assertion stops it early.
struct Espera {
    // Window returned by ShowWait; brace-initialising Espera straight from the call ties the
    // window's lifetime to the enclosing scope.
    TfrmWait* w;
    ~Espera() { KavroMsgHints.HideWait(w); }
};

TEST(WaitWindow, StateIsAppliedAfterTheStyle)
{
    // Highlight colour of a default-built bar, computed at run time so the normal-state rows
    // follow whatever style is active.
    const QColor normal = QProgressBar().palette().color(QPalette::Highlight);
    // Each row pairs the style and state passed to ShowWait with what must result: the launcher
    // state, whether the bar is in marquee mode and its highlight colour. The marquee-with-error
    // row checks that the state's colour survives the style being applied first.
    const struct {
        const char* name;
        TProgressBarStyle estilo;
        TProgressBarState estado;
        LauncherProgress::State tarea;
        bool marquesina;
        QColor color;
    } cases[] = {
        {"normal", pbstNormal, pbsNormal, LauncherProgress::State::Normal, false, normal},
        {"marquesina normal", pbstMarquee, pbsNormal, LauncherProgress::State::Normal, true, normal},
        {"marquesina con error", pbstMarquee, pbsError, LauncherProgress::State::Error, true,
         QColor(0xD3, 0x2F, 0x2F)},
        {"en pausa", pbstNormal, pbsPaused, LauncherProgress::State::Paused, false, QColor(0xE0, 0xB0, 0x00)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each row, freed at the end of the iteration, so no row sees another
        // row's state.
        const Espera e{
            KavroMsgHints.ShowWait(QStringLiteral("Guardando"), QString(), c.estilo, c.estado, nullptr)};
        EXPECT_EQ(e.w->WaitProgress()->Style(), c.estilo);
        EXPECT_EQ(e.w->WaitProgress()->State(), c.estado);
        EXPECT_EQ(tareas(e.w)->state(), c.tarea);
        // The launcher starts at 0 whatever the style or state.
        EXPECT_EQ(tareas(e.w)->value(), 0);
        // QProgressBar shows a busy indicator when minimum and maximum are both 0, so a zero
        // maximum is how marquee mode shows on the bar.
        EXPECT_EQ(barra(e.w)->maximum() == 0, c.marquesina);
        EXPECT_EQ(barra(e.w)->palette().color(QPalette::Highlight), c.color);
    }
}

TEST(WaitWindow, ShownModelessOnTopWithoutCloseButton)
{
    // A shown owner for the wait window to be parented to.
    QWidget duenio;
    duenio.show();
    const Espera propia{KavroMsgHints.ShowWait(QStringLiteral("Generando el reporte de entregas"),
                                               QStringLiteral("Entregas"), pbstNormal, pbsNormal, &duenio)};
    // Passing an owner makes it the parent widget; with nullptr below the window has no parent and
    // takes the default title.
    EXPECT_EQ(propia.w->parentWidget(), &duenio);
    EXPECT_EQ(propia.w->windowTitle(), QStringLiteral("Entregas"));
    EXPECT_EQ(propia.w->findChild<QLabel*>(QStringLiteral("lblMsg"))->text(),
              QStringLiteral("Generando el reporte de entregas"));
    EXPECT_TRUE(propia.w->isVisible());
    EXPECT_FALSE(propia.w->isModal());
    EXPECT_TRUE(propia.w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(propia.w->windowFlags() & Qt::WindowCloseButtonHint);

    // An empty title argument falls back to the default title checked two lines down.
    const Espera sola{
        KavroMsgHints.ShowWait(QStringLiteral("Un texto"), QString(), pbstNormal, pbsNormal, nullptr)};
    EXPECT_EQ(sola.w->parentWidget(), nullptr);
    EXPECT_EQ(sola.w->windowTitle(), QStringLiteral("Un momento por favor"));

    // Only the caller closes it.
    QTest::keyClick(sola.w, Qt::Key_Escape);
    EXPECT_TRUE(sola.w->isVisible());

    // A longer text makes the window taller, never wider.
    const int alto = sola.w->height();
    // 400 characters turned into 100 groups of three x's and a space, so the label can wrap at the
    // spaces; a run with no spaces could not wrap.
    sola.w->SetMsg(QString(400, QLatin1Char('x')).replace(QLatin1String("xxxx"), QLatin1String("xxx ")));
    EXPECT_GT(sola.w->height(), alto);
    EXPECT_EQ(sola.w->width(), 645);
}

TEST(WaitWindow, ProgressMovesBarAndTaskBar)
{
    const Espera e{
        KavroMsgHints.ShowWait(QStringLiteral("Copiando"), QString(), pbstNormal, pbsNormal, nullptr)};
    // Progress object belonging to the window, not to the test.
    TWaitProgress* p = e.w->WaitProgress();
    EXPECT_EQ(p->Owner(), e.w);
    // Until the caller sets them, Min and Max read 0 while the bar runs from 0 to 100.
    EXPECT_EQ(p->Min(), 0);
    EXPECT_EQ(p->Max(), 0);
    EXPECT_EQ(barra(e.w)->maximum(), 100);
    EXPECT_EQ(tareas(e.w)->maximum(), 100);

    // Counts changed signals from the launcher progress, to show whether a setter notifies it.
    QSignalSpy cambios(tareas(e.w), &LauncherProgress::changed);
    // Setting only the minimum to 5 moves the bar's minimum and emits no changed signal.
    p->SetMin(5);
    EXPECT_EQ(barra(e.w)->minimum(), 5);
    EXPECT_EQ(cambios.count(), 0);

    p->SetMax(40);
    p->SetPosition(10);
    EXPECT_EQ(barra(e.w)->maximum(), 40);
    EXPECT_EQ(barra(e.w)->value(), 10);
    EXPECT_EQ(tareas(e.w)->maximum(), 40);
    EXPECT_EQ(tareas(e.w)->value(), 10);

    // With the maximum at 40, a position of 70 shows as 40 on the bar, while Position still
    // returns the 70 that was set.
    p->SetPosition(70);
    EXPECT_EQ(barra(e.w)->value(), 40);
    EXPECT_EQ(p->Position(), 70);

    // Back from a marquee, the bar has its range and position again.
    p->SetStyle(pbstMarquee);
    EXPECT_EQ(tareas(e.w)->state(), LauncherProgress::State::Indeterminate);
    EXPECT_EQ(barra(e.w)->maximum(), 0);
    // A position set during the marquee is kept and shown once the normal style returns: 20 within
    // the range 5 to 40.
    p->SetPosition(20);
    p->SetStyle(pbstNormal);
    EXPECT_EQ(tareas(e.w)->state(), LauncherProgress::State::Normal);
    EXPECT_EQ(barra(e.w)->minimum(), 5);
    EXPECT_EQ(barra(e.w)->maximum(), 40);
    EXPECT_EQ(barra(e.w)->value(), 20);
}

TEST(WaitWindow, HideWaitFreesTheWindow)
{
    // QPointer turns null when its object is deleted, which shows that HideWait destroyed the
    // window and did not just hide it.
    QPointer<TfrmWait> w = KavroMsgHints.ShowWait(QString(), QString(), pbstMarquee, pbsNormal, nullptr);
    // Also tracks the launcher child, which must be destroyed along with its window.
    QPointer<LauncherProgress> t = tareas(w);
    KavroMsgHints.HideWait(w);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(t.isNull());
}

// Pictures of the wait window and of a balloon for people to look at, written only when ZV_CAPTURAS names a
// folder; run under a real display server, where the screen can be grabbed.
TEST(WaitWindowPictures, TheWindowAndABalloon)
{
    const QString carpeta = qEnvironmentVariable("ZV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "ZV_CAPTURAS no está puesta";
    // mkpath creates the folder and any missing parents, and succeeds if the folder already
    // exists.
    QDir().mkpath(carpeta);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Pedidos"));
    auto* lay = new QVBoxLayout(&ventana);
    auto* edit = new QLineEdit(&ventana);
    edit->setText(QStringLiteral("P-000123"));
    lay->addWidget(edit);
    lay->addStretch();
    // The first grab covers 40,40 to 560,300 in screen coordinates, a 20 pixel margin around this
    // 420 by 220 window at 60,60, so the balloon next to the edit falls inside it.
    ventana.setGeometry(60, 60, 420, 220);
    ventana.show();
    TBalloonHint globo(&ventana);
    // A no-op replaces the message sound, so showing the warning plays nothing.
    SonidoMensaje = [](unsigned) {};
    KavroMsgHints.ShowMsgBallonWarning(&globo, QStringLiteral("Folio"),
                                       QStringLiteral("El folio P-000123 ya está en uso."), edit, false);
    // QTRY_VERIFY retries the condition while processing events, up to its timeout, since the
    // balloon need not be visible right after the call.
    QTRY_VERIFY(globo.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&globo));
    // Lets pending paint events run, so the grab shows the finished drawing.
    QCoreApplication::processEvents();
    QScreen* s = QGuiApplication::primaryScreen();
    // Window id 0 grabs from the whole screen, so the rectangle is in screen coordinates.
    s->grabWindow(0, 40, 40, 520, 260).save(QDir(carpeta).filePath(QStringLiteral("globo.png")));

    const Espera e{KavroMsgHints.ShowWait(QStringLiteral("Generando las entregas del pedido P-000123"),
                                          QString(), pbstNormal, pbsNormal, nullptr)};
    // 4 of 10 gives a partly filled bar in the picture.
    e.w->WaitProgress()->SetMax(10);
    e.w->WaitProgress()->SetPosition(4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.w));
    QCoreApplication::processEvents();
    // frameGeometry includes the window decorations; 20 pixels on each side add 40 to the width
    // and height.
    s->grabWindow(0, e.w->frameGeometry().x() - 20, e.w->frameGeometry().y() - 20,
                  e.w->frameGeometry().width() + 40, e.w->frameGeometry().height() + 40)
        .save(QDir(carpeta).filePath(QStringLiteral("espera.png")));
    // Same window and position in the error state, for a second picture to compare with the first.
    e.w->WaitProgress()->SetState(pbsError);
    QCoreApplication::processEvents();
    s->grabWindow(0, e.w->frameGeometry().x() - 20, e.w->frameGeometry().y() - 20,
                  e.w->frameGeometry().width() + 40, e.w->frameGeometry().height() + 40)
        .save(QDir(carpeta).filePath(QStringLiteral("espera-error.png")));
}

} // namespace
