#pragma once
// How the sections of TConfig read and write their settings: every property with its category, key, read
// rule and write form, and the readers and writers that apply those rules. Shared by the parts of uGral only.
#include "framework/uGral.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace gral {

// How a property turns the row's text into its value.
enum class Lectura {
    Texto,           // NULL gives empty text
    Entero,          // 32-bit integer; bad text raises
    Int64,           // 64-bit integer; bad text raises
    UInt64,          // unsigned 64-bit integer; bad text raises
    Real,            // floating point; bad text raises
    BooleanoVariant, // a non-zero number or "true" is True, "0" or "false" False; anything else raises
    IgualUno,        // True only for "1"
    UnoOSi,          // True for "1" or "si" in any letter case
    IgualTrue,       // True for "true" in any letter case
    Contador,        // the lenient counter parse; never raises
};

// What a setter writes into the row.
enum class Escritura {
    Ninguna,   // read-only
    Texto,     // the string unchanged
    SinSigno,  // an unsigned integer
    Moneda,    // an amount with four decimals (ids as whole numbers)
    Booleano,  // "-1" or "0"
    UnoCero,   // "1" or "0"
    TrueFalse, // "True" or "False"
};

struct Propiedad {
    const char* categoria; // nullptr: the category the warehouse section was created with
    const char* clave;
    Lectura lectura;
    Escritura escritura;
};

// Every setting of the sections: category, key, read rule and write form.
namespace P {
constexpr Propiedad ClientesRutaDocumentos{"Clientes", "Ruta de Documentos", Lectura::Texto,
                                           Escritura::Texto};
constexpr Propiedad ClientesStatusDefault{"Clientes", "Status Default", Lectura::Entero, Escritura::Ninguna};
constexpr Propiedad ClientesTipoId{"Clientes", "Tipo Cliente id", Lectura::Entero, Escritura::Ninguna};
constexpr Propiedad ClientesUltimoCodigo{"Clientes", "Codigo", Lectura::Contador, Escritura::SinSigno};

constexpr Propiedad ProveedoresStatusDefault{"Proveedores", "Status Default", Lectura::Entero,
                                             Escritura::Ninguna};
constexpr Propiedad ProveedoresUltimoCodigo{"Proveedores", "Codigo", Lectura::Contador, Escritura::SinSigno};

constexpr Propiedad ComprasAutorizarRequisicionOC{"Compras", "Autorizar Req a OC", Lectura::IgualUno,
                                                  Escritura::SinSigno};
constexpr Propiedad ComprasIdentificadorCancelada{"Compras", "Identificador Cancelada", Lectura::Entero,
                                                  Escritura::Ninguna};
constexpr Propiedad ComprasIdentificadorOrdenCerrada{"Compras", "Identificador Orden Cerrada",
                                                     Lectura::Entero, Escritura::Ninguna};
constexpr Propiedad ComprasIdentificadorOrdenCompra{"Compras", "Identificador Orden Compra", Lectura::Entero,
                                                    Escritura::Ninguna};
constexpr Propiedad ComprasIdentificadorRequisicion{"Compras", "Identificador Requisicion", Lectura::Entero,
                                                    Escritura::Ninguna};
constexpr Propiedad ComprasIdentificadorRequisicionAutorizada{
    "Compras", "Identificador Requisicion Autorizada", Lectura::Entero, Escritura::Ninguna};
constexpr Propiedad ComprasIDUnidadMedidaDefault{"Compras", "Unidad de medida default", Lectura::UInt64,
                                                 Escritura::SinSigno};
constexpr Propiedad ComprasModificarOCsExistentes{"Compras", "Modificar O. C. Existentes", Lectura::UnoOSi,
                                                  Escritura::UnoCero};
constexpr Propiedad ComprasModificarReqsExistentes{"Compras", "Modificar Requisiciones Existentes",
                                                   Lectura::UnoOSi, Escritura::UnoCero};
constexpr Propiedad ComprasUltimoFolioOC{"Compras", "Folio OC", Lectura::Contador, Escritura::SinSigno};
constexpr Propiedad ComprasUltimoFolioReq{"Compras", "Folio Req", Lectura::Contador, Escritura::SinSigno};

constexpr Propiedad VentasElementosDefault{"Pedidos", "Elemento Default", Lectura::IgualTrue,
                                           Escritura::TrueFalse};
constexpr Propiedad VentasUltimoFolio{"Pedidos", "Folio", Lectura::Contador, Escritura::SinSigno};
constexpr Propiedad VentasUltimoFolioEntrega{"Pedidos", "Folio Entregas", Lectura::Contador,
                                             Escritura::SinSigno};

constexpr Propiedad ProduccionPorecentajeGanancia{"Produccion", "Ganancia Partida Default", Lectura::Real,
                                                  Escritura::Moneda};
constexpr Propiedad ProduccionRutaDocumentos{"Produccion", "Ruta de Documentos", Lectura::Texto,
                                             Escritura::Texto};
constexpr Propiedad ProduccionRutaPlantillasDocumentos{"Plantillas", "Ruta de Plantillas Documentos",
                                                       Lectura::Texto, Escritura::Texto};
constexpr Propiedad ProduccionUltimoFolio{"Produccion", "Folio", Lectura::Contador, Escritura::SinSigno};

constexpr Propiedad MPRutaDocumentos{"Materia Prima", "Ruta de Documentos", Lectura::Texto, Escritura::Texto};

constexpr Propiedad ReportesRutaReportes{"Reportes", "Ruta de Reportes", Lectura::Texto, Escritura::Texto};

constexpr Propiedad AlmacenIDMovimientoEntradas{nullptr, "Movimiento Almacen Entradas", Lectura::Int64,
                                                Escritura::Moneda};
constexpr Propiedad AlmacenIDMovimientoSalidas{nullptr, "Movimiento Almacen Salidas", Lectura::Int64,
                                               Escritura::Moneda};
constexpr Propiedad AlmacenPermitirSalidasNegativo{nullptr, "Permitir Salidas Negativo",
                                                   Lectura::BooleanoVariant, Escritura::Booleano};

constexpr Propiedad CuentasIDDepositoViaticos{"Cuentas bancarias", "Movimiento Deposito Viatico",
                                              Lectura::Int64, Escritura::Moneda};
constexpr Propiedad CuentasIDMovimientoAbono{"Cuentas bancarias", "Movimiento Abono", Lectura::Int64,
                                             Escritura::Moneda};
constexpr Propiedad CuentasIDMovimientoCargo{"Cuentas bancarias", "Movimiento Cargo", Lectura::Int64,
                                             Escritura::Moneda};
constexpr Propiedad CuentasIDPagoCuentaCobrar{"Cuentas bancarias", "Pago de cliente por proyecto",
                                              Lectura::Int64, Escritura::Moneda};
constexpr Propiedad CuentasIDPagoCuentaPagar{"Cuentas bancarias", "Pago a orden de compra a proveedor",
                                             Lectura::Int64, Escritura::Moneda};
constexpr Propiedad CuentasPermitirSaldoNegativo{"Cuentas bancarias", "Permitir Saldo Negativo",
                                                 Lectura::BooleanoVariant, Escritura::Booleano};

constexpr Propiedad ViaticosUltimoFolio{"Viaticos", "Folio", Lectura::Contador, Escritura::SinSigno};

constexpr Propiedad ServiciosRutaImagenes{"Servicios", "Ruta Imagenes", Lectura::Texto, Escritura::Texto};
constexpr Propiedad ServiciosUltimoFolio{"Servicios", "Folio", Lectura::Contador, Escritura::SinSigno};
constexpr Propiedad ServiciosMovil32{"Servicios", "Version Movil 32", Lectura::Entero, Escritura::SinSigno};
constexpr Propiedad ServiciosMovil64{"Servicios", "Version Movil 64", Lectura::Entero, Escritura::SinSigno};

constexpr Propiedad CxCRutaFacturas{"CxC", "Ruta Facturas", Lectura::Texto, Escritura::Texto};

constexpr Propiedad SalidasUltimoFolio{"Salidas Internas", "Folio", Lectura::Contador, Escritura::SinSigno};

constexpr Propiedad MostrarStock{"General", "Mostrar Stock u Outlet", Lectura::Texto, Escritura::Texto};
constexpr Propiedad PorcentajeIVA{"General", "Porcentaje IVA", Lectura::Texto, Escritura::Moneda};
constexpr Propiedad RutaCRM{"General", "Ruta CRM", Lectura::Texto, Escritura::Texto};
constexpr Propiedad RutaServer{"General", "Ruta Server", Lectura::Texto, Escritura::Texto};
constexpr Propiedad RutaStock{"Stock", "Ruta imagenes", Lectura::Texto, Escritura::Texto};
} // namespace P

