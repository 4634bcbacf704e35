// The rules of the order document: new-row defaults, checks before post, line amounts, totals, the
// type and commercial flag, the folio text, and what a client or a product change fills in.
#include "sales/data/dZarvek.h"
#include "foundation/Kavro.Mensajes.h"
#include "platform/data/Currency.h"

using zv::Currency;
using zv::data::Dataset;
using zv::data::Field;

namespace {

const QString kTipoMateriaPrima = QStringLiteral("MP");
// "Comercializacion" as the catalogue's 14-character type column holds it.
const QString kTipoComercializado = QStringLiteral("Comercializaci");
const QString kPreguntaPartidas =
    QString::fromUtf8("¿Desea cargar las partidas y subpartidas de la maquina?");
const QString kTituloProductos = QStringLiteral("Productos");
const QString kArticuloAmbiguo =
    QString::fromUtf8("El id %1 es de un producto y de una materia prima; elija el artículo en el catálogo.");

// Closes a look-up however the rule that walked it ends.
class CierraAlSalir {
public:
    explicit CierraAlSalir(Dataset& d) : d_(d) {}
    ~CierraAlSalir() { d_.close(); }
    CierraAlSalir(const CierraAlSalir&) = delete;
    CierraAlSalir& operator=(const CierraAlSalir&) = delete;

private:
    Dataset& d_;
};

// The order's totals once the line being edited is posted; raises when one would not fit an amount,
// so the line is refused before the order holds a total it cannot save.
void ComprobarTotales(const Dataset& lineas, const Dataset& pedido)
{
    const QVariant importe = lineas.pendingAggregate(QStringLiteral("TotalImporte"));
    lineas.pendingAggregate(QStringLiteral("TotalDescuento"));
    const Currency subtotal = importe.isNull() ? Currency() : importe.value<Currency>();
    const Currency iva =
        Currency::fromDouble(subtotal.toDouble() * (pedido["Porcentaje_IVA"].asCurrency().toDouble() / 100));
    (void)(subtotal + iva);
}

// Whether a line's element link holds the element's id (a provisional one included).
bool MismoElemento(const QVariant& ALinea, const QVariant& AElemento)
{
    return !ALinea.isNull() && !AElemento.isNull() && ALinea.toLongLong() == AElemento.toLongLong();
}

} // namespace

void TdmZarvek::EnEdicion(Dataset& ADataSet)
{
    if (!ADataSet.isEditing())
        ADataSet.edit();
}

void TdmZarvek::CalcularTotales()
{
    EnEdicion(fdqPedidos);
    const QVariant importe = fdqDetalle.aggregate(QStringLiteral("TotalImporte"));
    const QVariant descuento = fdqDetalle.aggregate(QStringLiteral("TotalDescuento"));
    fdqPedidos["Subtotal"].setAsCurrency(importe.isNull() ? Currency() : importe.value<Currency>());
    fdqPedidos["DESCUENTO"].setAsCurrency(descuento.isNull() ? Currency() : descuento.value<Currency>());
}

void TdmZarvek::fdqPedidosSubtotalChange(Field& Sender)
{
    Dataset& d = Sender.dataset();
    d["IVA"].setAsFloat(d["Subtotal"].asCurrency().toDouble() *
                        (d["Porcentaje_IVA"].asCurrency().toDouble() / 100));
}

void TdmZarvek::fdqPedidosIVAChange(Field& Sender)
{
    Dataset& d = Sender.dataset();
    d["Total"].setAsCurrency(d["Subtotal"].asCurrency() + d["IVA"].asCurrency());
}

void TdmZarvek::fdqPedidosTipoChange(Field& Sender)
{
    Sender.dataset()["Es_Comercializacion"].setAsBoolean(Sender.isNull() || Sender.asInteger() == 0);
}

void TdmZarvek::fdqPedidosEs_ComercializacionChange(Field& Sender)
{
    Field& tipo = Sender.dataset()["Tipo"];
    if (Sender.asBoolean() && (tipo.isNull() || tipo.asInteger() != 0))
        tipo.setAsInteger(0);
}

void TdmZarvek::fdqPedidosFolioGetText(const Field& Sender, QString& Text, bool)
{
    Text = Sender.isNull() ? QString() : QString::number(Sender.asLargeInt());
    const QString sufijo = Sender.dataset()["Sufijo"].asString();
    if (!sufijo.isEmpty())
        Text += QStringLiteral("-") + sufijo;
}

