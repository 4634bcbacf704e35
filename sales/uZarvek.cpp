// The exported functions of libZarvek.so and their table.
#include "sales/ZarvekExports.h"

#define ZV_EXPORT extern "C" ZV_API

// Kept for the host's sake: the ERP calls it, and it does nothing by design.
ZV_EXPORT bool CrearOrdenesProduccion(ZvVentana, int32_t) { return false; }

extern "C" {

const ZvExport ZarvekExportTable[] = {
    {22, "CrearOrdenesProduccion", reinterpret_cast<void*>(&CrearOrdenesProduccion), ZV_SIN_ID},
};

const int ZarvekExportCount =
    static_cast<int>(sizeof(ZarvekExportTable) / sizeof(ZarvekExportTable[0]));
}
