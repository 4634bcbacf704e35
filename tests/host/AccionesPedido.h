#pragma once
// What the tests of the order's action exports share: an order of known content in a fresh database,
// its whole row read back, a fingerprint of the database, and the shown dialog driven by keys.
#include "tests/host/ExportHarness.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <string>

namespace zv::test::acciones {

using AccionFn = bool (*)(ZvVentana, int32_t, int32_t);

// Runs `sql` on the database file through a connection of its own (another process, as far as the
// module is concerned); returns the first column of the first row.
QString ejecutar(const QString& path, const QString& sql);
// Every column of one order row by name.
QMap<QString, QVariant> filaPedido(const QString& path, qint64 id);
// The columns whose value differs between two rows.
QStringList cambiadas(const QMap<QString, QVariant>& antes, const QMap<QString, QVariant>& despues);
// A hash of every table the action exports could touch.
QByteArray huella(const QString& path);

// A client with one address, a carrier and an order of that client with a total and no balance.
// Returns the order's id.
qint64 pedidoDePrueba(const QString& path);

// Acts on the first visible modal widget that `es` accepts, from inside the event loop of whatever
// is showing it; gives up after some seconds.
void cuandoAparezca(std::function<bool(QWidget*)> es, std::function<void(QWidget*)> accion);
std::function<bool(QWidget*)> porNombre(const char* nombre);
bool esCaja(QWidget* w);

// What a dialog's validator says of the first required control left empty, named by its label.
QString mensaje(const QString& nombre);
// The named control of the dialog that holds the focus (a combo's or date's inner edit counts as it).
QString enfocado(QWidget* w);
// A mouse click on the dialog's named button.
void clic(QWidget* w, const char* boton);

// Lists compared as text, readable when they differ.
std::string t(const QStringList& l);
// Presses the key on the focused widget; fails the test when nothing has the focus.
void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier);

// Types `texto` into the focused widget, one key per character (accents included).
void teclear(const QString& texto);
// Selects the whole text of the focused control and deletes it, with the keys.
void borrarTodo();
// Puts the focus on the named control of `w` the way Tab would reach it, then types.
void escribirEn(QWidget* w, const char* control, const QString& texto);
// Runs `accion` (keys or clicks on the shown dialog) and returns the texts of the message boxes it
// showed, each answered with its default button; with `si`, a question is answered Sí with the mouse.
QStringList conMensajes(const std::function<void()>& accion, bool si = false);
// Clicks the visible button with the mouse and returns the texts of the message boxes the click
// showed, answered as conMensajes does.
QStringList clicConMensajes(QWidget* w, const char* boton, bool si = false);
// Leaves an editor with Escape on its focused control; "¿Descartar los cambios?" is answered Sí.
// Gives the texts of the boxes shown.
QStringList salirDescartando(QWidget* editor);

// The export the host finds under `ordinal` in the module's table; fails the test when none.
AccionFn porOrdinal(ExportHarness& host, int ordinal, const char* nombre);

// Calls `exportacion` on `id` with `accion` run on its shown dialog named `dialogo`.
bool llamar(ExportHarness& host, const char* exportacion, qint32 id, const char* dialogo,
            std::function<void(QWidget*)> accion, bool* mostrado = nullptr);
bool llamar(AccionFn f, ExportHarness& host, qint32 id, const char* dialogo,
            std::function<void(QWidget*)> accion, bool* mostrado = nullptr);
// The same as the user `usuario` (the others call as the administrator, user 1).
bool llamarComo(AccionFn f, ExportHarness& host, qint32 usuario, qint32 id, const char* dialogo,
                std::function<void(QWidget*)> accion, bool* mostrado = nullptr);

} // namespace zv::test::acciones
