// The sections of TConfig: each setting read and written by the rules of its property.
#include "framework/uGral.Propiedades.h"

using namespace gral;

// The category comes from the property table, so getter and setter always address the same row; a
// null value reads as empty text.
QString TConfigClientes::RutaDocumentos() const
{
    return leerTexto(*FOwner, P::ClientesRutaDocumentos);
}
void TConfigClientes::SetRutaDocumentos(const QString& AValor)
{
    escribirTexto(*FOwner, P::ClientesRutaDocumentos, AValor);
}
qint32 TConfigClientes::StatusDefault() const
{
    // The Entero rule already limits the value to the 32-bit range, so the narrowing cast keeps it
    // intact.
    return qint32(leerEntero(*FOwner, P::ClientesStatusDefault));
}
qint32 TConfigClientes::TipoId() const
{
    return qint32(leerEntero(*FOwner, P::ClientesTipoId));
}
quint64 TConfigClientes::UltimoCodigo() const
{
    // Under the counter rule, unreadable text gives 0 or a partial value rather than an exception.
    return leerSinSigno(*FOwner, P::ClientesUltimoCodigo);
}
void TConfigClientes::SetUltimoCodigo(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ClientesUltimoCodigo, AValor);
}
// Draws from the same key that UltimoCodigo reads and SetUltimoCodigo writes.
QVariant TConfigClientes::NuevoCodigo(bool ACerosAntes)
{
    return nuevoCodigo(*FOwner, P::ClientesUltimoCodigo, ACerosAntes);
}

// Narrows to 32 bits like the other Entero settings.
qint32 TConfigProveedores::StatusDefault() const
{
    return qint32(leerEntero(*FOwner, P::ProveedoresStatusDefault));
}
quint64 TConfigProveedores::UltimoCodigo() const
{
    return leerSinSigno(*FOwner, P::ProveedoresUltimoCodigo);
}
void TConfigProveedores::SetUltimoCodigo(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ProveedoresUltimoCodigo, AValor);
}
// Uses the same key as Clientes but under category Proveedores, so the two code sequences are
// independent.
QVariant TConfigProveedores::NuevoCodigo(bool ACerosAntes)
{
    return nuevoCodigo(*FOwner, P::ProveedoresUltimoCodigo, ACerosAntes);
}

