// The grid's columns: declared columns over the model's, their captions, visibility and order, their widths
// (from the first rows, or fitted to the grid's width) and the layout stored between sessions.
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataGridInternal.h"

#include "platform/data/DatasetModel.h"
#include "platform/data/ServerListModel.h"
#include "platform/ui/GridLayoutStore.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSettings>
#include <QStyleOptionHeader>

#include <algorithm>

namespace zv::ui {

namespace {

// Maps declared columns onto the source model's columns and keeps the view's header in step.
// modelColumn resolves a component name through a lower-case cache filled by findModelColumn, and
// applyColumns uses it to set captions, visual order, visibility and declared widths, hiding every
// column nothing declares. Widths come either from sizeColumnsFromFirstRows, capped here at 400
// pixels, or from fitColumns, which measures the first kFitRows rows into natural_ and whole_ and
// divides the viewport among the shown columns. storeLayout and restoreLayout save and reapply
// position, width, visibility and sort by component name.
constexpr int kMaxAutoWidth = 400;

// A column whose values are not texts (dates, numbers, amounts, flags) is never cut.
bool wholeValue(const QVariant& v)
{
    // Only QString and QByteArray count as text; any other stored type, such as a date or a
    // double, keeps its column whole.
    const int t = v.userType();
    return t != QMetaType::QString && t != QMetaType::QByteArray;
}

} // namespace

int DataGrid::addColumn(const GridColumn& column)
{
    // Clearing the cache drops any -1 stored for this name before it was declared; the new column
    // is mapped at once and its index in columns_ returned.
    columns_.push_back(column);
    columnCache_.clear();
    applyColumns();
    return int(columns_.size()) - 1;
}

const GridColumn* DataGrid::column(const QString& name) const
{
    // Names match ignoring case, and the first declaration wins when two share a name.
    for (const auto& c : columns_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const GridColumn* DataGrid::columnAtIndex(const QModelIndex& viewIndex) const
{
    if (!viewIndex.isValid() || !shown_)
        return nullptr;
    // An index of another model is taken by row and column into shown_ before it is mapped to the
    // source.
    const QModelIndex i =
        viewIndex.model() == shown_ ? viewIndex : shown_->index(viewIndex.row(), viewIndex.column());
    return columnOfModelColumn(static_cast<QAbstractProxyModel*>(shown_)->mapToSource(i).column());
}

int DataGrid::modelRow(int viewRow) const
{
    if (!shown_ || viewRow < 0)
        return -1;
    // The row is mapped through column 0; -1 for a negative row or no model.
    return static_cast<QAbstractProxyModel*>(shown_)->mapToSource(shown_->index(viewRow, 0)).row();
}

int DataGrid::modelColumn(const QString& name) const
{
    // Misses are cached too, as -1, so an unmatched name is not searched again until the cache is
    // cleared.
    const QString key = name.toLower();
    auto it = columnCache_.constFind(key);
    if (it != columnCache_.constEnd())
        return *it;
    const int found = findModelColumn(name);
    columnCache_.insert(key, found);
    return found;
}

int DataGrid::findModelColumn(const QString& name) const
{
    const GridColumn* c = column(name);
    if (!c || !source_)
        return -1;
    if (auto* list = qobject_cast<zv::data::ServerListModel*>(source_.data()))
        return list->columnOf(c->field);
    if (auto* dm = qobject_cast<zv::data::DatasetModel*>(source_.data())) {
        // Two declared columns on one field each take a model column of their own when the model
        // names the field twice; otherwise they share it.
        const int own = dm->columnOfField(c->field, fieldOccurrence(*c));
        return own >= 0 ? own : dm->columnOfField(c->field);
    }
    int found = -1;
    // A model's own columnOf answer is returned as it is, even -1, and the header search is then
    // skipped.
    if (hasMethod(source_, "columnOf(QString)") &&
        QMetaObject::invokeMethod(source_, "columnOf", Q_RETURN_ARG(int, found), Q_ARG(QString, c->field)))
        return found;
    // Otherwise the first column whose header, as edit or display text, equals the field ignoring
    // case.
    for (int i = 0; i < source_->columnCount(); ++i) {
        for (int role : {int(Qt::EditRole), int(Qt::DisplayRole)})
            if (source_->headerData(i, Qt::Horizontal, role)
                    .toString()
                    .compare(c->field, Qt::CaseInsensitive) == 0)
                return i;
    }
    return -1;
}

int DataGrid::fieldOccurrence(const GridColumn& c) const
{
    // Counts earlier declarations on the same field, compared by address, so c must be an element
    // of columns_; a copy gets 0. Fields A, B, A give the third column occurrence 1.
    int n = 0;
    for (const auto& other : columns_) {
        if (&other == &c)
            return n;
        if (other.field.compare(c.field, Qt::CaseInsensitive) == 0)
            ++n;
    }
    return 0;
}

const GridColumn* DataGrid::columnOfModelColumn(int modelCol) const
{
    // With several declarations sharing one model column, the first is returned.
    for (const auto& c : columns_)
        if (modelColumn(c.name) == modelCol)
            return &c;
    return nullptr;
}

void DataGrid::applyColumns()
{
    if (!shown_)
        return;
    // mappedColumns_ records the source's count so a later reset can tell whether the columns
    // changed; with nothing declared, the model's columns are left as they are.
    mappedColumns_ = source_ ? source_->columnCount() : 0;
    if (columns_.empty())
        return;
    QHeaderView* h = view_->horizontalHeader();
    std::vector<bool> declared(size_t(shown_->columnCount()), false);
    captions_.clear();
    int visual = 0;
    for (const auto& c : columns_) {
        const int m = modelColumn(c.name);
        if (m < 0)
            continue;
        declared[size_t(m)] = true;
        captions_.insert(m, c.caption);
        // Declared columns move to visual positions 0, 1, 2 and so on, in declaration order, with
        // unmapped ones skipped: if the second is unmapped, the third goes to position 1.
        h->moveSection(h->visualIndex(m), visual++);
        view_->setColumnHidden(m, !c.visible);
        // A zero width leaves the current width to the measuring code.
        if (c.width > 0)
            view_->setColumnWidth(m, c.width);
    }
    for (size_t m = 0; m < declared.size(); ++m)
        if (!declared[m])
            view_->setColumnHidden(int(m), true);
    // The view rereads all header text, which the proxies take with captions_.
    emit shown_->headerDataChanged(Qt::Horizontal, 0, shown_->columnCount() - 1);
    fitColumns(true);
}

void DataGrid::setColumnVisible(const QString& name, bool visible)
{
    // Every declaration with the name changes, but only the first one's model column is shown or
    // hidden; widths are then measured again.
    for (auto& c : columns_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            c.visible = visible;
    const int m = modelColumn(name);
    if (m >= 0)
        view_->setColumnHidden(m, !visible);
    fitColumns(true);
}

bool DataGrid::columnVisible(const QString& name) const
{
    const int m = modelColumn(name);
    return m >= 0 && !view_->isColumnHidden(m);
}

void DataGrid::setColumnCaption(const QString& name, const QString& caption)
{
    for (auto& c : columns_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            c.caption = caption;
    // Captions reach the header through applyColumns, so a caption change also puts the columns
    // back in declared order.
    applyColumns();
}

int DataGrid::columnWidth(const QString& name) const
{
    const int m = modelColumn(name);
    return m < 0 ? 0 : view_->columnWidth(m);
}

QStringList DataGrid::visibleColumns() const
{
    QStringList out;
    QHeaderView* h = view_->horizontalHeader();
    // Walks visual positions, so the list follows any order the user dragged; undeclared columns
    // are left out.
    for (int v = 0; v < h->count(); ++v) {
        const int m = h->logicalIndex(v);
        if (view_->isColumnHidden(m))
            continue;
        if (const GridColumn* c = columnOfModelColumn(m))
            out << c->name;
    }
    return out;
}

QStringList DataGrid::columnFields() const
{
    QStringList out;
    // Every declaration in order, hidden and unmapped ones included, so a field named by two
    // columns appears twice.
    for (const auto& c : columns_)
        out << c.field;
    return out;
}

QString DataGrid::focusedField() const
{
    const QModelIndex i = view_->currentIndex();
    if (!i.isValid())
        return {};
    // The current index belongs to the proxy and is mapped to a source column before the lookup.
    const int m = static_cast<QAbstractProxyModel*>(shown_)->mapToSource(i).column();
    const GridColumn* c = columnOfModelColumn(m);
    return c ? c->field : QString();
}

void DataGrid::showHeaderMenu(const QPoint& pos)
{
    QMenu menu(this);
    for (const auto& c : columns_) {
        // Only customizable columns the model has are offered, each checked when shown; an empty
        // menu is not opened.
        if (!c.customizable || modelColumn(c.name) < 0)
            continue;
        QAction* a = menu.addAction(shown_->headerData(modelColumn(c.name), Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(columnVisible(c.name));
        // The name is copied so the toggle handler does not depend on the columns_ element staying
        // where it is.
        const QString name = c.name;
        connect(a, &QAction::toggled, this, [this, name](bool on) { setColumnVisible(name, on); });
    }
    if (!menu.isEmpty())
        menu.exec(view_->horizontalHeader()->mapToGlobal(pos));
}

void DataGrid::setSortingAllowed(bool on)
{
    view_->setSortingEnabled(on);
}

void DataGrid::sizeColumnsFromFirstRows(int rows)
{
    if (!shown_)
        return;
    const QFontMetrics fm = view_->fontMetrics();
    const QFontMetrics hfm = view_->horizontalHeader()->fontMetrics();
    const int n = std::min(rows, shown_->rowCount());
    for (int m = 0; m < shown_->columnCount(); ++m) {
        if (view_->isColumnHidden(m))
            continue;
        const GridColumn* c = columnOfModelColumn(
            static_cast<QAbstractProxyModel*>(shown_)->mapToSource(shown_->index(0, m)).column());
        if (c && c->width > 0)
            continue;
        // Width is the header text plus 24 or the widest display text of the first rows plus 16,
        // whichever is more, capped at 400: a 60-pixel header and a 120-pixel longest value give
        // 136.
        int w = hfm.horizontalAdvance(shown_->headerData(m, Qt::Horizontal).toString()) + 24;
        for (int r = 0; r < n; ++r)
            w = std::max(w, fm.horizontalAdvance(shown_->index(r, m).data().toString()) + 16);
        view_->setColumnWidth(m, std::min(w, kMaxAutoWidth));
    }
}

void DataGrid::setColumnsFitWidth(bool on)
{
    fitWidth_ = on;
    // Switching either way forgets dragged widths; interactive sections with no stretched last
    // section leave the widths to fitColumns, which returns at once when fitting is off.
    userWidth_.clear();
    QHeaderView* h = view_->horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setStretchLastSection(false);
    fitColumns(true);
}

QString DataGrid::storeKey() const
{
    // An unnamed grid is stored under "grid", so unnamed grids share one group.
    return objectName().isEmpty() ? QStringLiteral("grid") : objectName();
}

void DataGrid::storeLayout(const QString& registryPath) const
{
    auto s = layoutSettings();
    const QString group = layoutGroup(registryPath) + u'/' + storeKey();
    // Written afresh each time.
    s->remove(group);
    s->beginGroup(group);
    QHeaderView* h = view_->horizontalHeader();
    for (const auto& c : columns_) {
        const int m = modelColumn(c.name);
        if (m < 0)
            continue;
        s->beginGroup(c.name);
        // Position, width and visibility are stored by component name; unmapped columns are not
        // written.
        s->setValue(QStringLiteral("Index"), h->visualIndex(m));
        s->setValue(QStringLiteral("Width"), view_->columnWidth(m));
        s->setValue(QStringLiteral("Visible"), !view_->isColumnHidden(m));
        s->endGroup();
    }
    // The sort is stored by component name, empty when sorting is off or the sorted section is not
    // a declared column; the order is written either way.
    const GridColumn* sorted = view_->isSortingEnabled() && h->sortIndicatorSection() >= 0
                                   ? columnOfModelColumn(h->sortIndicatorSection())
                                   : nullptr;
    s->setValue(QStringLiteral("SortColumn"), sorted ? sorted->name : QString());
    s->setValue(QStringLiteral("SortOrder"), int(h->sortIndicatorOrder()));
    s->endGroup();
    s->sync();
}

void DataGrid::restoreLayout(const QString& registryPath)
{
    auto s = layoutSettings();
    s->beginGroup(layoutGroup(registryPath) + u'/' + storeKey());
    QHeaderView* h = view_->horizontalHeader();
    std::vector<std::pair<int, int>> order; // stored visual index, model column
    // Stored groups are matched by name; a name no longer declared or missing from the model is
    // skipped.
    for (const QString& name : s->childGroups()) {
        const int m = modelColumn(name);
        if (m < 0)
            continue;
        s->beginGroup(name);
        order.emplace_back(s->value(QStringLiteral("Index"), h->visualIndex(m)).toInt(), m);
        const int w = s->value(QStringLiteral("Width"), 0).toInt();
        // Stored widths apply only when columns are not fitted to the width.
        if (w > 0 && !fitWidth_)
            view_->setColumnWidth(m, w);
        // m is non-negative only for a declared name, so the lookup always finds a column,
        // possibly an earlier declaration sharing that model column; each call measures widths
        // again.
        setColumnVisible(columnOfModelColumn(m)->name, s->value(QStringLiteral("Visible"), true).toBool());
        s->endGroup();
    }
    // Moving in ascending stored position keeps the positions already placed below each one:
    // stored 0, 2, 1 end up in order 0, 1, 2. A position past the header is clamped to the last.
    std::sort(order.begin(), order.end());
    for (const auto& [visual, m] : order)
        h->moveSection(h->visualIndex(m), std::clamp(visual, 0, h->count() - 1));
    const QString sortName = s->value(QStringLiteral("SortColumn")).toString();
    const int sortColumn = sortName.isEmpty() ? -1 : modelColumn(sortName);
    // The sort is reapplied only when sorting is already enabled, so setSortingAllowed has to come
    // before restoreLayout.
    if (sortColumn >= 0 && view_->isSortingEnabled())
        view_->sortByColumn(sortColumn, Qt::SortOrder(s->value(QStringLiteral("SortOrder"), 0).toInt()));
    s->endGroup();
}

void DataGrid::fitColumns(bool measure)
{
    // fitting_ also keeps the resizes this function makes from calling it again.
    if (!fitWidth_ || !shown_ || fitting_)
        return;
    QHeaderView* h = view_->horizontalHeader();
    std::vector<int> shownColumns;
    // Shown columns are collected in visual order.
    for (int v = 0; v < h->count(); ++v)
        if (!view_->isColumnHidden(h->logicalIndex(v)))
            shownColumns.push_back(h->logicalIndex(v));
    if (shownColumns.empty())
        return;
    const QFontMetrics fm = view_->fontMetrics();
    const QFontMetrics hfm = h->fontMetrics();
    std::vector<int> floors(shownColumns.size());
    auto* delegate = static_cast<GridDelegate*>(view_->itemDelegate());
    const int rows = std::min(kFitRows, shown_->rowCount());
    for (size_t i = 0; i < shownColumns.size(); ++i) {
        const int m = shownColumns[i];
        const int header = hfm.horizontalAdvance(shown_->headerData(m, Qt::Horizontal).toString()) + 24;
        // A cut column never goes below its header width or four average characters plus 16,
        // whichever is smaller: a 90-pixel header with 7-pixel characters gives a floor of 44.
        floors[i] = std::min(header, fm.averageCharWidth() * 4 + 16);
        // Without measure, an already measured column keeps its natural width; only new columns
        // are read.
        if (!measure && natural_.contains(m))
            continue;
        // Widths only grow, so a find or a reload does not make the columns jump about.
        int w = std::max(natural_.value(m), header);
        const GridColumn* c = columnOfModelColumn(
            static_cast<QAbstractProxyModel*>(shown_)->mapToSource(shown_->index(0, m)).column());
        // Check box, spin and currency columns are whole by their editor; lookup and button
        // columns count as text. For others the first row with a non-null edit value decides, and
        // when no row has one, whole_ keeps its previous answer.
        bool whole = c && (c->editor == CellEditor::CheckBox || c->editor == CellEditor::Spin ||
                           c->editor == CellEditor::Currency);
        bool typed = whole || (c && (c->editor == CellEditor::Lookup || c->editor == CellEditor::Button));
        for (int r = 0; r < rows; ++r) {
            const QModelIndex at = shown_->index(r, m);
            // The measured text is what the delegate shows, so look-ups and display hooks count.
            w = std::max(w, fm.horizontalAdvance(delegate->shownText(at)) + 16);
            if (!typed) {
                const QVariant v = at.data(Qt::EditRole);
                if (v.isValid() && !v.isNull()) {
                    whole = wholeValue(v);
                    typed = true;
                }
            }
        }
        natural_.insert(m, w);
        if (whole)
            whole_.insert(m);
        else if (typed)
            whole_.remove(m);
    }

    // Whole columns (and those the user sized) take what they ask; the texts share what is left.
    const int available = view_->viewport()->width();
    // Before the view is laid out the viewport has no width; the measurements are kept and nothing
    // is set.
    if (available <= 0)
        return;
    std::vector<int> widths(shownColumns.size());
    std::vector<size_t> texts;
    int fixed = 0;
    for (size_t i = 0; i < shownColumns.size(); ++i) {
        const int m = shownColumns[i];
        if (userWidth_.contains(m) || whole_.contains(m)) {
            // A dragged width wins over the natural one, even for a whole column.
            widths[i] = userWidth_.value(m, natural_.value(m));
            fixed += widths[i];
        } else {
            widths[i] = natural_.value(m);
            texts.push_back(i);
        }
    }
    if (texts.empty()) {
        // Nothing to cut: when there is room, every column takes a share of it.
        for (size_t i = 0; i < shownColumns.size(); ++i)
            texts.push_back(i);
        fixed = 0;
    }
    int room = available - fixed;
    int asked = 0;
    for (size_t i : texts)
        asked += widths[i];
    if (asked <= room) {
        // Spare width in proportion to each column's own width (its declared one, when it has one).
        std::vector<int> weight(texts.size());
        int total = 0;
        for (size_t k = 0; k < texts.size(); ++k) {
            const GridColumn* c =
                columnOfModelColumn(static_cast<QAbstractProxyModel*>(shown_)
                                        ->mapToSource(shown_->index(0, shownColumns[texts[k]]))
                                        .column());
            weight[k] = c && c->width > 0 ? c->width : widths[texts[k]];
            total += weight[k];
        }
        // Room 600 with 400 asked and weights 100 and 300 gives the 200 spare as 50 and 150; the
        // last column takes what rounding left, so exactly the spare is handed out.
        const int extra = room - asked;
        int given = 0;
        for (size_t k = 0; k < texts.size() && total > 0; ++k) {
            const int more = k + 1 == texts.size() ? extra - given : int(qint64(extra) * weight[k] / total);
            widths[texts[k]] += more;
            given += more;
        }
    } else {
        // The longest texts are cut to one level, the shorter ones stay whole; none below its header.
        std::vector<int> asks;
        for (size_t i : texts)
            asks.push_back(widths[i]);
        std::sort(asks.begin(), asks.end());
        int left = std::max(0, room);
        // Each column in ascending order takes its whole ask while every remaining one could still
        // have as much: room 300 and asks 50, 100, 200 keep 50 and 100 and cap the last at 150.
        int cap = asks.back();
        for (size_t k = 0; k < asks.size(); ++k) {
            const int remaining = int(asks.size() - k);
            if (qint64(asks[k]) * remaining > left) {
                cap = left / remaining;
                break;
            }
            left -= asks[k];
        }
        int used = 0;
        std::vector<size_t> cut;
        for (size_t i : texts) {
            if (widths[i] > cap)
                cut.push_back(i);
            // The floor is applied after the cap, so the total can exceed room.
            widths[i] = std::max(floors[i], std::min(widths[i], cap));
            used += widths[i];
        }
        // The pixels the division left go to the cut columns, one each.
        for (size_t k = 0; used < room && !cut.empty(); ++used, k = (k + 1) % cut.size())
            ++widths[cut[k]];
    }
    // fitting_ stays true while widths are set, so the sectionResized handler ignores them; the
    // rollback restores it on leaving. Only widths that differ are set.
    QScopedValueRollback<bool> busy(fitting_, true);
    for (size_t i = 0; i < shownColumns.size(); ++i)
        if (view_->columnWidth(shownColumns[i]) != widths[i])
            view_->setColumnWidth(shownColumns[i], widths[i]);
}

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // As the table view's own header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

void GridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // Text is elided to the section width less two header margins and, while a sort indicator
    // shows, the mark's size, so a long caption ends in an ellipsis instead of running under the
    // indicator.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, option, this) +
                       (option->sortIndicator != QStyleOptionHeader::None
                            ? style()->pixelMetric(QStyle::PM_HeaderMarkSize, option, this)
                            : 0);
    option->text =
        option->fontMetrics.elidedText(option->text, Qt::ElideRight, sectionSize(logicalIndex) - margin);
}

} // namespace zv::ui
