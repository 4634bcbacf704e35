/*
 * Declares the order module's data catalogue and opens its documents. The constructor calls
 * CrearCatalogo, which gives every dataset its SQL, parameters and fields through the small field
 * helpers and hooks the rule handlers onto field changes, new rows, posts and deletes. The order
 * header, its elements, lines and sub-items are linked master to detail and registered with
 * fsaPedidos. AbrirPedidos reads or creates one order inside a single read transaction and then
 * loads the order types. AbrirListaPedidos and AbrirPedidoLista page the order list and show
 * single orders under a shared filter, kept in FListaActivos and FPedidoPropio. The rest run
 * counts, stamps and the guarded note change.
 */
#include "sales/data/dZarvek.h"

#include "foundation/Kavro.Mensajes.h"
#include "foundation/Kavro.Strings.h"
#include "platform/data/Command.h"
#include "platform/log/Log.h"
#include "sales/data/PasoActual.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <vector>

// The destructor clears this pointer only when it points at the module being destroyed, so a
// pointer to another instance is left as it is.
TdmZarvek* dmZarvek = nullptr;

// %1 takes the requested order id; AbrirPedidos raises it as EDocumentoNoEncontrado when an
// existing id reads no row.
const QString kPedidoNoEncontrado = QStringLiteral("No se encontró el pedido %1");

namespace {

using zv::data::Dataset;
using zv::data::Field;
using zv::data::ParamType;
using FT = zv::data::FieldType;

const QString kFormatoMoneda = QStringLiteral("$ #,###,##0.00");
const QString kFormatoFechaHora = QStringLiteral("dd-mmm-yyyy hh:mm ampm");
const QString kFormatoFecha = QStringLiteral("dd-mmm-yyyy");
const QString kFormatoPorcentaje = QStringLiteral("0 %");

// WITH (NOLOCK) is the SQL Server hint that reads without waiting on other sessions' locks, so the
// list can show rows that are not yet committed. AbrirListaPedidos and AbrirPedidoLista both build
// on this text.
const QString kListaPedidos = QStringLiteral("select * from vw_listaPedidos WITH (NOLOCK)");
// Appended on its own line for an active list with no own order. The other branch writes its own
// condition, because it adds the own order.
const QString kSoloAutorizados = QStringLiteral("where Status = 1");

// ArchivoTiposPedido appends this name to the server folder. When the file exists, AbrirPedidos
// loads it into memPedidoTipos.
const QString kArchivoTipos = QStringLiteral("pedidos_tipos.json");
// %1 receives the note the row holds now. CambiarNota raises this when its guarded update changed
// no row but the delivery still exists.
const QString kNotaCambiada = QStringLiteral(
    "Otra estación cambió la nota de esta entrega mientras usted la editaba; ahora dice: \"%1\".\n\n"
    "Su texto no se guardó y se conserva en la ventana: revíselo y guárdelo de nuevo, o cancele para dejar "
    "la nota actual.");
// Used instead of kNotaCambiada when the re-read finds no delivery row at all.
const QString kEntregaSinRegistro = QStringLiteral("No se encontró la entrega %1: otra estación la eliminó.");
// Shown by AbrirPedidos when there is no folder or the file is missing; the three stored types
// then stay in memPedidoTipos.
const QString kSinTiposPedido = QStringLiteral("No se encontro la configuracion de tipos de pedidos");

// Only a String field given size 0 becomes 20 characters, so campo(d, "x", FT::String) and
// texto(d, "x") give the same width. Other types pass the size through unchanged.
Field& campo(Dataset& d, const QString& nombre, FT tipo, int tamano = 0)
{
    if (tipo == FT::String && tamano == 0)
        tamano = 20;
    return d.addField(nombre, tipo, tamano);
}

Field& texto(Dataset& d, const QString& nombre, int tamano = 20)
{
    return campo(d, nombre, FT::String, tamano);
}
// No display format; monedaConFormato adds kFormatoMoneda for the columns a screen shows as money.
Field& moneda(Dataset& d, const QString& nombre)
{
    return campo(d, nombre, FT::Currency);
}
Field& monedaConFormato(Dataset& d, const QString& nombre)
{
    return moneda(d, nombre).setDisplayFormat(kFormatoMoneda);
}
Field& fechaHora(Dataset& d, const QString& nombre)
{
    return campo(d, nombre, FT::DateTime).setDisplayFormat(kFormatoFechaHora);
}
// decimal(digitos, decimales) of the ERP's column.
Field& decimal(Dataset& d, const QString& nombre, int digitos, int decimales)
{
    return campo(d, nombre, FT::Decimal).setPrecision(digitos).setScale(decimales);
}
// A key the server assigns: read-only, provisional on new rows until the adapter reads it back.
Field& identidad(Dataset& d, const QString& nombre)
{
    return campo(d, nombre, FT::Int64).setKey().setAutoIncrement().setReadOnly();
}
// The key of a look-up that is never written.
Field& llave(Dataset& d, const QString& nombre)
{
    return campo(d, nombre, FT::Int64).setKey().setReadOnly();
}

// The columns the two order pickers and the deliveries header show or read.
QList<zv::data::ListColumn> columnasListaPedidos()
{
    using zv::data::ListColumn;
    using T = zv::data::ListColumnType;
    // Each column is searchable only when asked and has no display format unless one is passed.
    const auto columna = [](const char* nombre, T tipo, bool buscable = false, const QString& formato = {}) {
        ListColumn c;
        c.name = QString::fromLatin1(nombre);
        c.type = tipo;
        c.findable = buscable;
        c.displayFormat = formato;
        return c;
    };
    // The text status is captioned "Status"; the numeric Status column keeps its own name and is
    // not searchable.
    ListColumn status = columna("StatusTexto", T::Text, true);
    status.caption = QStringLiteral("Status");
    ListColumn observaciones = columna("Observaciones", T::Memo, true);
    // A long text of the server may not be sorted on.
    observaciones.sortable = false;
    // The searchable columns are the status text, both folio forms, name, contact, observations
    // and seller. Ids, dates, amounts and the flag are not searched.
    return {columna("id_pedido", T::Integer),
            columna("id_cliente", T::Integer),
            columna("Status", T::Integer),
            status,
            columna("Fecha", T::DateTime, false, kFormatoFecha),
            columna("Folio", T::Integer, true),
            columna("FolioSufijo", T::Text, true),
            columna("Razon_Social", T::Text, true),
            columna("Contacto", T::Text, true),
            columna("Total", T::Decimal, false, kFormatoMoneda),
            columna("Saldo", T::Decimal, false, kFormatoMoneda),
            observaciones,
            columna("Es_Comercializacion", T::Boolean),
            columna("Vendedor", T::Text, true)};
}

// Blocks insert, modify and delete through the dataset. The look-ups, product tables and parcel
// services use it.
void soloLectura(Dataset& d)
{
    d.setCanInsert(false);
    d.setCanModify(false);
    d.setCanDelete(false);
}

// Only the position of CP differs. The client addresses view gets it after Colonia (true); the
// fiscal and extra addresses get it last (false).
void domicilio(Dataset& d, bool conCPAntes)
{
    texto(d, "Calle", 100);
    texto(d, "Exterior", 10);
    texto(d, "Interior", 10);
    texto(d, "Colonia", 50);
    if (conCPAntes)
        texto(d, "CP", 6);
    texto(d, "Municipio", 50);
    texto(d, "Estado", 50);
    texto(d, "Pais", 50);
    if (!conCPAntes)
        texto(d, "CP", 6);
}

// Adds Precio1 to Precio10. fdqDetalleid_productoChange reads "Precio" plus the client's
// Lista_Precios, so a list of "3" prices the line from Precio3.
void preciosDeLista(Dataset& d)
{
    for (int i = 1; i <= 10; ++i)
        moneda(d, QStringLiteral("Precio%1").arg(i));
}

} // namespace

