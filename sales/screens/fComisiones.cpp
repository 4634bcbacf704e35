#include "sales/screens/fComisiones.h"

#include "foundation/Kavro.Mensajes.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/Formats.h"
#include "platform/os/Error.h"
#include "platform/ui/DataGrid.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/EstiloColumna.h"
#include "ui_fComisiones.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>

using zv::ui::GridColumn;
using zv::ui::NavButton;

namespace {

GridColumn columna(const char* campo)
{
    return GridColumn(QStringLiteral("grdComisionesDBTV") + QLatin1String(campo), QLatin1String(campo));
}

} // namespace

TfrmComisiones::TfrmComisiones(TdmZarvek& dm, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmComisiones>()), dm_(dm)
{
    ui->setupUi(this);
    // Through the data source: its AutoEdit decides whether a cell can start an edit.
    modelo_ = std::make_unique<zv::data::DatasetModel>(&dm.dtsComisiones);
    auto* grid = ui->grdComisiones;
    grid->setModel(modelo_.get());
    grid->addColumn(columna("id_pedido").hidden().notEditable());
    GridColumn fecha = columna("Fecha").notEditable();
    // The order's day, as the order lists show it.
    fecha.displayText = [](const QModelIndex& i, const QString&) {
        return zv::data::Formats::format(i.data(Qt::EditRole), QStringLiteral("dd-mmm-yyyy"));
    };
    fecha.width = fontMetrics().horizontalAdvance(QStringLiteral("00-sep-0000")) + 16;
    grid->addColumn(fecha);
    grid->addColumn(columna("Folio").notEditable());
    grid->addColumn(columna("Nombre"));
    grid->addColumn(columna("Razon_Social").withCaption(QStringLiteral("Razon Social")).notEditable());
    grid->addColumn(columna("Es_Comercializacion")
                        .withCaption(QStringLiteral("Comercializacion"))
                        .checkBox()
                        .notEditable());
    grid->addColumn(columna("Total").currency().notEditable());
    grid->addColumn(columna("Saldo").currency().notEditable());
    grid->addColumn(columna("Moneda").notEditable());
    grid->addColumn(ConEstilo(
        columna("Porcentaje_Comision").withCaption(QStringLiteral("Porcentaje Comision")).spin(0, 100, false),
        dm.styFondoAzulContenido));
    grid->addColumn(ConEstilo(columna("Comision").currency(), dm.styFondoVerdeContenido));
    grid->addColumn(
        ConEstilo(columna("Comision_Pagada").withCaption(QStringLiteral("Comision Pagada")).checkBox(),
                  dm.styFondoAzulContenido));
    grid->setEditable(true);
    grid->setAllowInsert(false);
    grid->setNavigatorButtons({NavButton::Post, NavButton::Cancel});
    grid->setNavigatorVisible(true);
    grid->setFindPanelVisible(true);
    grid->findPanel()->setClearButtonEnabled(false);
    // Rows are neither added nor removed here: Insert and Delete do nothing.
    grid->onNavigatorClick = [](int boton) {
        return boton == int(NavButton::Insert) || boton == int(NavButton::Delete);
    };
    AjustarColumnas();
    // The screen opens in the list, ready to type into.
    grid->view()->setFocus();

    // A refusal is shown once the cell editor has closed, never from inside the hand-over (a box
    // taking the focus from the editor would hand its value over again).
    connect(modelo_.get(), &zv::data::DatasetModel::errorOccurred, this, [this](const QString& motivo) {
        rechazo_ = true;
        motivoRechazo_ = motivo;
        celdaRechazada_ = ui->grdComisiones->view()->currentIndex();
        if (!entregando_)
            QMetaObject::invokeMethod(
                this, [this, motivo] { MostrarRechazo(motivo); }, Qt::QueuedConnection);
    });
}

// Every column in the screen's width: two-word captions on two lines, numbers and dates whole, the
// seller's and the client's names sharing what is left (cut with an ellipsis when long).
void TfrmComisiones::AjustarColumnas()
{
    auto* grid = ui->grdComisiones;
    QTableView* vista = grid->view();
    QHeaderView* h = vista->horizontalHeader();
    h->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    h->setFixedHeight(2 * h->fontMetrics().height() + 10);
    vista->setTextElideMode(Qt::ElideRight);
    grid->sizeColumnsFromFirstRows();
    // A wrapped caption needs only its longest word.
    for (const char* nombre : {"Porcentaje_Comision", "Comision_Pagada"}) {
        const QString columna = QStringLiteral("grdComisionesDBTV") + QLatin1String(nombre);
        const int m = grid->modelColumn(columna);
        if (m < 0 || !grid->column(columna))
            continue;
        int ancho = 0;
        for (const QString& palabra : grid->column(columna)->caption.split(u' '))
            ancho = std::max(ancho, h->fontMetrics().horizontalAdvance(palabra) + 24);
        vista->setColumnWidth(
            m, std::max(ancho, vista->fontMetrics().horizontalAdvance(QStringLiteral("100 %")) + 16));
    }
    const int vendedor = grid->modelColumn(QStringLiteral("grdComisionesDBTVNombre"));
    const int razon = grid->modelColumn(QStringLiteral("grdComisionesDBTVRazon_Social"));
    if (vendedor < 0 || razon < 0)
        return;
    int fijas = 0;
    for (int m = 0; m < h->count(); ++m)
        if (!vista->isColumnHidden(m) && m != vendedor && m != razon)
            fijas += vista->columnWidth(m);
    const int disponible = width() - vista->verticalHeader()->sizeHint().width() -
                           vista->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2 * vista->frameWidth() -
                           2;
    const int resto = std::max(200, disponible - fijas);
    vista->setColumnWidth(vendedor, std::min(vista->columnWidth(vendedor), resto * 2 / 5));
    // The business name takes the rest, also when the screen is made wider.
    h->setSectionResizeMode(razon, QHeaderView::Stretch);
}

TfrmComisiones::~TfrmComisiones()
{
    // An editor still open when the screen goes (the call failing) is dropped, not handed over.
    ui->grdComisiones->discardCellEdit();
}

void TfrmComisiones::MostrarRechazo(const QString& AMotivo)
{
    KavroMsg.ShowMsgError(AMotivo);
    // Back on the refused cell, for the user to correct.
    QTableView* vista = ui->grdComisiones->view();
    if (celdaRechazada_.isValid())
        vista->setCurrentIndex(celdaRechazada_);
    activateWindow();
    vista->setFocus();
}

bool TfrmComisiones::EntregarEdicion()
{
    rechazo_ = false;
    try {
        entregando_ = true;
        ui->grdComisiones->commitValue();
        entregando_ = false;
        if (rechazo_) {
            MostrarRechazo(motivoRechazo_);
            return false;
        }
        ui->grdComisiones->finishRow();
    } catch (const std::exception& e) {
        entregando_ = false;
        KavroMsg.ShowMsgError(zv::exceptionMessage(e));
        ui->grdComisiones->view()->setFocus();
        return false;
    }
    return true;
}

void TfrmComisiones::reject()
{
    if (!EntregarEdicion())
        return;
    // The list is saved once it closes: a commission that no longer holds against its order's total
    // keeps it open, on that order.
    try {
        dm_.RevisarComisiones();
    } catch (const std::exception& e) {
        KavroMsg.ShowMsgError(zv::exceptionMessage(e));
        activateWindow();
        ui->grdComisiones->view()->setFocus();
        return;
    }
    QDialog::reject();
}

void TfrmComisiones::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape || e->matches(QKeySequence::Cancel)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
