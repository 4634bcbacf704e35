/*
 * A delivery list screen built on TfrmListaMovimientos. The constructor hands IniciarLista the
 * delivery document (header, detail, change set, opener, error text) and defines the columns. It
 * binds smqEntregas newest first and ties each button to a permission and a handler. The order
 * frame's OnChange runs PedidoCambiado, which stores the order in FIDPedido, reopens the list and
 * toggles the order columns; 0 means every order. New and edit go through EditarDocumento with a
 * fill step and a save step that requires permission and draws a folio. Authorise, cancel, preview
 * and print pass this screen's texts to the base class.
 */
#include "sales/screens/fPedidosSalidas.h"

#include "foundation/Kavro.Mensajes.h"
#include "platform/data/ServerListModel.h"
#include "platform/log/Log.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessagePresenter.h"
#include "sales/data/PasoActual.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fEditarEntrega.h"
#include "sales/screens/fEditarNota.h"
#include "sales/screens/fPedidoDatos.h"
#include "ui_fPedidosSalidas.h"

#include <QDateTime>
#include <QLabel>
#include <QStyle>
#include <QTableView>

using zv::ui::GridColumn;

// Points at an open instance. The destructor clears it only while it still points at that
// instance.
TfrmPedidosSalidas* frmPedidosSalidas = nullptr;

namespace {

// The layout key handed to IniciarLista; the internal movements screen passes an empty one.
const QString kRegistro = QStringLiteral("\\software\\kvo\\Forms\\Salidas\\v1.05");
const QString kCategoria = QStringLiteral("Salidas");
const QString kPlantilla = QStringLiteral("Entregas.fr3");
const QString kSinPedido = QStringLiteral("Todas las Entregas o salidas o sin pedido asignado");
const QString kNoAutorizable =
    QStringLiteral("El embarque ya fue impreso o cancelado y no puede ser autorizado");
const QString kPreguntaAutorizar = QStringLiteral("¿Seguro de Autorizar la entrega o salida seleccionada?");
const QString kNoCancelable = QStringLiteral("El embarque ya fue impreso y no puede ser cancelado");
const QString kPreguntaCancelar = QStringLiteral("¿Seguro de cancelar la entrega o salida seleccionada?");
const QString kNoImprimible = QStringLiteral("No puede imprimir una salida no autorizada");
const QString kErrorGuardar = QStringLiteral("No se pudo guardar la entrega o salida.");
const QString kDetalleGuardar = QStringLiteral("guardar entregas o salidas");
const QString kDetalleNota = QStringLiteral("cambiar la nota de una entrega o salida");
// Background for the order cell of a delivery that has no order.
const QColor kSinPedidoFondo(0xC0, 0x39, 0x2B);

} // namespace

