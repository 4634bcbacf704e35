/*
 * Edits one order from the data module: the header fields, elements, their lines and each line's
 * sub-items, each grid backed by a ModeloEdicion over one cached dataset. The constructor builds
 * the columns, then the bindings and models, then applies the stored layout and visibility, in
 * that order, because each step reads what the one before it set up. The detail and sub-item grids
 * are usable only while at least one element exists. Accepting posts any open grid row,
 * recalculates the totals and runs the validator. Its extra test is ValidarPedido, and
 * PedidoValidado fills the folio, the amount paid and the balance. Vigencia accepts free text or a
 * date chosen on a floating calendar panel.
 */
#include "sales/screens/fEditarPedido.h"

#include "foundation/Kavro.Mensajes.h"
#include "framework/fEditarMemo.h"
#include "framework/uDLL.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/DateText.h"
#include "platform/data/Formats.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModuleUi.h"
#include "platform/ui/RecordEditForm.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/EstiloColumna.h"
#include "sales/screens/Selectores.h"
#include "sales/screens/fDBRichEdit.h"
#include "sales/screens/fPedidoDatosCliente.h"
#include "ui_fEditarPedido.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

TfrmEditarPedido* frmEditarPedido = nullptr;

using zv::data::Dataset;
using zv::ui::GridColumn;

namespace {

const QString kSinProductos = QStringLiteral("El pedido no puede estar sin productos o partidas");
const QString kCeroPesos = QStringLiteral("El pedido no puede estar en cero pesos");
const QString kEliminarSufijo = QStringLiteral("¿Eliminar sufijo?");
const QString kFoliosRelacionados = QStringLiteral("Folios relacionados");
const QString kCargarPartidas = QStringLiteral("¿Deseas cargar las partidas del producto?");
const QString kEliminarPartidas = QStringLiteral("¿Eliminar todas las partidas?");
// %1 receives either nothing or a space and the quoted element name, built in the grid's delete
// question.
const QString kEliminarElementoPartida = QStringLiteral("¿Eliminar el elemento%1 y su partida?");
const QString kEliminarElementoPartidas = QStringLiteral("¿Eliminar el elemento%1 y sus %2 partidas?");
const QString kNotasPartida = QStringLiteral("Editar notas de la partida");
const QString kEditarSubpartida = QStringLiteral("Editar detalle de subpartida");
const QString kFormatoVigencia = QStringLiteral("ddd dd mmmm yyyy");
// Appended to RutaRegistroForms() to form the key under which the detail grid's layout is stored
// and restored.
const QString kLayoutDetalle = QStringLiteral("\\Editar Pedido v02");

TdmZarvek& dm()
{
    return *dmZarvek;
}

// A date typed into Vigencia is written as a date chosen there is; any other text (a term, "30 días")
// stays as typed, and a date that cannot be is refused.
QString TextoVigencia(const QString& ATexto)
{
    using S = zv::data::DateText::Status;
    // Only the status is taken from this first read: "30 días" reads as NotADate and an empty text
    // as Empty, and both come back unchanged.
    const S estado = zv::data::readDateText(ATexto, false).status;
    if (estado == S::Empty || estado == S::NotADate)
        return ATexto;
    // Every other status goes through readDate under the field name "Vigencia", and its result is
    // rewritten in kFormatoVigencia.
    const QDateTime fecha = zv::ui::readDate(ATexto, QStringLiteral("Vigencia"), false).toDateTime();
    return zv::data::Formats::formatDateTime(fecha, kFormatoVigencia);
}

bool enEdicion(const Dataset& d)
{
    return d.isEditing();
}

void editar(Dataset& d)
{
    if (!d.isEditing())
        d.edit();
}

// Handlers run from the event loop, where an exception must end in a box and not in the loop.
template <typename F> void protegido(F&& f)
{
    // Only std::exception is caught and reported; anything else thrown leaves the handler.
    try {
        f();
    } catch (const std::exception& e) {
        zv::ui::reportControlError(e);
    }
}

// The grids' model: a new row typed past the last one is a new record of the dataset, and a row
// deleted from the navigator is a deletion in the cache.
class ModeloEdicion : public zv::data::DatasetModel {
public:
    using DatasetModel::DatasetModel;
    // The dataset that rows are added to and removed from; with none set, both operations are
    // refused.
    Dataset* dataset = nullptr;

    bool insertRows(int row, int count, const QModelIndex& parent) override
    {
        // Only one top-level row appended right after the last is accepted: with 5 rows,
        // insertRows(5, 1) appends and insertRows(3, 1) is refused.
        if (parent.isValid() || count != 1 || row != rowCount() || !dataset)
            return false;
        try {
            dataset->append();
        } catch (const std::exception& e) {
            zv::ui::reportControlError(e);
            return false;
        }
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex& parent) override
    {
        if (parent.isValid() || count != 1 || !dataset || row < 0 || row >= rowCount())
            return false;
        try {
            // The dataset deletes its current record, so the cursor is first moved to the row the
            // grid asked for.
            if (dataset->currentIndex() != row)
                dataset->moveTo(row);
            dataset->remove();
        } catch (const std::exception& e) {
            zv::ui::reportControlError(e);
            return false;
        }
        return true;
    }
};

// The model is given the dataset twice: once to read from, and once in the field its inserts and
// removals act on.
std::unique_ptr<zv::data::DatasetModel> modelo(Dataset& d, const QStringList& campos)
{
    auto m = std::make_unique<ModeloEdicion>(&d);
    m->dataset = &d;
    m->setColumns(campos);
    return m;
}

const QList<zv::ui::NavButton> kBotonesEdicion{zv::ui::NavButton::Insert, zv::ui::NavButton::Delete,
                                               zv::ui::NavButton::Edit, zv::ui::NavButton::Post,
                                               zv::ui::NavButton::Cancel};

} // namespace

