#pragma once
// What a report reads: rows of named fields, by position, without moving anyone's cursor.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace zv::data {
class Dataset;
}

namespace zv::report {

class ReportData {
public:
    virtual ~ReportData() = default;
    virtual int rowCount() const = 0;
    // -1 when there is no such field; names compare without case.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual QVariant value(int row, int field) const = 0;
    // The text the field shows, with its own display format.
    virtual QString text(int row, int field) const = 0;
    // The row that text outside a data band of this dataset reads.
    virtual int currentRow() const { return rowCount() > 0 ? 0 : -1; }
    // Rows printed under one row of a master band; the rows of a dataset that follows that master
    // belong to its current row only.
    virtual int rowsUnder(const ReportData* master, int masterRow) const
    {
        (void)master;
        (void)masterRow;
        return rowCount();
    }
};

// Over a dataset of the data layer: reads its rows as they are, cached changes included. Never opens,
// closes or moves it.
class DatasetReportData : public ReportData {
public:
    explicit DatasetReportData(zv::data::Dataset& dataset) : dataset_(dataset) {}
    zv::data::Dataset& dataset() const { return dataset_; }

    int rowCount() const override;
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override;
    QString text(int row, int field) const override;
    int currentRow() const override;
    int rowsUnder(const ReportData* master, int masterRow) const override;

private:
    zv::data::Dataset& dataset_;
};

// Rows held in memory: for tests, benchmarks and reports built from computed values.
class TableReportData : public ReportData {
public:
    explicit TableReportData(QStringList fields = {}) : fields_(std::move(fields)) {}
    void addRow(std::vector<QVariant> row) { rows_.push_back(std::move(row)); }
    void clear() { rows_.clear(); }

    int rowCount() const override { return int(rows_.size()); }
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override;
    QString text(int row, int field) const override;

private:
    QStringList fields_;
    std::vector<std::vector<QVariant>> rows_;
};

} // namespace zv::report
