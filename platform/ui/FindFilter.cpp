#include "platform/ui/FindFilter.h"

namespace zv::ui {

FindFilter::FindFilter(std::function<bool(int)> visible, QObject* parent)
    : QSortFilterProxyModel(parent), visible_(std::move(visible))
{
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void FindFilter::setFind(const QString& text)
{
    find_ = text;
    invalidateFilter();
}

bool FindFilter::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    if (find_.isEmpty())
        return true;
    const QStringList words = find_.split(u' ', Qt::SkipEmptyParts);
    for (const QString& w : words) {
        bool found = false;
        for (int c = 0; c < sourceModel()->columnCount(parent) && !found; ++c)
            if (visible_(c))
                found =
                    sourceModel()->index(row, c, parent).data().toString().contains(w, Qt::CaseInsensitive);
        if (!found)
            return false;
    }
    return true;
}

} // namespace zv::ui