bool TConfigCompras::AutorizarRequisicionOC() const
{
    // IgualUno reads true only for the exact text "1"; the setter writes 1 or 0 as an unsigned
    // number.
    return leerLogico(*FOwner, P::ComprasAutorizarRequisicionOC);
}
void TConfigCompras::SetAutorizarRequisicionOC(bool AValor)
{
    escribirLogico(*FOwner, P::ComprasAutorizarRequisicionOC, AValor);
}
qint32 TConfigCompras::IdentificadorCancelada() const
{
    return qint32(leerEntero(*FOwner, P::ComprasIdentificadorCancelada));
}
qint32 TConfigCompras::IdentificadorOrdenCerrada() const
{
    return qint32(leerEntero(*FOwner, P::ComprasIdentificadorOrdenCerrada));
}
qint32 TConfigCompras::IdentificadorOrdenCompra() const
{
    return qint32(leerEntero(*FOwner, P::ComprasIdentificadorOrdenCompra));
}
qint32 TConfigCompras::IdentificadorRequisicion() const
{
    return qint32(leerEntero(*FOwner, P::ComprasIdentificadorRequisicion));
}
qint32 TConfigCompras::IdentificadorRequisicionAutorizada() const
{
    return qint32(leerEntero(*FOwner, P::ComprasIdentificadorRequisicionAutorizada));
}
// Under the UInt64 rule, fractions round half to even, and a negative value raises unless it
// rounds to zero; "-0.4" reads as 0.
quint64 TConfigCompras::IDUnidadMedidaDefault() const
{
    return leerSinSigno(*FOwner, P::ComprasIDUnidadMedidaDefault);
}
void TConfigCompras::SetIDUnidadMedidaDefault(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ComprasIDUnidadMedidaDefault, AValor);
}
// Reads "1" or "si" in any case as true; the setter writes "1" or "0", so written values read back
// the same.
bool TConfigCompras::ModificarOCsExistentes() const
{
    return leerLogico(*FOwner, P::ComprasModificarOCsExistentes);
}
void TConfigCompras::SetModificarOCsExistentes(bool AValor)
{
    escribirLogico(*FOwner, P::ComprasModificarOCsExistentes, AValor);
}
bool TConfigCompras::ModificarReqsExistentes() const
{
    return leerLogico(*FOwner, P::ComprasModificarReqsExistentes);
}
void TConfigCompras::SetModificarReqsExistentes(bool AValor)
{
    escribirLogico(*FOwner, P::ComprasModificarReqsExistentes, AValor);
}
quint64 TConfigCompras::UltimoFolioOC() const
{
    return leerSinSigno(*FOwner, P::ComprasUltimoFolioOC);
}
void TConfigCompras::SetUltimoFolioOC(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ComprasUltimoFolioOC, AValor);
}
quint64 TConfigCompras::UltimoFolioReq() const
{
    return leerSinSigno(*FOwner, P::ComprasUltimoFolioReq);
}
void TConfigCompras::SetUltimoFolioReq(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ComprasUltimoFolioReq, AValor);
}
// Draws the next folio from the key UltimoFolioOC reads, with the qint64 maximum as ceiling.
qint64 TConfigCompras::NuevoFolioOC()
{
    return nuevoFolio(*FOwner, P::ComprasUltimoFolioOC);
}
qint64 TConfigCompras::NuevoFolioReq()
{
    return nuevoFolio(*FOwner, P::ComprasUltimoFolioReq);
}

// Written as "True" or "False" and read case-insensitively, so a written value reads back
// unchanged.
bool TConfigVentas::ElementosDefault() const
{
    return leerLogico(*FOwner, P::VentasElementosDefault);
}
void TConfigVentas::SetElementosDefault(bool AValor)
{
    escribirLogico(*FOwner, P::VentasElementosDefault, AValor);
}
quint64 TConfigVentas::UltimoFolio() const
{
    return leerSinSigno(*FOwner, P::VentasUltimoFolio);
}
void TConfigVentas::SetUltimoFolio(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::VentasUltimoFolio, AValor);
}
quint64 TConfigVentas::UltimoFolioEntrega() const
{
    return leerSinSigno(*FOwner, P::VentasUltimoFolioEntrega);
}
void TConfigVentas::SetUltimoFolioEntrega(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::VentasUltimoFolioEntrega, AValor);
}
// NuevoFolio and NuevoFolioEntrega draw from separate keys of the Pedidos category.
qint64 TConfigVentas::NuevoFolio()
{
    return nuevoFolio(*FOwner, P::VentasUltimoFolio);
}
qint64 TConfigVentas::NuevoFolioEntrega()
{
    return nuevoFolio(*FOwner, P::VentasUltimoFolioEntrega);
}

// Read as a double from decimal text using '.' or ','. It is written as a four-decimal amount, so
// extra decimals do not survive a round trip.
double TConfigProduccion::PorecentajeGanancia() const
{
    return leerReal(*FOwner, P::ProduccionPorecentajeGanancia);
}
void TConfigProduccion::SetPorecentajeGanancia(double AValor)
{
    escribirReal(*FOwner, P::ProduccionPorecentajeGanancia, AValor);
}
QString TConfigProduccion::RutaDocumentos() const
{
    return leerTexto(*FOwner, P::ProduccionRutaDocumentos);
}
void TConfigProduccion::SetRutaDocumentos(const QString& AValor)
{
    escribirTexto(*FOwner, P::ProduccionRutaDocumentos, AValor);
}
// This path is kept under category Plantillas, not Produccion.
QString TConfigProduccion::RutaPlantillasDocumentos() const
{
    return leerTexto(*FOwner, P::ProduccionRutaPlantillasDocumentos);
}
void TConfigProduccion::SetRutaPlantillasDocumentos(const QString& AValor)
{
    escribirTexto(*FOwner, P::ProduccionRutaPlantillasDocumentos, AValor);
}
quint64 TConfigProduccion::UltimoFolio() const
{
    return leerSinSigno(*FOwner, P::ProduccionUltimoFolio);
}
void TConfigProduccion::SetUltimoFolio(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ProduccionUltimoFolio, AValor);
}
qint64 TConfigProduccion::NuevoFolio()
{
    return nuevoFolio(*FOwner, P::ProduccionUltimoFolio);
}