TfrmPedidosSalidas::TfrmPedidosSalidas(TdmZarvek& ADatos, QWidget* AOwner)
    : TfrmListaMovimientos(ADatos, AOwner), ui(std::make_unique<Ui::TfrmPedidosSalidas>())
{
    ui->setupUi(this);
    PrepararBarra();

    // Each change of order in the frame reloads the list through PedidoCambiado.
    ui->fraPedidoDatos->OnChange = [this](QObject* Sender) { PedidoCambiado(Sender); };
    if (auto* sin = ui->fraPedidoDatos->findChild<QLabel*>(QStringLiteral("lblSinPedido")))
        sin->setText(kSinPedido);

    TDocumento entrega;
    entrega.cabecera = &ADatos.fdqEntregas;
    entrega.detalle = &ADatos.fdqEntregasDetalle;
    entrega.cambios = &ADatos.fsaEntregas;
    // Loads one delivery, by id, into the datasets that are edited.
    entrega.abrir = [&ADatos](qint64 AID) { ADatos.AbrirEntregasEdicion(AID); };
    entrega.textoError = kErrorGuardar;
    zv::ui::DataGrid* grid = ui->grdEntregas;
    // The description is moved in, so after this line only the base class holds it.
    IniciarLista(grid, kRegistro, std::move(entrega));

    grid->addColumn(Columna("id_pedido").hidden().fixed());
    grid->addColumn(Columna("Status").hidden().fixed());
    GridColumn status = Columna("StatusTexto").withCaption(QStringLiteral("Status")).withWidth(90);
    status.customDraw = DibujoStatus();
    grid->addColumn(status);
    grid->addColumn(Columna("Tipo").withWidth(120));
    grid->addColumn(Columna("Folio").withWidth(90));
    grid->addColumn(Columna("Fecha").withWidth(120));
    grid->addColumn(Columna("Transporte").withWidth(150));
    grid->addColumn(Columna("Placas").withWidth(90));
    grid->addColumn(Columna("Conductor").withWidth(200));
    grid->addColumn(Columna("Observaciones").hidden().fixed());
    grid->addColumn(Columna("Destinatario").withWidth(150).fixed());
    grid->addColumn(Columna("Factura").hidden().fixed());
    grid->addColumn(Columna("id_cliente").hidden().fixed());
    GridColumn pedido = Columna("FolioPedido").withCaption(QStringLiteral("Pedido")).withWidth(90).fixed();
    // A delivery without an order shows its empty order cell in red.
    pedido.customDraw = [grid](const QModelIndex& AIndice, QStyleOptionViewItem& AOpcion) {
        // If the grid's model is not a ServerListModel, no cell is coloured. modelRow maps the
        // view row to the model row, so a sorted list still colours the right delivery.
        const auto* modelo = qobject_cast<const zv::data::ServerListModel*>(grid->model());
        if (modelo &&
            modelo->valueAt(grid->modelRow(AIndice.row()), QStringLiteral("FolioPedido")).isNull()) {
            AOpcion.backgroundBrush = kSinPedidoFondo;
            // Highlight is set as well, so the cell stays red while its row is selected.
            AOpcion.palette.setColor(QPalette::Highlight, kSinPedidoFondo);
        }
    };
    grid->addColumn(pedido);
    grid->addColumn(
        Columna("Razon_Social").withCaption(QStringLiteral("Razon social")).withWidth(150).fixed());
    grid->addColumn(Columna("Fecha_Autorizacion").withCaption(QStringLiteral("Impreso")).withWidth(120));
    grid->addColumn(Columna("id_pedido_embarque").hidden().fixed());
    grid->addColumn(Columna("Notas").withWidth(150));
    grid->setPreviewColumn(QStringLiteral("grdEntregasSMBTVNotas"));
    // Newest deliveries first, by Fecha.
    EnlazarLista(ADatos.smqEntregas, QStringLiteral("Fecha"), Qt::DescendingOrder);
    // FIDPedido is still 0 here, so the order and client columns start visible.
    Visibles();

    AgregarPermiso(ui->lbeNuevaEntrega, kCategoria, QStringLiteral("Nuevo"));
    // Editing a delivery or its note writes it as much as making one does: the same right.
    AgregarPermiso(ui->lbtEditar, kCategoria, QStringLiteral("Nuevo"));
    AgregarPermiso(ui->bbtNota, kCategoria, QStringLiteral("Nuevo"));
    AgregarPermiso(ui->lbtImprimir, kCategoria, QStringLiteral("Imprimir"));
    AgregarPermiso(ui->lbtAutorizar, kCategoria, QStringLiteral("Autorizar"));
    AgregarPermiso(ui->lbtCancelar, kCategoria, QStringLiteral("Cancelar"));
    Accion(ui->lbeNuevaEntrega, [this] { lbeNuevaEntregaClick(); });
    Accion(ui->lbtEditar, [this] { lbtEditarClick(); });
    Accion(ui->bbtNota, [this] { bbtNotaClick(); });
    Accion(ui->lbtAutorizar, [this] { lbtAutorizarClick(); });
    Accion(ui->lbtCancelar, [this] { lbtCancelarClick(); });
    Accion(ui->lbtPrever, [this] { lbtPreverClick(); });
    Accion(ui->lbtImprimir, [this] { lbtImprimirClick(); });
    // A double click prints only when the print button is enabled, so it obeys the same conditions
    // as the button.
    connect(grid, &zv::ui::DataGrid::rowDoubleClicked, this, [this] {
        if (ui->lbtImprimir->isEnabled())
            zv::ui::guarded([this] { lbtImprimirClick(); });
    });
}

TfrmPedidosSalidas::~TfrmPedidosSalidas()
{
    if (frmPedidosSalidas == this)
        frmPedidosSalidas = nullptr;
}

TfraPedidoDatos* TfrmPedidosSalidas::fraPedidoDatos() const
{
    return ui->fraPedidoDatos;
}

// FIDPedido is stored before the list is reopened and before Visibles reads it. PasoActual names
// the step under way, so an exception from AbrirListaEntregas leaves it at "Abriendo entregas".
void TfrmPedidosSalidas::SetIDPedido(qint64 Value)
{
    zv::log::info(QStringLiteral("FIDPedido"));
    FIDPedido = Value;
    zv::log::info(QStringLiteral("ID Pedido: %1").arg(Value));
    zv::log::info(QStringLiteral("Abriendo entregas"));
    PasoActual = QStringLiteral("Abriendo entregas");
    Datos().AbrirListaEntregas(Value);
    zv::log::info(QStringLiteral("Termino IDPedido"));
    PasoActual = QStringLiteral("Visibles");
    Visibles();
}

