// The find panel's filter over rows that are all in memory: a row stays when every word of the find
// text occurs, ignoring case, in one of its visible columns.
//
// Typing searches again on every pause, so the texts a search reads are kept: each row's visible
// texts, case-folded and joined, made the first time a search reads the row and dropped when the
// source changes them or the visible columns change.
#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

#include <functional>
#include <vector>

namespace zv::ui {

class FindFilter : public QSortFilterProxyModel {
public:
    explicit FindFilter(std::function<bool(int)> visible, QObject* parent = nullptr);
    void setFind(const QString& text);
    void setSourceModel(QAbstractItemModel* source) override;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    QString textOf(int row, const QModelIndex& parent) const;
    void forgetTexts() const;

    std::function<bool(int)> visible_;
    QStringList words_; // case-folded
    std::vector<int> columns_;
    mutable std::vector<QString> texts_; // by top-level source row; null until read
};

} // namespace zv::ui
