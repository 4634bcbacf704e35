/*
 * Provides helpers for driving Qt screens from gtest tests. cuandoAparezca records a wait in the
 * shared pendientes list and, from 5 ms single-shot timers, looks for a visible active modal
 * window that matches a Criterio. On a match it runs the window's action, collecting its gtest
 * results and replaying them to the test; if time runs out it reports where the wait was made and
 * starts closing modal windows. The listener from vigilanteDeEsperas reports waits still unmet at
 * test end. The other helpers send keys and clicks to the focus or to named children, and answer
 * message boxes while an action runs.
 */
#include "tests/support/Interaccion.h"
#include "tests/support/Capturas.h"

#include <gtest/gtest-spi.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace zv::test {

// Shared by the Espera handle, the pending list and every queued timer lambda, so it stays alive
// until the last of them drops it.
struct EstadoEspera {
    Criterio es;
    AccionVentana accion;
    int msEspera = 0;
    std::source_location donde;
    const ::testing::TestInfo* prueba = nullptr;
    QElapsedTimer reloj;
    bool cumplida = false;
    bool vencida = false;
    bool cancelada = false;
};

namespace {

using Estado = std::shared_ptr<EstadoEspera>;

// The waits of the running test that have not met their window yet.
std::vector<Estado>& pendientes()
{
    static std::vector<Estado> p;
    return p;
}

// Removes by pointer identity; a wait that is no longer listed is left as is.
void olvidar(const Estado& e)
{
    auto& p = pendientes();
    p.erase(std::remove(p.begin(), p.end(), e), p.end());
}

const ::testing::TestInfo* pruebaActual()
{
    return ::testing::UnitTest::GetInstance()->current_test_info();
}

std::string describir(QWidget* m)
{
    if (!m)
        return "ninguna ventana";
    if (auto* caja = qobject_cast<QMessageBox*>(m))
        return "la caja «" + caja->text().toStdString() + "»";
    return "la ventana " + m->objectName().toStdString() + " «" + m->windowTitle().toStdString() + "»";
}

// A dialog is rejected so that its exec returns; any other window is just closed.
void cerrar(QWidget* m)
{
    if (auto* d = qobject_cast<QDialog*>(m))
        d->reject();
    else
        m->close();
}

// After a wait ran out, every modal window that shows while its test lasts is closed, so the code under
// test returns and the test ends now instead of at the suite's time limit.
void barrer(const ::testing::TestInfo* prueba)
{
    // Stops rescheduling itself once the test it served has ended, because current_test_info then
    // returns another test or null.
    if (pruebaActual() != prueba)
        return;
    if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible())
        cerrar(m);
    QTimer::singleShot(5, [prueba] { barrer(prueba); });
}

// Runs the action with its checks collected, then hands them on to the test; false when an ASSERT left
// the action early, so the window it leaves open would hold the test.
bool actuar(const Estado& e, QWidget* m)
{
    ::testing::TestPartResultArray resultados;
    {
        ::testing::ScopedFakeTestPartResultReporter recoger(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &resultados);
        // Runs with every gtest result captured into resultados instead of being reported straight
        // away.
        e->accion(m);
    }
    bool completa = true;
    for (int i = 0; i < resultados.size(); ++i) {
        const ::testing::TestPartResult& r = resultados.GetTestPartResult(i);
        // An ASSERT failure is fatal, and it means the action returned before it was done with the
        // window.
        completa = completa && !r.fatally_failed();
        // Each result is reported again at its own file and line; a result without a file is
        // reported at this file.
        GTEST_MESSAGE_AT_(r.file_name() ? r.file_name() : __FILE__, r.line_number(), r.message(), r.type());
    }
    return completa;
}

