#pragma once
// The pickers of the order, client and product lists that dmZarvek has open. Each shows its dialog
// and returns the id of the chosen row, 0 when the user chose nothing.
#include "sales/data/dZarvek.h"

#include <QtGlobal>

// Any order of smqListaPedidos; opens the list of all orders when it is closed, and uses an open
// list as it is.
qint64 SeleccionarIDPedido();
// An active client of fdqClientes.
qint64 BuscarIDCliente();
// A product or raw material of fdqComercializacion, by id and kind (ID 0 when none was chosen).
TArticuloCatalogo BuscarIDProducto();
