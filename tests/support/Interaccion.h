#pragma once
// What a test does on a shown screen the way a person does: keys and clicks on the focused control, and
// the next modal window acted on from inside the loop that shows it.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <source_location>

class QTableView;

namespace zv::test {

using Criterio = std::function<bool(QWidget*)>;
using AccionVentana = std::function<void(QWidget*)>;

struct EstadoEspera;

// A wait for a window, as cuandoAparezca gives it.
class Espera {
public:
    explicit Espera(std::shared_ptr<EstadoEspera> e) : e_(std::move(e)) {}
    // The window is no longer expected (a refusal that did not come): the wait stops without failing.
    void cancelar();
    bool cumplida() const;

private:
    std::shared_ptr<EstadoEspera> e_;
};

// Runs `accion` on the first visible modal window that `es` accepts, from inside the event loop that shows
// it. Any other modal window is left as it is: a box the test did not expect is never answered. The test
// fails at the calling line when the window has not come after `msEspera` (whatever modal is shown instead
// is then closed, so the code under test returns) or when the test ends before it comes.
Espera cuandoAparezca(Criterio es, AccionVentana accion, int msEspera = 20000,
                      std::source_location donde = std::source_location::current());
// The same when the box `previa` may come first: that box is answered with its default button, then the
// window is waited for again.
Espera cuandoAparezcaTras(Criterio previa, Criterio es, AccionVentana accion, int msEspera = 20000,
                          std::source_location donde = std::source_location::current());
Criterio porNombre(const char* nombre);
bool esCaja(QWidget* w);
// A message box whose text is exactly `texto`.
Criterio cajaConTexto(const char* texto);
// Either window.
Criterio o(Criterio a, Criterio b);

// Fails the current test for each of its waits that never met its window. Appended to the listeners by
// the test programs' main.
::testing::TestEventListener* vigilanteDeEsperas();

QWidget* foco();
// Presses the key on the focused widget; fails the test when nothing has the focus.
void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier);
// Types `texto` into the focused widget, one key per character (accents included).
void teclear(const QString& texto);
// Selects the whole text of the focused control and deletes it, with the keys.
void borrarTodo();

// A mouse click on the named button of `w`, which must be shown and enabled.
void clic(QWidget* w, const char* boton);
// A mouse click near the left of a control, as a person puts the focus on it; fails unless it then holds
// the focus.
void clic(QWidget* control);

// The window is active and holds the focus: where a person starts typing.
void activa(QWidget* w);
// Puts the focus on the named control of `w` the way Tab reaches it; fails unless it (or its inner edit)
// then holds the focus.
void enfocar(QWidget* w, const char* control);
// The named control of `w` that holds the focus (a combo's or date's inner edit counts as it).
QString enfocado(QWidget* w);
// Puts the focus on the named control of `w` the way Tab reaches it, then types.
void escribirEn(QWidget* w, const char* control, const QString& texto);

// The model column a grid shows under `titulo`; fails the test when there is none.
int columna(QTableView* v, const QString& titulo);

// Runs `accion` (keys or clicks on the shown screen) and returns the texts of the message boxes it showed,
// each answered with its default button; with `si`, a question is answered Sí with the mouse.
QStringList conMensajes(const std::function<void()>& accion, bool si = false);
// Clicks the visible button with the mouse and returns the texts of the message boxes the click showed,
// answered as conMensajes does.
QStringList clicConMensajes(QWidget* w, const char* boton, bool si = false);
// Leaves an editor with Escape on its focused control; "¿Descartar los cambios?" is answered Sí. Gives
// the texts of the boxes shown.
QStringList salirDescartando(QWidget* editor);

} // namespace zv::test
