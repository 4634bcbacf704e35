#pragma once
// The sales module's one data module: the catalogue of its datasets, the order rules and the opening
// operations. Deliveries, internal movements, calendar, commissions and production live in the base
// TdmZarvekMovimientos.
#include "framework/dBase.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/data/MemTable.h"
#include "platform/data/SchemaAdapter.h"
#include "platform/os/Error.h"
#include "sales/data/dImpresion.h"
#include "sales/data/dZarvek.Movimientos.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// A row of the sales catalogue (fdqComercializacion), products and raw materials together. A product
// and a raw material may share an id, so a row is named by its id and its kind, which Tipo tells.
// A delivery's note that another workstation changed since the user read it: the note was not
// written, and `Actual` is what the server holds now.
class ENotaCambiada : public zv::Exception {
public:
    ENotaCambiada(QString AMensaje, QString AActual)
        : zv::Exception(std::move(AMensaje), "ENotaCambiada"), Actual(std::move(AActual))
    {
    }
    QString Actual;
};

struct TArticuloCatalogo {
    qint64 ID = 0;
    QString Tipo;
};

// "No se encontró el pedido %1": the order asked for by id is not there.
extern const QString kPedidoNoEncontrado;

class TdmZarvek : public TdmBase, public TdmZarvekMovimientos {
public:
    explicit TdmZarvek(QObject* AOwner = nullptr);
    ~TdmZarvek() override;

    using TdmBase::AbrirDB;
    // Connection data from the current entry of the database list, or from [DB] of "config.ini".
    bool AbrirDB() override;

    // The order with its elements, lines and sub-items; 0 starts a new quotation. An unknown id raises
    // EDocumentoNoEncontrado and opens nothing.
    void AbrirPedidos(qint64 AID);
    void AbrirPedidos(int AID) { AbrirPedidos(qint64(AID)); }
    // The order list smqListaPedidos: every order, or the authorised ones.
    void AbrirPedidos(bool AActivos);
    // The authorised-order list and the order AID whatever its status (opened once, when it is
    // closed), and the deliveries of order AID.
    void AbrirEntregas(qint64 AID);
    // The order of the list with this id, alone, into fdqListaPedidos, whose row the order header and
    // the callers of the pickers read; false (and no row) when the list does not hold it.
    bool AbrirPedidoLista(qint64 AID);
    // The order's header and its production orders, to view.
    void AbrirPedidoProduccion(qint64 AIDPedido);

    qint32 TotalPedidos(qint64 AFolio);
    void ClienteUltimaVenta(qint64 AID);
    // Writes the note of a delivery at once, provided it still reads AAnterior (the note the user
    // saw, empty for none); otherwise raises ENotaCambiada, or EDocumentoNoEncontrado when the
    // delivery is gone.
    void CambiarNota(qint64 AIDEntrega, const QString& ANota, const QString& AAnterior);

    // True for the catalogue types of raw materials ("MP" and the commercialised ones).
    static bool EsMateriaPrima(const QString& ATipo);
    // Puts fdqComercializacion on the row of that id and kind; false when there is none.
    bool LocalizarArticulo(qint64 AID, bool AMateriaPrima);
    // The product of the current line of fdqDetalle becomes the chosen catalogue row, and the product
    // rule fills the line from that row.
    void ElegirProducto(const TArticuloCatalogo& AArticulo);

    const QString& UIDPedido() const { return FUIDPedido; }
    // Where the order rules and the calendar rules read "now"; an empty function puts the system clock back.
    void SetReloj(std::function<QDateTime()> AReloj);
    // The file the order types are read from, in the server folder as this workstation reaches it; raises
    // when that folder is a Windows path that config.ini does not map.
    QString ArchivoTiposPedido();
    // Whether the line's product rule offers to load the product's standard items (on by default); off
    // while lines are being made from those very items.
    bool PreguntarPartidas() const { return FPreguntarPartidas; }
    void SetPreguntarPartidas(bool AValor) { FPreguntarPartidas = AValor; }

    // Order document, adapter fsaPedidos.
    zv::data::Dataset fdqPedidos{QStringLiteral("fdqPedidos")};
    zv::data::Dataset fdqElementos{QStringLiteral("fdqElementos")};
    zv::data::Dataset fdqDetalle{QStringLiteral("fdqDetalle")};
    zv::data::Dataset fdqSubpartidas{QStringLiteral("fdqSubpartidas")};
    zv::data::SchemaAdapter fsaPedidos;

    // Look-ups of the order editor.
    zv::data::Dataset fdqComercializacion{QStringLiteral("fdqComercializacion")};
    zv::data::Dataset fdqClientes{QStringLiteral("fdqClientes")};
    zv::data::Dataset fdqMonedas{QStringLiteral("fdqMonedas")};
    zv::data::Dataset fdqUsuarios{QStringLiteral("fdqUsuarios")};
    zv::data::MemTable memPedidoTipos{QStringLiteral("memPedidoTipos")};
    zv::data::Dataset fdqProductos{QStringLiteral("fdqProductos")};
    zv::data::Dataset fdqProductosPartidas{QStringLiteral("fdqProductosPartidas")};
    zv::data::Dataset fdqProductosSubpartidas{QStringLiteral("fdqProductosSubpartidas")};
    zv::data::Dataset fdqMateriaPrima{QStringLiteral("fdqMateriaPrima")};
    zv::data::Dataset fdqDomicilios{QStringLiteral("fdqDomicilios")};
    zv::data::Dataset fdqFiscal{QStringLiteral("fdqFiscal")};
    zv::data::Dataset fdqDirecciones{QStringLiteral("fdqDirecciones")};
    zv::data::Dataset fdqContactos{QStringLiteral("fdqContactos")};
    zv::data::Dataset fdqPaqueteria{QStringLiteral("fdqPaqueteria")};
    zv::data::Dataset fdqTiposCancelacion{QStringLiteral("fdqTiposCancelacion")};
    zv::data::Dataset fdqPedidoPagos{QStringLiteral("fdqPedidoPagos")};
    zv::data::Dataset fdqTotalPedidos{QStringLiteral("fdqTotalPedidos")};

