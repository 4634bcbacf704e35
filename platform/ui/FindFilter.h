// The find panel's filter over rows that are all in memory: a row stays when every word of the find
// text occurs, ignoring case, in one of its visible columns.
#pragma once

#include <QSortFilterProxyModel>

#include <functional>

namespace zv::ui {

class FindFilter : public QSortFilterProxyModel {
public:
    explicit FindFilter(std::function<bool(int)> visible, QObject* parent = nullptr);
    void setFind(const QString& text);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    std::function<bool(int)> visible_;
    QString find_;
};

} // namespace zv::ui
