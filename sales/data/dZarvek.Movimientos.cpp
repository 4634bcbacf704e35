/*
 * Builds the sales data module's datasets for deliveries, internal movements, the service
 * calendar, order commissions and production, plus the operations that open them. The constructor
 * gives every dataset the base module's main connection, then the Definir functions set their SQL,
 * fields, master links and handlers. Header and detail pairs open through AbrirDocumento, detail
 * after header. The commission handlers keep a row's percentage and amount consistent and remember
 * the last accepted pair, which RecordarComision resets on scroll and on cancel. RevisarComisiones
 * checks every changed row before a save.
 */
#include "sales/data/dZarvek.Movimientos.h"

#include "foundation/Kavro.Strings.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <iterator>

using zv::data::Dataset;
using zv::data::Field;
using zv::data::FieldType;
using zv::data::ListColumn;
using zv::data::ListColumnType;
using zv::data::ParamType;

namespace {

// The date-and-time form used by the editable date fields below; the lists and production use
// date-only forms instead.
const QString kFechaHora = QStringLiteral("dd-mmm-yyyy hh:mm ampm");
// Amounts as the order lists show them.
const QString kMoneda = QStringLiteral("$ #,###,##0.00");

// Base of the delivery list, holding only rows that have a folio. AbrirListaEntregas adds
// kListaEntregasPedido on a new line when it is given an order.
const QString kListaEntregas =
    QStringLiteral("select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) ");
const QString kListaEntregasPedido = QStringLiteral(" and (id_pedido = :id_pedido)");

// These are the texts of EComisionInvalida; kComisionDePedido puts the order's folio in front of
// one of the other two.
const QString kComisionExcedida = QStringLiteral("La comisión no puede exceder el total.");
const QString kComisionNegativa = QStringLiteral("La comisión no puede ser negativa.");
const QString kComisionDePedido = QStringLiteral("Pedido %1: %2");
// %1 is the folio, and %2 is the percentage as its field displays it.
const QString kComisionRecalculada = QStringLiteral(
    "El total del pedido %1 cambió mientras la lista estaba abierta: la comisión del %2 se calculó de "
    "nuevo sobre el total actual. Revísela y cierre otra vez para guardar.");

// The one limit of a commission, whichever of its two columns was typed: never negative, and below
// the order's total (no commission at all is always allowed).
void ComprobarComision(zv::Currency AComision, zv::Currency ATotal)
{
    if (AComision < zv::Currency())
        throw EComisionInvalida(kComisionNegativa);
    // With a total of 1,000.00: -1.00 is refused as negative, 1,000.00 or more is refused as
    // exceeding, and 999.99 and 0 pass. With a total of 0, only a commission of 0 passes.
    if (!AComision.isZero() && AComision >= ATotal)
        throw EComisionInvalida(kComisionExcedida);
}
// %1 is the id that was asked for; AbrirDocumento fills it in.
const QString kEntregaNoEncontrada = QStringLiteral("No se encontró la entrega %1.");
const QString kInternaNoEncontrada = QStringLiteral("No se encontró el movimiento interno %1.");

// Only name, type and findability are set here. Every other setting keeps ListColumn's default,
// and callers change it on the returned copy.
ListColumn columna(const QString& nombre, ListColumnType tipo, bool buscable = false)
{
    ListColumn c;
    c.name = nombre;
    c.type = tipo;
    c.findable = buscable;
    return c;
}

// Columns shared by the two views of internal movements.
QList<ListColumn> columnasInternas()
{
    using T = ListColumnType;
    // smqSalidasInternas and smqEntradasInternas both take this list, so a change here shows in
    // both lists.
    return {columna("id_salidainterna", T::Integer),
            columna("StatusTexto", T::Text, true),
            columna("Tipo", T::Text, true),
            columna("Folio", T::Integer, true),
            columna("Fecha", T::DateTime),
            columna("Fecha_Retorno", T::DateTime),
            columna("Transporte", T::Text, true),
            columna("Placas", T::Text, true),
            columna("Conductor", T::Text, true),
            columna("Destinatario", T::Memo, true),
            columna("Observaciones", T::Memo),
            columna("Factura", T::Text),
            columna("Fecha_Autorizacion", T::DateTime),
            columna("Notas", T::Text),
            columna("UID", T::Text),
            columna("Status", T::Integer),
            columna("Es_Entrada", T::Boolean)};
}

QList<ListColumn> columnasEntregas()
{
    using T = ListColumnType;
    // Destinatario is a memo column that the list can search but can neither sort nor filter.
    ListColumn destinatario = columna("Destinatario", T::Memo, true);
    destinatario.sortable = false;
    destinatario.filterable = false;
    ListColumn fecha = columna("Fecha", T::DateTime);
    // The list shows the delivery date without the time that kFechaHora adds in the editing
    // dataset.
    fecha.displayFormat = QStringLiteral("dd-mmm-yyyy");
    ListColumn folioPedido = columna("FolioPedido", T::Integer, true);
    folioPedido.caption = QStringLiteral("Pedido");
    return {columna("id_pedido_embarque", T::Integer),
            columna("id_pedido", T::Integer),
            columna("Status", T::Integer),
            [] {
                ListColumn c = columna("StatusTexto", T::Text, true);
                c.caption = QStringLiteral("Status");
                return c;
            }(),
            columna("Tipo", T::Text, true),
            columna("Folio", T::Integer, true),
            fecha,
            columna("Transporte", T::Text, true),
            columna("Placas", T::Text, true),
            columna("Conductor", T::Text, true),
            columna("Observaciones", T::Memo),
            destinatario,
            columna("Factura", T::Text),
            columna("id_cliente", T::Integer),
            folioPedido,
            columna("Razon_Social", T::Text, true),
            columna("Fecha_Autorizacion", T::DateTime),
            columna("Notas", T::Text)};
}

void identidad(Dataset& ds, const QString& nombre)
{
    // This is the key of every editable dataset: a 64-bit auto-increment value the user cannot
    // type.
    ds.addField(nombre, FieldType::Int64).setKey().setAutoIncrement().setReadOnly();
}

} // namespace

