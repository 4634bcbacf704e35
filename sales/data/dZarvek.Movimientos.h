#pragma once
// The sales data module's datasets of deliveries, internal movements, the service calendar,
// commissions and production orders, with their rules and opening operations. TdmZarvek derives
// from TdmBase and from this class; the operations that also need the order datasets are TdmZarvek's,
// so this part never reaches back into it.
#include "framework/dBase.h"
#include "platform/data/Command.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/data/SchemaAdapter.h"
#include "platform/data/ServerListSource.h"

#include <QDateTime>

#include <functional>
#include <optional>

// A record asked for by id is not in the database; nothing was opened for editing.
ZV_DECLARE_EXCEPTION(EDocumentoNoEncontrado, zv::Exception);
// "No se encontró el evento %1.": the event asked for by id is not there.
extern const QString kEventoNoEncontrado;
// A typed commission that the order's total does not allow.
ZV_DECLARE_EXCEPTION(EComisionInvalida, zv::Exception);

class TdmZarvekMovimientos {
public:
    explicit TdmZarvekMovimientos(TdmBase& ABase);
    virtual ~TdmZarvekMovimientos();
    TdmZarvekMovimientos(const TdmZarvekMovimientos&) = delete;
    TdmZarvekMovimientos& operator=(const TdmZarvekMovimientos&) = delete;

    // Deliveries.
    zv::data::Dataset fdqEntregas{QStringLiteral("fdqEntregas")};
    zv::data::Dataset fdqEntregasDetalle{QStringLiteral("fdqEntregasDetalle")};
    zv::data::DataSource dtsEntregas{QStringLiteral("dtsEntregas"), &fdqEntregas};
    zv::data::DataSource dtsEntregasDetalle{QStringLiteral("dtsEntregasDetalle"), &fdqEntregasDetalle};
    zv::data::ServerListSource smqEntregas;
    zv::data::Dataset fdqClientesDirecciones{QStringLiteral("fdqClientesDirecciones")};
    zv::data::DataSource dtsClientesDirecciones{QStringLiteral("dtsClientesDirecciones"),
                                                &fdqClientesDirecciones};
    zv::data::Command fdqEntregaNota;
    // The client of one order, read by the order's id.
    zv::data::Dataset fdqClientePedido{QStringLiteral("fdqClientePedido")};
    zv::data::SchemaAdapter fsaEntregas;

    // Internal outputs and inputs.
    zv::data::Dataset fdqSalidasInternas{QStringLiteral("fdqSalidasInternas")};
    zv::data::Dataset fdqSalidasInternasDetalle{QStringLiteral("fdqSalidasInternasDetalle")};
    zv::data::DataSource dtsSalidasInternas{QStringLiteral("dtsSalidasInternas"), &fdqSalidasInternas};
    zv::data::DataSource dtsSalidasInternasDetalle{QStringLiteral("dtsSalidasInternasDetalle"),
                                                   &fdqSalidasInternasDetalle};
    zv::data::ServerListSource smqSalidasInternas;
    zv::data::ServerListSource smqEntradasInternas;
    zv::data::SchemaAdapter fsaInternas;

    // Service calendar.
    zv::data::Dataset fdqCalendario{QStringLiteral("fdqCalendario")};
    zv::data::Dataset fdqCalendarioPersonal{QStringLiteral("fdqCalendarioPersonal")};
    zv::data::Dataset fdqPersonal{QStringLiteral("fdqPersonal")};
    zv::data::DataSource dtsCalendario{QStringLiteral("dtsCalendario"), &fdqCalendario};
    zv::data::DataSource dtsCalendarioPersonal{QStringLiteral("dtsCalendarioPersonal"),
                                               &fdqCalendarioPersonal};
    zv::data::DataSource dtsPersonal{QStringLiteral("dtsPersonal"), &fdqPersonal};
    zv::data::SchemaAdapter fsaCalendario;

    // Unpaid commissions, written back to Pedidos.
    zv::data::Dataset fdqComisiones{QStringLiteral("fdqComisiones")};
    // Edits in place only for administrators (AbrirComisiones).
    zv::data::DataSource dtsComisiones{QStringLiteral("dtsComisiones"), &fdqComisiones};

    // Production orders of one order, for viewing.
    zv::data::Dataset fdqProduccion{QStringLiteral("fdqProduccion")};
    zv::data::DataSource dtsProduccion{QStringLiteral("dtsProduccion"), &fdqProduccion};

    // True when the movements opened in this call are inputs: the new-movement rule copies it.
    bool EsEntradaInterna() const { return FEsEntradaInterna; }
    void SetEsEntradaInterna(bool AValor) { FEsEntradaInterna = AValor; }

    // Where the rules read "now"; tests set a fixed clock.
    using TReloj = std::function<QDateTime()>;
    void SetReloj(TReloj AReloj);

    // Ids are 64-bit here; only the export signatures carry 32-bit values.
    void AbrirListaEntregas(qint64 AID);
    void AbrirEntregasEdicion(qint64 AID);
    void AbrirListaDirecciones(qint64 AIDCliente);
    // The client of the order AIDPedido; 0 when there is no such order.
    qint64 ClientePedido(qint64 AIDPedido);
    // Whether the order AIDPedido is in the database, whatever its status.
    bool ExistePedido(qint64 AIDPedido);
    void AbrirComisiones();
    // The production orders of one order; the order's header is the caller's.
    void AbrirProduccion(qint64 AIDPedido);
    // The staff list, one event and its staff; 0 opens no event (a new one is the caller's). A negative
    // id, or one that matches no event, raises EDocumentoNoEncontrado.
    void AbrirCalendario(qint64 AID);
    void AbrirSalidasInternas();
    void AbrirEntradasInternas();
    void AbrirInternas(qint64 AID);

    // Rules bound to the datasets above.
    void fdqEntregasDetalleNewRecord(zv::data::Dataset& DataSet);
    void fdqSalidasInternasNewRecord(zv::data::Dataset& DataSet);
    void fdqSalidasInternasDetalleNewRecord(zv::data::Dataset& DataSet);
    void fdqCalendarioNewRecord(zv::data::Dataset& DataSet);
    void fdqCalendarioPersonalNewRecord(zv::data::Dataset& DataSet);
    void fdqComisionesPorcentaje_ComisionChange(zv::data::Field& Sender);
    void fdqComisionesComisionChange(zv::data::Field& Sender);
    // Before the list is saved: a changed row whose percentage no longer gives its amount (another
    // user changed the order's total) has its amount worked out again and raises, so the user sees
    // it first; a commission the limit refuses raises naming the order.
    void RevisarComisiones();
    void fdqProduccionStatusGetText(const zv::data::Field& Sender, QString& Text, bool DisplayText);

private:
    // The order's client (null when the order has none); nothing when there is no such order.
    std::optional<qint64> LeerClientePedido(qint64 AIDPedido);
    void DefinirEntregas();
    void DefinirInternas();
    void DefinirCalendario();
    void DefinirComisiones();
    void DefinirProduccion();
    // Opens a document by id; an id above 0 that matches no row closes it again and raises.
    void AbrirDocumento(zv::data::Dataset& ADocumento, zv::data::Dataset& ADetalle, qint64 AID,
                        const QString& AMensaje);
    void RecordarComision();

    TdmBase& FBase;
    bool FEsEntradaInterna = false;
    TReloj FReloj;
    // The client whose addresses fdqClientesDirecciones holds.
    qint64 FIDClienteDirecciones = 0;
    // The last commission amount the rules let stand on the current row, restored on a refusal.
    QVariant FComisionAceptada;
    QVariant FPorcentajeAceptado;
};