void TdmZarvek::fdqPedidosid_clienteChange(Field& Sender)
{
    Dataset& pedido = Sender.dataset();
    fdqClientes.openIfClosed();
    if (Sender.isNull() || !fdqClientes.locate(QStringLiteral("id_cliente"), Sender.asLargeInt()))
        return;
    for (const char* n : {"Razon_Social", "RFC"})
        pedido[QString::fromLatin1(n)].setAsString(fdqClientes[QString::fromLatin1(n)].asString());

    fdqDomicilios.close();
    fdqDomicilios.setParam(QStringLiteral("id"), Sender.asLargeInt());
    fdqDomicilios.open();
    // With no address row every field reads empty, which clears the order's address.
    for (const char* n : {"Calle", "Exterior", "Interior", "Colonia", "Municipio", "Estado", "Pais", "CP"})
        pedido[QString::fromLatin1(n)].setAsString(fdqDomicilios[QString::fromLatin1(n)].asString());
    fdqDomicilios.close();

    for (const char* n : {"Telefonos", "Contacto", "Celular", "Mail"})
        pedido[QString::fromLatin1(n)].setAsString(fdqClientes[QString::fromLatin1(n)].asString());
}

void TdmZarvek::fdqDetalleNewRecord(Dataset& DataSet)
{
    DataSet["id_pedido"].setValue(fdqPedidos["id_pedido"].value());
    if (FUIDPedido.isEmpty())
        DataSet["UID"].clear();
    else
        DataSet["UID"].setAsString(FUIDPedido);
    if (Field* moneda = DataSet.findField(QStringLiteral("Moneda")))
        moneda->setValue(fdqPedidos["Moneda"].value());
    if (Field* cantidad = DataSet.findField(QStringLiteral("Cantidad")))
        cantidad->setAsInteger(1);
}

void TdmZarvek::fdqDetalleBeforePost(Dataset& DataSet)
{
    if (DataSet["id_pedido"].isNull())
        DataSet["id_pedido"].setValue(fdqPedidos["id_pedido"].value());
    DataSet["id_pedidoelemento"].setValue(fdqElementos.active() ? fdqElementos["id_pedidoelemento"].value()
                                                                : QVariant());
    if (DataSet["Cantidad"].asCurrency() <= Currency())
        throw zv::Exception(QStringLiteral("Indique la cantidad solicitada"));
    if (DataSet["Descripcion"].asString().isEmpty())
        throw zv::Exception(QStringLiteral("Indique el producto o su descripcion"));
    ComprobarTotales(DataSet, fdqPedidos);
}

void TdmZarvek::fdqDetalleAfterPost(Dataset&)
{
    CalcularTotales();
}

void TdmZarvek::fdqDetalleCantidadChange(Field& Sender)
{
    Dataset& d = Sender.dataset();
    const qint64 q = d["Cantidad"].asCurrency().raw();
    const double p = d["Precio_Unitario"].isNull() ? 0.0 : d["Precio_Unitario"].asFloat();
    const qint64 bruto = zv::roundHalfEven(double(q) * p, 0);
    const qint64 pct = d["Porcentaje_Descuento"].asCurrency().raw();
    const qint64 descuento = zv::roundHalfEven(double(bruto) * (double(pct) / 100) / 10000, 0);
    d["Descuento"].setAsCurrency(Currency::fromRaw(descuento));
    d["Importe"].setAsCurrency(Currency::fromRaw(bruto) - Currency::fromRaw(descuento));
}

void TdmZarvek::fdqDetalleImporteChange(Field& Sender)
{
    // The configured rate, read again each time; the order's own rate is the one its totals use.
    const double tasa = Config().PorcentajeIVA().toDouble();
    Sender.dataset()["IVA"].setAsFloat(Sender.asCurrency().toDouble() * (tasa / 100));
}

int TdmZarvek::PartidasDeElemento() const
{
    if (!fdqElementos.active() || fdqElementos.isEmpty() || !fdqDetalle.active())
        return 0;
    const QVariant elemento = fdqElementos["id_pedidoelemento"].value();
    const int campo = fdqDetalle["id_pedidoelemento"].index();
    // A line still being typed takes the current element when it is posted.
    const auto* nueva = fdqDetalle.state() == Dataset::State::Insert ? fdqDetalle.currentRow() : nullptr;
    int n = 0;
    for (int i = 0; i < fdqDetalle.recordCount(); ++i) {
        const QVariant v = fdqDetalle.valueAt(i, campo);
        if (MismoElemento(v, elemento) || (v.isNull() && fdqDetalle.rows()[size_t(i)] == nueva))
            ++n;
    }
    return n;
}