QString TConfigMP::RutaDocumentos() const
{
    return leerTexto(*FOwner, P::MPRutaDocumentos);
}
void TConfigMP::SetRutaDocumentos(const QString& AValor)
{
    escribirTexto(*FOwner, P::MPRutaDocumentos, AValor);
}

QString TConfigReportes::RutaReportes() const
{
    return leerTexto(*FOwner, P::ReportesRutaReportes);
}
void TConfigReportes::SetRutaReportes(const QString& AValor)
{
    escribirTexto(*FOwner, P::ReportesRutaReportes, AValor);
}

// These properties have no fixed category, so FCategoria picks the row, and sections with
// different categories keep separate values. Read as Int64 and written whole through
// escribirEntero.
qint64 TConfigAlmacenMP::IDMovimientoEntradas() const
{
    return leerEntero(*FOwner, P::AlmacenIDMovimientoEntradas, FCategoria);
}
void TConfigAlmacenMP::SetIDMovimientoEntradas(qint64 AValor)
{
    escribirEntero(*FOwner, P::AlmacenIDMovimientoEntradas, AValor, FCategoria);
}
qint64 TConfigAlmacenMP::IDMovimientoSalidas() const
{
    return leerEntero(*FOwner, P::AlmacenIDMovimientoSalidas, FCategoria);
}
void TConfigAlmacenMP::SetIDMovimientoSalidas(qint64 AValor)
{
    escribirEntero(*FOwner, P::AlmacenIDMovimientoSalidas, AValor, FCategoria);
}
// Under BooleanoVariant, the text must be "true", "false" or a number; anything else raises.
bool TConfigAlmacenMP::PermitirSalidasNegativo() const
{
    return leerLogico(*FOwner, P::AlmacenPermitirSalidasNegativo, FCategoria);
}
void TConfigAlmacenMP::SetPermitirSalidasNegativo(bool AValor)
{
    escribirLogico(*FOwner, P::AlmacenPermitirSalidasNegativo, AValor, FCategoria);
}

// The category is fixed to Cuentas bancarias, so no section is passed; the full qint64 range is
// read.
qint64 TConfigCuentas::IDDepositoViaticos() const
{
    return leerEntero(*FOwner, P::CuentasIDDepositoViaticos);
}
void TConfigCuentas::SetIDDepositoViaticos(qint64 AValor)
{
    escribirEntero(*FOwner, P::CuentasIDDepositoViaticos, AValor);
}
qint64 TConfigCuentas::IDMovimientoAbono() const
{
    return leerEntero(*FOwner, P::CuentasIDMovimientoAbono);
}
void TConfigCuentas::SetIDMovimientoAbono(qint64 AValor)
{
    escribirEntero(*FOwner, P::CuentasIDMovimientoAbono, AValor);
}
qint64 TConfigCuentas::IDMovimientoCargo() const
{
    return leerEntero(*FOwner, P::CuentasIDMovimientoCargo);
}
void TConfigCuentas::SetIDMovimientoCargo(qint64 AValor)
{
    escribirEntero(*FOwner, P::CuentasIDMovimientoCargo, AValor);
}
qint64 TConfigCuentas::IDPagoCuentaCobrar() const
{
    return leerEntero(*FOwner, P::CuentasIDPagoCuentaCobrar);
}
void TConfigCuentas::SetIDPagoCuentaCobrar(qint64 AValor)
{
    escribirEntero(*FOwner, P::CuentasIDPagoCuentaCobrar, AValor);
}
qint64 TConfigCuentas::IDPagoCuentaPagar() const
{
    return leerEntero(*FOwner, P::CuentasIDPagoCuentaPagar);
}
void TConfigCuentas::SetIDPagoCuentaPagar(qint64 AValor)
{
    escribirEntero(*FOwner, P::CuentasIDPagoCuentaPagar, AValor);
}
// Unlike the warehouse flag, this one always uses the Cuentas bancarias row.
bool TConfigCuentas::PermitirSaldoNegativo() const
{
    return leerLogico(*FOwner, P::CuentasPermitirSaldoNegativo);
}
void TConfigCuentas::SetPermitirSaldoNegativo(bool AValor)
{
    escribirLogico(*FOwner, P::CuentasPermitirSaldoNegativo, AValor);
}