TfrmEditarPedido::TfrmEditarPedido(QWidget* AOwner)
    : TERPFormEdit(AOwner), ui(std::make_unique<Ui::TfrmEditarPedido>())
{
    // Set before the children exist: on a built screen the change of flags re-polishes every control
    // under the screen's style sheet, a third of the cost of opening it.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    ui->setupUi(this);
    // Enter belongs to the grids and editors; no button of the screen is pressed by it, except the
    // button that has the focus.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
        zv::ui::pressOnEnter(b);
    }

    // The searches of the sibling library and of this module's own pickers.
    BuscarIDCliente = [] { return ::BuscarIDCliente(); };
    SeleccionarIDPedido = [] { return ::SeleccionarIDPedido(); };
    BuscarIDProducto = [] { return ::BuscarIDProducto(); };
    BuscarProducto = [](WId ventana, int usuario, QString& texto) {
        return BuscarProductoDLL(ventana, usuario, texto);
    };

    // 0: relate to another folio, 1: remove the suffix.
    ui->dbtFolio->addButton(zv::ui::standardIcon(QStyle::SP_FileLinkIcon, this),
                            QStringLiteral("Relacionar folio"));
    ui->dbtFolio->addButton(zv::ui::standardIcon(QStyle::SP_DialogDiscardButton, this),
                            QStringLiteral("Quitar sufijo"));
    // The folio is not typed; it changes only through the two buttons added above and through
    // PedidoValidado.
    ui->dbtFolio->setTextEditable(false);
    ui->dbeVigencia->addButton(zv::ui::standardIcon(QStyle::SP_FileDialogDetailedView, this));
    ui->btnBuscar->setIcon(zv::ui::standardIcon(QStyle::SP_FileDialogContentsView, this));
    ui->btnCerrarFecha->setIcon(zv::ui::standardIcon(QStyle::SP_TitleBarCloseButton, this));
    ui->dlcCliente->setImmediatePost(true);
    ui->ddeFecha->setTimeShown(false);

    // The date, client and Vigencia controls are registered with the validator under these names.
    Validacion()->Agregar(QStringLiteral("Fecha"), ui->ddeFecha);
    Validacion()->Agregar(QStringLiteral("Cliente"), ui->dlcCliente);
    Validacion()->Agregar(QStringLiteral("Vigencia"), ui->dbeVigencia);
    Validacion()->OnValidarExtra = [this](bool& ACorrecto) { ValidarPedido(ACorrecto); };
    // Once given to OnSuccess, PedidoValidado fills the folio and the paid and balance amounts.
    Validacion()->OnSuccess = [this](QObject*) { PedidoValidado(); };

    // Not wrapped in protegido here because btnAceptarClick wraps its own body.
    connect(ui->btnAceptar, &QPushButton::clicked, this, [this] { btnAceptarClick(); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnCalcular, &QToolButton::clicked, this,
            [this] { protegido([this] { btnCalcularClick(); }); });
    connect(ui->btnBuscar, &QToolButton::clicked, this, [this] { protegido([this] { btnBuscarClick(); }); });
    connect(ui->btnDatosCliente, &QPushButton::clicked, this, [this] { btnDatosClienteClick(); });
    connect(ui->dbtFolio, &zv::ui::DBButtonEdit::buttonClicked, this,
            [this](int i) { protegido([&] { dbtFolioPropertiesButtonClick(i); }); });
    connect(ui->dbeVigencia, &zv::ui::DBButtonEdit::buttonClicked, this,
            [this](int) { dbeTiempoEntregaPropertiesButtonClick(); });
    // A single click and an activation both write the date and close the panel.
    connect(ui->danVigencia, &QCalendarWidget::clicked, this,
            [this] { protegido([this] { danVigenciaSelectionChanged(); }); });
    connect(ui->danVigencia, &QCalendarWidget::activated, this,
            [this] { protegido([this] { danVigenciaSelectionChanged(); }); });
    connect(ui->btnCerrarFecha, &QToolButton::clicked, this, [this] { btnCerrarFechaClick(); });
    // Text typed into Vigencia is passed through TextoVigencia before it reaches the field.
    ui->dbeVigencia->readText = [](const QString& ATexto) { return TextoVigencia(ATexto); };
    ui->dbeVigencia->installEventFilter(this);
    ui->danVigencia->installEventFilter(this);
    ui->pnlFecha->installEventFilter(this);
    ui->pnlPedido->installEventFilter(this);
    ui->pnlFecha->hide();

    // Columns before the models, because the models take each grid's declared fields; the layout
    // is restored only after the models are set.
    CrearColumnas();
    ActualizarDataSource();
    VigilarCambios(dm().fsaPedidos.datasets());
    ui->pclPedido->setCurrentIndex(0);
    AjustarVista();
    ui->dlcCliente->setFocus();
}

TfrmEditarPedido::~TfrmEditarPedido()
{
    // An editor still open would hand its value over while the window closes, after the grids'
    // models are gone.
    for (zv::ui::DataGrid* g : {ui->grdElementos, ui->grdDetalle, ui->grdSubpartidas})
        g->discardCellEdit();
    // Saved under the same key AjustarVista restores it from, so column visibility carries over to
    // the next opening.
    ui->grdDetalle->storeLayout(RutaLayoutDetalle());
}

QString TfrmEditarPedido::RutaLayoutDetalle()
{
    return RutaRegistroForms() + kLayoutDetalle;
}

void TfrmEditarPedido::NuevoCambiado()
{
    TERPFormEdit::NuevoCambiado();
    // Relating to another folio and removing the suffix are offered only on a new order.
    ui->dbtFolio->setButtonVisible(0, Nuevo());
    ui->dbtFolio->setButtonVisible(1, Nuevo());
}