void TfrmPedidosSalidas::Visibles()
{
    // The order and its client tell deliveries apart only when every order's are listed.
    ui->grdEntregas->setColumnVisible(QStringLiteral("grdEntregasSMBTVFolioPedido"), FIDPedido == 0);
    ui->grdEntregas->setColumnVisible(QStringLiteral("grdEntregasSMBTVRazon_Social"), FIDPedido == 0);
}

void TfrmPedidosSalidas::PedidoCambiado(QObject*)
{
    // The catch restores the cursor and rethrows, so the cursor is normal on both paths and the
    // caller still sees the failure.
    zv::ui::setBusyCursor();
    PasoActual = QStringLiteral("IDPedido");
    try {
        SetIDPedido(ui->fraPedidoDatos->IDPedido());
    } catch (...) {
        zv::ui::setNormalCursor();
        throw;
    }
    zv::ui::setNormalCursor();
}

// With FIDPedido 0, the order picker and its clear and search buttons are usable, and the order's
// date, seller and trade name are hidden. With a fixed order it is the other way round. Each
// control is looked up by name, and one that isn't found is skipped.
void TfrmPedidosSalidas::FormShow()
{
    TfraPedidoDatos* marco = ui->fraPedidoDatos;
    marco->setDataSource();
    const bool todas = FIDPedido == 0;
    const auto control = [marco](const char* nombre) {
        return marco->findChild<QWidget*>(QLatin1String(nombre));
    };
    if (QWidget* w = control("lcbPedidos"))
        w->setEnabled(todas);
    for (const char* boton : {"btnQuitarPedido", "btnBuscarPedido"})
        if (QWidget* w = control(boton))
            w->setVisible(todas);
    for (const char* texto : {"dbtFecha", "dbtVendedor", "dbtRazonComercial"})
        if (QWidget* w = control(texto))
            w->setVisible(!todas);
    PasoActual = QStringLiteral("ID Pedido");
    // The frame gets the screen's order last, after its data source is set and its controls are
    // arranged.
    marco->SetIDPedido(FIDPedido);
}

void TfrmPedidosSalidas::AbrirLista()
{
    // Reopens the list for the current order, where 0 lists every order.
    Datos().AbrirListaEntregas(FIDPedido);
}

void TfrmPedidosSalidas::lbeNuevaEntregaClick()
{
    if (!Permitido(ui->lbeNuevaEntrega))
        return;
    zv::log::info(QStringLiteral("Transaccion"));
    zv::log::info(QStringLiteral("Create"));
    TfrmEditarEntrega editor(this);
    TdmZarvek& dm = Datos();
    // -1 asks for a new delivery. The first lambda fills the appended header, and the second runs
    // when the editor is accepted.
    EditarDocumento(
        -1, editor,
        [&](bool) {
            zv::log::info(QStringLiteral("Append"));
            zv::data::Dataset& e = dm.fdqEntregas;
            e.append();
            e[QStringLiteral("Fecha")].setAsDateTime(QDateTime::currentDateTime());
            e[QStringLiteral("Status")].setAsInteger(StatusNuevo);
            // id_pedido takes FIDPedido even when it is 0. Without an order, the client is 0 and
            // Tipo is left unset.
            e[QStringLiteral("id_pedido")].setAsLargeInt(FIDPedido);
            if (FIDPedido < 1) {
                e[QStringLiteral("id_cliente")].setAsLargeInt(0);
            } else {
                e[QStringLiteral("Tipo")].setAsString(QStringLiteral("Pedido"));
                // The order's own client, read by its id.
                const qint64 cliente = dm.ClientePedido(FIDPedido);
                e[QStringLiteral("id_cliente")].setAsLargeInt(cliente);
                // Opens that client's address list.
                dm.AbrirListaDirecciones(cliente);
            }
            e.post();
            zv::log::info(QStringLiteral("Post - Edit"));
            // The editor is given the screen's order after the new header is posted.
            editor.SetIDPedido(FIDPedido);
        },
        [this] {
            // Permission is required again when saving, and a folio is drawn only after that
            // check.
            ExigirPermiso(ui->lbeNuevaEntrega, kDetalleGuardar);
            AsignarFolio();
        });
}