// TdmZarvekMovimientos is handed the base part of this object. The paged list is built on the main
// connection with kListaPedidos, id_pedido as its key and the picker columns.
TdmZarvek::TdmZarvek(QObject* AOwner)
    : TdmBase(AOwner), TdmZarvekMovimientos(static_cast<TdmBase&>(*this)),
      smqListaPedidos(fdcMain(), kListaPedidos, QStringLiteral("id_pedido"), columnasListaPedidos()),
      styFondoGris{QColor::fromRgb(0xFBFBFB), {}, {}}
{
    setObjectName(QStringLiteral("dmZarvek"));
    smqListaPedidos.setObjectName(QStringLiteral("smqListaPedidos"));
    smqListaPedidos.setParent(this);
    // The catalogue is built before the printing module, which is given *this and may reach the
    // datasets.
    CrearCatalogo();
    FdmImpresion = std::make_unique<TdmImpresion>(*this);
    // Auto-edit is turned off on the data sources of the catalogue, client, currency,
    // cancellation, parcel and product look-ups.
    for (zv::data::DataSource* d : {&dtsComercializacion, &dtsClientes, &dtsMonedas, &dtsTiposCancelacion,
                                    &dtsPaqueteria, &dtsProductos})
        d->setAutoEdit(false);
}

TdmZarvek::~TdmZarvek()
{
    // The printing module was built from *this, so it is released first, while every dataset it
    // may reach is still alive, whatever order the members are declared in.
    FdmImpresion.reset();
    if (dmZarvek == this)
        dmZarvek = nullptr;
}

