#pragma once
// What the tests of the order's action exports share: an order of known content in a fresh database,
// its whole row read back, a fingerprint of the database, and the call of an export on its shown dialog.
#include "tests/host/ExportHarness.h"
#include "tests/support/Interaccion.h"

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

// What a dialog's validator says of the first required control left empty, named by its label.
QString mensaje(const QString& nombre);

// Lists compared as text, readable when they differ.
std::string t(const QStringList& l);

// The box that editing an order shows first when no order-types file is configured (none is, in a fresh
// base).
Criterio sinTiposPedido();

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
