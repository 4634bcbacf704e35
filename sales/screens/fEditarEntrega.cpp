/*
 * Edits one delivery: its header, recipient, transport data and lines. The shared movement
 * controls, the header dataset and the lines query are handed to a TEdicionMovimiento, which
 * carries out accepting and checking the lines. The form adds the delivery's own fields, an
 * address picker that writes the recipient, and a popup menu. When the delivery has an order, the
 * lines' Insert opens that menu to copy a line from the order or start a blank one. SetIDPedido
 * decides which of these the user gets, and each non-spontaneous show binds the order frame.
 */
#include "sales/screens/fEditarEntrega.h"

#include "foundation/Kavro.Mensajes.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessagePresenter.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fSeleccionarPedidoPartida.h"
#include "sales/screens/uEditarMovimiento.h"
#include "ui_fEditarEntrega.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

const QString kEliminarDestinatario = QStringLiteral("¿Eliminar el destinatario actual?");

namespace {

using zv::data::Dataset;

// Without the address picker the recipient takes its place and this height.
constexpr int kAltoSinDirecciones = 109;

// Dereferences the global data module, which must exist before any method here runs.
TdmZarvek& dm()
{
    return *dmZarvek;
}

// The recipient text of an address row, in the order the delivery prints it. Empty parts keep their
// separators.
QString Destinatario(const Dataset& ADirecciones)
{
    // Each part is read as a string by field name, so a null field adds nothing between its
    // separators.
    auto v = [&](const char* campo) { return ADirecciones[QString::fromLatin1(campo)].asString(); };
    const QString salto = QStringLiteral("\r\n");
    // With only Contacto "C" and Celular "5" filled in, the result is three "\r\n" breaks followed
    // by "C, Tel: , cel: 5, ".
    return v("Razon_Social") + salto + v("Razon_Comercial") + salto + v("Domicilio") + salto + v("Contacto") +
           QStringLiteral(", Tel: ") + v("Telefonos") + QStringLiteral(", cel: ") + v("Celular") +
           QStringLiteral(", ") + v("Mail");
}

} // namespace

TfrmEditarEntrega::TfrmEditarEntrega(QWidget* AOwner)
    : TERPFormEdit(AOwner), ui(std::make_unique<Ui::TfrmEditarEntrega>())
{
    ui->setupUi(this);
    // Parented to the form, so Qt deletes the menu with it; the actions are named so they can be
    // found by object name.
    popDetalle = new QMenu(this);
    popDetalle->setObjectName(QStringLiteral("popDetalle"));
    QAction* desdePedido = popDetalle->addAction(QStringLiteral("Desde pedido..."));
    desdePedido->setObjectName(QStringLiteral("mnDesdePedido"));
    QAction* enBlanco = popDetalle->addAction(QStringLiteral("En blanco"));
    enBlanco->setObjectName(QStringLiteral("mnEnBlanco"));

    // The movement editor receives the shared controls, the delivery dataset and its lines query;
    // btnAceptarClick and ValidarDetalle only forward to it.
    FEdicion = std::make_unique<TEdicionMovimiento>(
        *this,
        TControlesMovimiento{ui->dbtFolio, ui->dbtfecha, ui->dmmDestinatario, ui->dteNotas, ui->dbtTransporte,
                             ui->dbtPlacas, ui->dbtConductor, ui->dbmObservaciones, ui->grdDetalle,
                             ui->btnAceptar},
        dm().dtsEntregas, dm().fdqEntregasDetalle,
        QStringList{QStringLiteral("id_pedido_embarquedetalle"), QStringLiteral("id_pedido_embarque"),
                    QStringLiteral("id_pedido")});
    // Fields that are the delivery's own and are not part of the shared movement controls.
    zv::ui::bindFields(
        &dm().dtsEntregas,
        {{ui->dbtFactura, "Factura"}, {ui->dcbTipo, "Tipo"}, {ui->dbtIDPedido, "id_pedido_embarque"}});

    // The frame only shows the delivery's order here.
    if (auto* pedidos = ui->fraPedidoDatos->findChild<QWidget*>(QStringLiteral("lcbPedidos")))
        pedidos->setEnabled(false);
    // Buttons not found by name are skipped, so the frame may lack either of them.
    for (const char* boton : {"btnQuitarPedido", "btnBuscarPedido"})
        if (auto* b = ui->fraPedidoDatos->findChild<QWidget*>(QString::fromLatin1(boton)))
            b->hide();

    // The address picker never keeps a value: a choice writes the recipient and clears it. Its key is
    // the address's id, so two addresses with one description stay apart.
    ui->lcbClientes->setListSource(&dm().fdqClientesDirecciones, QStringLiteral("id_clientedireccion"),
                                   QStringLiteral("Domicilio"));
    ui->lcbClientes->setSyncListCursor(true);
    // Routes the picker's keys and wheel through eventFilter, which turns stepping into opening
    // its list.
    ui->lcbClientes->installEventFilter(this);
    connect(ui->lcbClientes, &zv::ui::DBLookupCombo::keyChanged, this,
            [this] { zv::ui::guarded([this] { lcbClientesPropertiesChange(); }); });
    // Three lines of text at least, or the fixed height less the picker and the layout's gap. With
    // a line spacing of 16, a picker 22 high and a spacing of 6 this gives max(48, 109 - 22 - 6) =
    // 81.
    FAltoDestinatario =
        std::max(ui->dmmDestinatario->fontMetrics().lineSpacing() * 3,
                 kAltoSinDirecciones - ui->lcbClientes->sizeHint().height() - ui->lytDestinatario->spacing());
    ui->dmmDestinatario->setFixedHeight(FAltoDestinatario);

    // Returning true tells the grid the button was handled here; false lets the grid do its own
    // action.
    ui->grdDetalle->onNavigatorClick = [this](int boton) {
        return grdDetalleDBTVNavigatorButtonsButtonClick(boton);
    };
    connect(desdePedido, &QAction::triggered, this,
            [this] { zv::ui::guarded([this] { btnAgregarClick(); }); });
    connect(enBlanco, &QAction::triggered, this, [this] { zv::ui::guarded([this] { mnEnBlancoClick(); }); });
    connect(ui->btnAceptar, &QPushButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnAceptarClick(); }); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmEditarEntrega::~TfrmEditarEntrega() = default;