void TdmZarvek::CrearCatalogo()
{
    // Each dataset gets the main connection before any SQL is set. The list must name every
    // dataset the module opens through that connection.
    for (Dataset* d : {&fdqPedidos,
                       &fdqElementos,
                       &fdqDetalle,
                       &fdqSubpartidas,
                       &fdqComercializacion,
                       &fdqClientes,
                       &fdqMonedas,
                       &fdqUsuarios,
                       &fdqProductos,
                       &fdqProductosPartidas,
                       &fdqProductosSubpartidas,
                       &fdqMateriaPrima,
                       &fdqDomicilios,
                       &fdqFiscal,
                       &fdqDirecciones,
                       &fdqContactos,
                       &fdqPaqueteria,
                       &fdqTiposCancelacion,
                       &fdqPedidoPagos,
                       &fdqTotalPedidos,
                       &fdqListaPedidos,
                       &fdqPedidoDetalle,
                       &fdqPedidoSubdetalle}) {
        d->setConnection(&fdcMain());
        // Children of the module, so its catalogue can be listed (they still die as members).
        d->setParent(this);
    }

    // A. Order document.
    {
        Dataset& d = fdqPedidos;
        d.setDescription(QStringLiteral("Pedido"));
        d.setSql(QStringLiteral("select * from Pedidos WITH (NOLOCK) where id_pedido = :ID"));
        d.addParam(QStringLiteral("ID"), ParamType::Int64);
        // The header and its three details all cache updates, so their edits wait in memory until
        // written together.
        d.setCachedUpdates(true);
        identidad(d, "id_pedido");
        campo(d, "id_usuario", FT::Int64);
        campo(d, "id_usuariovendedor", FT::Int64);
        // A client change copies the name, RFC, address and contact data from fdqClientes and
        // fdqDomicilios.
        campo(d, "id_cliente", FT::Int64).onChange = [this](Field& f) { fdqPedidosid_clienteChange(f); };
        campo(d, "UID", FT::Guid);
        campo(d, "Status", FT::Int16);
        campo(d, "Fecha", FT::DateTime);
        // The folio is displayed as its number, followed by "-" and the Sufijo when one is set.
        campo(d, "Folio", FT::Int64).onGetText = [this](const Field& f, QString& t, bool display) {
            fdqPedidosFolioGetText(f, t, display);
        };
        texto(d, "Razon_Social", 100);
        texto(d, "RFC", 16);
        texto(d, "Calle", 100);
        texto(d, "Exterior", 10);
        texto(d, "Interior", 10);
        texto(d, "Colonia", 50);
        texto(d, "Municipio", 50);
        texto(d, "Estado", 50);
        texto(d, "Pais", 50);
        texto(d, "CP", 6);
        texto(d, "Telefonos", 50);
        texto(d, "Contacto", 100);
        texto(d, "Celular", 20);
        texto(d, "Mail", 100);
        // One handler is shared by Subtotal, DESCUENTO and Porcentaje_IVA. Each change sets IVA =
        // Subtotal × Porcentaje_IVA / 100, and the IVA change then sets Total. Subtotal 1000 at 16
        // gives IVA 160 and Total 1160.
        const auto subtotal = [this](Field& f) { fdqPedidosSubtotalChange(f); };
        monedaConFormato(d, "Subtotal").onChange = subtotal;
        monedaConFormato(d, "IVA").onChange = [this](Field& f) { fdqPedidosIVAChange(f); };
        monedaConFormato(d, "Total");
        monedaConFormato(d, "Saldo");
        campo(d, "Observaciones", FT::Memo);
        campo(d, "Inicio", FT::Memo);
        campo(d, "Fin", FT::Memo);
        texto(d, "Tiempo_Entrega", 512);
        campo(d, "Garantia", FT::Memo);
        campo(d, "Por_Cuenta_Comprador", FT::Memo);
        texto(d, "Forma_Pago", 255);
        // True forces Tipo to 0. Tipo's own handler then sets the flag true again, which is
        // already true, so the pair settles after one round.
        campo(d, "Es_Comercializacion", FT::Boolean).onChange = [this](Field& f) {
            fdqPedidosEs_ComercializacionChange(f);
        };
        // The Spanish date text written here passes 20 characters.
        texto(d, "Vigencia", 50);
        fechaHora(d, "Fecha_Entrega");
        texto(d, "Moneda", 20);
        campo(d, "id_tipocancelacion", FT::Int64);
        decimal(d, "Porcentaje_Comision", 8, 2);
        moneda(d, "Comision");
        campo(d, "Comision_Pagada", FT::Boolean);
        moneda(d, "Pagado");
        monedaConFormato(d, "DESCUENTO").onChange = subtotal;
        texto(d, "Numero_Salida", 20);
        fechaHora(d, "Fecha_Salida");
        campo(d, "id_paqueteria", FT::Int64);
        texto(d, "Paqueteria_Modo", 50);
        texto(d, "Paqueteria_Pago", 50);
        // A null Tipo or 0 marks the order as commercial; any other value clears the flag. Type 0
        // is Comercializacion in memPedidoTipos.
        campo(d, "Tipo", FT::Int16).onChange = [this](Field& f) { fdqPedidosTipoChange(f); };
        campo(d, "SOLICITAR_FACTURA_PAQUETERIA", FT::Boolean);
        texto(d, "Condiciones_Pago", 20);
        campo(d, "Credito_Plazo_Dias", FT::Int32);
        fechaHora(d, "Fecha_Promesa_Pago");
        campo(d, "Anticipo", FT::Boolean);
        moneda(d, "Costo_Paqueteria");
        texto(d, "Cobranza", 50);
        decimal(d, "Porcentaje_IVA", 8, 2).onChange = subtotal;
        texto(d, "Modo_Entrega", 50);
        for (int i = 2; i <= 5; ++i)
            fechaHora(d, QStringLiteral("Fecha_Promesa_Pago_%1").arg(i));
        campo(d, "Total_Pagos", FT::Int32);
        // Two characters; the folio's display text appends it after a dash.
        texto(d, "Sufijo", 2);
        for (int i = 1; i <= 5; ++i)
            campo(d, QStringLiteral("Pago_%1").arg(i), FT::Boolean);
        for (int i = 2; i <= 5; ++i)
            moneda(d, QStringLiteral("Promesa_Pago_%1").arg(i));
        fechaHora(d, "Fecha_Autorizacion");
        texto(d, "Facturas", 256);
        fechaHora(d, "Fecha_Cerrar");
        campo(d, "Incidencias", FT::Memo);
        campo(d, "Numero_Incidencias", FT::Int32);
        campo(d, "Resoluciones", FT::Memo);
    }
    {
        // Elements share the line handlers. A posted or deleted element recomputes the order's
        // totals. A new element gets the order id and UID, and has no Moneda or Cantidad field for
        // the handler to fill.
        Dataset& d = fdqElementos;
        d.setDescription(QStringLiteral("Elementos del pedido"));
        d.setSql(
            QStringLiteral("select * from Pedidos_Elementos WITH (NOLOCK) where id_pedido = :id_pedido "));
        d.addParam(QStringLiteral("id_pedido"), ParamType::Int64);
        d.setCachedUpdates(true);
        d.afterPost = [this](Dataset& ds) { fdqDetalleAfterPost(ds); };
        d.afterDelete = d.afterPost;
        // Deleting an element first removes every line linked to it, posting any line being typed
        // beforehand.
        d.beforeDelete = [this](Dataset& ds) { fdqElementosBeforeDelete(ds); };
        d.onNewRecord = [this](Dataset& ds) { fdqDetalleNewRecord(ds); };
        identidad(d, "id_pedidoelemento");
        campo(d, "id_pedido", FT::Int64);
        campo(d, "id_producto", FT::Int64);
        campo(d, "UID", FT::Guid);
        texto(d, "Descripcion", 255);
        // After the fields: the link needs its detail field.
        d.setMaster(&fdqPedidos, {{"id_pedido"}});
    }
    {
        Dataset& d = fdqDetalle;
        d.setDescription(QStringLiteral("Partidas del pedido"));
        d.setSql(QStringLiteral("select * from Pedidos_Detalle where id_pedido = :id_pedido "));
        d.addParam(QStringLiteral("id_pedido"), ParamType::Int64);
        d.setCachedUpdates(true);
        // A line is refused before post without a quantity above zero or a description, or when
        // the order's totals would not fit.
        d.beforePost = [this](Dataset& ds) { fdqDetalleBeforePost(ds); };
        d.afterPost = [this](Dataset& ds) { fdqDetalleAfterPost(ds); };
        d.afterDelete = d.afterPost;
        d.onNewRecord = [this](Dataset& ds) { fdqDetalleNewRecord(ds); };
        // Shared by Cantidad, Precio_Unitario and Porcentaje_Descuento, each of which recomputes
        // the line's Descuento and Importe.
        const auto cantidad = [this](Field& f) { fdqDetalleCantidadChange(f); };
        identidad(d, "id_pedidodetalle").setHidden();
        campo(d, "id_produccion", FT::Int64).setHidden();
        campo(d, "id_pedido", FT::Int64).setHidden();
        campo(d, "id_producto", FT::Int64).onChange = [this](Field& f) { fdqDetalleid_productoChange(f); };
        campo(d, "UID", FT::Guid).setHidden();
        decimal(d, "Cantidad", 18, 4).onChange = cantidad;
        texto(d, "Descripcion", 255);
        campo(d, "Especificaciones", FT::Memo);
        monedaConFormato(d, "Precio_Unitario").onChange = cantidad;
        // The Importe change sets the line's IVA from the configured rate, not from the order's
        // Porcentaje_IVA.
        monedaConFormato(d, "Importe").onChange = [this](Field& f) { fdqDetalleImporteChange(f); };
        moneda(d, "IVA");
        texto(d, "Notas", 512);
        campo(d, "id_pedidoelemento", FT::Int64);
        texto(d, "Tipo_Comercializacion", 20);
        texto(d, "Moneda", 20);
        decimal(d, "Porcentaje_Descuento", 8, 2).setDisplayFormat(kFormatoPorcentaje).onChange = cantidad;
        monedaConFormato(d, "Descuento");
        // These sums of Importe and Descuento are what CalcularTotales writes into the order's
        // Subtotal and DESCUENTO after each line post or delete.
        d.addAggregate(QStringLiteral("TotalImporte"), QStringLiteral("Importe"));
        d.addAggregate(QStringLiteral("TotalDescuento"), QStringLiteral("Descuento"));
        // After the fields: the link needs its detail field.
        d.setMaster(&fdqPedidos, {{"id_pedido"}});
    }
    {
        Dataset& d = fdqSubpartidas;
        d.setDescription(QStringLiteral("Subpartidas del pedido"));
        d.setSql({QStringLiteral("select * from Pedidos_Subpartidas WITH (NOLOCK) where id_pedidodetalle = "
                                 ":id_pedidodetalle"),
                  QStringLiteral(" ")});
        d.addParam(QStringLiteral("id_pedidodetalle"), ParamType::Int64);
        d.setCachedUpdates(true);
        d.beforePost = [this](Dataset& ds) { fdqSubpartidasBeforePost(ds); };
        d.onNewRecord = [this](Dataset& ds) { fdqSubpartidasNewRecord(ds); };
        identidad(d, "id_PedidoSubpartida");
        campo(d, "id_pedidodetalle", FT::Int64);
        campo(d, "UID", FT::Guid);
        campo(d, "Descripcion", FT::Memo);
        // After the fields: the link needs its detail field.
        d.setMaster(&fdqDetalle, {{"id_pedidodetalle"}});
    }
    // Registered header first, then details in master-to-detail order.
    fsaPedidos.add(&fdqPedidos);
    fsaPedidos.add(&fdqElementos);
    fsaPedidos.add(&fdqDetalle);
    fsaPedidos.add(&fdqSubpartidas);
    // Marks fdqDetalle.id_pedidoelemento as pointing at fdqElementos, the link that
    // PartidasDeElemento and fdqElementosBeforeDelete compare by id.
    fsaPedidos.addReference(&fdqDetalle, QStringLiteral("id_pedidoelemento"), &fdqElementos);

    // B. Look-ups of the order editor.
    {
        // The same ID can appear twice here, once as a product and once as raw material.
        // LocalizarArticulo tells the two apart by Tipo.
        Dataset& d = fdqComercializacion;
        d.setSql(QStringLiteral("select * from vw_comercializacion WITH (NOLOCK)"));
        soloLectura(d);
        campo(d, "id_comercializacion", FT::Int64);
        campo(d, "ID", FT::Int64).setRequired();
        texto(d, "Descripcion", 255);
        moneda(d, "Precio");
        moneda(d, "Precio_USD");
        // Fourteen characters, which is why kTipoComercializado holds only the first 14 letters of
        // the type's name.
        texto(d, "Tipo", 14).setRequired();
        texto(d, "Especificaciones", 4096);
        texto(d, "CODIGO", 50);
        texto(d, "Numero_Parte", 50);
        texto(d, "Modelo", 50);
        preciosDeLista(d);
    }
    {
        // Only clients with Status 1 are read. An order whose client is not among them cannot
        // locate it, and a client change then fills nothing.
        Dataset& d = fdqClientes;
        d.setSql(QStringLiteral(
            "select * from vw_clientes_lista WITH (NOLOCK) where Status = 1 order by Razon_Social "));
        soloLectura(d);
        campo(d, "id_cliente", FT::Int64).setRequired();
        campo(d, "Tipo", FT::Int16).setRequired();
        campo(d, "Status", FT::Int16).setRequired();
        texto(d, "Codigo", 10).setRequired();
        texto(d, "Razon_Social", 100);
        texto(d, "Razon_Comercial", 100).setRequired();
        texto(d, "RFC", 16);
        texto(d, "Telefonos", 50);
        texto(d, "Contacto", 100).setRequired();
        texto(d, "Celular", 20).setRequired();
        texto(d, "Mail", 100).setRequired();
        campo(d, "Notas", FT::Memo);
        texto(d, "Tipo_Texto", 50);
        texto(d, "Status_Texto", 50);
        texto(d, "Iniciales", 5);
        texto(d, "nombre", 100);
        fechaHora(d, "Ultima_Venta");
        texto(d, "Lista_Precios", 2);
    }
    {
        Dataset& d = fdqMonedas;
        d.setSql(QStringLiteral("select * from Monedas WITH (NOLOCK) "));
        soloLectura(d);
        llave(d, "id_moneda");
        campo(d, "identificador", FT::Int16);
        texto(d, "Moneda", 50);
        texto(d, "Simbolo", 2);
    }
    // Declares no fields; its columns come from the view when it opens.
    fdqUsuarios.setSql(QStringLiteral("select * from vw_listaVendedores WITH (nolock) order by Nombre"));
    {
        // An in-memory list of order types, opened and filled with three stored types.
        // AbrirPedidos replaces them from the JSON file when it finds one.
        Dataset& d = memPedidoTipos;
        d.setCheckRequired(false);
        campo(d, "id", FT::Int32);
        texto(d, "Tipo", 20);
        d.open();
        const std::pair<int, const char*> guardados[] = {
            {0, "Comercializacion"}, {1, "Proyecto"}, {2, "Servicio"}};
        for (const auto& [id, tipo] : guardados) {
            d.append();
            d["id"].setAsInteger(id);
            d["Tipo"].setAsString(QString::fromLatin1(tipo));
            d.post();
        }
        // Leaves the cursor on the first type, Comercializacion.
        d.first();
    }
    {
        Dataset& d = fdqProductos;
        d.setSql(QStringLiteral("select * from vw_listaSoloProductos WITH (NOLOCK) order by Descripcion "));
        soloLectura(d);
        llave(d, "id_producto");
        texto(d, "Descripcion", 255);
        texto(d, "Tipo", 10);
        moneda(d, "Costo");
        moneda(d, "Precio");
        campo(d, "Especificaciones", FT::Memo);
        campo(d, "Notas", FT::Memo);
        preciosDeLista(d);
    }
    {
        // Ordered by Orden, so the product's items are appended to the order in that order when
        // the user accepts them.
        Dataset& d = fdqProductosPartidas;
        d.setSql(QStringLiteral(
            "select * from Productos_Partidas WITH (NOLOCK) where id_producto = :id order by Orden"));
        d.addParam(QStringLiteral("id"), ParamType::Int64);
        soloLectura(d);
        llave(d, "id_productoPartida");
        campo(d, "id_producto", FT::Int64);
        campo(d, "UID", FT::Guid);
        texto(d, "Descripcion", 100);
        campo(d, "Descripcion_Larga", FT::Memo);
        moneda(d, "Costo");
        moneda(d, "Precio_Venta");
        campo(d, "Notas", FT::Memo);
        campo(d, "ORDEN", FT::Int32);
    }
    {
        Dataset& d = fdqProductosSubpartidas;
        d.setSql(QStringLiteral(
            "Select * from Productos_SubPartidas WITH (NOLOCK) where id_productoPartida = :id"));
        d.addParam(QStringLiteral("id"), ParamType::Int64);
        soloLectura(d);
        llave(d, "id_productoSubPartida");
        campo(d, "id_productoPartida", FT::Int64);
        campo(d, "id_producto", FT::Int64);
        campo(d, "UID", FT::Guid);
        campo(d, "Notas", FT::Memo);
        campo(d, "Descripcion", FT::Memo);
    }
    {
        // Opened with the catalogue ID of a commercialised item; its Precio_Venta becomes the
        // line's unit price, or zero when no row comes back.
        Dataset& d = fdqMateriaPrima;
        d.setSql(QStringLiteral("select * from Materia_Prima WITH (NOLOCK) where id_materiaprima = :id"));
        d.addParam(QStringLiteral("id"), ParamType::Int64);
        soloLectura(d);
        llave(d, "id_materiaprima");
        campo(d, "UID", FT::Guid);
        texto(d, "Numero_Parte", 50);
        texto(d, "Descripcion", 150);
        texto(d, "Marca", 50);
        texto(d, "Modelo", 50);
        campo(d, "Notas", FT::Memo);
        moneda(d, "Costo");
        moneda(d, "Precio_Venta");
        for (const char* n : {"Saldo", "Minimo", "Maximo", "Punto_Reorden"})
            decimal(d, QString::fromLatin1(n), 18, 2);
        moneda(d, "Precio_USD");
        campo(d, "Comercializacion", FT::Boolean);
        moneda(d, "Costo_USD");
        campo(d, "Especificaciones", FT::Memo);
        campo(d, "Es_TapaPlastica", FT::Boolean);
        texto(d, "Tipo", 20);
    }
    {
        // Only the first row is read by the client change. With no row, every address field of the
        // order is cleared.
        Dataset& d = fdqDomicilios;
        d.setSql(QStringLiteral("select * from vw_clientes_domicilios where id_cliente = :id"));
        d.addParam(QStringLiteral("id"), ParamType::Int64);
        campo(d, "id_cliente", FT::Int64);
        texto(d, "Descripcion", 50);
        domicilio(d, true);
    }
    {
        Dataset& d = fdqFiscal;
        d.setSql(QStringLiteral("select * from vw_cliente_domiciliofiscal where id_cliente = :id"));
        d.addParam(QStringLiteral("id"), ParamType::Int64);
        llave(d, "id_cliente");
        texto(d, "Razon_Social", 100);
        texto(d, "Razon_Comercial", 100);
        domicilio(d, false);
    }
    {
        Dataset& d = fdqDirecciones;
        d.setSql(QStringLiteral(
            "select * from Clientes_Direcciones where id_cliente = :id_cliente order by Descripcion"));
        d.addParam(QStringLiteral("id_cliente"), ParamType::Int64);
        llave(d, "id_clientedireccion");
        campo(d, "id_cliente", FT::Int64);
        texto(d, "Descripcion", 50);
        domicilio(d, false);
    }
    {
        Dataset& d = fdqContactos;
        d.setSql(QStringLiteral(
            "select * from Clientes_Contactos where id_cliente = :id_cliente order by contacto"));
        d.addParam(QStringLiteral("id_cliente"), ParamType::Int64);
        llave(d, "id_clienteContacto");
        campo(d, "id_cliente", FT::Int64);
        texto(d, "Cargo", 50);
        texto(d, "Contacto", 100).setRequired();
        texto(d, "Celular", 20).setRequired();
        texto(d, "Mail", 100).setRequired();
    }
    fdqPaqueteria.setSql(QStringLiteral("select id_paqueteria, Nombre from paqueterias order by Nombre"));
    fdqPaqueteria.setCachedUpdates(true);
    soloLectura(fdqPaqueteria);
    fdqTiposCancelacion.setSql(QStringLiteral("select * from tipos_cancelacion"));
    // SUM over no payments returns NULL, so Pagado is null rather than zero for an order without
    // payments.
    fdqPedidoPagos.setSql(
        QStringLiteral("select sum(Monto) as Pagado from CxC_Pagos where id_pedido = :id "));
    fdqPedidoPagos.addParam(QStringLiteral("id"), ParamType::Int64);
    moneda(fdqPedidoPagos, "Pagado").setReadOnly();
    // Read only by TotalPedidos, which opens it, takes the count and closes it again.
    fdqTotalPedidos.setSql(QStringLiteral("select count(*) as Total from Pedidos where Folio = :Folio"));
    fdqTotalPedidos.addParam(QStringLiteral("Folio"), ParamType::Int64);

    // C. Order lists.
    {
        // Holds one order of the list. AbrirPedidoLista replaces this SQL each time it runs.
        Dataset& d = fdqListaPedidos;
        d.setSql(kListaPedidos + QStringLiteral(" where id_pedido = :id_pedido"));
        d.addParam(QStringLiteral("id_pedido"), ParamType::Int64);
        campo(d, "id_pedido", FT::Int64).setRequired();
        campo(d, "id_cliente", FT::Int64);
        campo(d, "UID", FT::Guid);
        campo(d, "Status", FT::Int16);
        campo(d, "Fecha", FT::DateTime).setDisplayFormat(kFormatoFecha);
        campo(d, "Folio", FT::Int64);
        texto(d, "Razon_Social", 100).setReadOnly();
        monedaConFormato(d, "Total");
        monedaConFormato(d, "Saldo");
        campo(d, "Observaciones", FT::Memo);
        texto(d, "Contacto", 100).setReadOnly();
        texto(d, "StatusTexto", 50).setReadOnly();
        campo(d, "Es_Comercializacion", FT::Boolean);
        texto(d, "Nombre", 100);
        fechaHora(d, "Fecha_Entrega");
        texto(d, "Moneda", 20);
        texto(d, "Vendedor", 100);
        monedaConFormato(d, "Pagado");
        campo(d, "id_usuariovendedor", FT::Int64);
        decimal(d, "Porcentaje_Comision", 8, 2);
        monedaConFormato(d, "Comision");
        campo(d, "Comision_Pagada", FT::Boolean);
        fechaHora(d, "Fecha_Promesa_Pago");
        texto(d, "Cobranza", 50);
        campo(d, "Anticipo", FT::Boolean);
        for (int i = 2; i <= 5; ++i)
            fechaHora(d, QStringLiteral("Fecha_Promesa_Pago_%1").arg(i));
        campo(d, "Total_Pagos", FT::Int32);
        texto(d, "Sufijo", 2);
        for (int i = 1; i <= 5; ++i)
            campo(d, QStringLiteral("Pago_%1").arg(i), FT::Boolean);
        // Read-only, holding the folio with its suffix as the view builds it.
        texto(d, "FolioSufijo", 33).setReadOnly();
    }
    // A second read of the order's lines, linked to fdqPedidos but without the line rules that
    // fdqDetalle carries.
    fdqPedidoDetalle.setSql(QStringLiteral("select * from Pedidos_Detalle where id_pedido = :id_pedido "));
    fdqPedidoDetalle.addParam(QStringLiteral("id_pedido"), ParamType::Int64);
    fdqPedidoDetalle.setCachedUpdates(true);
    fdqPedidoDetalle.setMaster(&fdqPedidos, {{"id_pedido"}});
    // Its id parameter is set by whoever opens it; no master link is declared.
    fdqPedidoSubdetalle.setSql(
        QStringLiteral("select * from Pedidos_Subpartidas where id_pedidodetalle = :id"));
    fdqPedidoSubdetalle.addParam(QStringLiteral("id"), ParamType::Int64);
}