// %1 is the id asked for. AbrirCalendario uses this text both for a negative id and, through
// AbrirDocumento, for an id that is not found.
const QString kEventoNoEncontrado = QStringLiteral("No se encontró el evento %1.");

// AbrirListaEntregas replaces this select with one built on kListaEntregas before it opens the
// list. The two internal lists keep their selects as given here.
TdmZarvekMovimientos::TdmZarvekMovimientos(TdmBase& ABase)
    : smqEntregas(ABase.fdcMain(),
                  QStringLiteral("select * from vw_lista_pedidosembarque with (nolock) where id_pedido = 0"),
                  QStringLiteral("id_pedido_embarque"), columnasEntregas()),
      fdqEntregaNota(
          &ABase.fdcMain(),
          // Only over the note the user saw: another workstation's note is never overwritten unseen.
          {QStringLiteral("update Pedidos_Embarques set Notas = :Notas where id_pedido_embarque = :id "
                          "and coalesce(Notas, '') = coalesce(:Anterior, '')")}),
      smqSalidasInternas(ABase.fdcMain(), QStringLiteral("select * from vw_salidas_internas with (nolock)"),
                         QStringLiteral("id_salidainterna"), columnasInternas()),
      smqEntradasInternas(ABase.fdcMain(),
                          QStringLiteral("select * from vw_entradas_internas with (nolock)\n"),
                          QStringLiteral("id_salidainterna"), columnasInternas()),
      FBase(ABase), FReloj(&QDateTime::currentDateTime)
{
    // Datasets and lists are children of the module, so its catalogue can be listed (they still die as
    // members).
    smqEntregas.setObjectName(QStringLiteral("smqEntregas"));
    smqSalidasInternas.setObjectName(QStringLiteral("smqSalidasInternas"));
    smqEntradasInternas.setObjectName(QStringLiteral("smqEntradasInternas"));
    for (zv::data::ServerListSource* lista : {&smqEntregas, &smqSalidasInternas, &smqEntradasInternas})
        lista->setParent(&ABase);
    // All eleven datasets share the base module's main connection.
    for (Dataset* ds : {&fdqEntregas, &fdqEntregasDetalle, &fdqClientesDirecciones, &fdqClientePedido,
                        &fdqSalidasInternas, &fdqSalidasInternasDetalle, &fdqCalendario,
                        &fdqCalendarioPersonal, &fdqPersonal, &fdqComisiones, &fdqProduccion}) {
        ds->setConnection(&ABase.fdcMain());
        ds->setParent(&ABase);
    }
    // Controls bound to these three sources do not start an edit on their own when the user types
    // into them.
    for (zv::data::DataSource* consulta : {&dtsClientesDirecciones, &dtsPersonal, &dtsProduccion})
        consulta->setAutoEdit(false);
    // Each Definir links masters only between datasets of its own group, so their order among
    // themselves does not matter.
    DefinirEntregas();
    DefinirInternas();
    DefinirCalendario();
    DefinirComisiones();
    DefinirProduccion();
}

TdmZarvekMovimientos::~TdmZarvekMovimientos() = default;

// An empty function puts back the system clock; fdqCalendarioNewRecord reads the time through
// FReloj.
void TdmZarvekMovimientos::SetReloj(TReloj AReloj)
{
    FReloj = AReloj ? std::move(AReloj) : TReloj(&QDateTime::currentDateTime);
}

// ------------------------------------------------------------------------------------------ catalogue