void TfrmEditarPedido::CrearColumnas()
{
    zv::ui::DataGrid* e = ui->grdElementos;
    e->addColumn(
        GridColumn(QStringLiteral("grdElementosDBTVid_pedidoelemento"), QStringLiteral("id_pedidoelemento"))
            .hidden()
            .fixed());
    e->addColumn(GridColumn(QStringLiteral("grdElementosDBTVid_producto"), QStringLiteral("id_producto"))
                     .hidden()
                     .fixed());
    e->addColumn(GridColumn(QStringLiteral("grdElementosDBTVUID"), QStringLiteral("UID")).hidden().fixed());
    e->addColumn(GridColumn(QStringLiteral("grdElementosDBTVDescripcion"), QStringLiteral("Descripcion"))
                     .withCaption(QStringLiteral("Por cotizar"))
                     .button([this](int) { grdElementosDBTVDescripcionPropertiesButtonClick(); }));
    e->setEditable(true);
    e->setAllowInsert(true);
    e->setColumnsFitWidth(true);
    e->setFindPanelVisible(false);
    e->setNavigatorButtons(kBotonesEdicion);
    e->setNavigatorVisible(true);
    e->setConfirmDelete(true);
    // Deleting an element takes its lines along (a rule of the data module): the question says so.
    e->deleteQuestion = [] {
        const int partidas = dm().PartidasDeElemento();
        if (partidas == 0)
            return QString();
        const QString nombre = dm().fdqElementos[QStringLiteral("Descripcion")].asString().trimmed();
        const QString elemento = nombre.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(nombre);
        return partidas == 1 ? kEliminarElementoPartida.arg(elemento)
                             : kEliminarElementoPartidas.arg(elemento).arg(partidas);
    };
    // Leaving the elements grid posts the element being typed and applies the view again.
    connect(e, &zv::ui::DataGrid::focusLeft, this, [this] { grdElementosExit(); });

    zv::ui::DataGrid* d = ui->grdDetalle;
    for (const char* oculto : {"id_pedidodetalle", "id_produccion", "id_pedido", "UID"})
        d->addColumn(
            GridColumn(QStringLiteral("grdDetalleDBTV") + QLatin1String(oculto), QLatin1String(oculto))
                .hidden());
    d->addColumn(ConEstilo(GridColumn(QStringLiteral("grdDetalleDBTVCantidad"), QStringLiteral("Cantidad"))
                               .spin(0, 999999)
                               .withWidth(70),
                           dm().styFondoAzulContenido));
    d->addColumn(GridColumn(QStringLiteral("grdDetalleDBTVDescripcion"), QStringLiteral("Descripcion"))
                     .withWidth(260));
    d->addColumn(GridColumn(QStringLiteral("grdDetalleDBTVid_producto"), QStringLiteral("id_producto"))
                     .lookup(&dm().fdqComercializacion, QStringLiteral("ID"), QStringLiteral("Descripcion"))
                     .hidden());
    // A second column on id_producto that holds only the search button; ActualizarDataSource
    // explains why it needs a model column of its own.
    GridColumn buscar(QStringLiteral("grdDetalleDBTVBuscarProducto"), QStringLiteral("id_producto"));
    buscar
        .button([this](int) { protegido([this] { grdDetalleDBTVBuscarProductoPropertiesButtonClick(); }); },
                false)
        .withCaption(QStringLiteral("…"))
        .withWidth(28);
    // Only its button shows; the product's id is the look-up column's to show.
    buscar.displayText = [](const QModelIndex&, const QString&) { return QString(); };
    d->addColumn(ConEstilo(buscar, dm().styFondoGris));
    d->addColumn(ConEstilo(GridColumn(QStringLiteral("grdDetalleDBTVTipo_Comercializacion"),
                                      QStringLiteral("Tipo_Comercializacion"))
                               .withCaption(QStringLiteral("Tipo"))
                               .notEditable()
                               .withWidth(80),
                           dm().styReadOnly));
    const TEstiloGrid& verde = dm().styFondoVerdeContenido;
    // Amounts up to tens of millions show whole at the default size.
    const int ancho = d->fontMetrics().horizontalAdvance(QStringLiteral("$ 99,999,999.00")) + 20;
    d->addColumn(ConEstilo(
        GridColumn(QStringLiteral("grdDetalleDBTVPrecio_Unitario"), QStringLiteral("Precio_Unitario"))
            .currency(false)
            .withCaption(QStringLiteral("P. U."))
            .withWidth(ancho),
        verde));
    d->addColumn(ConEstilo(GridColumn(QStringLiteral("grdDetalleDBTVPorcentaje_Descuento"),
                                      QStringLiteral("Porcentaje_Descuento"))
                               .spin(0, 100, false)
                               .withCaption(QStringLiteral("Porc desc"))
                               .withWidth(70),
                           verde));
    d->addColumn(ConEstilo(GridColumn(QStringLiteral("grdDetalleDBTVDescuento"), QStringLiteral("Descuento"))
                               .currency()
                               .notEditable()
                               .withWidth(ancho),
                           verde));
    d->addColumn(ConEstilo(GridColumn(QStringLiteral("grdDetalleDBTVImporte"), QStringLiteral("Importe"))
                               .currency()
                               .notEditable()
                               .withWidth(ancho),
                           verde));
    d->addColumn(GridColumn(QStringLiteral("grdDetalleDBTVIVA"), QStringLiteral("IVA")).hidden().fixed());
    d->addColumn(GridColumn(QStringLiteral("grdDetalleDBTVMoneda"), QStringLiteral("Moneda"))
                     .lookup(&dm().fdqMonedas, QStringLiteral("Moneda"), QStringLiteral("Moneda"))
                     .withWidth(60));
    // One handler for both the Especificaciones and Notas buttons; the focused column decides
    // which field it opens.
    auto notas = [this](int) { protegido([this] { grdDetalleDBTVNotasPropertiesButtonClick(); }); };
    GridColumn especificaciones(QStringLiteral("grdDetalleDBTVEspecificaciones"),
                                QStringLiteral("Especificaciones"));
    especificaciones.button(notas).hidden();
    especificaciones.displayText = [](const QModelIndex&, const QString& texto) {
        return grdDetalleDBTVEspecificacionesGetDisplayText(texto);
    };
    d->addColumn(especificaciones);
    d->addColumn(
        GridColumn(QStringLiteral("grdDetalleDBTVNotas"), QStringLiteral("Notas")).button(notas).hidden());
    d->addColumn(
        GridColumn(QStringLiteral("grdDetalleDBTVid_pedidoelemento"), QStringLiteral("id_pedidoelemento"))
            .hidden()
            .fixed());
    // The look-up column keeps no caption of its own.
    d->setColumnCaption(QStringLiteral("grdDetalleDBTVid_producto"), QString());
    d->setEditable(true);
    d->setAllowInsert(true);
    d->setSortingAllowed(false);
    // The user shows and hides columns from the header, but does not move or size them.
    d->view()->horizontalHeader()->setSectionsMovable(false);
    d->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d->setFindPanelVisible(false);
    d->setNavigatorButtons(kBotonesEdicion);
    d->setNavigatorVisible(true);
    d->setConfirmDelete(true);
    // The custom navigator button is the one grdDetalleDBTVNavigatorButtonsButtonClick receives as
    // NavButton::Custom.
    d->addCustomButton(zv::ui::standardIcon(QStyle::SP_TrashIcon, this),
                       QStringLiteral("Eliminar todas las partidas"));
    d->onNavigatorClick = [this](int boton) { return grdDetalleDBTVNavigatorButtonsButtonClick(boton); };
    connect(d, &zv::ui::DataGrid::headerClicked, this,
            [this](const QString& c) { protegido([&] { grdDetalleDBTVColumnHeaderClick(c); }); });

    zv::ui::DataGrid* s = ui->grdSubpartidas;
    for (const char* oculto : {"id_PedidoSubpartida", "id_pedidodetalle", "UID"})
        s->addColumn(GridColumn(QStringLiteral("grdDetalleDBTVSubpartidas") + QLatin1String(oculto),
                                QLatin1String(oculto))
                         .hidden()
                         .fixed());
    s->addColumn(
        GridColumn(QStringLiteral("grdDetalleDBTVSubpartidasDescripcion"), QStringLiteral("Descripcion"))
            .withCaption(QStringLiteral("Subpartidas")));
    s->setEditable(true);
    s->setAllowInsert(true);
    s->setColumnsFitWidth(true);
    s->setFindPanelVisible(false);
    s->setNavigatorButtons(kBotonesEdicion);
    s->setNavigatorVisible(true);
    s->setConfirmDelete(true);
    // Sub-items are inserted and edited in their edit form: Insert, Enter, F2, a double click and
    // the navigator's insert and edit open it.
    s->view()->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
    // The filter turns Insert, Enter and F2 on the sub-items view into the edit form; see
    // eventFilter.
    s->view()->installEventFilter(this);
    // Insert and Edit open the form, and true stops the grid's own action; every other button
    // returns false and is left to the grid.
    s->onNavigatorClick = [this](int boton) {
        if (boton != int(zv::ui::NavButton::Insert) && boton != int(zv::ui::NavButton::Edit))
            return false;
        EditarSubpartida(boton == int(zv::ui::NavButton::Insert));
        return true;
    };
    connect(s, &zv::ui::DataGrid::rowDoubleClicked, this, [this] { EditarSubpartida(false); });
    // Long texts wrap in the narrow panel instead of being cut.
    s->view()->setWordWrap(true);
    s->view()->setTextElideMode(Qt::ElideNone);
    s->view()->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void TfrmEditarPedido::ActualizarDataSource()
{
    zv::ui::bindFields(&dm().fdqPedidos, {{ui->dbtFolio, "Folio"},
                                          {ui->dchEsComercializacion, "Es_Comercializacion"},
                                          {ui->dlcCliente, "id_cliente"},
                                          {ui->dlcVendedor, "id_usuariovendedor"},
                                          {ui->ddeFecha, "Fecha"},
                                          {ui->dbeVigencia, "Vigencia"},
                                          {ui->dlcMoneda, "Moneda"},
                                          {ui->dlcTipos, "Tipo"},
                                          {ui->dbtTiempoEntrega, "Tiempo_Entrega"},
                                          {ui->dbtFormapago, "Forma_Pago"},
                                          {ui->dmmNotas, "Observaciones"},
                                          {ui->dceDescuentos, "DESCUENTO"},
                                          {ui->dcePorcentajeIVA, "Porcentaje_IVA"},
                                          {ui->dbtIVA, "IVA"},
                                          {ui->dbtSubtotal, "Subtotal"},
                                          {ui->dbtTotal, "Total"},
                                          {ui->dbtIDPedido, "id_pedido"},
                                          {ui->dbtUID, "UID"}});
    // The sum of the lines' discounts, written again by every save: nothing typed here would stay.
    ui->dceDescuentos->setReadOnlyControl(true);
    // The rate is shown with a percent sign and, through the limits below, kept between 0 and 100.
    ui->dcePorcentajeIVA->setDisplayFormat(QStringLiteral("0%"));
    // Shown without decimals: a rate with them would be saved other than shown.
    zv::ui::NumberLimits iva;
    iva.decimals = 0;
    iva.minimum = zv::Currency();
    iva.maximum = zv::Currency::fromInt(100);
    ui->dcePorcentajeIVA->setNumberLimits(iva);

    // Each picker lists one dataset, storing the first field and showing the second.
    ui->dlcCliente->setListSource(&dm().fdqClientes, QStringLiteral("id_cliente"),
                                  QStringLiteral("Razon_Comercial"));
    ui->dlcVendedor->setListSource(&dm().fdqUsuarios, QStringLiteral("id_usuario"), QStringLiteral("Nombre"));
    ui->dlcMoneda->setListSource(&dm().fdqMonedas, QStringLiteral("Moneda"), QStringLiteral("Moneda"));
    ui->dlcTipos->setListSource(&dm().memPedidoTipos, QStringLiteral("id"), QStringLiteral("Tipo"));

    // Each declared column has a model column of its own: the product search and the product look-up
    // both show `id_producto` and are shown, hidden and clicked apart.
    FModeloElementos = modelo(dm().fdqElementos, ui->grdElementos->columnFields());
    FModeloDetalle = modelo(dm().fdqDetalle, ui->grdDetalle->columnFields());
    FModeloSubpartidas = modelo(dm().fdqSubpartidas, ui->grdSubpartidas->columnFields());
    ui->grdElementos->setModel(FModeloElementos.get());
    ui->grdDetalle->setModel(FModeloDetalle.get());
    ui->grdSubpartidas->setModel(FModeloSubpartidas.get());
    // Any change in the number of elements, including a reset, enables or disables the detail and
    // sub-item grids.
    connect(FModeloElementos.get(), &QAbstractItemModel::rowsInserted, this,
            [this] { grdElementosDBTVDataControllerDataChanged(); });
    connect(FModeloElementos.get(), &QAbstractItemModel::rowsRemoved, this,
            [this] { grdElementosDBTVDataControllerDataChanged(); });
    connect(FModeloElementos.get(), &QAbstractItemModel::modelReset, this,
            [this] { grdElementosDBTVDataControllerDataChanged(); });
    // Called once directly so the grids start in the right state before any model signal has
    // arrived.
    grdElementosDBTVDataControllerDataChanged();

    Dataset* p = &dm().fdqPedidos;
    // Three panels, each bound to one text field of the order.
    ui->fraInicio->setDataSource(p);
    ui->fraInicio->setDataField(QStringLiteral("Inicio"));
    ui->fraGarantia->setDataSource(p);
    ui->fraGarantia->setDataField(QStringLiteral("Garantia"));
    ui->fraCuentaComprador->setDataSource(p);
    ui->fraCuentaComprador->setDataField(QStringLiteral("Por_Cuenta_Comprador"));
}

void TfrmEditarPedido::AjustarVista()
{
    // The label shows while the detail grid is off, that is while the order has no elements.
    ui->lblElemento->setVisible(!ui->grdDetalle->isEnabled());
    // Shown only while AgregarElemento runs; its guard calls this method again and hides it.
    ui->aciProducto->setVisible(false);
    ui->pnlFecha->move(625, 8);
    // The elements grid is hidden when the sales configuration's ElementosDefault is true.
    ui->grdElementos->setVisible(!dm().Config().Ventas().ElementosDefault());
    // Also runs on leaving the elements grid and after each product search, so the stored layout
    // is applied again each time.
    ui->grdDetalle->restoreLayout(RutaLayoutDetalle());
    // Hidden after the restore, so a stored layout cannot bring the look-up column back.
    ui->grdDetalle->setColumnVisible(QStringLiteral("grdDetalleDBTVid_producto"), false);
    // The description takes the width the fixed columns leave, so the amounts show whole.
    const int descripcion = ui->grdDetalle->modelColumn(QStringLiteral("grdDetalleDBTVDescripcion"));
    // modelColumn gives a negative value when the column is not found, and then no section is
    // stretched.
    if (descripcion >= 0)
        ui->grdDetalle->view()->horizontalHeader()->setSectionResizeMode(descripcion, QHeaderView::Stretch);
}

void TfrmEditarPedido::btnAceptarClick()
{
    protegido([this] {
        // What is still in an editor reaches its field before the totals change the row, which
        // would show the fields again over it.
        zv::ui::handOverFocus(ui->btnAceptar);
        // A row being typed is posted and counts in the totals and the checks, or its refusal is
        // shown and the screen stays open on it; only a new row nobody typed into is dropped.
        for (zv::ui::DataGrid* g : {ui->grdSubpartidas, ui->grdDetalle, ui->grdElementos}) {
            try {
                g->finishRow();
            } catch (...) {
                if (g->isVisible() && g->isEnabled())
                    g->view()->setFocus();
                throw;
            }
        }
        // Totals are recalculated before the validator, so ValidarPedido tests the Subtotal of the
        // rows just posted.
        btnCalcularClick();
        Aceptar(ui->btnAceptar);
    });
}

void TfrmEditarPedido::btnCalcularClick()
{
    dm().fdqDetalleAfterPost(dm().fdqDetalle);
}

void TfrmEditarPedido::ValidarPedido(bool& ACorrecto)
{
    // ACorrecto is only ever cleared here. A missing element is reported first and takes the
    // focus; a zero subtotal is checked only when elements exist.
    if (dm().fdqElementos.isEmpty()) {
        KavroMsg.ShowMsgError(kSinProductos);
        ui->grdElementos->setFocus();
        ACorrecto = false;
    } else if (dm().fdqPedidos[QStringLiteral("Subtotal")].asCurrency().isZero()) {
        KavroMsg.ShowMsgError(kCeroPesos);
        ACorrecto = false;
    }
}

void TfrmEditarPedido::PedidoValidado()
{
    Dataset& p = dm().fdqPedidos;
    editar(p);
    // A folio removed by QuitarSufijo is null, so the order receives a new one here.
    if (p[QStringLiteral("Folio")].isNull())
        p[QStringLiteral("Folio")].setAsLargeInt(dm().Config().Ventas().NuevoFolio());
    Dataset& pagos = dm().fdqPedidoPagos;
    pagos.close();
    pagos.setParam(QStringLiteral("id"), p[QStringLiteral("id_pedido")].asLargeInt());
    pagos.open();
    // Only the current row of the payments query is read. With a Total of 1000 and 400 paid, Saldo
    // becomes 600; with no payment rows, Pagado is 0 and Saldo equals Total.
    const zv::Currency pagado =
        pagos.isEmpty() ? zv::Currency() : pagos[QStringLiteral("Pagado")].asCurrency();
    p[QStringLiteral("Pagado")].setAsCurrency(pagado);
    p[QStringLiteral("Saldo")].setAsCurrency(p[QStringLiteral("Total")].asCurrency() - pagado);
    pagos.close();
}

void TfrmEditarPedido::btnBuscarClick()
{
    const qint64 id = BuscarIDCliente ? BuscarIDCliente() : 0;
    // A missing search or a non-positive id leaves the client as it was.
    if (id <= 0)
        return;
    Dataset& p = dm().fdqPedidos;
    editar(p);
    p[QStringLiteral("id_cliente")].setAsLargeInt(id);
}

void TfrmEditarPedido::btnDatosClienteClick()
{
    // The global points at the dialog only while it is shown, and is cleared after the delete.
    frmPedidoDatosCliente = new TfrmPedidoDatosCliente(this);
    zv::ui::execModal(*frmPedidoDatosCliente);
    delete frmPedidoDatosCliente;
    frmPedidoDatosCliente = nullptr;
}

void TfrmEditarPedido::dbtFolioPropertiesButtonClick(int AButtonIndex)
{
    // Index 0 relates the order to another folio and index 1 removes the suffix; any other index
    // only resets the edit.
    if (AButtonIndex == 0)
        RelacionarFolio();
    else if (AButtonIndex == 1)
        QuitarSufijo();
    ui->dbtFolio->reset();
}

void TfrmEditarPedido::RelacionarFolio()
{
    const qint64 id = SeleccionarIDPedido ? SeleccionarIDPedido() : 0;
    if (id <= 0)
        return;
    // The chosen order read by its id.
    if (!dm().AbrirPedidoLista(id))
        return;
    Dataset& lista = dm().fdqListaPedidos;
    const qint64 folio = lista[QStringLiteral("Folio")].asLargeInt();
    const qint64 cliente = lista[QStringLiteral("id_cliente")].asLargeInt();
    const qint32 total = dm().TotalPedidos(folio);
    Dataset& p = dm().fdqPedidos;
    editar(p);
    p[QStringLiteral("Folio")].setAsLargeInt(folio);
    // The suffix is the character 64 + total: with TotalPedidos returning 2 it is "B".
    p[QStringLiteral("Sufijo")].setAsString(QString(QChar(char16_t(64 + total))));
    p[QStringLiteral("id_cliente")].setAsLargeInt(cliente);
    // The related order's client is kept by locking the picker until QuitarSufijo unlocks it.
    ui->dlcCliente->setEnabled(false);
}

void TfrmEditarPedido::QuitarSufijo()
{
    if (!KavroMsg.ShowMsgPregunta(kEliminarSufijo, kFoliosRelacionados))
        return;
    Dataset& p = dm().fdqPedidos;
    editar(p);
    // Folio and suffix are cleared together; PedidoValidado then assigns a new folio.
    p[QStringLiteral("Folio")].clear();
    p[QStringLiteral("Sufijo")].clear();
    ui->dlcCliente->setEnabled(true);
}

void TfrmEditarPedido::dbeTiempoEntregaPropertiesButtonClick()
{
    // On the date the field holds, when it holds one.
    const zv::data::DateText vigencia = zv::data::readDateText(ui->dbeVigencia->text(), false);
    if (vigencia.ok())
        ui->danVigencia->setSelectedDate(vigencia.date);
    // Sized to the calendar and raised above its siblings before it is shown at the spot
    // AjustarVista gave it.
    ui->pnlFecha->adjustSize();
    ui->pnlFecha->raise();
    ui->pnlFecha->show();
    ui->danVigencia->setFocus();
}

void TfrmEditarPedido::danVigenciaSelectionChanged()
{
    // Day and month names in Spanish (Mexico) whatever the workstation's locale.
    const QString texto = zv::data::Formats::formatDateTime(
        QDateTime(ui->danVigencia->selectedDate(), QTime()), kFormatoVigencia);
    Dataset& p = dm().fdqPedidos;
    editar(p);
    p[QStringLiteral("Vigencia")].setAsString(texto);
    OcultarFecha();
}

void TfrmEditarPedido::danVigenciaKeyPress(int AKey)
{
    if (AKey == Qt::Key_Escape)
        OcultarFecha();
}

void TfrmEditarPedido::btnCerrarFechaClick()
{
    OcultarFecha();
}

void TfrmEditarPedido::OcultarFecha()
{
    // Closed from inside, the focus goes back to Vigencia, not to the next control of the screen.
    if (ui->pnlFecha->isAncestorOf(QApplication::focusWidget()))
        ui->dbeVigencia->setFocus(Qt::OtherFocusReason);
    ui->pnlFecha->hide();
}

bool TfrmEditarPedido::eventFilter(QObject* AObjeto, QEvent* AEvento)
{
    if (AObjeto == ui->dbeVigencia && AEvento->type() == QEvent::KeyPress) {
        // The keys that open every date's month open the panel.
        auto* k = static_cast<QKeyEvent*>(AEvento);
        // The keypad flag is ignored, so keys reaching Vigencia from the number pad open the panel
        // too.
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_F4 && m == Qt::NoModifier) ||
            (k->key() == Qt::Key_Down && m == Qt::AltModifier)) {
            dbeTiempoEntregaPropertiesButtonClick();
            return true;
        }
    }
    if (AObjeto == ui->danVigencia && AEvento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(AEvento)->key() == Qt::Key_Escape) {
        // Esc closes the panel, not the screen.
        danVigenciaKeyPress(Qt::Key_Escape);
        return true;
    }
    if (AObjeto == ui->grdSubpartidas->view() && AEvento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(AEvento);
        const bool sinModificador = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // On the sub-items view, unmodified Insert opens the form for a new sub-item; Enter,
        // Return and F2 open it for the current one.
        if (sinModificador && k->key() == Qt::Key_Insert) {
            EditarSubpartida(true);
            return true;
        }
        if (sinModificador &&
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_F2)) {
            EditarSubpartida(false);
            return true;
        }
    }
    // A click anywhere on the order panel closes the calendar; the event is not consumed and still
    // reaches its target.
    if (AObjeto == ui->pnlPedido && AEvento->type() == QEvent::MouseButtonPress)
        btnCerrarFechaClick();
    if (AEvento->type() == QEvent::FocusOut && ui->pnlFecha->isVisible() &&
        (AObjeto == ui->danVigencia || AObjeto == ui->pnlFecha)) {
        QWidget* foco = QApplication::focusWidget();
        // When the focus leaves the calendar or its panel for a widget outside the panel, or for
        // no widget at all, the panel closes.
        if (!foco || !ui->pnlFecha->isAncestorOf(foco))
            OcultarFecha();
    }
    return TERPFormEdit::eventFilter(AObjeto, AEvento);
}