constexpr qint64 kIVAOmision = 16;

QString textoDe(const QVariant& v);

// A decimal number as the settings hold them: blanks around, one sign, digits, and a fraction after "." or
// "," (files written under either decimal mark read alike). No exponent, no grouping.
struct Decimal {
    bool negativo = false;
    quint64 entero = 0;
    QString fraccion;
};

std::optional<Decimal> parseDecimal(QStringView texto);
// Whether dropping the fraction must round the last kept digit up: to the nearest, ties to even.
bool redondeaArriba(const QString& fraccion, qsizetype desde, bool ultimoImpar);

QString leerTexto(TConfig& c, const Propiedad& p);
qint64 leerEntero(TConfig& c, const Propiedad& p, const QString& seccion = {});
quint64 leerSinSigno(TConfig& c, const Propiedad& p);
double leerReal(TConfig& c, const Propiedad& p);
bool leerLogico(TConfig& c, const Propiedad& p, const QString& seccion = {});

void escribirTexto(TConfig& c, const Propiedad& p, const QString& valor);
void escribirSinSigno(TConfig& c, const Propiedad& p, quint64 valor);
void escribirEntero(TConfig& c, const Propiedad& p, qint64 valor, const QString& seccion = {});
void escribirReal(TConfig& c, const Propiedad& p, double valor);
void escribirLogico(TConfig& c, const Propiedad& p, bool valor, const QString& seccion = {});

// Folios are 64-bit in the documents; the counter refuses to pass that range rather than wrap.
qint64 nuevoFolio(TConfig& c, const Propiedad& p);
QVariant nuevoCodigo(TConfig& c, const Propiedad& p, bool ACerosAntes);

} // namespace gral
