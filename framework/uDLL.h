#pragma once
#include "platform/os/Error.h"

#include <QString>
#include <QWidget>

// The sibling module library reported that its search could not run; carries its reason.
ZV_DECLARE_EXCEPTION(EPernox, zv::Exception);

// The product catalogue search and the standard notes of the sibling module library. Each call loads
// libPernox.so from the module's own folder, calls one export and unloads it, so the library may be replaced
// between calls.
//
// True: `texto` holds the chosen product's description (BuscarProductoDLL) or the chosen note
// (BuscarNotaDLL). False: nothing was chosen, or the library could not be loaded, lacks the export or failed,
// which has then been shown in one error box; `texto` is left as it was.
bool BuscarProductoDLL(WId ventana, int usuario, QString& texto);
bool BuscarNotaDLL(WId ventana, int usuario, QString& texto);

// Absolute path the library is loaded from; by default libPernox.so beside the module.
QString RutaPernox();
// Points the bridge at another file (tests); an empty path restores the default.
void SetRutaPernox(const QString& ARuta);