// --- Elements, lines and sub-items ---

void TfrmEditarPedido::grdElementosDBTVDataControllerDataChanged()
{
    // The lines and sub-items are usable only while at least one element exists.
    ui->grdDetalle->setEnabled(dm().fdqElementos.recordCount() > 0);
    ui->grdSubpartidas->setEnabled(ui->grdDetalle->isEnabled());
    ui->lblElemento->setVisible(!ui->grdDetalle->isEnabled());
}

void TfrmEditarPedido::grdElementosExit()
{
    protegido([] {
        // Only an element that is being edited is posted; a failed post is reported, and the view
        // is still adjusted afterwards.
        if (enEdicion(dm().fdqElementos))
            dm().fdqElementos.post();
    });
    AjustarVista();
}

void TfrmEditarPedido::grdElementosDBTVDescripcionPropertiesButtonClick()
{
    protegido([this] { AgregarElemento(); });
}

void TfrmEditarPedido::AgregarElemento()
{
    struct AlFinal {
        TfrmEditarPedido* f;
        // Runs on every way out, the early returns included, and hides the product indicator
        // again.
        ~AlFinal() { f->AjustarVista(); }
    } alFinal{this};
    ui->aciProducto->setVisible(true);

    QString texto;
    // With no search, or a search that returns false, nothing is written.
    if (!BuscarProducto || !BuscarProducto(zv::ui::mainWindowHandle(), dm().IDUsuario(), texto))
        return;
    Dataset& e = dm().fdqElementos;
    Dataset& productos = dm().fdqProductos;
    productos.openIfClosed();
    // The returned text is matched against the product descriptions. A match stores the product's
    // id; otherwise id 0 and the typed text describe the element.
    if (productos.locate(QStringLiteral("Descripcion"), texto)) {
        const qint64 producto = productos[QStringLiteral("id_producto")].asLargeInt();
        // The row being typed takes the product; otherwise the focused element does.
        if (e.isEmpty())
            e.append();
        else
            editar(e);
        e[QStringLiteral("id_producto")].setAsLargeInt(producto);
        e[QStringLiteral("Descripcion")].setAsString(texto);
        // Posted, then edited again, because CargarPartidas posts the element before adding lines
        // to it and ends with the element in edit.
        e.post();
        e.edit();
        const int respuesta = KavroMsg.ShowMsg(kCargarPartidas, QStringLiteral("Producto"),
                                               zv::ui::mb::YesNo | zv::ui::mb::IconWarning);
        if (respuesta == zv::ui::mr::Yes)
            CargarPartidas();
    } else {
        if (e.isEmpty())
            e.append();
        else
            editar(e);
        e[QStringLiteral("id_producto")].setAsLargeInt(0);
    }
    // Written again after either branch, so the element always ends with the text the search
    // returned.
    e[QStringLiteral("Descripcion")].setAsString(texto);
    e.post();
}