void TdmZarvek::fdqElementosBeforeDelete(Dataset& DataSet)
{
    if (!fdqDetalle.active())
        return;
    const QVariant elemento = DataSet["id_pedidoelemento"].value();
    Dataset& d = fdqDetalle;
    // A line being typed is posted first; under the current element it goes with it. A refusal
    // (a quantity of 0, no description) stops the deletion with its reason.
    d.checkBrowseMode();
    const int campo = d["id_pedidoelemento"].index();
    for (int i = d.recordCount() - 1; i >= 0; --i) {
        if (!MismoElemento(d.valueAt(i, campo), elemento))
            continue;
        d.moveTo(i);
        d.remove(); // its sub-items are details of the line and go with it
    }
}

void TdmZarvek::fdqSubpartidasNewRecord(Dataset& DataSet)
{
    if (FUIDPedido.isEmpty())
        DataSet["UID"].clear();
    else
        DataSet["UID"].setAsString(FUIDPedido);
}

void TdmZarvek::fdqSubpartidasBeforePost(Dataset& DataSet)
{
    if (DataSet["Descripcion"].asString().isEmpty())
        throw zv::Exception(QStringLiteral("La descripcion no puede estar en blanco"));
}

bool TdmZarvek::EsMateriaPrima(const QString& ATipo)
{
    const QString tipo = ATipo.trimmed();
    return tipo == kTipoMateriaPrima || tipo == kTipoComercializado;
}

bool TdmZarvek::LocalizarArticulo(qint64 AID, bool AMateriaPrima)
{
    Dataset& catalogo = fdqComercializacion;
    catalogo.openIfClosed();
    if (!catalogo.locate(QStringLiteral("ID"), AID))
        return false;
    // An id repeats only across the two kinds: walk on from the first row with it.
    for (; !catalogo.eof(); catalogo.next())
        if (catalogo["ID"].asLargeInt() == AID &&
            EsMateriaPrima(catalogo["Tipo"].asString()) == AMateriaPrima)
            return true;
    return false;
}

bool TdmZarvek::LocalizarArticuloDeLinea(qint64 AID, const QString& ATipoLinea)
{
    if (!ATipoLinea.trimmed().isEmpty())
        return LocalizarArticulo(AID, EsMateriaPrima(ATipoLinea));
    const bool producto = LocalizarArticulo(AID, false);
    const bool materiaPrima = LocalizarArticulo(AID, true);
    if (producto && materiaPrima)
        throw zv::Exception(kArticuloAmbiguo.arg(AID));
    return producto ? LocalizarArticulo(AID, false) : materiaPrima;
}

QString TdmZarvek::EspecificacionDe(const QVariant& AID, const QString& ATipoLinea)
{
    if (AID.isNull())
        return {};
    try {
        if (!LocalizarArticuloDeLinea(AID.toLongLong(), ATipoLinea))
            return {};
    } catch (const zv::Exception&) {
        return {}; // an id of both kinds without a type: no row of its own to read
    }
    return fdqComercializacion["Especificaciones"].asString();
}

void TdmZarvek::CambiarEspecificacion(const QString& AAnterior, const QString& ANueva)
{
    Dataset& s = fdqSubpartidas;
    const int campo = s["Descripcion"].index();
    const auto buscar = [&](const QString& texto) {
        for (int i = 0; i < s.recordCount(); ++i)
            if (s.valueAt(i, campo).toString() == texto)
                return i;
        return -1;
    };
    if (!AAnterior.isEmpty() && AAnterior != ANueva) {
        const int i = buscar(AAnterior);
        if (i >= 0) {
            s.moveTo(i);
            s.remove();
        }
    }
    if (!ANueva.isEmpty() && buscar(ANueva) < 0) {
        s.append();
        s["Descripcion"].setAsString(ANueva);
        s.post();
    }
}

void TdmZarvek::ElegirProducto(const TArticuloCatalogo& AArticulo)
{
    Dataset& linea = fdqDetalle;
    EnEdicion(linea);
    // The kind goes first: the product rule reads it to find the row.
    linea["Tipo_Comercializacion"].setAsString(AArticulo.Tipo);
    linea["id_producto"].setAsLargeInt(AArticulo.ID);
}

