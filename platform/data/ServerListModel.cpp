/*
 * Adapts a ServerListSource to Qt's table-model interface, reading counts, display text, keys and
 * typed values from the source by row index when a view asks. The source's signals drive the
 * model: aboutToChange opens a model reset, and changed recounts, works out which row keeps the
 * focus, then closes the reset. Each source call that can throw is caught and passed to report,
 * which emits errorOccurred once until the next change, so a view painting many cells sees one
 * error instead of one per cell. count_ is an int copy of the source's count; fetchMore grows it
 * when a find's count was only a lower bound.
 */
#include "platform/data/ServerListModel.h"

#include "platform/data/Formats.h"

#include <QDateTime>

#include <limits>

namespace zv::data {

// A column's own displayFormat wins; otherwise the column type picks the text. Null and invalid
// values show as empty text. Decimals always get two places, so 3.14159 shows as 3.14 and 2 as
// 2.00.
QString ServerListModel::defaultText(const QVariant& value, const ListColumn& column)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (!column.displayFormat.isEmpty())
        return Formats::format(value, column.displayFormat);
    switch (column.type) {
    case ListColumnType::DateTime:
        // The connection-wide form of date-times, as the dataset fields show them.
        if (value.typeId() == QMetaType::QDateTime)
            return Formats::format(value, QStringLiteral("dd-mmm-yyyy hh:mm ampm"));
        // A date-time column whose value is not a QDateTime falls back to its plain string form.
        return value.toString();
    case ListColumnType::Boolean:
        return value.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    case ListColumnType::Decimal:
        return QString::number(value.toDouble(), 'f', 2);
    default:
        return value.toString();
    }
}

// A non-empty list starts focused on row 0 with its key stored, so a later reload can find that
// row again. source_ is a QPointer, and data, columnCount, headerData, sort and keyAt return empty
// results once it is gone.
ServerListModel::ServerListModel(ServerListSource* source, QObject* parent)
    : QAbstractTableModel(parent), source_(source), formatter_(&ServerListModel::defaultText)
{
    Q_ASSERT(source);
    connect(source, &ServerListSource::aboutToChange, this, &ServerListModel::sourceAboutToChange);
    connect(source, &ServerListSource::changed, this, &ServerListModel::sourceChanged);
    count_ = sourceCount();
    if (count_ > 0) {
        focusedRow_ = lastRow_ = 0;
        focusedKey_ = keyAt(0);
    }
}

void ServerListModel::setTextFormatter(TextFormatter formatter)
{
    // An empty formatter restores defaultText, so data never calls an empty std::function.
    formatter_ = formatter ? std::move(formatter) : TextFormatter(&ServerListModel::defaultText);
    // Any cell's text may change, so the whole table is reported under DisplayRole; an empty list
    // has no index range to report.
    if (count_ > 0)
        emit dataChanged(index(0, 0), index(count_ - 1, columnCount() - 1), {Qt::DisplayRole});
}

// Only the first failure since the last sourceChanged is emitted. Const readers such as data call
// this, hence the mutable latch and the const_cast for the signal.
void ServerListModel::report(const std::exception& e) const
{
    if (errorReported_)
        return;
    errorReported_ = true;
    emit const_cast<ServerListModel*>(this)->errorOccurred(exceptionMessage(e));
}

int ServerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

int ServerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !source_ ? 0 : int(source_->columns().size());
}

QVariant ServerListModel::data(const QModelIndex& index, int role) const
{
    // Rows at or past count_ are refused even if the source could serve them, so views only see
    // rows the model has announced.
    if (!index.isValid() || index.row() >= count_ || !source_)
        return {};
    const ListColumn& column = source_->columns().at(index.column());
    if (role == Qt::TextAlignmentRole) {
        const bool number = column.type == ListColumnType::Integer || column.type == ListColumnType::Decimal;
        return QVariant::fromValue(
            Qt::Alignment(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft)));
    }
    // Other roles return nothing without touching the source, so they never trigger a page query.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != ValueRole && role != KeyRole)
        return {};
    try {
        // Reading the row may run a page query; a failure is reported and the cell shows empty.
        const auto& row = source_->row(index.row());
        if (role == KeyRole)
            return row.value(source_->keyIndex());
        const QVariant& value = row.at(index.column());
        // Only the display text goes through the formatter; EditRole and ValueRole give the typed
        // value unchanged.
        if (role == Qt::DisplayRole)
            return formatter_(value, column);
        return value;
    } catch (const std::exception& e) {
        report(e);
        return {};
    }
}

QVariant ServerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && source_ && section >= 0 &&
        section < source_->columns().size())
        return source_->columns().at(section).title();
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ServerListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ServerListModel::sort(int column, Qt::SortOrder order)
{
    if (!source_)
        return;
    QString name;
    // A negative column clears the server order with an empty name; an out-of-range or unsortable
    // column returns before the source is touched.
    if (column >= 0) {
        if (column >= source_->columns().size() || !source_->columns().at(column).sortable)
            return;
        name = source_->columns().at(column).name;
    }
    try {
        source_->setSort(name, order);
    } catch (const std::exception& e) {
        report(e);
    }
}