void TfrmEditarPedido::CargarPartidas()
{
    Dataset& e = dm().fdqElementos;
    Dataset& d = dm().fdqDetalle;
    Dataset& s = dm().fdqSubpartidas;
    const qint64 producto = e[QStringLiteral("id_producto")].asLargeInt();
    // Requires the element to be in edit, as AgregarElemento leaves it.
    e.post(); // the lines take the element they are posted under

    struct Partida {
        qint64 id;
        zv::Currency precio;
    };
    // The items are read first: the line's product rule reopens the same query.
    std::vector<Partida> partidas;
    {
        Dataset& q = dm().fdqProductosPartidas;
        q.close();
        q.setParam(QStringLiteral("id"), producto);
        q.open();
        for (q.first(); !q.eof(); q.next())
            partidas.push_back({q[QStringLiteral("id_productoPartida")].asLargeInt(),
                                q[QStringLiteral("Precio_Venta")].asCurrency()});
        q.close();
    }
    // The element's product is a product, never a raw material of the same id: its type goes on the
    // line first, and the line's product rule finds the catalogue row by id and kind.
    Dataset& catalogo = dm().fdqComercializacion;
    const QString tipo =
        dm().LocalizarArticulo(producto, false) ? catalogo[QStringLiteral("Tipo")].asString() : QString();
    // Each line gets what the line's product rule gives (type, description, list price, the product's
    // Especificaciones text as a sub-item); the rule's own offer to load these same items is not made again.
    struct PreguntaRestaurada {
        TdmZarvek& m;
        bool antes;
        ~PreguntaRestaurada() { m.SetPreguntarPartidas(antes); }
    } pregunta{dm(), dm().PreguntarPartidas()};
    dm().SetPreguntarPartidas(false);

    Dataset& subQ = dm().fdqProductosSubpartidas;
    for (const Partida& partida : partidas) {
        d.append();
        d[QStringLiteral("id_pedidoelemento")].setValue(e[QStringLiteral("id_pedidoelemento")].value());
        d[QStringLiteral("id_pedido")].setValue(e[QStringLiteral("id_pedido")].value());
        if (!tipo.isEmpty())
            d[QStringLiteral("Tipo_Comercializacion")].setAsString(tipo);
        d[QStringLiteral("id_producto")].setAsLargeInt(producto);
        // A product the catalogue does not sell still needs a description to be posted.
        if (d[QStringLiteral("Descripcion")].asString().isEmpty())
            d[QStringLiteral("Descripcion")].setAsString(e[QStringLiteral("Descripcion")].asString());
        d[QStringLiteral("UID")].setValue(e[QStringLiteral("UID")].value());
        d[QStringLiteral("Cantidad")].setAsInteger(1);
        d[QStringLiteral("Precio_Unitario")].setAsCurrency(
            partida.precio.isZero() ? zv::Currency::fromDouble(1) : partida.precio);
        d.post();
        // Read after the post, where the new line's id is available to the sub-items.
        const QVariant linea = d[QStringLiteral("id_pedidodetalle")].value();
        subQ.close();
        subQ.setParam(QStringLiteral("id"), partida.id);
        subQ.open();
        // Each sub-item of the product item becomes a sub-item of the line just posted, with the
        // element's UID.
        for (subQ.first(); !subQ.eof(); subQ.next()) {
            s.append();
            s[QStringLiteral("id_pedidodetalle")].setValue(linea);
            s[QStringLiteral("UID")].setValue(e[QStringLiteral("UID")].value());
            s[QStringLiteral("Descripcion")].setAsString(subQ[QStringLiteral("Descripcion")].asString());
            s.post();
        }
        subQ.close();
    }
    // Leaves the element in edit, so AgregarElemento can write its description and post.
    e.edit();
}