    // Order lists. The list is read a page at a time, whatever the number of orders; one order of it
    // is read whole into fdqListaPedidos.
    zv::data::ServerListSource smqListaPedidos;
    zv::data::Dataset fdqListaPedidos{QStringLiteral("fdqListaPedidos")};
    zv::data::Dataset fdqPedidoDetalle{QStringLiteral("fdqPedidoDetalle")};
    zv::data::Dataset fdqPedidoSubdetalle{QStringLiteral("fdqPedidoSubdetalle")};

    // Data sources; the look-up ones do not start an edit.
    zv::data::DataSource dtsPedidos{QStringLiteral("dtsPedidos"), &fdqPedidos};
    zv::data::DataSource dtsElementos{QStringLiteral("dtsElementos"), &fdqElementos};
    zv::data::DataSource dtsDetalle{QStringLiteral("dtsDetalle"), &fdqDetalle};
    zv::data::DataSource dtsSubpartidas{QStringLiteral("dtsSubpartidas"), &fdqSubpartidas};
    zv::data::DataSource dtsComercializacion{QStringLiteral("dtsComercializacion"), &fdqComercializacion};
    zv::data::DataSource dtsClientes{QStringLiteral("dtsClientes"), &fdqClientes};
    zv::data::DataSource dtsMonedas{QStringLiteral("dtsMonedas"), &fdqMonedas};
    zv::data::DataSource dtsUsuarios{QStringLiteral("dtsUsuarios"), &fdqUsuarios};
    zv::data::DataSource dtsPedidoTipos{QStringLiteral("dtsPedidoTipos"), &memPedidoTipos};
    zv::data::DataSource dtsProductos{QStringLiteral("dtsProductos"), &fdqProductos};
    zv::data::DataSource dtsDirecciones{QStringLiteral("dtsDirecciones"), &fdqDirecciones};
    zv::data::DataSource dtsContactos{QStringLiteral("dtsContactos"), &fdqContactos};
    zv::data::DataSource dtsPaqueteria{QStringLiteral("dtsPaqueteria"), &fdqPaqueteria};
    zv::data::DataSource dtsTiposCancelacion{QStringLiteral("dtsTiposCancelacion"), &fdqTiposCancelacion};
    zv::data::DataSource dtsListaPedidos{QStringLiteral("dtsListaPedidos"), &fdqListaPedidos};
    zv::data::DataSource dtsPedidoDetalle{QStringLiteral("dtsPedidoDetalle"), &fdqPedidoDetalle};

    const TEstiloGrid styFondoGris;

    // The report data module, which lives as long as this one.
    TdmImpresion* dmImpresion() const { return FdmImpresion.get(); }

    // Field and dataset rules of orders.
    void fdqPedidosSubtotalChange(zv::data::Field& Sender);
    void fdqPedidosIVAChange(zv::data::Field& Sender);
    void fdqPedidosTipoChange(zv::data::Field& Sender);
    void fdqPedidosEs_ComercializacionChange(zv::data::Field& Sender);
    void fdqPedidosFolioGetText(const zv::data::Field& Sender, QString& Text, bool DisplayText);
    void fdqPedidosid_clienteChange(zv::data::Field& Sender);
    void fdqDetalleNewRecord(zv::data::Dataset& DataSet);
    void fdqDetalleBeforePost(zv::data::Dataset& DataSet);
    void fdqDetalleAfterPost(zv::data::Dataset& DataSet);
    void fdqDetalleCantidadChange(zv::data::Field& Sender);
    void fdqDetalleImporteChange(zv::data::Field& Sender);
    void fdqDetalleid_productoChange(zv::data::Field& Sender);
    void fdqSubpartidasNewRecord(zv::data::Dataset& DataSet);
    void fdqSubpartidasBeforePost(zv::data::Dataset& DataSet);
    // An element's lines, with their sub-items, go with it.
    void fdqElementosBeforeDelete(zv::data::Dataset& DataSet);
    // The lines of the current element, the one being typed included: what deleting it takes along.
    int PartidasDeElemento() const;

private:
    void CrearCatalogo();
    void CalcularTotales();
    void EnEdicion(zv::data::Dataset& ADataSet);
    // The catalogue row of a line: by id and the kind its Tipo gives, or by id alone when the line has
    // no type yet, which must then name one row.
    bool LocalizarArticuloDeLinea(qint64 AID, const QString& ATipoLinea);
    // The catalogue's technical-details text (Especificacion) of a line's product; empty when it has none or
    // is not found.
    QString EspecificacionDe(const QVariant& AID, const QString& ATipoLinea);
    // The sub-item the product rule gave the current line: the old product's text goes, the new one's
    // is there once.
    void CambiarEspecificacion(const QString& AAnterior, const QString& ANueva);

    QDateTime Ahora() const;

    QString FUIDPedido;
    void AbrirListaPedidos(bool AActivos, qint64 APropio);

    bool FListaActivos = false; // smqListaPedidos holds only the authorised orders...
    qint64 FPedidoPropio = 0;   // ...and this one, whatever its status
    bool FPreguntarPartidas = true;
    std::function<QDateTime()> FReloj;
    std::unique_ptr<TdmImpresion> FdmImpresion;
};

extern TdmZarvek* dmZarvek;