void TdmZarvek::SetReloj(std::function<QDateTime()> AReloj)
{
    // The base receives a copy before the clock is moved into FReloj. Reversing the two lines
    // would hand the base an emptied function.
    TdmZarvekMovimientos::SetReloj(AReloj);
    FReloj = std::move(AReloj);
}

QDateTime TdmZarvek::Ahora() const
{
    // With no clock set, the system time is used. New orders and ClienteUltimaVenta take their
    // dates from here.
    return FReloj ? FReloj() : QDateTime::currentDateTime();
}

bool TdmZarvek::AbrirDB()
{
    TConfigBases& bases = Config().Bases();
    // With several databases, the current one's data is loaded from the bases file. Otherwise the
    // single configuration is loaded and copied into DatosBase.
    if (bases.MultiBase()) {
        bases.CargarDatos(bases.BaseActual(), DatosBase());
        return TdmBase::AbrirDB(DatosBase(), bases.ArchivoBases(), bases.BaseActual());
    }
    Config().DatosBase().CargarConfig();
    DatosBase().Asignar(Config().DatosBase());
    return TdmBase::AbrirDB(DatosBase(), Config().Archivo());
}

void TdmZarvek::AbrirPedidos(qint64 AID)
{
    {
        // The whole order in one read: a file database then takes its lock once, not once per statement.
        zv::data::ReadTransaction lectura(fdcMain());
        // The look-ups open first, so the client and product rules can locate rows while the order
        // is read.
        for (Dataset* d : {&fdqComercializacion, &fdqClientes, &fdqMonedas, &fdqUsuarios})
            d->openIfClosed();

        fdqPedidos.close();
        fdqPedidos.setParam(QStringLiteral("ID"), AID);
        fdqPedidos.open();
        // Id 0 creates and posts a new order. Subtotal 0 is set before Porcentaje_IVA, so the
        // rate's change recomputes IVA and Total as zero.
        if (AID == 0) {
            fdqPedidos.append();
            fdqPedidos["id_usuario"].setAsLargeInt(IDUsuario());
            fdqPedidos["UID"].setAsString(KavroStrings.NewGUID(false));
            fdqPedidos["Status"].setAsInteger(0);
            fdqPedidos["Fecha"].setAsDateTime(Ahora());
            fdqPedidos["Subtotal"].setAsCurrency(zv::Currency());
            fdqPedidos["Porcentaje_IVA"].setAsCurrency(Config().PorcentajeIVA());
            fdqPedidos.post();
        } else if (fdqPedidos.isEmpty()) {
            // Editing an empty result would start a blank order that nobody asked for.
            fdqPedidos.close();
            throw EDocumentoNoEncontrado(kPedidoNoEncontrado.arg(AID));
        }
        // Taken after the read or creation. The new-row handlers of the lines and sub-items copy
        // it into their UID.
        FUIDPedido = fdqPedidos["UID"].asString();
        // The header is left in edit, as the rules that call EnEdicion expect.
        fdqPedidos.edit();

        fdqElementos.openIfClosed();
        // With default elements configured, an order with none gets one element whose description
        // is a single space.
        if (Config().Ventas().ElementosDefault() && fdqElementos.isEmpty()) {
            fdqElementos.append();
            fdqElementos["Descripcion"].setAsString(QStringLiteral(" "));
            fdqElementos.post();
        }
        fdqDetalle.openIfClosed();
        fdqSubpartidas.openIfClosed();
    }

    // Read after the transaction has ended. A failure only warns and keeps the stored order types.
    QString archivo;
    try {
        archivo = ArchivoTiposPedido();
    } catch (const zv::Exception& e) {
        // A server folder this workstation cannot reach is said by name; the stored types stay.
        KavroMsg.ShowMsgWarning(e.message());
        return;
    }
    // An empty path, as ArchivoTiposPedido returns with no server folder, also ends in the
    // missing-configuration warning.
    if (!archivo.isEmpty() && QFileInfo::exists(archivo))
        memPedidoTipos.loadFromJsonFile(archivo);
    else
        KavroMsg.ShowMsgWarning(kSinTiposPedido);
}