void TdmZarvekMovimientos::DefinirEntregas()
{
    // Header of a delivery: one row read by its key, with changes cached until applied.
    auto& e = fdqEntregas;
    e.setSql(
        QStringLiteral("select * from Pedidos_Embarques where id_pedido_embarque = :id_pedido_embarque"));
    e.addParam(QStringLiteral("id_pedido_embarque"), ParamType::Int64);
    e.setUpdateTable(QStringLiteral("Pedidos_Embarques"));
    e.setDescription(QStringLiteral("Entrega o salida"));
    e.setCachedUpdates(true);
    identidad(e, QStringLiteral("id_pedido_embarque"));
    e.addField(QStringLiteral("id_pedido"), FieldType::Int64);
    e.addField(QStringLiteral("Folio"), FieldType::Int64);
    e.addField(QStringLiteral("Fecha"), FieldType::DateTime).setDisplayFormat(kFechaHora);
    e.addField(QStringLiteral("Transporte"), FieldType::String, 50);
    e.addField(QStringLiteral("Placas"), FieldType::String, 10);
    e.addField(QStringLiteral("Conductor"), FieldType::String, 100);
    e.addField(QStringLiteral("Observaciones"), FieldType::Memo);
    e.addField(QStringLiteral("Destinatario"), FieldType::Memo);
    e.addField(QStringLiteral("Factura"), FieldType::String, 20);
    e.addField(QStringLiteral("Tipo"), FieldType::String, 20);
    e.addField(QStringLiteral("Fecha_Autorizacion"), FieldType::DateTime).setDisplayFormat(kFechaHora);
    e.addField(QStringLiteral("Status"), FieldType::Int16);
    e.addField(QStringLiteral("id_cliente"), FieldType::Int64);
    e.addField(QStringLiteral("Notas"), FieldType::String, 255);

    auto& d = fdqEntregasDetalle;
    d.setSql(QStringLiteral(
        "select * from Pedidos_EmbarquesDetalle where id_pedido_embarque = :id_pedido_embarque"));
    d.addParam(QStringLiteral("id_pedido_embarque"), ParamType::Int64);
    d.setUpdateTable(QStringLiteral("Pedidos_EmbarquesDetalle"));
    d.setDescription(QStringLiteral("Partidas de la entrega o salida"));
    d.setCachedUpdates(true);
    identidad(d, QStringLiteral("id_pedido_embarquedetalle"));
    d.addField(QStringLiteral("id_pedido_embarque"), FieldType::Int64);
    d.addField(QStringLiteral("id_pedido"), FieldType::Int64);
    d.addField(QStringLiteral("Partida"), FieldType::Int32);
    d.addField(QStringLiteral("Cantidad"), FieldType::Int32);
    d.addField(QStringLiteral("Descripcion"), FieldType::Memo);
    d.onNewRecord = [this](Dataset& ds) { fdqEntregasDetalleNewRecord(ds); };
    // The items' id_pedido_embarque parameter comes from the header's field of the same name.
    d.setMaster(&fdqEntregas, {"id_pedido_embarque"});

    // The header is added before its items.
    fsaEntregas.add(&fdqEntregas);
    fsaEntregas.add(&fdqEntregasDetalle);

    auto& c = fdqClientesDirecciones;
    // Only active addresses with a non-blank Domicilio are read, ordered by Descripcion, and the
    // dataset cannot be changed.
    c.setSql(QStringLiteral(
        "select * from vw_clientes_direcciones with (NoLock) where ( (not (Domicilio is null)) "
        "and (LTrim(RTrim(Domicilio)) <> '') ) and (id_cliente = :id_cliente) and Status = 1 "
        "order by Descripcion"));
    c.addParam(QStringLiteral("id_cliente"), ParamType::Int64);
    c.setReadOnly(true);
    c.addField(QStringLiteral("id_cliente"), FieldType::Int64);
    c.addField(QStringLiteral("id_clientedireccion"), FieldType::Int64).setRequired();
    c.addField(QStringLiteral("Razon_Comercial"), FieldType::String, 100);
    c.addField(QStringLiteral("Razon_Social"), FieldType::String, 100);
    c.addField(QStringLiteral("Descripcion"), FieldType::String, 50);
    c.addField(QStringLiteral("Domicilio"), FieldType::String, 333);
    c.addField(QStringLiteral("Contacto"), FieldType::String, 100);
    c.addField(QStringLiteral("Telefonos"), FieldType::String, 50);
    c.addField(QStringLiteral("Celular"), FieldType::String, 20);
    c.addField(QStringLiteral("Mail"), FieldType::String, 100);

    auto& p = fdqClientePedido;
    p.setSql(QStringLiteral("select id_cliente from Pedidos with (nolock) where id_pedido = :id_pedido"));
    p.addParam(QStringLiteral("id_pedido"), ParamType::Int64);
    p.setReadOnly(true);
    p.addField(QStringLiteral("id_cliente"), FieldType::Int64);
}

