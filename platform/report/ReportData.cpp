/*
 * Adapts two row sources to ReportData. One reads a data-layer dataset by index; an inactive
 * dataset reads as zero rows and current row -1. The other reads rows held in memory. Both turn
 * values into text through fieldText(): empty for null, raw for plain text types, otherwise the
 * display format.
 */
#include "platform/report/ReportData.h"

#include "platform/data/Dataset.h"
#include "platform/data/Formats.h"

namespace zv::report {

namespace {

QString fieldText(const QVariant& v, const QString& displayFormat, bool plainType)
{
    // Null or invalid values, including the invalid QVariant returned for out-of-range cells,
    // print as empty text.
    if (v.isNull() || !v.isValid())
        return {};
    if (plainType)
        return v.toString();
    return zv::data::Formats::format(v, displayFormat);
}

} // namespace

int DatasetReportData::rowCount() const
{
    return dataset_.active() ? dataset_.recordCount() : 0;
}

int DatasetReportData::fieldIndex(const QString& name) const
{
    const zv::data::Field* f = dataset_.findField(name);
    return f ? f->index() : -1;
}

QVariant DatasetReportData::value(int row, int field) const
{
    // rowCount() is 0 when inactive, so every read of an inactive dataset returns an invalid
    // QVariant.
    if (row < 0 || row >= rowCount() || field < 0 || field >= dataset_.fieldCount())
        return {};
    return dataset_.valueAt(row, field);
}

QString DatasetReportData::text(int row, int field) const
{
    if (field < 0 || field >= dataset_.fieldCount())
        return {};
    const zv::data::Field& f = dataset_.fieldAt(field);
    using zv::data::FieldType;
    // Strings, memos and GUIDs print as stored; every other type goes through the field's display
    // format.
    const bool plain =
        f.type() == FieldType::String || f.type() == FieldType::Memo || f.type() == FieldType::Guid;
    return fieldText(value(row, field), f.displayFormat(), plain);
}

int DatasetReportData::currentRow() const
{
    return dataset_.active() ? dataset_.currentIndex() : -1;
}

int DatasetReportData::rowsUnder(const ReportData* master, int masterRow) const
{
    const auto* m = dynamic_cast<const DatasetReportData*>(master);
    // A detail linked to this master has rows only under the master's current row: with current
    // row 3, masterRow 2 gives 0 and masterRow 3 gives all rows.
    if (m && dataset_.master() == &m->dataset() && masterRow != m->currentRow())
        return 0;
    return rowCount();
}

int TableReportData::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TableReportData::value(int row, int field) const
{
    // The field index is checked against that row's own length, so rows shorter than fields_ read
    // as empty for the missing fields.
    if (row < 0 || row >= rowCount() || field < 0 || field >= int(rows_[row].size()))
        return {};
    return rows_[row][field];
}

QString TableReportData::text(int row, int field) const
{
    const QVariant v = value(row, field);
    // Only QString values skip formatting; others are formatted with an empty display format.
    return fieldText(v, {}, v.typeId() == QMetaType::QString);
}

} // namespace zv::report