QVariant ServerListModel::keyAt(int row) const
{
    if (row < 0 || row >= count_ || !source_)
        return {};
    try {
        return source_->key(row);
    } catch (const std::exception& e) {
        report(e);
        return {};
    }
}

QVariant ServerListModel::valueAt(int row, const QString& column) const
{
    // The name is matched case-insensitively by the source; an unknown name or a row outside
    // count_ gives an invalid QVariant.
    const int c = columnOf(column);
    if (c < 0 || row < 0 || row >= count_)
        return {};
    try {
        return source_->value(row, c);
    } catch (const std::exception& e) {
        report(e);
        return {};
    }
}

void ServerListModel::setFindText(const QString& text)
{
    try {
        // The source wraps the change in aboutToChange and changed, which reset this model and
        // refocus it; a thrown error is reported instead of reaching the caller.
        source_->setFindText(text);
    } catch (const std::exception& e) {
        report(e);
    }
}

void ServerListModel::setFilters(const QList<ListFilter>& filters)
{
    try {
        source_->setFilters(filters);
    } catch (const std::exception& e) {
        report(e);
    }
}

void ServerListModel::refresh()
{
    try {
        source_->refresh();
    } catch (const std::exception& e) {
        report(e);
    }
}

void ServerListModel::setFocusedRow(int row)
{
    // Only focusedRow_ is cleared, so lastRow_ and focusedKey_ still let a later reload find the
    // old row. No focusedRowChanged is emitted here.
    if (row < 0 || row >= count_) {
        focusedRow_ = -1;
        return;
    }
    focusedRow_ = lastRow_ = row;
    focusedKey_ = keyAt(row);
}

void ServerListModel::setFocusedKey(const QVariant& key)
{
    qint64 row = -1;
    try {
        // The server places the key under the current order and filters; a key not found, or
        // placed at or past count_, leaves the focus as it was.
        row = source_->locateKey(key);
    } catch (const std::exception& e) {
        report(e);
    }
    if (row < 0 || row >= count_)
        return;
    focusedRow_ = lastRow_ = int(row);
    focusedKey_ = key;
    emit focusedRowChanged(focusedRow_);
}

void ServerListModel::sourceAboutToChange()
{
    // Qt needs begin and end resets to pair, so a second announcement before changed must not
    // begin another reset.
    if (resetting_)
        return;
    resetting_ = true;
    beginResetModel();
}

int ServerListModel::sourceCount() const
{
    try {
        // Qt rows are int: a count of 3,000,000,000 reads as 2,147,483,647, and a failed count
        // reads as an empty list.
        return int(std::min<qint64>(source_->rowCount(), std::numeric_limits<int>::max()));
    } catch (const std::exception& e) {
        report(e);
        return 0;
    }
}

bool ServerListModel::canFetchMore(const QModelIndex& parent) const
{
    // More can be fetched only while the source is open and its count is a find's lower bound.
    return !parent.isValid() && source_ && source_->isOpen() && !source_->isCountExact();
}

void ServerListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    try {
        // Asks the server for the exact count; the rows past the current count_ are then announced
        // as inserted.
        source_->countExactly();
    } catch (const std::exception& e) {
        report(e);
        return;
    }
    const int total = sourceCount();
    if (total > count_) {
        // With count_ 1000 and an exact total of 1350, rows 1000 to 1349 are inserted.
        beginInsertRows({}, count_, total - 1);
        count_ = total;
        endInsertRows();
    }
}

void ServerListModel::sourceChanged(ListChange what)
{
    // Clearing the latch lets the first failure after each change be reported again.
    errorReported_ = false;
    count_ = sourceCount();

    // The focused key survives a closed or empty list, so a close and reopen finds it again. When
    // the row left the list, the row now at its place takes the focus. A new order or filter starts
    // at the first row.
    qint64 row = -1;
    if (count_ > 0) {
        // Order and filter changes drop the old place: lastRow_ 0 makes the clamp below focus the
        // first row.
        if (what != ListChange::Reload) {
            lastRow_ = 0;
        } else if (focusedKey_.isValid() && !focusedKey_.isNull()) {
            try {
                row = source_->locateKey(focusedKey_);
            } catch (const std::exception& e) {
                report(e);
            }
            // Finding the row may have counted past a find's first count.
            count_ = sourceCount();
        }
        // With no key found, lastRow_ is clamped into the new list: lastRow_ 57 in a list now 40
        // rows long focuses row 39, whose key becomes the tracked one.
        if (row < 0 || row >= count_) {
            row = std::clamp(lastRow_, 0, count_ - 1);
            focusedKey_ = keyAt(int(row));
        }
    }
    // The reset closes only after count_ is settled, so views read the new count; without a
    // preceding aboutToChange there is no reset to close.
    if (resetting_) {
        resetting_ = false;
        endResetModel();
    }
    // An empty or closed list reports -1 while lastRow_ and focusedKey_ stay as they were.
    focusedRow_ = count_ > 0 ? int(row) : -1;
    if (focusedRow_ >= 0)
        lastRow_ = focusedRow_;
    emit focusedRowChanged(focusedRow_);
}

} // namespace zv::data
