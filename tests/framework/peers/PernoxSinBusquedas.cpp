// Shaped like the sibling library (it loads and frees texts) but without BuscarProducto and BuscarNota.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void PernoxLiberar(char* texto)
{
    std::free(texto);
}
