#pragma once
// The calling interface of libZarvek.so, as the host sees it. Plain C so any host can use it.
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZV_API __attribute__((visibility("default")))

// The host's window: its native window id (QWidget::winId()). The module parents its screens to it.
typedef uint64_t ZvVentana;

// What follows the window and the user id in an export's arguments.
typedef enum ZvArgumento {
    ZV_SIN_ID = 0,  // nothing
    ZV_ID32 = 1,    // record id, 32-bit by value
    ZV_ID64 = 2,    // record id, 64-bit by value
    ZV_ID64_REF = 3 // pointer to a 64-bit record id, in and out
} ZvArgumento;

typedef bool (*ZvExportSinId)(ZvVentana, int32_t);
typedef bool (*ZvExportId32)(ZvVentana, int32_t, int32_t);
typedef bool (*ZvExportId64)(ZvVentana, int32_t, int64_t);
typedef bool (*ZvExportId64Ref)(ZvVentana, int32_t, int64_t*);

typedef struct ZvExport {
    int ordinal;
    const char* nombre;
    void* funcion;
    ZvArgumento argumento;
} ZvExport;

// Every export with its fixed ordinal; an export reached under two ordinals has two entries.
ZV_API extern const ZvExport ZarvekExportTable[];
ZV_API extern const int ZarvekExportCount;

#ifdef __cplusplus
}
#endif