void TfrmPedidosSalidas::lbtEditarClick()
{
    if (!Permitido(ui->lbtEditar))
        return;
    const qint64 id = IDEntrega();
    // 0 means no row is focused, so nothing is opened.
    if (id == 0)
        return;
    zv::log::info(QStringLiteral("Create"));
    TfrmEditarEntrega editor(this);
    TdmZarvek& dm = Datos();
    EditarDocumento(
        id, editor,
        [&](bool) {
            zv::log::info(QStringLiteral("Edit"));
            zv::data::Dataset& e = dm.fdqEntregas;
            e.edit();
            // The delivery keeps its own order; its client is that order's, read by the order's id.
            const qint64 pedido = e[QStringLiteral("id_pedido")].asLargeInt();
            // A delivery with no order keeps its Tipo and client, and no address list is opened.
            // Tipo is set to "Pedido" only when the screen itself is on one order.
            if (pedido > 0) {
                if (FIDPedido > 0)
                    e[QStringLiteral("Tipo")].setAsString(QStringLiteral("Pedido"));
                qint64 cliente = dm.ClientePedido(pedido);
                // A lookup that gives 0 or less keeps the stored client, which then supplies the
                // addresses. For example, if order 15 yields no client, a stored id_cliente of 7
                // stays and client 7's addresses are opened.
                if (cliente > 0)
                    e[QStringLiteral("id_cliente")].setAsLargeInt(cliente);
                else
                    cliente = e[QStringLiteral("id_cliente")].asLargeInt();
                dm.AbrirListaDirecciones(cliente);
            }
            // The editor gets the delivery's own order, which can differ from FIDPedido when every
            // order is listed.
            editor.SetIDPedido(pedido);
        },
        [this] {
            ExigirPermiso(ui->lbtEditar, kDetalleGuardar);
            AsignarFolio();
        });
}

void TfrmPedidosSalidas::AsignarFolio()
{
    // Both null and 0 count as no folio; any other folio is kept as it is.
    zv::data::Dataset& e = Datos().fdqEntregas;
    // Drawn before the save: a refused save uses up its number, as the counter is shared.
    if (e[QStringLiteral("Folio")].isNull() || e[QStringLiteral("Folio")].asLargeInt() == 0)
        e[QStringLiteral("Folio")].setAsLargeInt(Datos().Config().Ventas().NuevoFolioEntrega());
}

void TfrmPedidosSalidas::bbtNotaClick()
{
    if (!Permitido(ui->bbtNota))
        return;
    const qint64 id = IDEntrega();
    if (id == 0)
        return;
    TfrmEditarNota nota(this);
    // The note is taken from the focused row of the list as displayed.
    const QVariant actual = ValorFocused(QStringLiteral("Notas"));
    // The note as the user saw it: the write goes through only while the server still holds it.
    QString leida = actual.isNull() ? QString() : actual.toString();
    nota.SetNota(leida);
    // A refused note keeps what was typed: the reason, then the dialog again on it.
    while (zv::ui::execModal(nota) == QDialog::Accepted) {
        try {
            ExigirPermiso(ui->bbtNota, kDetalleNota);
            Datos().CambiarNota(id, nota.Nota(), leida);
            Refrescar();
            return;
        } catch (const ENotaCambiada& e) {
            // The server's current note becomes the expected value, so the next attempt is
            // compared against it and not against the stale one.
            leida = e.Actual;
            KavroMsg.ShowMsgError(e.message());
            Refrescar();
        } catch (const EDocumentoNoEncontrado& e) {
            KavroMsg.ShowMsgError(e.message());
            Refrescar();
            return;
        } catch (const std::exception& e) {
            // Any other failure shows its message and reopens the dialog without refreshing and
            // with leida unchanged.
            KavroMsg.ShowMsgError(zv::exceptionMessage(e));
        }
    }
}

void TfrmPedidosSalidas::lbtAutorizarClick()
{
    // The refusal text, the confirmation question and the caption go to the base class's shared
    // authorise step.
    Autorizar(ui->lbtAutorizar, {kNoAutorizable, kPreguntaAutorizar, QStringLiteral("Autorizar salida")});
}

void TfrmPedidosSalidas::lbtCancelarClick()
{
    // The same three kinds of text, here for the shared cancel step.
    Cancelar(ui->lbtCancelar, {kNoCancelable, kPreguntaCancelar, QStringLiteral("Cancelar salida")});
}

void TfrmPedidosSalidas::lbtPreverClick()
{
    // An empty list has nothing authorised to show: the same box as a wrong status.
    if (!PuedeImprimir(kNoImprimible))
        return;
    Prever(false);
}

void TfrmPedidosSalidas::lbtImprimirClick()
{
    if (!Permitido(ui->lbtImprimir))
        return;
    // The text passed is the one shown when the focused delivery cannot be printed.
    ImprimirFocused(kNoImprimible);
}

QString TfrmPedidosSalidas::Plantilla() const
{
    // The report template used for this screen's preview and printing.
    return kPlantilla;
}

QStringList TfrmPedidosSalidas::LineasReporteImpreso() const
{
    return {QStringLiteral("Transaccion"), QStringLiteral("Tablas")};
}