void mirar(const Estado& e)
{
    // A wait left over by a test that has ended never acts on the next one's windows.
    if (e->cancelada || pruebaActual() != e->prueba)
        return;
    QWidget* m = QApplication::activeModalWidget();
    if (m && m->isVisible() && e->es(m)) {
        e->cumplida = true;
        olvidar(e);
        // The window is closed only while it is still shown and still the top modal one, so a
        // window the action already closed, or that opened another modal over itself, is left
        // alone.
        if (!actuar(e, m) && m->isVisible() && QApplication::activeModalWidget() == m)
            cerrar(m);
        return;
    }
    // Past msEspera the failure is reported at the caller's source location, taken by
    // cuandoAparezca, with what was showing instead.
    if (e->reloj.elapsed() > e->msEspera) {
        e->vencida = true;
        olvidar(e);
        ADD_FAILURE_AT(e->donde.file_name(), static_cast<int>(e->donde.line()))
            << "la ventana esperada no apareció en " << e->msEspera / 1000.0 << " s; se muestra "
            << describir(m);
        barrer(e->prueba);
        return;
    }
    // The lambda holds e, which keeps the state alive between polls.
    QTimer::singleShot(5, [e] { mirar(e); });
}

class VigilanteDeEsperas : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& prueba) override
    {
        auto& p = pendientes();
        for (const auto& e : p)
            if (e->prueba == &prueba)
                ADD_FAILURE_AT(e->donde.file_name(), static_cast<int>(e->donde.line()))
                    << "la prueba terminó sin que apareciera la ventana esperada";
        // Clears every pending wait, including any left over from other tests.
        p.clear();
    }
};

} // namespace

// The flag makes polls already queued return at once; taking it off the list keeps test end from
// reporting it.
void Espera::cancelar()
{
    e_->cancelada = true;
    olvidar(e_);
}

bool Espera::cumplida() const
{
    return e_->cumplida;
}

Espera cuandoAparezca(Criterio es, AccionVentana accion, int msEspera, std::source_location donde)
{
    auto e = std::make_shared<EstadoEspera>();
    e->es = std::move(es);
    e->accion = std::move(accion);
    e->msEspera = msEspera;
    e->donde = donde;
    // The test is recorded so that polls running after that test has ended do nothing.
    e->prueba = pruebaActual();
    e->reloj.start();
    pendientes().push_back(e);
    // The first look happens once the event loop runs, for instance inside the exec of the window
    // the test then opens.
    QTimer::singleShot(0, [e] { mirar(e); });
    return Espera(e);
}

// Waits for either window: when es shows first the action runs on it directly; when previa shows,
// a new wait for es starts with a full msEspera and Return is pressed on previa.
Espera cuandoAparezcaTras(Criterio previa, Criterio es, AccionVentana accion, int msEspera,
                          std::source_location donde)
{
    return cuandoAparezca(
        o(previa, es),
        [previa, es, accion, msEspera, donde](QWidget* w) {
            if (es(w)) {
                accion(w);
                return;
            }
            cuandoAparezca(es, accion, msEspera, donde);
            QTest::keyClick(w, Qt::Key_Return);
        },
        msEspera, donde);
}

Criterio porNombre(const char* nombre)
{
    return [n = QString::fromLatin1(nombre)](QWidget* w) { return w->objectName() == n; };
}

bool esCaja(QWidget* w)
{
    return qobject_cast<QMessageBox*>(w) != nullptr;
}

Criterio cajaConTexto(const char* texto)
{
    return [t = QString::fromUtf8(texto)](QWidget* w) {
        auto* c = qobject_cast<QMessageBox*>(w);
        return c && c->text() == t;
    };
}

Criterio o(Criterio a, Criterio b)
{
    return [a = std::move(a), b = std::move(b)](QWidget* w) { return a(w) || b(w); };
}

::testing::TestEventListener* vigilanteDeEsperas()
{
    return new VigilanteDeEsperas;
}

QWidget* foco()
{
    return QApplication::focusWidget();
}

void tecla(Qt::Key k, Qt::KeyboardModifiers m)
{
    QWidget* f = foco();
    ASSERT_NE(f, nullptr) << "nada tiene el foco";
    QTest::keyClick(f, k, m);
}

void teclear(const QString& texto)
{
    // The focus is read again for each character, since one keystroke can move it.
    for (const QChar c : texto) {
        QWidget* f = foco();
        ASSERT_NE(f, nullptr) << "nada tiene el foco";
        // Key_unknown with the character as text delivers that character whatever the keyboard
        // layout.
        QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void borrarTodo()
{
    tecla(Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Delete);
}

void clic(QWidget* w, const char* boton)
{
    auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(boton));
    ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
}

void clic(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    // Clicks near the left edge, at most 10 pixels in; a control 8 pixels wide is clicked at x 4.
    QTest::mouseClick(control, Qt::LeftButton, {},
                      QPoint(std::min(10, control->width() / 2), control->height() / 2));
    // Also passes when focus lands in a child, such as the line edit inside an editable combo.
    ASSERT_TRUE(QTest::qWaitFor([control] { return control->hasFocus() || control->isAncestorOf(foco()); }))
        << control->objectName().toStdString();
}

void activa(QWidget* w)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w && foco(); }))
        << w->objectName().toStdString();
}