void TfrmEditarPedido::grdDetalleDBTVBuscarProductoPropertiesButtonClick()
{
    const TArticuloCatalogo articulo = BuscarIDProducto ? BuscarIDProducto() : TArticuloCatalogo{};
    if (articulo.ID <= 0)
        return;
    TdmZarvek& m = dm();
    // The order and the element are posted before the line is touched.
    if (enEdicion(m.fdqPedidos))
        m.fdqPedidos.post();
    if (enEdicion(m.fdqElementos))
        m.fdqElementos.post();
    // With no current row or no lines, a line is appended unless one is already being edited;
    // otherwise the current line is edited.
    if (ui->grdDetalle->currentRow() < 0 || m.fdqDetalle.isEmpty()) {
        if (!enEdicion(m.fdqDetalle))
            m.fdqDetalle.append();
    } else {
        editar(m.fdqDetalle);
    }
    struct Reenlazar {
        TdmZarvek& m;
        ~Reenlazar()
        {
            m.fdqElementos.enableControls();
            m.fdqDetalle.enableControls();
            m.fdqSubpartidas.enableControls();
        }
    } reenlazar{m};
    m.fdqElementos.disableControls();
    m.fdqDetalle.disableControls();
    m.fdqSubpartidas.disableControls();
    m.ElegirProducto(articulo);
}