void TdmZarvek::AbrirPedidos(bool AActivos)
{
    // This overload never adds an own order, so an active list shows only Status 1 orders.
    AbrirListaPedidos(AActivos, 0);
}

void TdmZarvek::AbrirListaPedidos(bool AActivos, qint64 APropio)
{
    // Only the rows a screen shows are read, a page at a time: the list's cost follows the screen, not
    // the number of orders the business has made.
    smqListaPedidos.close();
    fdqListaPedidos.close();
    // Kept so AbrirPedidoLista applies the same filter to a single order.
    FListaActivos = AActivos;
    // Reset before the check, so an inactive list, or an own order that is already authorised,
    // leaves no own order behind.
    FPedidoPropio = 0;
    // The screen's own order joins the authorised ones only when it is not one of them: a condition
    // on two columns would cost the list its index.
    if (AActivos && APropio != 0 &&
        fdcMain()
                .scalar(QStringLiteral("select Status from Pedidos where id_pedido = :id"),
                        {{QStringLiteral("id"), APropio}})
                .toInt() != 1)
        FPedidoPropio = APropio;
    // For example, an active list with own order 42 at status 0 selects rows where Status = 1 or
    // id_pedido = 42.
    if (!AActivos)
        smqListaPedidos.setBaseSelect(kListaPedidos);
    else if (FPedidoPropio == 0)
        smqListaPedidos.setBaseSelect(kListaPedidos + u'\n' + kSoloAutorizados);
    else
        smqListaPedidos.setBaseSelect(kListaPedidos +
                                          QStringLiteral("\nwhere (Status = 1 or id_pedido = :id_propio)"),
                                      {{QStringLiteral("id_propio"), FPedidoPropio}});
    smqListaPedidos.open();
    fdqMonedas.openIfClosed();
}