void TdmZarvekMovimientos::DefinirInternas()
{
    auto& s = fdqSalidasInternas;
    // Same shape as the delivery header, plus UID and Es_Entrada, which
    // fdqSalidasInternasNewRecord fills in.
    s.setSql(QStringLiteral("select * from Salidas_Internas where id_salidainterna = :id_salidainterna"));
    s.addParam(QStringLiteral("id_salidainterna"), ParamType::Int64);
    s.setUpdateTable(QStringLiteral("Salidas_Internas"));
    s.setDescription(QStringLiteral("Salida o entrada interna"));
    s.setCachedUpdates(true);
    identidad(s, QStringLiteral("id_salidainterna"));
    s.addField(QStringLiteral("UID"), FieldType::Guid);
    s.addField(QStringLiteral("Folio"), FieldType::Int64);
    s.addField(QStringLiteral("Fecha"), FieldType::DateTime).setDisplayFormat(kFechaHora);
    s.addField(QStringLiteral("Fecha_Retorno"), FieldType::DateTime).setDisplayFormat(kFechaHora);
    s.addField(QStringLiteral("Transporte"), FieldType::String, 50);
    s.addField(QStringLiteral("Placas"), FieldType::String, 10);
    s.addField(QStringLiteral("Conductor"), FieldType::String, 100);
    s.addField(QStringLiteral("Observaciones"), FieldType::Memo);
    s.addField(QStringLiteral("Destinatario"), FieldType::Memo);
    s.addField(QStringLiteral("Factura"), FieldType::String, 20);
    s.addField(QStringLiteral("Tipo"), FieldType::String, 20);
    s.addField(QStringLiteral("Status"), FieldType::Int16);
    s.addField(QStringLiteral("Fecha_Autorizacion"), FieldType::DateTime).setDisplayFormat(kFechaHora);
    s.addField(QStringLiteral("Notas"), FieldType::String, 255);
    s.addField(QStringLiteral("Es_Entrada"), FieldType::Boolean);
    s.onNewRecord = [this](Dataset& ds) { fdqSalidasInternasNewRecord(ds); };

    auto& d = fdqSalidasInternasDetalle;
    d.setSql(
        QStringLiteral("select * from Salidas_InternasDetalle where id_salidainterna = :id_salidainterna"));
    d.addParam(QStringLiteral("id_salidainterna"), ParamType::Int64);
    d.setUpdateTable(QStringLiteral("Salidas_InternasDetalle"));
    d.setDescription(QStringLiteral("Partidas de la salida o entrada interna"));
    d.setCachedUpdates(true);
    identidad(d, QStringLiteral("id_salidainternadetalle"));
    d.addField(QStringLiteral("id_salidainterna"), FieldType::Int64);
    d.addField(QStringLiteral("UID"), FieldType::Guid);
    d.addField(QStringLiteral("Partida"), FieldType::Int32);
    d.addField(QStringLiteral("Cantidad"), FieldType::Int32);
    d.addField(QStringLiteral("Descripcion"), FieldType::Memo);
    // Items carry the header's UID as well as its id.
    d.onNewRecord = [this](Dataset& ds) { fdqSalidasInternasDetalleNewRecord(ds); };
    d.setMaster(&fdqSalidasInternas, {"id_salidainterna"});

    fsaInternas.add(&fdqSalidasInternas);
    fsaInternas.add(&fdqSalidasInternasDetalle);
}

void TdmZarvekMovimientos::DefinirCalendario()
{
    auto& c = fdqCalendario;
    c.setSql(QStringLiteral("select * from calendario_servicios where id_calendarioservicio = :id"));
    c.addParam(QStringLiteral("id"), ParamType::Int64);
    c.setUpdateTable(QStringLiteral("calendario_servicios"));
    c.setDescription(QStringLiteral("Evento del calendario"));
    c.setCachedUpdates(true);
    identidad(c, QStringLiteral("id_calendarioservicio"));
    c.addField(QStringLiteral("id_usuario"), FieldType::Int64);
    c.addField(QStringLiteral("ID"), FieldType::Int64);
    c.addField(QStringLiteral("Fecha_Inicio"), FieldType::DateTime).setDisplayFormat(kFechaHora);
    c.addField(QStringLiteral("Fecha_Fin"), FieldType::DateTime).setDisplayFormat(kFechaHora);
    c.addField(QStringLiteral("EventType"), FieldType::Int32);
    c.addField(QStringLiteral("Options"), FieldType::Int32);
    c.addField(QStringLiteral("Titulo"), FieldType::String, 150);
    c.addField(QStringLiteral("Notas"), FieldType::Memo);
    c.addField(QStringLiteral("Color"), FieldType::Int32);
    c.addField(QStringLiteral("Location"), FieldType::String, 255);
    c.addField(QStringLiteral("State"), FieldType::Int32);
    c.onNewRecord = [this](Dataset& ds) { fdqCalendarioNewRecord(ds); };

    auto& p = fdqCalendarioPersonal;
    p.setSql(QStringLiteral("select * from Calendario_Servicios_Personal where id_calendarioservicio = :id"));
    p.addParam(QStringLiteral("id"), ParamType::Int64);
    p.setUpdateTable(QStringLiteral("Calendario_Servicios_Personal"));
    p.setDescription(QStringLiteral("Personal del evento"));
    p.setCachedUpdates(true);
    identidad(p, QStringLiteral("id_calendariopersonal"));
    p.addField(QStringLiteral("id_calendarioservicio"), FieldType::Int64);
    p.addField(QStringLiteral("id_personal"), FieldType::Int64);
    p.addField(QStringLiteral("id_usuario"), FieldType::Int64);
    p.addField(QStringLiteral("Notas"), FieldType::String, 255);
    p.onNewRecord = [this](Dataset& ds) { fdqCalendarioPersonalNewRecord(ds); };
    // The detail's query takes :id, so this link names that parameter in addition to the key field
    // on both sides.
    p.setMaster(&fdqCalendario, {{"id", "id_calendarioservicio", "id_calendarioservicio"}});

    fsaCalendario.add(&fdqCalendario);
    fsaCalendario.add(&fdqCalendarioPersonal);

    // The staff list is read whole and never edited; AbrirCalendario opens it once and leaves it
    // open.
    fdqPersonal.setSql(QStringLiteral("select * from vw_personal order by NombreCompleto"));
    fdqPersonal.setCanInsert(false);
    fdqPersonal.setCanModify(false);
    fdqPersonal.setCanDelete(false);
}