void TdmZarvek::fdqDetalleid_productoChange(Field& Sender)
{
    Dataset& linea = Sender.dataset();
    Dataset& catalogo = fdqComercializacion;
    // What the rule gave for the product the line had before, to be replaced and never repeated.
    const QString especificacionAnterior =
        EspecificacionDe(Sender.oldValue(), linea["Tipo_Comercializacion"].oldValue().toString());
    // The chosen row is found by its id and kind, wherever a look-up left the catalogue's cursor.
    if (Sender.isNull() ||
        !LocalizarArticuloDeLinea(Sender.asLargeInt(), linea["Tipo_Comercializacion"].asString()))
        return;
    const qint64 idCatalogo = catalogo["ID"].asLargeInt();
    const QString tipo = catalogo["Tipo"].asString();

    linea["Tipo_Comercializacion"].setAsString(tipo);
    linea["Descripcion"].setAsString(catalogo["Descripcion"].asString());
    if (linea["id_pedido"].isNull())
        linea["id_pedido"].setValue(fdqPedidos["id_pedido"].value());
    linea.post();
    linea.edit();

    EnEdicion(fdqPedidos);
    if (!fdqPedidos["Es_Comercializacion"].asBoolean())
        fdqPedidos["Es_Comercializacion"].setAsBoolean(tipo == kTipoMateriaPrima);
    if (fdqPedidos["Es_Comercializacion"].asBoolean() && fdqPedidos["Tipo"].isNull())
        fdqPedidos["Tipo"].setAsInteger(0);

    CambiarEspecificacion(especificacionAnterior, catalogo["Especificaciones"].asString());

    if (tipo == kTipoComercializado) {
        // A commercialised item is priced from its raw material, which the catalogue id opens.
        fdqMateriaPrima.close();
        fdqMateriaPrima.setParam(QStringLiteral("id"), idCatalogo);
        fdqMateriaPrima.open();
        linea["Precio_Unitario"].setAsCurrency(
            fdqMateriaPrima.isEmpty() ? Currency() : fdqMateriaPrima["Precio_Venta"].asCurrency());
        return;
    }

    // The price list is the order's own client's, not whichever client a look-up shows.
    QString lista;
    const Field& cliente = fdqPedidos["id_cliente"];
    fdqClientes.openIfClosed();
    if (!cliente.isNull() && fdqClientes.locate(QStringLiteral("id_cliente"), cliente.asLargeInt()))
        lista = fdqClientes["Lista_Precios"].asString().trimmed();
    const Currency precio = lista.isEmpty() ? catalogo["Precio"].asCurrency()
                                            : catalogo[QStringLiteral("Precio") + lista].asCurrency();
    linea["Precio_Unitario"].setAsCurrency(precio);
    if (!FPreguntarPartidas)
        return;

    CierraAlSalir cierra(fdqProductosPartidas);
    fdqProductosPartidas.close();
    fdqProductosPartidas.setParam(QStringLiteral("id"), idCatalogo);
    fdqProductosPartidas.open();
    if (fdqProductosPartidas.isEmpty())
        return;
    const int respuesta =
        KavroMsg.ShowMsg(kPreguntaPartidas, kTituloProductos, zv::ui::mb::YesNo | zv::ui::mb::IconWarning);
    if (respuesta != zv::ui::mr::Yes)
        return;

    linea.post();
    const Dataset::Bookmark marca = linea.bookmark();
    {
        zv::data::ScopedDetach sinRevision(linea.beforePost);
        for (fdqProductosPartidas.first(); !fdqProductosPartidas.eof(); fdqProductosPartidas.next()) {
            linea.append();
            linea["Descripcion"].setAsString(fdqProductosPartidas["Descripcion"].asString());
            linea.post();
            CierraAlSalir cierraSub(fdqProductosSubpartidas);
            fdqProductosSubpartidas.close();
            fdqProductosSubpartidas.setParam(QStringLiteral("id"),
                                             fdqProductosPartidas["id_productoPartida"].asLargeInt());
            fdqProductosSubpartidas.open();
            for (; !fdqProductosSubpartidas.eof(); fdqProductosSubpartidas.next()) {
                fdqSubpartidas.append();
                fdqSubpartidas["Descripcion"].setAsString(fdqProductosSubpartidas["Descripcion"].asString());
                fdqSubpartidas.post();
            }
        }
    }
    linea.gotoBookmark(marca);
}
