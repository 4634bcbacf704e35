#include "platform/ui/FindFilter.h"

namespace zv::ui {

namespace {

// Between columns, so that a word never matches across two of them.
constexpr QChar kSeparator = u'\x1f';

} // namespace

FindFilter::FindFilter(std::function<bool(int)> visible, QObject* parent)
    : QSortFilterProxyModel(parent), visible_(std::move(visible))
{
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void FindFilter::setSourceModel(QAbstractItemModel* source)
{
    if (QAbstractItemModel* old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    forgetTexts();
    // Connected before the proxy's own handlers, which filter the changed rows again at once.
    if (source) {
        const auto forget = [this] { forgetTexts(); };
        connect(source, &QAbstractItemModel::dataChanged, this, forget);
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, forget);
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
        connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, forget);
        connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, forget);
        connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, forget);
        connect(source, &QAbstractItemModel::columnsAboutToBeMoved, this, forget);
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, forget);
    }
    QSortFilterProxyModel::setSourceModel(source);
}

void FindFilter::setFind(const QString& text)
{
    words_ = text.toCaseFolded().split(u' ', Qt::SkipEmptyParts);
    // Which columns are visible is asked once per search, not once per row and field.
    std::vector<int> columns;
    if (QAbstractItemModel* m = sourceModel())
        for (int c = 0; c < m->columnCount(); ++c)
            if (visible_(c))
                columns.push_back(c);
    if (columns != columns_) {
        columns_ = std::move(columns);
        forgetTexts();
    }
    // One layout change for the whole list: filtering again emits a removal or insertion for every
    // run of rows that comes or goes, and the view redoes its rows for each of them.
    invalidate();
}

void FindFilter::forgetTexts() const
{
    texts_.clear();
}

QString FindFilter::textOf(int row, const QModelIndex& parent) const
{
    QString t;
    for (int c : columns_) {
        t += sourceModel()->index(row, c, parent).data().toString().toCaseFolded();
        t += kSeparator;
    }
    return t;
}

bool FindFilter::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    if (words_.isEmpty())
        return true;
    // The rows of a table are kept; those under a parent are read afresh.
    QString below;
    const QString* text = &below;
    if (parent.isValid()) {
        below = textOf(row, parent);
    } else {
        if (texts_.size() != size_t(sourceModel()->rowCount()))
            texts_.assign(size_t(sourceModel()->rowCount()), QString());
        QString& kept = texts_[size_t(row)];
        if (kept.isNull())
            kept = textOf(row, parent);
        text = &kept;
    }
    for (const QString& w : words_)
        if (!text->contains(w))
            return false;
    return true;
}

} // namespace zv::ui
