#pragma once
/* C interface of the sibling module library libPernox.so: the product catalogue search and the standard
 * notes.
 *
 * BuscarProducto and BuscarNota show a modal search dialog over the ERP database, parented to the window
 * `ventana` (a window id of the calling process; 0 or an unknown id gives a dialog without owner), and hand
 * back the chosen text:
 *
 *   PERNOX_ELEGIDO   *textoSalida is the chosen text (BuscarProducto: the catalogue row's Descripcion exactly
 * as stored; BuscarNota: the note's Texto). PERNOX_NINGUNO   nothing was chosen; *textoSalida is null.
 *   PERNOX_ERROR     the search could not run (connection data, database); *textoSalida is the reason.
 *
 * Texts are NUL-terminated UTF-8. `textoEntrada` (may be null) starts the find box. Whatever the library puts
 * into *textoSalida is released with PernoxLiberar by the caller. No exception leaves the library.
 *
 * The database is the one the module works with: [DB] of "config.ini" (or the current entry of the database
 * list when [Bases] Multibase is on) in the folder named by ZARVEK_CONFIG_DIR, else the program's folder.
 * The calls run on the caller's GUI thread, inside its QApplication.
 *
 * Both sides include this file: the library defines these functions, the module reads their types from it
 * when it loads them, so a signature that drifts fails to compile.
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { PERNOX_NINGUNO = 0, PERNOX_ELEGIDO = 1, PERNOX_ERROR = -1 };

#define PERNOX_EXPORT __attribute__((visibility("default")))

PERNOX_EXPORT int BuscarProducto(uint64_t ventana, int32_t usuario, const char* textoEntrada,
                                 char** textoSalida);
PERNOX_EXPORT int BuscarNota(uint64_t ventana, int32_t usuario, const char* textoEntrada, char** textoSalida);
PERNOX_EXPORT void PernoxLiberar(char* texto);

#ifdef __cplusplus
}
#endif

#define PERNOX_LIBRARY_FILE "libPernox.so"
#define PERNOX_BUSCAR_PRODUCTO_EXPORT "BuscarProducto"
#define PERNOX_BUSCAR_NOTA_EXPORT "BuscarNota"
#define PERNOX_LIBERAR_EXPORT "PernoxLiberar"