void TfrmEditarPedido::grdDetalleDBTVColumnHeaderClick(const QString& AColumna)
{
    Dataset& d = dm().fdqDetalle;
    // A click on the search column's header opens the search on the current line, or on a new line
    // when there is none.
    if (AColumna == QLatin1String("grdDetalleDBTVBuscarProducto")) {
        if (!enEdicion(d))
            d.isEmpty() ? d.append() : d.edit();
        grdDetalleDBTVBuscarProductoPropertiesButtonClick();
    } else if (AColumna == QLatin1String("grdDetalleDBTVid_producto")) {
        editar(d);
    }
}

bool TfrmEditarPedido::grdDetalleDBTVNavigatorButtonsButtonClick(int AButtonIndex)
{
    if (AButtonIndex != int(zv::ui::NavButton::Custom))
        return false;
    protegido([] {
        const int respuesta =
            KavroMsg.ShowMsg(kEliminarPartidas, zv::ui::applicationTitle(),
                             zv::ui::mb::YesNo | zv::ui::mb::IconWarning | zv::ui::mb::DefButton2);
        // Any answer but Yes keeps the lines; true is still returned, so the grid does nothing
        // more.
        if (respuesta != zv::ui::mr::Yes)
            return;
        Dataset& d = dm().fdqDetalle;
        Dataset& s = dm().fdqSubpartidas;
        // A line being typed is cancelled rather than posted before everything is deleted.
        if (enEdicion(d))
            d.cancel();
        d.first();
        // For each line, the inner loop first empties fdqSubpartidas and then removes the line,
        // until no line is left.
        while (!d.isEmpty()) {
            while (!s.isEmpty())
                s.remove();
            d.remove();
        }
    });
    return true;
}

