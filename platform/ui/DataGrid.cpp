// The grid itself: its parts put together, the model it shows through a proxy, and the dataset behind it.
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataGridInternal.h"

#include "platform/data/DatasetModel.h"
#include "platform/data/ServerListModel.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Icons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv::ui {

// Builds the grid widget and binds it to a source model. The constructor stacks a hidden find
// line, the table view and a hidden navigator row, then wires the header, view and application
// focus signals. setModel drops the previous model's connections and proxy and wraps the new
// source in a ListProxy for a server-mode list or a FilterProxy otherwise. It then reconnects the
// reset, insert, remove and change signals so the info text and fitted widths stay current. The
// source's focused row is read once and pushed to the view; later moves arrive through the
// dataset's currentChanged or the model's focusedRowChanged.
DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), view_(new GridView(this)), find_(new QLineEdit(this)), findTimer_(new QTimer(this)),
      navigator_(new QWidget(this)), info_(new QLabel(navigator_))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    find_->setObjectName(QStringLiteral("findPanel"));
    find_->setPlaceholderText(QStringLiteral("Buscar…"));
    find_->setClearButtonEnabled(true);
    find_->hide();
    layout->addWidget(find_);
    // Only the view gets a stretch factor, so spare height goes to it and the find line and
    // navigator keep their natural height.
    layout->addWidget(view_, 1);

    auto* nav = new QHBoxLayout(navigator_);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    // One tool button per kNav entry, in its order; each keeps its NavButton number as an int, so
    // a click takes the same clickNavigator path as a call from code.
    for (const NavSpec& s : kNav) {
        auto* b = new QToolButton(navigator_);
        b->setObjectName(QLatin1String(s.name));
        b->setToolTip(QString::fromUtf8(s.hint));
        b->setIcon(standardIcon(s.icon, this));
        b->setAutoRaise(true);
        // A navigator is worked with the mouse or the grid's own keys; Tab never stops on it.
        b->setFocusPolicy(Qt::NoFocus);
        const int id = int(s.button);
        connect(b, &QToolButton::clicked, this, [this, id] { clickNavigator(id); });
        nav->addWidget(b);
        navButtons_.push_back(b);
    }
    info_->setObjectName(QStringLiteral("navInfo"));
    nav->addWidget(info_);
    nav->addStretch(1);
    // The navigator starts hidden, like the find line above it.
    navigator_->hide();
    layout->addWidget(navigator_);

    // cellText and fitColumns cast the item delegate back to GridDelegate, so the view must keep a
    // delegate of that type.
    view_->setItemDelegate(new GridDelegate(this, view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view's own triggers never open an editor.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setTextElideMode(Qt::ElideRight);
    // Row height follows the view's font: its line height plus 6 pixels, e.g. 22 for a 16-pixel
    // line.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    // The custom header is installed before the menu, movable and signal settings, so they apply
    // to the header actually shown and not to the one it replaces.
    view_->setHorizontalHeader(new GridHeader(view_));
    view_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->horizontalHeader()->setSectionsMovable(true);
    connect(view_->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &DataGrid::showHeaderMenu);
    // Only a declared column emits headerClicked, carrying its component name.
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (const GridColumn* c = columnOfModelColumn(section))
            emit headerClicked(c->name);
    });
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                // A width the user dragged stays; the other columns fit around it.
                if (!fitWidth_ || fitting_ || QGuiApplication::mouseButtons() == Qt::NoButton)
                    return;
                // The dragged width is kept by section; fitColumns then treats the column as fixed
                // and shares what is left among the others.
                userWidth_.insert(section, size);
                fitColumns();
            });
    connect(view_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { emit rowDoubleClicked(i.row()); });

    // Application-wide focus changes let the grid see focus leave it; the destructor cuts this
    // connection first.
    connect(qApp, &QApplication::focusChanged, this, &DataGrid::focusChanged);

    // Each keystroke restarts the single-shot timer, so findTextChanged runs once, 300 ms after
    // typing stops.
    findTimer_->setSingleShot(true);
    findTimer_->setInterval(300);
    connect(findTimer_, &QTimer::timeout, this, &DataGrid::findTextChanged);
    connect(find_, &QLineEdit::textChanged, this, [this] { findTimer_->start(); });
    // Events of the find line pass through the grid's eventFilter first.
    find_->installEventFilter(this);
    // Sets the info text for the state with no model.
    updateInfo();
}

DataGrid::~DataGrid()
{
    // Focus leaves the grid's children while they are destroyed: the grid is no longer there to hear it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The view goes before the proxy it shows.
    delete view_;
    // Deleting the child now also removes it from the widget's children, so QWidget's destructor
    // does not delete it a second time.
    view_ = nullptr;
}

QTableView* DataGrid::view() const
{
    return view_;
}

bool DataGrid::isServerList() const
{
    // data() is null once the source is destroyed and qobject_cast of null is null, so a vanished
    // model does not count as a server list.
    return qobject_cast<zv::data::ServerListModel*>(source_.data()) != nullptr;
}