qint64 TfrmEditarEntrega::IDPedido() const
{
    return ui->fraPedidoDatos->IDPedido();
}

void TfrmEditarEntrega::SetIDPedido(qint64 Value)
{
    ui->fraPedidoDatos->SetIDPedido(Value);
    // A positive order id shows the picker and gives the recipient the smaller height; without an
    // order the picker is hidden and the recipient grows to the full kAltoSinDirecciones.
    const bool direcciones = IDPedido() > 0;
    ui->lcbClientes->setVisible(direcciones);
    ui->dmmDestinatario->setFixedHeight(direcciones ? FAltoDestinatario : kAltoSinDirecciones);
}

void TfrmEditarEntrega::showEvent(QShowEvent* e)
{
    TERPFormEdit::showEvent(e);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // shows the program asks for bind the frame again.
    if (!e->spontaneous())
        FormShow();
}

void TfrmEditarEntrega::FormShow()
{
    // Runs on show, after the caller has set IDPedido, so the frame binds to the delivery's order.
    ui->fraPedidoDatos->setDataSource();
}

void TfrmEditarEntrega::btnAceptarClick()
{
    FEdicion->Aceptar();
}

void TfrmEditarEntrega::ValidarDetalle(bool& ACorrecto)
{
    FEdicion->ValidarDetalle(ACorrecto);
}

bool TfrmEditarEntrega::grdDetalleDBTVNavigatorButtonsButtonClick(int AButtonIndex)
{
    // Without an order, Insert adds a blank line as the grid does.
    if (AButtonIndex != int(zv::ui::NavButton::Insert) || IDPedido() <= 0)
        return false;
    QTableView* vista = ui->grdDetalle->view();
    QPoint donde = QCursor::pos();
    // From the keyboard the pointer may be anywhere: the menu opens at the focused line instead.
    if (!ui->grdDetalle->rect().contains(ui->grdDetalle->mapFromGlobal(donde))) {
        const QRect celda = vista->visualRect(vista->currentIndex());
        // With no current cell the menu opens at the viewport's top-left corner.
        donde = vista->viewport()->mapToGlobal(celda.isValid() ? celda.bottomLeft() : QPoint(0, 0));
    }
    // exec blocks until the menu closes; the chosen action's handler runs before this returns.
    popDetalle->exec(donde);
    return true;
}