void TdmZarvekMovimientos::DefinirComisiones()
{
    // No SQL is set here: AbrirComisiones sets it on every open, with or without the seller
    // filter. Rows can only be edited, and the edits go to Pedidos.
    auto& c = fdqComisiones;
    c.setUpdateTable(QStringLiteral("Pedidos"));
    c.setDescription(QStringLiteral("Comisión del pedido"));
    c.setCachedUpdates(true);
    c.setCanInsert(false);
    c.setCanDelete(false);
    c.addField(QStringLiteral("id_pedido"), FieldType::Int64).setKey().setReadOnly().setHidden();
    c.addField(QStringLiteral("Folio"), FieldType::Int64);
    c.addField(QStringLiteral("Fecha"), FieldType::DateTime);
    c.addField(QStringLiteral("Razon_Social"), FieldType::String, 100);
    c.addField(QStringLiteral("Moneda"), FieldType::String, 20);
    c.addField(QStringLiteral("Total"), FieldType::Currency).setDisplayFormat(kMoneda);
    c.addField(QStringLiteral("Saldo"), FieldType::Currency).setDisplayFormat(kMoneda);
    c.addField(QStringLiteral("Es_Comercializacion"), FieldType::Boolean);
    // Changing the percentage recomputes the amount, and changing the amount clears the
    // percentage, through the two handlers below.
    c.addField(QStringLiteral("Porcentaje_Comision"), FieldType::Decimal)
        .setPrecision(8)
        .setScale(2)
        .setDisplayFormat(QStringLiteral("0 %"))
        .onChange = [this](Field& f) { fdqComisionesPorcentaje_ComisionChange(f); };
    c.addField(QStringLiteral("Comision"), FieldType::Currency).setDisplayFormat(kMoneda).onChange =
        [this](Field& f) { fdqComisionesComisionChange(f); };
    c.addField(QStringLiteral("Comision_Pagada"), FieldType::Boolean);
    // The seller's name comes from the joined Usuarios table; it is shown but never written back
    // to Pedidos.
    c.addField(QStringLiteral("Nombre"), FieldType::String, 100)
        .setDisplayLabel(QStringLiteral("Vendedor"))
        .setReadOnly()
        .setInUpdate(false);
    // The refused amount is put back to what the row held before; these keep track of it.
    c.afterScroll = [this](Dataset&) { RecordarComision(); };
    c.afterCancel = [this](Dataset&) { RecordarComision(); };
}

void TdmZarvekMovimientos::DefinirProduccion()
{
    auto& p = fdqProduccion;
    // Reads one order's production runs, oldest first by Fecha.
    p.setSql({QStringLiteral("select id_produccion, Status, Folio, Fecha, Fecha_Produccion, Fecha_Promesa, "
                             "Fecha_Cierre, Avance"),
              QStringLiteral("from Produccion"), QStringLiteral("where id_pedido = :id_pedido"),
              QStringLiteral("order by Fecha")});
    p.addParam(QStringLiteral("id_pedido"), ParamType::Int64);
    const QString fecha = QStringLiteral("dd-mmm-yyyy ");
    p.addField(QStringLiteral("id_produccion"), FieldType::Int64).setKey().setReadOnly().setHidden();
    p.addField(QStringLiteral("Folio"), FieldType::Int64);
    p.addField(QStringLiteral("Fecha"), FieldType::DateTime).setDisplayFormat(fecha);
    p.addField(QStringLiteral("Fecha_Produccion"), FieldType::DateTime).setDisplayFormat(fecha);
    p.addField(QStringLiteral("Fecha_Promesa"), FieldType::DateTime).setDisplayFormat(fecha);
    p.addField(QStringLiteral("Fecha_Cierre"), FieldType::DateTime).setDisplayFormat(fecha);
    p.addField(QStringLiteral("Avance"), FieldType::Int32);
    p.addField(QStringLiteral("Status"), FieldType::Int16).onGetText =
        [this](const Field& f, QString& text, bool display) { fdqProduccionStatusGetText(f, text, display); };
}

// ---------------------------------------------------------------------------------------------- rules