quint64 TConfigViaticos::UltimoFolio() const
{
    return leerSinSigno(*FOwner, P::ViaticosUltimoFolio);
}
void TConfigViaticos::SetUltimoFolio(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ViaticosUltimoFolio, AValor);
}
qint64 TConfigViaticos::NuevoFolio()
{
    return nuevoFolio(*FOwner, P::ViaticosUltimoFolio);
}

// FOwner here is the TConfigServicios that created this object, so the TConfig is reached through
// its Owner().
qint32 TConfigServiciosVersion::Movil32() const
{
    return qint32(leerEntero(*FOwner->Owner(), P::ServiciosMovil32));
}
void TConfigServiciosVersion::SetMovil32(qint32 AValor)
{
    // The qint32 is widened for escribirEntero. A non-negative version is written unsigned and a
    // negative one signed, both within the 32-bit range the getter accepts.
    escribirEntero(*FOwner->Owner(), P::ServiciosMovil32, AValor);
}
qint32 TConfigServiciosVersion::Movil64() const
{
    return qint32(leerEntero(*FOwner->Owner(), P::ServiciosMovil64));
}
void TConfigServiciosVersion::SetMovil64(qint32 AValor)
{
    escribirEntero(*FOwner->Owner(), P::ServiciosMovil64, AValor);
}

// The versions object keeps a pointer back to this section, and the unique_ptr ties its lifetime
// to this object.
TConfigServicios::TConfigServicios(TConfig* AOwner)
    : FOwner(AOwner), FVersiones(std::make_unique<TConfigServiciosVersion>(this))
{
}
TConfigServicios::~TConfigServicios() = default;
QString TConfigServicios::RutaImagenes() const
{
    return leerTexto(*FOwner, P::ServiciosRutaImagenes);
}
void TConfigServicios::SetRutaImagenes(const QString& AValor)
{
    escribirTexto(*FOwner, P::ServiciosRutaImagenes, AValor);
}
quint64 TConfigServicios::UltimoFolio() const
{
    return leerSinSigno(*FOwner, P::ServiciosUltimoFolio);
}
void TConfigServicios::SetUltimoFolio(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ServiciosUltimoFolio, AValor);
}
// Draws from the key that UltimoFolio reads.
qint64 TConfigServicios::NuevoFolio()
{
    return nuevoFolio(*FOwner, P::ServiciosUltimoFolio);
}

QString TConfigCxC::RutaFacturas() const
{
    return leerTexto(*FOwner, P::CxCRutaFacturas);
}
void TConfigCxC::SetRutaFacturas(const QString& AValor)
{
    escribirTexto(*FOwner, P::CxCRutaFacturas, AValor);
}

// Stored under category Salidas Internas.
quint64 TConfigSalidas::UltimoFolio() const
{
    return leerSinSigno(*FOwner, P::SalidasUltimoFolio);
}
void TConfigSalidas::SetUltimoFolio(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::SalidasUltimoFolio, AValor);
}
qint64 TConfigSalidas::NuevoFolio()
{
    return nuevoFolio(*FOwner, P::SalidasUltimoFolio);
}
