// Shaped like the sibling library (it loads and frees texts) but without BuscarProducto and BuscarNota.
#include "peerapi/PernoxApi.h"

#include <cstdlib>

void PernoxLiberar(char* texto)
{
    std::free(texto);
}