void TdmZarvekMovimientos::fdqEntregasDetalleNewRecord(Dataset& DataSet)
{
    // This reads the header's current row, so items must be added while fdqEntregas is on the
    // delivery they belong to.
    DataSet[QStringLiteral("id_pedido")].setValue(fdqEntregas[QStringLiteral("id_pedido")].value());
}

void TdmZarvekMovimientos::fdqSalidasInternasNewRecord(Dataset& DataSet)
{
    // Each new internal movement gets a fresh GUID. Es_Entrada comes from FEsEntradaInterna, so
    // that must be set before inserting.
    DataSet[QStringLiteral("UID")].setAsString(KavroStrings.NewGUID(true));
    DataSet[QStringLiteral("Es_Entrada")].setAsBoolean(FEsEntradaInterna);
}

void TdmZarvekMovimientos::fdqSalidasInternasDetalleNewRecord(Dataset& DataSet)
{
    // Items share their header's UID.
    DataSet[QStringLiteral("UID")].setValue(fdqSalidasInternas[QStringLiteral("UID")].value());
}

void TdmZarvekMovimientos::fdqCalendarioNewRecord(Dataset& DataSet)
{
    // One reading of the clock, so the event lasts exactly one hour.
    const QDateTime ahora = FReloj();
    // Both the event and its staff rows are stamped with the base module's current user id.
    DataSet[QStringLiteral("id_usuario")].setAsLargeInt(FBase.IDUsuario());
    DataSet[QStringLiteral("Fecha_Inicio")].setAsDateTime(ahora);
    DataSet[QStringLiteral("Fecha_Fin")].setAsDateTime(ahora.addSecs(3600));
    // EventType, Options and State start at 0, so none of them is left null.
    DataSet[QStringLiteral("EventType")].setAsInteger(0);
    DataSet[QStringLiteral("Options")].setAsInteger(0);
    DataSet[QStringLiteral("State")].setAsInteger(0);
}

void TdmZarvekMovimientos::fdqCalendarioPersonalNewRecord(Dataset& DataSet)
{
    DataSet[QStringLiteral("id_usuario")].setAsLargeInt(FBase.IDUsuario());
}

void TdmZarvekMovimientos::fdqComisionesPorcentaje_ComisionChange(Field& Sender)
{
    Field& comision = fdqComisiones[QStringLiteral("Comision")];
    // Comision's own handler clears the percentage. Detaching it keeps the amount set below from
    // wiping out the percentage just typed.
    zv::data::ScopedDetach suelta(comision.onChange);
    // The amount is worked out from the row's current Total, through Currency::percent of the
    // typed value.
    const zv::Currency total = fdqComisiones[QStringLiteral("Total")].asCurrency();
    const zv::Currency nueva = total.percent(Sender.asCurrency().toDouble());
    try {
        ComprobarComision(nueva, total);
    } catch (...) {
        // The refused percentage must not stay in the row, or the next post would write it.
        zv::data::ScopedDetach propia(Sender.onChange);
        // FPorcentajeAceptado holds the value from the last accepted change or from
        // RecordarComision, and it may be null. The handler is detached so that restoring it does
        // not run this check again.
        Sender.setValue(FPorcentajeAceptado);
        // The refusal still reaches the caller after the field has been restored.
        throw;
    }
    comision.setAsCurrency(nueva);
    // Both remembered values move together, so a later refusal of either field puts back a
    // consistent pair.
    FComisionAceptada = comision.value();
    FPorcentajeAceptado = Sender.value();
}

void TdmZarvekMovimientos::fdqComisionesComisionChange(Field& Sender)
{
    Field& porcentaje = fdqComisiones[QStringLiteral("Porcentaje_Comision")];
    // Detached so that zeroing the percentage below does not recompute the amount from it and
    // overwrite what was typed.
    zv::data::ScopedDetach suelta(porcentaje.onChange);
    try {
        ComprobarComision(Sender.asCurrency(), fdqComisiones[QStringLiteral("Total")].asCurrency());
    } catch (...) {
        zv::data::ScopedDetach propia(Sender.onChange);
        Sender.setValue(FComisionAceptada);
        throw;
    }
    // An amount typed by hand no longer stands for a share of the total, so the percentage is set
    // to 0. RevisarComisiones then never recomputes this row's amount.
    porcentaje.setAsCurrency(zv::Currency());
    FComisionAceptada = Sender.value();
    FPorcentajeAceptado = porcentaje.value();
}