bool TdmZarvek::AbrirPedidoLista(qint64 AID)
{
    fdqListaPedidos.close();
    QStringList sql{kListaPedidos + QStringLiteral(" where id_pedido = :id_pedido")};
    // The list's own order skips the status condition. With an active list and own order 42, id 42
    // is always read, while id 7 at status 0 reads nothing and returns false.
    if (FListaActivos && AID != FPedidoPropio)
        sql << QStringLiteral(" and Status = 1");
    fdqListaPedidos.setSql(sql);
    fdqListaPedidos.setParam(QStringLiteral("id_pedido"), AID);
    fdqListaPedidos.open();
    return !fdqListaPedidos.isEmpty();
}

void TdmZarvek::AbrirEntregas(qint64 AID)
{
    PasoActual = QStringLiteral("Lista pedidos");
    // An already open list keeps its filter; only a closed one is opened, as an active list with
    // this order as its own.
    if (!smqListaPedidos.isOpen()) {
        zv::log::info(QStringLiteral("Abriendo lista de pedidos"));
        AbrirListaPedidos(true, AID);
    }
    zv::log::info(QStringLiteral("Abriendo Entregas: %1").arg(AID));
    PasoActual = QStringLiteral("Lista entregas");
    AbrirListaEntregas(AID);
    zv::log::info(QStringLiteral("Fin de AbrirEntregas"));
}

