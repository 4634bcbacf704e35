#pragma once
// The folder of an order's incident files and the one way files get into it.
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class TConfig;

namespace zv::sales {

// The kinds of file the folder holds, as name filters.
QStringList FiltrosIncidencias();
// True for a name ending in .jpg, .png or .pdf, in any case.
bool EsArchivoIncidencia(const QString& ANombre);

// The folder of the order with `AUID` below the root `ARaiz`, already mapped to this workstation.
// Both separators are accepted in the root. An empty or relative root, or a UID that is not a braced
// GUID, raises an error; the folder is named by the UID in upper case, so it never leaves the root.
QString UnirRutaIncidencias(const QString& ARaiz, const QString& AUID);

// The same with the root read now from "Pedidos"/"Ruta Incidencias" and mapped through [Rutas].
QString RutaIncidencias(TConfig& AConfig, const QString& AUID);

// Raises when the order's folder is itself a link: it would lead outside the root, so it is refused as
// a linked file is. A missing folder passes.
void RevisarCarpetaIncidencias(const QString& ACarpeta);

// What an incident file may measure to be drawn: a thumbnail decodes it in memory.
constexpr qint64 MaxMiniaturaIncidencia = 512 * 1024 * 1024;
// And to be uploaded: a copy goes block by block and can be cancelled, so a long scan or a video-sized
// file still goes in; the limit only keeps the shared folder from being filled by mistake.
constexpr qint64 MaxSubidaIncidencia = qint64(8) * 1024 * 1024 * 1024;

// The thumbnail of an incident file, no larger than `ALado` on either side: a picture reduced, a PDF by
// its first page. Raises, naming the path, for a file that is no regular file within
// MaxMiniaturaIncidencia; a file that does not decode gives a null image. Runs off the UI thread.
QImage MiniaturaIncidencia(const QString& ARuta, int ALado);

// Told the bytes copied and the total after each block of a copy; false stops it.
using ProgresoCopia = std::function<bool(qint64 ACopiado, qint64 ATotal)>;

// Copies `AOrigen` into `ACarpeta` under its own name, replacing a file of that name. The copy is
// written to a temporary file in the folder and renamed over the old one only once complete, so a
// failed or stopped copy leaves the old file as it was and no part of the new one. A file that
// already is the one in the folder is left alone. Returns the path in the folder, or an empty text
// when `AProgreso` stopped it; raises with the system's reason on failure. Touches neither the
// database nor a widget, so it may run off the UI thread.
QString CopiarIncidencia(const QString& AOrigen, const QString& ACarpeta,
                         const ProgresoCopia& AProgreso = {});

} // namespace zv::sales
