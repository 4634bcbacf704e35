/*
 * Helpers and widgets that fill the open order's address from the client's records.
 * ClienteDelPedido reads the client id of the current order row, and AbrirListaCliente reopens a
 * client list with that id as its parameter. CopiarAlPedido puts the order row in edit mode and
 * copies named fields as text. TComboLista mirrors one column of a dataset and moves that
 * dataset's cursor on a user choice. TfraPedidoDomicilio binds the address edits to the order,
 * keeps the address list following the order's client, and copies the chosen or fiscal address on
 * request.
 */
#include "sales/screens/fPedidoDomicilio.h"

#include "platform/ui/DataControls.h"
#include "sales/data/dZarvek.h"
#include "ui_fPedidoDomicilio.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSignalBlocker>

using zv::data::Dataset;

namespace {

const QString kIdCliente = QStringLiteral("id_cliente");

} // namespace

qint64 ClienteDelPedido()
{
    const Dataset& pedido = dmZarvek->fdqPedidos;
    // No open order or no current row gives 0, as does a null client id below.
    if (!pedido.active() || !pedido.currentRow())
        return 0;
    const zv::data::Field& cliente = pedido[kIdCliente];
    return cliente.isNull() ? 0 : cliente.asLargeInt();
}

void AbrirListaCliente(Dataset& ALista, const QString& AParametro, bool ASiempre)
{
    const qint64 cliente = ClienteDelPedido();
    const QVariant& abierto = ALista.param(AParametro).value;
    // The reopen is skipped only when not forced and the open list's parameter is non-null and
    // equal to the client. A parameter of 42 with client 42 returns early; client 0 against a
    // closed list still opens it.
    if (!ASiempre && ALista.active() && abierto.isValid() && !abierto.isNull() &&
        abierto.toLongLong() == cliente)
        return;
    ALista.close();
    ALista.setParam(AParametro, cliente);
    ALista.open();
}

void CopiarAlPedido(const Dataset& AOrigen, std::initializer_list<const char*> ACampos)
{
    Dataset& pedido = dmZarvek->fdqPedidos;
    // Edit is called only when the row is not already being edited, so repeated copies reuse the
    // edit already open.
    if (!pedido.isEditing())
        pedido.edit();
    for (const char* c : ACampos) {
        const QString nombre = QString::fromLatin1(c);
        // Values pass through their string form, so each target field converts from text.
        pedido[nombre].setAsString(AOrigen[nombre].asString());
    }
}

// ---------------------------------------------------------------------------------------------------------

TComboLista::TComboLista(QWidget* parent) : QComboBox(parent)
{
    // activated is emitted only for a choice by the user, never for index changes made in code, so
    // rebuilding or following the cursor never moves the dataset.
    connect(this, &QComboBox::activated, this, [this](int i) { chosen(i); });
}

void TComboLista::setListSource(Dataset* AList, const QString& AKeyField, const QString& AListField)
{
    // Old connections are dropped before rebinding, so the combo follows only one dataset at a
    // time.
    for (auto& c : FConns)
        disconnect(c);
    FList = AList;
    FKeyField = AKeyField;
    FListField = AListField;
    if (AList) {
        auto reload = [this] { reloadList(); };
        FConns[0] = connect(AList, &Dataset::dataReset, this, reload);
        FConns[1] = connect(AList, &Dataset::rowChanged, this, reload);
        FConns[2] = connect(AList, &Dataset::rowInserted, this, reload);
        FConns[3] = connect(AList, &Dataset::rowRemoved, this, reload);
        FConns[4] = connect(AList, &Dataset::currentChanged, this, [this] { followCursor(); });
    }
    reloadList();
}

void TComboLista::reloadList()
{
    {
        // Signals are blocked while rebuilding, so clearing and adding items emit no index
        // changes.
        const QSignalBlocker block(this);
        clear();
        const zv::data::Field* key = FList && FList->active() ? FList->findField(FKeyField) : nullptr;
        const zv::data::Field* shown = FList && FList->active() ? FList->findField(FListField) : nullptr;
        // If the list is closed or either field is missing, the combo stays empty.
        if (key && shown) {
            for (int i = 0; i < FList->recordCount(); ++i) {
                const QVariant t = FList->valueAt(i, shown->index());
                addItem(t.isNull() ? QString() : t.toString(), FList->valueAt(i, key->index()));
            }
        }
    }
    followCursor();
}