void TdmZarvekMovimientos::RevisarComisiones()
{
    Dataset& c = fdqComisiones;
    // There is nothing to check when the list is closed or was opened read-only for a seller.
    if (!c.active() || c.isReadOnly())
        return;
    // This comes before the loop moves the cursor off any row still being edited.
    c.checkBrowseMode();
    const QString campos[] = {QStringLiteral("Porcentaje_Comision"), QStringLiteral("Comision"),
                              QStringLiteral("Comision_Pagada")};
    // If a row throws, the cursor stays on that row.
    for (int i = 0; i < c.recordCount(); ++i) {
        c.moveTo(i);
        Field& porcentaje = c[campos[0]];
        Field& comision = c[campos[1]];
        // A field counts as changed when exactly one of its value and original value is null, or
        // when both are set and differ. Booleans are compared by truth and the rest as Currency,
        // so 5 and 5.00 count as equal.
        const auto cambio = [&](const QString& n) {
            const QVariant a = c[n].value();
            const QVariant b = c[n].originalValue();
            if (a.isNull() || b.isNull())
                return a.isNull() != b.isNull();
            return c[n].type() == FieldType::Boolean ? a.toBool() != b.toBool()
                                                     : c[n].asCurrency() != b.value<zv::Currency>();
        };
        const bool cambiada = std::any_of(std::begin(campos), std::end(campos), cambio);
        // Rows the user did not touch are skipped, so an untouched row over its limit does not
        // stop the others from being saved.
        if (!cambiada)
            continue;
        const zv::Currency total = c[QStringLiteral("Total")].asCurrency();
        const QString folio = c[QStringLiteral("Folio")].asString();
        // A percentage the user typed stands for that share of the total: after another user changed
        // the total, the amount worked out from the old one is worked out again and shown first.
        const zv::Currency pct = porcentaje.asCurrency();
        // For example, a percentage is typed while the total is 1,000.00, and another station then
        // changes the total to 1,200.00. The stored amount no longer equals total.percent of that
        // percentage, so it is worked out again. A zero percentage means the amount was typed by
        // hand, and it is left alone.
        if (!pct.isZero() && cambio(campos[0]) && comision.asCurrency() != total.percent(pct.toDouble())) {
            c.edit();
            try {
                // Setting the same percentage again runs fdqComisionesPorcentaje_ComisionChange,
                // which recomputes Comision from the current Total and checks it.
                porcentaje.setAsCurrency(pct);
                c.post();
            } catch (const EComisionInvalida& e) {
                // Cancel puts the row back as it was before this edit, and afterCancel then reads
                // the accepted pair again.
                c.cancel();
                throw EComisionInvalida(kComisionDePedido.arg(folio, e.message()));
            }
            // Even when the new amount passes, saving stops here so the user sees the new amount
            // and saves again.
            throw EComisionInvalida(kComisionRecalculada.arg(folio, porcentaje.displayText()));
        }
        try {
            // Rows whose percentage matched, or was zero, are held to the same limit as typed
            // amounts.
            ComprobarComision(comision.asCurrency(), total);
        } catch (const EComisionInvalida& e) {
            throw EComisionInvalida(kComisionDePedido.arg(folio, e.message()));
        }
    }
}

void TdmZarvekMovimientos::fdqProduccionStatusGetText(const Field& Sender, QString& Text, bool DisplayText)
{
    // Only the display text is replaced; the edit text keeps the plain number.
    if (!DisplayText)
        return;
    switch (Sender.asInteger()) {
    case 0:
        Text = QStringLiteral("En produccion");
        break;
    case 1:
        Text = QStringLiteral("Cerrado");
        break;
    case 2:
        Text = QStringLiteral("Cancelado");
        break;
    default:
        Text = QStringLiteral("<ERROR>");
    }
}

void TdmZarvekMovimientos::RecordarComision()
{
    // On an empty list both remembered values become null, and a later refusal restores that null
    // as an empty field.
    const bool vacia = fdqComisiones.isEmpty();
    FComisionAceptada = vacia ? QVariant() : fdqComisiones[QStringLiteral("Comision")].value();
    FPorcentajeAceptado = vacia ? QVariant() : fdqComisiones[QStringLiteral("Porcentaje_Comision")].value();
}

// ---------------------------------------------------------------------------------- opening operations

void TdmZarvekMovimientos::AbrirListaEntregas(qint64 AID)
{
    // Closing first lets the new base select take effect when the list opens. An AID of 0 or below
    // lists every delivery that has a folio.
    smqEntregas.close();
    // For example, AID 42 adds "and (id_pedido = :id_pedido)" on its own line, with 42 bound to
    // the parameter.
    if (AID > 0)
        smqEntregas.setBaseSelect(kListaEntregas + u'\n' + kListaEntregasPedido,
                                  {{QStringLiteral("id_pedido"), AID}});
    else
        smqEntregas.setBaseSelect(kListaEntregas);
    smqEntregas.open();
}

void TdmZarvekMovimientos::AbrirDocumento(Dataset& ADocumento, Dataset& ADetalle, qint64 AID,
                                          const QString& AMensaje)
{
    // The detail closes before the header and opens after it, so it reads the header's current
    // key.
    ADetalle.close();
    ADocumento.close();
    // Each document dataset has a single parameter, its key, so the first parameter is the one
    // set.
    ADocumento.params().front().value = AID;
    ADocumento.open();
    // AID 0 opens an empty header for a new document. A positive AID with no row is closed again
    // and reported, with AMensaje's %1 set to the id.
    if (AID > 0 && ADocumento.isEmpty()) {
        // Editing an empty document would start a new one under the caller's feet.
        ADocumento.close();
        throw EDocumentoNoEncontrado(AMensaje.arg(AID));
    }
    ADetalle.open();
}

