/*
 * A read-only grid over the production dataset, with a label showing the average progress. The
 * constructor wraps fdqProduccion in a model that the dialog owns and adds the columns. It puts
 * the progress-bar delegate on the Avance column only when the grid finds that column. The label
 * is filled once, in the constructor, from PromedioAvance.
 */
#include "sales/screens/fPedidosProduccion.h"

#include "platform/data/DatasetModel.h"
#include "platform/data/Formats.h"
#include "sales/data/dZarvek.h"
#include "ui_fPedidosProduccion.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

using zv::ui::GridColumn;

namespace {

// Avance is a percentage drawn as a progress bar.
class BarraAvance : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionProgressBar bar;
        bar.rect = option.rect.adjusted(2, 2, -2, -2);
        bar.minimum = 0;
        bar.maximum = 100;
        // The stored value is rounded and clamped to 0..100 before drawing: 57.6 paints as 58 %,
        // -3 as 0 % and 140 as 100 %.
        bar.progress = qBound(0, qRound(index.data(Qt::EditRole).toDouble()), 100);
        bar.text = QString::number(bar.progress) + QStringLiteral(" %");
        bar.textVisible = true;
        // The cell's own state, such as selected or enabled, is kept, and State_Horizontal is
        // added for the bar's direction.
        bar.state = option.state | QStyle::State_Horizontal;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
    }
};

} // namespace

TfrmPedidosProduccion::TfrmPedidosProduccion(TdmZarvek& dm, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmPedidosProduccion>()), dm_(dm)
{
    ui->setupUi(this);
    // The model reads the data module's dataset through dm_, a reference, so the module must
    // outlive this dialog.
    modelo_ = std::make_unique<zv::data::DatasetModel>(&dm.fdqProduccion);
    auto* grid = ui->grdProduccion;
    grid->setModel(modelo_.get());
    grid->addColumn(
        GridColumn(QStringLiteral("grdProduccionDBTVid_produccion"), QStringLiteral("id_produccion"))
            .hidden());
    GridColumn status(QStringLiteral("grdProduccionDBTVStatus"), QStringLiteral("Status"));
    // The status is shown as its text, which reads from the left like any text.
    status.customDraw = [](const QModelIndex&, QStyleOptionViewItem& o) {
        o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    grid->addColumn(status);
    grid->addColumn(GridColumn(QStringLiteral("grdProduccionDBTVFolio"), QStringLiteral("Folio")));
    grid->addColumn(GridColumn(QStringLiteral("grdProduccionDBTVFecha"), QStringLiteral("Fecha")));
    grid->addColumn(
        GridColumn(QStringLiteral("grdProduccionDBTVFecha_Produccion"), QStringLiteral("Fecha_Produccion"))
            .withCaption(QStringLiteral("A Produccion")));
    grid->addColumn(
        GridColumn(QStringLiteral("grdProduccionDBTVFecha_Promesa"), QStringLiteral("Fecha_Promesa"))
            .withCaption(QStringLiteral("Promesa entrega")));
    grid->addColumn(
        GridColumn(QStringLiteral("grdProduccionDBTVFecha_Cierre"), QStringLiteral("Fecha_Cierre"))
            .withCaption(QStringLiteral("Cierre")));
    grid->addColumn(GridColumn(QStringLiteral("grdProduccionDBTVAvance"), QStringLiteral("Avance")));
    grid->setEditable(false);
    grid->setNavigatorVisible(false);
    grid->setFindPanelVisible(false);
    // A negative index means the grid has no Avance column, and the values then stay plain text.
    // The delegate is parented to the view, which owns it.
    const int avance = grid->modelColumn(QStringLiteral("grdProduccionDBTVAvance"));
    if (avance >= 0)
        grid->view()->setItemDelegateForColumn(avance, new BarraAvance(grid->view()));
    // Each column as wide as its caption and dates, the progress bar taking the rest of the width.
    grid->sizeColumnsFromFirstRows();
    // Avance is the last column added, so the stretch gives the progress bar the remaining width.
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    ui->lblPromedioAvance->setText(PromedioAvance());
}

TfrmPedidosProduccion::~TfrmPedidosProduccion() = default;

QString TfrmPedidosProduccion::PromedioAvance() const
{
    auto& p = dm_.fdqProduccion;
    // An inactive or empty dataset yields an empty string, so the label stays blank.
    if (!p.active() || p.isEmpty())
        return {};
    const auto* avance = p.findField(QStringLiteral("Avance"));
    if (!avance)
        return {};
    double suma = 0;
    int n = 0;
    for (int i = 0; i < p.recordCount(); ++i) {
        // Null values are skipped and not counted in n, so they don't pull the average down. For
        // example, 40, null and 80 give (40 + 80) / 2 = 60.
        const QVariant v = p.valueAt(i, avance->index());
        if (v.isNull())
            continue;
        suma += v.toDouble();
        ++n;
    }
    // Every row was null, so there is no average, and the division by zero is avoided.
    if (n == 0)
        return {};
    return zv::data::Formats::format(QVariant(suma / n), QStringLiteral("0 %"));
}