void TdmZarvek::AbrirPedidoProduccion(qint64 AIDPedido)
{
    // Opens only the header, outside any transaction, and without the new-order or edit steps of
    // AbrirPedidos.
    fdqPedidos.close();
    fdqPedidos.setParam(QStringLiteral("ID"), AIDPedido);
    fdqPedidos.open();
    AbrirProduccion(AIDPedido);
}

QString TdmZarvek::ArchivoTiposPedido()
{
    // The folder may be written as the ERP's Windows workstations see it.
    QString ruta = Config().RutaLocal(Config().RutaServer());
    // An empty folder gives an empty path, which AbrirPedidos treats as a missing file.
    if (ruta.isEmpty())
        return {};
    // A folder already ending in either slash is kept as it is; otherwise "/" is added before the
    // file name.
    if (!ruta.endsWith(u'/') && !ruta.endsWith(u'\\'))
        ruta += u'/';
    return ruta + kArchivoTipos;
}

qint32 TdmZarvek::TotalPedidos(qint64 AFolio)
{
    fdqTotalPedidos.close();
    fdqTotalPedidos.setParam(QStringLiteral("Folio"), AFolio);
    fdqTotalPedidos.open();
    // The first column is the count, 0 when no order has the folio. The query is closed again
    // before returning.
    const qint32 total = fdqTotalPedidos.fieldAt(0).asInteger();
    fdqTotalPedidos.close();
    return total;
}