void TfrmEditarEntrega::btnAgregarClick()
{
    zv::ui::DataGrid* grid = ui->grdDetalle;
    // A line being typed is posted before another one starts.
    grid->finishRow();
    // The delivery's lines receive a new row; the order's lines are the list the selector offers.
    Dataset& lineas = dm().fdqEntregasDetalle;
    Dataset& partidas = dm().fdqPedidoDetalle;
    TfrmSeleccionarPedidoPartida selector(this);
    struct Cerrar {
        Dataset& d;
        ~Cerrar() { d.close(); }
    } cerrarPartidas{partidas};
    partidas.close();
    // The order's lines are reopened for the order of the current delivery row, so the selector
    // lists only that order's lines.
    partidas.setParam(QStringLiteral("id_pedido"),
                      dm().fdqEntregas[QStringLiteral("id_pedido")].asLargeInt());
    partidas.open();
    if (!zv::ui::isPositive(zv::ui::execModal(selector)))
        return;
    // Read from whichever row of fdqPedidoDetalle is current when the selector closes.
    const qint64 partida = partidas[QStringLiteral("id_pedidodetalle")].asLargeInt();
    // The new line is numbered one past the current count: with three lines it becomes Partida 4.
    const int numero = lineas.recordCount() + 1;
    lineas.append();
    try {
        lineas[QStringLiteral("Partida")].setAsInteger(numero);
        lineas[QStringLiteral("Cantidad")].setAsInteger(1);
        Dataset& subpartidas = dm().fdqPedidoSubdetalle;
        // Declared inside the try, so the sub-items are closed before the catch runs.
        Cerrar cerrarSubpartidas{subpartidas};
        subpartidas.close();
        subpartidas.setParam(QStringLiteral("id"), partida);
        subpartidas.open();
        lineas[QStringLiteral("Descripcion")].setAsString(
            subpartidas.isEmpty() ? QString() : subpartidas[QStringLiteral("Descripcion")].asString());
        lineas.post();
    } catch (...) {
        // Nothing half made stays behind.
        if (lineas.state() == Dataset::State::Insert)
            lineas.cancel();
        // Rethrown after the cancel, so the guarded wrapper around the handler still reports the
        // error.
        throw;
    }
    grid->view()->setFocus();
}

void TfrmEditarEntrega::mnEnBlancoClick()
{
    ui->grdDetalle->insertRow();
}

void TfrmEditarEntrega::lcbClientesPropertiesChange()
{
    const QVariant clave = ui->lcbClientes->keyValue();
    // A null key is what the picker holds after Soltar clears it; reaching this test with one
    // changes nothing.
    if (clave.isNull())
        return;
    struct Soltar {
        TfrmEditarEntrega* f;
        ~Soltar()
        {
            // A picker, not a value: empty again whatever happened, and the recipient to type on.
            f->ui->lcbClientes->setKeyValue(QVariant());
            f->ui->dmmDestinatario->setFocus();
        }
    } soltar{this};
    Dataset& entrega = dm().fdqEntregas;
    Dataset& direcciones = dm().fdqClientesDirecciones;
    zv::data::Field& destinatario = entrega[QStringLiteral("Destinatario")];
    // The question is asked only over a recipient that is already written; its default is No, and
    // any answer but Yes keeps the text.
    if (!destinatario.asString().isEmpty() && KavroMsg.ShowMsg(kEliminarDestinatario, kDestinatario,
                                                               zv::ui::mb::YesNo | zv::ui::mb::IconWarning |
                                                                   zv::ui::mb::DefButton2) != zv::ui::mr::Yes)
        return;
    // Moves the address list to the chosen id; if no row has that id, the recipient is left as it
    // was.
    if (!direcciones.locate(QStringLiteral("id_clientedireccion"), clave))
        return;
    // An edit already in progress is joined rather than started again.
    if (!entrega.isEditing())
        entrega.edit();
    destinatario.setAsString(Destinatario(direcciones));
}

bool TfrmEditarEntrega::eventFilter(QObject* AObjeto, QEvent* AEvento)
{
    // Keys and the wheel that would step a closed picker through the addresses, each step a choice,
    // open its list instead; Enter there chooses.
    // (While its list is open the keys go to the list, not here.)
    if (AObjeto == ui->lcbClientes) {
        // The wheel is swallowed outright, so scrolling over the closed picker never chooses an
        // address.
        if (AEvento->type() == QEvent::Wheel)
            return true;
        if (AEvento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(AEvento);
            const bool paso = k->key() == Qt::Key_Up || k->key() == Qt::Key_Down ||
                              k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown ||
                              k->key() == Qt::Key_Home || k->key() == Qt::Key_End;
            // A printable character without Ctrl or Alt counts as typing; Shift is allowed, so
            // capitals open the list too.
            const bool texto = !k->text().isEmpty() && k->text().front().isPrint() &&
                               !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            // Alt with a stepping key, such as Alt+Down, goes on to the combo. The key that opens
            // the list is consumed, so a typed character is not entered into the picker.
            if ((paso && !(k->modifiers() & Qt::AltModifier)) || texto) {
                ui->lcbClientes->showPopup();
                return true;
            }
        }
    }
    return TERPFormEdit::eventFilter(AObjeto, AEvento);
}