void TfrmEditarPedido::grdDetalleDBTVNotasPropertiesButtonClick()
{
    const QString campo = ui->grdDetalle->focusedField();
    // Only the Especificaciones and Notas columns open the editor; a click from any other focused
    // column does nothing.
    if (campo != QLatin1String("Especificaciones") && campo != QLatin1String("Notas"))
        return;
    TEditarMemo memo(this);
    memo.setCaption(kNotasPartida);
    memo.setDataSource(&dm().fdqDetalle);
    memo.setDataField(campo);
    memo.ShowModal();
}

void TfrmEditarPedido::grdDetalleDBTVSubpartidasDetachedEditFormInitialize(QDialog& AForm)
{
    AForm.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    AForm.setWindowTitle(kEditarSubpartida);
    // The detached form gets its title bar and a fixed starting size of 540 by 480.
    AForm.resize(540, 480);
}

void TfrmEditarPedido::EditarSubpartida(bool ANueva)
{
    protegido([&] {
        Dataset& d = dm().fdqDetalle;
        Dataset& s = dm().fdqSubpartidas;
        // A sub-item belongs to a line that is posted; the line being typed is posted first.
        if (d.isEmpty() || (!ANueva && s.isEmpty()))
            return;
        if (enEdicion(d))
            d.post();
        zv::ui::RecordEditForm forma(this);
        forma.setObjectName(QStringLiteral("grdDetalleDBTVSubpartidasEditForm"));
        forma.addMemo(QStringLiteral("Descripcion"), 3);
        grdDetalleDBTVSubpartidasDetachedEditFormInitialize(forma);
        // ANueva decides between adding a record to fdqSubpartidas and editing its current one.
        forma.editRecord(s, ANueva);
    });
    // The focus returns to the sub-items view even when the form was never opened.
    ui->grdSubpartidas->view()->setFocus();
}

QString TfrmEditarPedido::grdDetalleDBTVEspecificacionesGetDisplayText(const QString& AText)
{
    if (AText.isEmpty())
        return AText;
    // Any non-empty text keeps its first 15 characters and gains "...": "Acero inoxidable 304"
    // shows as "Acero inoxidabl...", and a shorter text also gains the dots.
    return AText.left(15) + QStringLiteral("...");
}