void TComboLista::followCursor()
{
    const QSignalBlocker block(this);
    // The combo index mirrors the dataset's row number, which holds because items are added in row
    // order. A closed list, or a row beyond the item count, shows no choice (-1).
    setCurrentIndex(FList && FList->active() && FList->currentIndex() < count() ? FList->currentIndex() : -1);
}

QVariant TComboLista::keyValue() const
{
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void TComboLista::chosen(int AIndex)
{
    // The row is found by its key, so what is copied is the row the user saw.
    if (FList && FList->active() && AIndex >= 0)
        zv::ui::guarded([&] { FList->locate(FKeyField, itemData(AIndex)); });
}

// ---------------------------------------------------------------------------------------------------------

TfraPedidoDomicilio::TfraPedidoDomicilio(QWidget* AOwner)
    : QWidget(AOwner), ui(std::make_unique<Ui::TfraPedidoDomicilio>())
{
    ui->setupUi(this);
    zv::ui::setDataFields({
        {ui->dbtCalle, "Calle"},
        {ui->dbtInterior, "Interior"},
        {ui->dbtExterior, "Exterior"},
        {ui->dbtColonia, "Colonia"},
        {ui->dbtMunicipio, "Municipio"},
        {ui->dbtEstado, "Estado"},
        {ui->dbtCP, "CP"},
    });
    connect(ui->btnDireccion, &QToolButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnDireccionClick(); }); });
    connect(ui->btnFiscal, &QToolButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnFiscalClick(); }); });
}

TfraPedidoDomicilio::~TfraPedidoDomicilio() = default;

void TfraPedidoDomicilio::SetCampos()
{
    TdmZarvek& dm = *dmZarvek;
    ui->lcbDomicilios->setListSource(&dm.fdqDirecciones, QStringLiteral("id_clientedireccion"),
                                     QStringLiteral("Descripcion"));
    for (zv::ui::DBEdit* e : {ui->dbtCalle, ui->dbtInterior, ui->dbtExterior, ui->dbtColonia,
                              ui->dbtMunicipio, ui->dbtEstado, ui->dbtCP})
        e->setDataSource(&dm.fdqPedidos);

    // The address list follows the order's client, whenever and however it changes.
    for (auto& c : FPedido)
        disconnect(c);
    auto seguir = [this] { zv::ui::guarded([this] { SeguirCliente(); }); };
    FPedido[0] = connect(&dm.fdqPedidos, &Dataset::rowChanged, this, seguir);
    FPedido[1] = connect(&dm.fdqPedidos, &Dataset::currentChanged, this, seguir);
    FPedido[2] = connect(&dm.fdqPedidos, &Dataset::dataReset, this, seguir);
    // Runs once now for the order row already loaded.
    SeguirCliente();
}

void TfraPedidoDomicilio::SeguirCliente()
{
    const Dataset& pedido = dmZarvek->fdqPedidos;
    if (!pedido.active() || !pedido.currentRow())
        return;
    // Not forced: the list is reopened only when the order's client differs from the one it holds.
    AbrirListaCliente(dmZarvek->fdqDirecciones, kIdCliente, false);
}

void TfraPedidoDomicilio::btnDireccionClick()
{
    // The list is brought up to the current client first, so the copied address belongs to this
    // order's client.
    SeguirCliente();
    Dataset& direcciones = dmZarvek->fdqDirecciones;
    // Nothing to copy: the order keeps the address it has.
    if (!direcciones.active() || direcciones.isEmpty())
        return;
    const QVariant elegida = ui->lcbDomicilios->keyValue();
    if (!elegida.isNull() && !direcciones.locate(QStringLiteral("id_clientedireccion"), elegida))
        return;
    CopiarAlPedido(direcciones,
                   {"Calle", "Exterior", "Interior", "Colonia", "Municipio", "Estado", "Pais", "CP"});
    QApplication::beep();
}

void TfraPedidoDomicilio::btnFiscalClick()
{
    Dataset& fiscal = dmZarvek->fdqFiscal;
    // The query is closed before the new parameter is set, and the guard closes it again on every
    // exit, so it never stays open after the click.
    fiscal.close();
    const auto cerrar = qScopeGuard([&] { fiscal.close(); });
    fiscal.setParam(QStringLiteral("id"), ClienteDelPedido());
    fiscal.open();
    // A client without a fiscal address row leaves the order's address as it is.
    if (fiscal.isEmpty())
        return;
    CopiarAlPedido(fiscal, {"Calle", "Exterior", "Interior", "Colonia", "Municipio", "Estado", "Pais", "CP"});
    QApplication::beep();
}