void enfocar(QWidget* w, const char* control)
{
    auto* c = w->findChild<QWidget*>(QString::fromLatin1(control));
    ASSERT_NE(c, nullptr) << control;
    ASSERT_TRUE(c->isVisible() && c->isEnabled()) << control;
    c->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([c] { return c->hasFocus() || c->isAncestorOf(foco()); })) << control;
}

QString enfocado(QWidget* w)
{
    QWidget* f = w->focusWidget();
    // Climbs from the focused widget to the nearest ancestor with a name, stopping at w; with
    // nothing focused the result is empty.
    while (f && f != w && f->objectName().isEmpty())
        f = f->parentWidget();
    return f ? f->objectName() : QString();
}

void escribirEn(QWidget* w, const char* control, const QString& texto)
{
    enfocar(w, control);
    // A failed ASSERT in enfocar returns only from enfocar, so the fatal failure is checked here
    // before typing.
    if (::testing::Test::HasFatalFailure())
        return;
    // A list's search by typing starts afresh only after a pause.
    if (auto* combo = w->findChild<QComboBox*>(QString::fromLatin1(control)); combo && !combo->isEditable())
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
    teclear(texto);
}

int columna(QTableView* v, const QString& titulo)
{
    // Takes the first column whose horizontal header matches; with none, the test fails and -1 is
    // returned.
    for (int c = 0; c < v->model()->columnCount(); ++c)
        if (v->model()->headerData(c, Qt::Horizontal).toString() == titulo)
            return c;
    ADD_FAILURE() << "sin columna " << titulo.toStdString();
    return -1;
}

QStringList conMensajes(const std::function<void()>& accion, bool si)
{
    auto textos = std::make_shared<QStringList>();
    // Every box the action opens is recorded and answered; the poller stops when the action returns.
    auto vivo = std::make_shared<bool>(true);
    auto paso = std::make_shared<std::function<void()>>();
    *paso = [=] {
        if (!*vivo)
            return;
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            caja && caja->isVisible()) {
            *textos << caja->text();
            // The capture is named after the hash of the box's text in hex.
            capturar(caja, QStringLiteral("Caja-%1").arg(qHash(caja->text()), 0, 16));
            QAbstractButton* boton = nullptr;
            for (QAbstractButton* b : caja->buttons())
                if (si && b->text().remove(u'&') == QStringLiteral("Sí"))
                    boton = b;
            if (boton)
                QTest::mouseClick(boton, Qt::LeftButton);
            else
                QTest::keyClick(caja, Qt::Key_Return);
        }
        // Timers check *paso because one can still fire after the action has returned and cleared
        // it.
        QTimer::singleShot(5, [paso] {
            if (*paso)
                (*paso)();
        });
    };
    QTimer::singleShot(0, [paso] {
        if (*paso)
            (*paso)();
    });
    // The boxes are answered while the action runs, from timers that fire inside the modal event
    // loops it opens.
    accion();
    *vivo = false;
    *paso = nullptr;
    return *textos;
}

QStringList clicConMensajes(QWidget* w, const char* boton, bool si)
{
    auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(boton));
    EXPECT_TRUE(b && b->isVisible()) << boton;
    if (!b)
        return {};
    const QStringList textos = conMensajes([b] { QTest::mouseClick(b, Qt::LeftButton); }, si);
    // Brings w back to the front after the boxes have closed.
    w->activateWindow();
    return textos;
}

QStringList salirDescartando(QWidget* editor)
{
    editor->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->isActiveWindow(); }, 5000));
    return conMensajes(
        [editor] {
            QWidget* f = foco();
            // Escape goes to the focused widget when it is inside the editor, otherwise to the
            // editor itself; any confirmation box is answered with "Sí".
            QTest::keyClick(f && editor->isAncestorOf(f) ? f : editor, Qt::Key_Escape);
        },
        true);
}

} // namespace zv::test