void TdmZarvek::ClienteUltimaVenta(qint64 AID)
{
    zv::data::Command cmd(
        &fdcMain(), {QStringLiteral("update Clientes set Ultima_venta = :fecha where id_cliente = :id")});
    // The date comes from Ahora, so a set clock also governs this stamp.
    cmd.setParam(QStringLiteral("fecha"), Ahora());
    cmd.setParam(QStringLiteral("id"), AID);
    cmd.execute();
}

void TdmZarvek::CambiarNota(qint64 AIDEntrega, const QString& ANota, const QString& AAnterior)
{
    // The column holds 255 characters; a longer note is refused rather than cut.
    if (ANota.size() > 255)
        throw zv::Exception(QStringLiteral("La nota no puede tener más de 255 caracteres."));
    // Anterior carries the note as the editor first read it; the statement behind fdqEntregaNota
    // takes it with the new text and the delivery id.
    fdqEntregaNota.setParam(QStringLiteral("Notas"), ANota);
    fdqEntregaNota.setParam(QStringLiteral("id"), AIDEntrega);
    fdqEntregaNota.setParam(QStringLiteral("Anterior"), AAnterior);
    // A count of exactly 1 ends here. Any other count re-reads the row to tell a deleted delivery
    // from a changed note.
    if (fdqEntregaNota.execute() == 1)
        return;
    QSqlQuery q =
        fdcMain().exec(QStringLiteral("select Notas from Pedidos_Embarques where id_pedido_embarque = :id"),
                       {{QStringLiteral("id"), AIDEntrega}});
    if (!q.next())
        throw EDocumentoNoEncontrado(kEntregaSinRegistro.arg(AIDEntrega));
    const QString actual = q.value(0).toString();
    // The current text is raised with the message, so the window can show it while keeping the
    // user's unsaved text.
    throw ENotaCambiada(kNotaCambiada.arg(actual), actual);
}
