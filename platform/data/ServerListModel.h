#pragma once
#include "platform/data/ServerListSource.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>

namespace zv::data {

// A read-only table model over a server-mode list. Rows are read a page at a time when a view asks
// for them, so a list of any size costs a few pages of memory. The focused row is tracked by its key
// and found again after a refresh or a reopening; a new order or filter starts at the first row, as
// finding the old row would cost a count over the whole list.
class ServerListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the row's key
        ValueRole,                  // the typed value (also under Qt::EditRole)
    };

    // The display text of a value; replaceable so the display formats can be shared with datasets.
    using TextFormatter = std::function<QString(const QVariant& value, const ListColumn& column)>;
    static QString defaultText(const QVariant& value, const ListColumn& column);

    explicit ServerListModel(ServerListSource* source, QObject* parent = nullptr);

    ServerListSource* source() const { return source_; }
    void setTextFormatter(TextFormatter formatter);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Sorts on the server; a column that may not be sorted leaves the order as it is.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // While a find's count is only a lower bound, a view that reaches the last row asks for the rest.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    int columnOf(const QString& name) const { return source_->columnIndex(name); }
    QVariant keyAt(int row) const;
    QVariant valueAt(int row, const QString& column) const;

    int focusedRow() const { return focusedRow_; }
    const QVariant& focusedKey() const { return focusedKey_; }

public slots:
    void setFindText(const QString& text);
    void setFilters(const QList<zv::data::ListFilter>& filters);
    void refresh();
    // The view's current row moved: remember the row's key.
    void setFocusedRow(int row);
    // Focus the row with this key, when the list holds it.
    void setFocusedKey(const QVariant& key);

signals:
    // The focused row after a change of the list; -1 when the list is empty.
    void focusedRowChanged(int row);
    // A read failed; the model shows what it had (or nothing) instead of throwing into the view.
    void errorOccurred(const QString& message);

private slots:
    void sourceAboutToChange();
    void sourceChanged(zv::data::ListChange what);

private:
    void report(const std::exception& e) const;
    int sourceCount() const;

    QPointer<ServerListSource> source_;
    TextFormatter formatter_;
    int count_ = 0;
    int focusedRow_ = -1;
    int lastRow_ = 0; // the last focused row, kept while the list is closed or empty
    QVariant focusedKey_;
    bool resetting_ = false;
    mutable bool errorReported_ = false;
};

} // namespace zv::data