void TdmZarvekMovimientos::AbrirEntregasEdicion(qint64 AID)
{
    AbrirDocumento(fdqEntregas, fdqEntregasDetalle, AID, kEntregaNoEncontrada);
    // AbrirListaDirecciones skips its work while the addresses stay open for the same client.
    // Closing them here makes the next call reload them even for that client.
    fdqClientesDirecciones.close();
}

void TdmZarvekMovimientos::AbrirListaDirecciones(qint64 AIDCliente)
{
    if (fdqClientesDirecciones.active() && FIDClienteDirecciones == AIDCliente)
        return;
    zv::log::info(QStringLiteral("Abriendo direcciones"));
    fdqClientesDirecciones.close();
    fdqClientesDirecciones.params().front().value = AIDCliente;
    fdqClientesDirecciones.open();
    FIDClienteDirecciones = AIDCliente;
}

std::optional<qint64> TdmZarvekMovimientos::LeerClientePedido(qint64 AIDPedido)
{
    // The query is closed before the id is set and again after reading, so it never stays open
    // between calls.
    fdqClientePedido.close();
    fdqClientePedido.params().front().value = AIDPedido;
    fdqClientePedido.open();
    std::optional<qint64> cliente;
    if (!fdqClientePedido.isEmpty())
        cliente = fdqClientePedido.fieldAt(0).asLargeInt();
    fdqClientePedido.close();
    return cliente;
}

qint64 TdmZarvekMovimientos::ClientePedido(qint64 AIDPedido)
{
    // Returns 0 when the order does not exist.
    return LeerClientePedido(AIDPedido).value_or(0);
}

bool TdmZarvekMovimientos::ExistePedido(qint64 AIDPedido)
{
    // True when the order row exists, whatever its client.
    return LeerClientePedido(AIDPedido).has_value();
}

void TdmZarvekMovimientos::AbrirInternas(qint64 AID)
{
    AbrirDocumento(fdqSalidasInternas, fdqSalidasInternasDetalle, AID, kInternaNoEncontrada);
}

void TdmZarvekMovimientos::AbrirSalidasInternas()
{
    // Each call closes and reopens the list, so it is read again even when it is already open.
    smqSalidasInternas.close();
    smqSalidasInternas.open();
}

void TdmZarvekMovimientos::AbrirEntradasInternas()
{
    smqEntradasInternas.close();
    smqEntradasInternas.open();
}

void TdmZarvekMovimientos::AbrirProduccion(qint64 AIDPedido)
{
    fdqProduccion.close();
    fdqProduccion.params().front().value = AIDPedido;
    fdqProduccion.open();
}

void TdmZarvekMovimientos::AbrirCalendario(qint64 AID)
{
    // 0 starts a new event; no event has an id below it.
    if (AID < 0)
        throw EDocumentoNoEncontrado(kEventoNoEncontrado.arg(AID));
    // The staff list is opened only once and kept open for the life of the module.
    fdqPersonal.openIfClosed();
    AbrirDocumento(fdqCalendario, fdqCalendarioPersonal, AID, kEventoNoEncontrado);
}

void TdmZarvekMovimientos::AbrirComisiones()
{
    // Read once and used for the filter, the read-only state and auto-edit alike, so the three
    // cannot disagree.
    const bool administrador = FBase.Usuario().Administrador();
    fdqComisiones.close();
    // Only open orders are read: Status below 3 and commission not yet paid, with null counting as
    // unpaid.
    QStringList sql{
        // Every column qualified: Usuarios may carry columns of the same names.
        QStringLiteral(
            "select p.id_pedido, p.id_usuariovendedor, p.Fecha, p.Folio, p.Razon_Social, p.Moneda, "
            "p.Total, p.Saldo, p.Es_Comercializacion, p.Porcentaje_Comision, p.Comision, "
            "p.Comision_Pagada, u.Nombre"),
        QStringLiteral("from Pedidos p"),
        QStringLiteral("  left join Usuarios u on p.id_usuariovendedor = u.id_usuario"),
        QStringLiteral(
            "where (p.Status < 3) and ( (p.Comision_Pagada is null) or (p.Comision_Pagada = 0) )  ")};
    // Cleared every time because only a seller's query has a parameter; otherwise an
    // administrator's open that follows a seller's would carry :id along.
    fdqComisiones.params().clear();
    if (!administrador) {
        // A seller sees only the orders sold by them.
        sql << QStringLiteral("  and (p.id_usuariovendedor = :id)");
        // For example, a seller whose IDUsuario is 7 gets the filter line with :id bound to 7.
        fdqComisiones.addParam(QStringLiteral("id"), ParamType::Int64).value = qint64(FBase.IDUsuario());
    }
    sql << QStringLiteral("order by p.Folio");
    fdqComisiones.setSql(sql);
    // Rights are held by the data, not only by the grid: a seller's rows cannot be changed.
    fdqComisiones.setReadOnly(!administrador);
    fdqComisiones.open();
    // Bound controls start an edit on typing only for administrators, which matches the read-only
    // dataset a seller gets.
    dtsComisiones.setAutoEdit(administrador);
}
