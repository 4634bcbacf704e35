#include "sales/screens/fPedidoDatos.h"

#include "platform/data/ServerListSource.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Icons.h"
#include "sales/data/PasoActual.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fListaPedido.h"
#include "ui_fPedidoDatos.h"

#include <QStyle>

namespace {
const QString kIdPedido = QStringLiteral("id_pedido");
}

TfraPedidoDatos::TfraPedidoDatos(QWidget* AOwner)
    : QFrame(AOwner), ui(std::make_unique<Ui::TfraPedidoDatos>())
{
    ui->setupUi(this);
    ui->btnQuitarPedido->setIcon(zv::ui::standardIcon(QStyle::SP_LineEditClearButton, this));
    ui->btnBuscarPedido->setIcon(zv::ui::standardIcon(QStyle::SP_FileDialogContentsView, this));
    ui->lcbPedidos->setClearOnDelete(true);
    const std::pair<zv::ui::DBLabel*, const char*> textos[] = {
        {ui->dbtFecha, "Fecha"},          {ui->dbtRazonComercial, "Razon_Social"},
        {ui->dbtVendedor, "Vendedor"},    {ui->dbtIDPedido, "id_pedido"},
        {ui->dbtIDCliente, "id_cliente"},
    };
    for (const auto& [texto, campo] : textos) {
        texto->setDataField(QString::fromLatin1(campo));
        // The strip keeps its height whether it shows an order or the label.
        QSizePolicy p = texto->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        texto->setSizePolicy(p);
    }
    setDataSource();
    // A new frame says nothing until its value first changes.
    QSizePolicy p = ui->lblSinPedido->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    ui->lblSinPedido->setSizePolicy(p);
    ui->lblSinPedido->hide();
    connect(ui->lcbPedidos, &zv::ui::ListLookupCombo::keyChanged, this,
            [this] { zv::ui::guarded([this] { lcbPedidosPropertiesChange(); }); });
    connect(ui->btnBuscarPedido, &QToolButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnBuscarPedidoClick(); }); });
    connect(ui->btnQuitarPedido, &QToolButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnQuitarPedidoClick(); }); });
}

TfraPedidoDatos::~TfraPedidoDatos()
{
    // The look-up, a child freed after this, lets go of the list before the list goes.
    ui->lcbPedidos->setList(nullptr, QString());
}

void TfraPedidoDatos::setDataSource()
{
    // The look-up reads its own copy of the order list, by folio and a page at a time.
    const zv::data::ServerListSource* lista =
        dmZarvek && dmZarvek->smqListaPedidos.isOpen() ? &dmZarvek->smqListaPedidos : nullptr;
    if (!lista) {
        ui->lcbPedidos->setList(nullptr, QString());
        FLista.reset();
    } else if (!FLista || FLista->baseSelect() != lista->baseSelect()) {
        auto copia = lista->clone();
        copia->setSort(QStringLiteral("Folio"));
        copia->open();
        ui->lcbPedidos->setList(copia.get(), QStringLiteral("Folio"));
        FLista = std::move(copia);
    }
    for (zv::ui::DBLabel* t :
         {ui->dbtFecha, ui->dbtRazonComercial, ui->dbtVendedor, ui->dbtIDPedido, ui->dbtIDCliente})
        t->setDataSource(dmZarvek ? &dmZarvek->dtsListaPedidos : nullptr);
}

qint64 TfraPedidoDatos::IDPedido() const
{
    const QVariant v = ui->lcbPedidos->keyValue();
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 id = v.toString().toLongLong(&ok);
    return ok ? id : 0;
}

void TfraPedidoDatos::SetIDPedido(qint64 Value)
{
    PasoActual = QStringLiteral("LCB");
    // 0 is no order at all: the label says so instead of showing some order's texts.
    ui->lcbPedidos->setKeyValue(Value > 0 ? QVariant::fromValue<qint64>(Value) : QVariant());
    MostrarPedido();
}

void TfraPedidoDatos::MostrarPedido()
{
    // The texts show the list's order read alone, when the list holds it.
    const QVariant clave = ui->lcbPedidos->keyValue();
    bool hayPedido = !clave.isNull() && dmZarvek;
    if (hayPedido) {
        zv::data::Dataset& lista = dmZarvek->fdqListaPedidos;
        hayPedido =
            (lista.active() && !lista.isEmpty() && lista[kIdPedido].asLargeInt() == clave.toLongLong()) ||
            dmZarvek->AbrirPedidoLista(clave.toLongLong());
    }
    for (QWidget* t : std::initializer_list<QWidget*>{ui->dbtIDPedido, ui->dbtIDCliente, ui->dbtFecha,
                                                      ui->dbtRazonComercial, ui->dbtVendedor})
        t->setVisible(hayPedido);
    ui->lblSinPedido->setVisible(!hayPedido);
}

void TfraPedidoDatos::lcbPedidosPropertiesChange()
{
    MostrarPedido();
    if (OnChange)
        OnChange(ui->lcbPedidos);
}

void TfraPedidoDatos::btnBuscarPedidoClick()
{
    TfrmListaPedido lista(this);
    if (zv::ui::execModal(lista) == QDialog::Accepted)
        ui->lcbPedidos->setKeyValue(QVariant::fromValue<qint64>(lista.IDPedido()));
}

void TfraPedidoDatos::btnQuitarPedidoClick()
{
    ui->lcbPedidos->setKeyValue(QVariant());
}