void DataGrid::setModel(QAbstractItemModel* model)
{
    // The previous model's signals are cut first so they no longer reach this grid; the dataset
    // connections are kept in the same array.
    for (auto& c : modelConns_)
        disconnect(c);
    source_ = model;
    // Every cached mapping and width belongs to the old model's columns: the name-to-column cache,
    // measured widths, whole columns and dragged widths.
    columnCache_.clear();
    natural_.clear();
    whole_.clear();
    userWidth_.clear();
    // The view lets go of the old proxy before reset destroys it, so it never holds a dangling
    // model.
    view_->setModel(nullptr);
    proxy_.reset();
    shown_ = nullptr;
    // A null model leaves the grid empty, with only the info text updated.
    if (!model) {
        updateInfo();
        return;
    }
    if (isServerList()) {
        auto* p = new ListProxy(&captions_);
        p->setSourceModel(model);
        proxy_.reset(p);
    } else {
        // For a model column the callback answers true for every column when none is declared;
        // otherwise it answers true only for a declared column whose view column is not hidden,
        // and false for a column no declaration maps to.
        auto* p = new FilterProxy(&captions_, [this](int c) {
            if (columns_.empty())
                return true;
            for (const auto& col : columns_)
                if (modelColumn(col.name) == c)
                    return !view_->isColumnHidden(c);
            return false;
        });
        p->setSourceModel(model);
        proxy_.reset(p);
    }
    // shown_ is a plain alias of the proxy owned by proxy_, and the view gets it only after the
    // proxy has its source.
    shown_ = proxy_.get();
    view_->setModel(shown_);
    // The view makes a new selection model on each setModel, so this connection is made each time
    // and is not kept in modelConns_.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) { viewCurrentChanged(cur); });
    // A dataset model is followed through its dataset's cursor and state; any other model only
    // when hasMethod finds a focusedRowChanged(int) signal, connected by name to the private slot.
    if (zv::data::Dataset* ds = dataset()) {
        modelConns_[0] =
            connect(ds, &zv::data::Dataset::currentChanged, this, [this](int i) { modelFocusedRow(i); });
        modelConns_[4] = connect(ds, &zv::data::Dataset::stateChanged, this, [this] { updateNavigator(); });
    } else if (hasMethod(model, "focusedRowChanged(int)"))
        modelConns_[0] = connect(model, SIGNAL(focusedRowChanged(int)), this, SLOT(onModelFocusedRow(int)));
    // After a reset, columns are mapped again only when the column count differs from the one
    // applyColumns last recorded; a reset with the same count keeps the cache.
    modelConns_[1] = connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // A model whose columns changed (a dataset reopened with other fields) is mapped again.
        if (source_ && source_->columnCount() != mappedColumns_) {
            columnCache_.clear();
            natural_.clear();
            applyColumns();
        }
        updateInfo();
        fitColumns(true);
    });
    modelConns_[2] =
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
            updateInfo();
            // Only rows inserted among the first kFitRows can change measured widths, so later
            // insertions just update the info.
            if (first < kFitRows)
                fitColumns(true);
        });
    modelConns_[5] = connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from) {
        // Only the change's top-left row is tested against the measured rows.
        if (fitWidth_ && from.row() < kFitRows)
            fitColumns(true);
    });
    modelConns_[3] = connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { updateInfo(); });
    applyColumns();
    // The starting row comes from the server list, the dataset cursor or a focusedRow() method, in
    // that order; failing those, the first row if there is one, else -1.
    int focused = -1;
    if (auto* list = qobject_cast<zv::data::ServerListModel*>(model))
        focused = list->focusedRow();
    else if (zv::data::Dataset* ds = dataset())
        focused = ds->currentIndex();
    else if (hasMethod(model, "focusedRow()"))
        QMetaObject::invokeMethod(model, "focusedRow", Q_RETURN_ARG(int, focused));
    modelFocusedRow(focused >= 0 ? focused : (model->rowCount() > 0 ? 0 : -1));
}

void DataGrid::commitValue()
{
    view_->commitValue();
}

QString DataGrid::cellText(int row, const QString& columnName) const
{
    // row is a view row: modelRow maps it to the source, and the source index is mapped back into
    // the proxy so the delegate formats exactly what the view draws. An unknown column, no model
    // or an out-of-range row gives an empty string.
    const int m = modelColumn(columnName);
    if (!shown_ || m < 0 || row < 0 || row >= shown_->rowCount())
        return {};
    const QModelIndex i =
        static_cast<QAbstractProxyModel*>(shown_)->mapFromSource(source_->index(modelRow(row), m));
    return static_cast<GridDelegate*>(view_->itemDelegate())->shownText(i);
}

zv::data::Dataset* DataGrid::dataset() const
{
    // Null both for a model that is not a DatasetModel and for one that has been destroyed.
    auto* dm = qobject_cast<zv::data::DatasetModel*>(source_.data());
    return dm ? dm->dataset() : nullptr;
}

void DataGrid::onDataset(const std::function<void()>& work)
{
    // A std::exception from the work is shown through reportControlError and swallowed; other
    // exception types are not caught here.
    try {
        work();
    } catch (const std::exception& e) {
        reportControlError(e);
    }
}

} // namespace zv::ui
