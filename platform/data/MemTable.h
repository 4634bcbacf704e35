#pragma once
// A dataset held in memory: declared fields, rows added in code or loaded from a JSON file.
//
//   MemTable tipos("memPedidoTipos");
//   tipos.addField("id", FieldType::Int32);
//   tipos.addField("Tipo", FieldType::String, 20);
//   tipos.open();
//   tipos.appendRecord({0, "Comercializacion"});
//   tipos.loadFromJsonFile(path);   // all rows replaced, or an EDatasetError and nothing changed
//
// JSON accepted: the dataset files the ERP's other programs store ({"FDBS": {"Manager": {"TableList":
// [{"Name", "ColumnList", "RowList": [{"RowState", "Original", "Current"}]}]}}}: the table named like
// this one or else the first; a row's "Current" values, else its "Original"; deleted rows skipped)
// and a plain array of objects ([{"id": 0, "Tipo": "..."}]). Columns match fields by name without
// regard to case; every value must fit its field's type and size.
#include "platform/data/Dataset.h"

namespace zv::data {

// A memory table holds look-up lists of some rows: a megabyte is thousands of them.
constexpr qint64 MaxJsonFileBytes = 1024 * 1024;

class MemTable : public Dataset {
    Q_OBJECT
public:
    explicit MemTable(const QString& name = {}, QObject* parent = nullptr) : Dataset(name, parent) {}

    // Appends and posts one row, values in field order.
    void appendRecord(const QVariantList& values);
    // A file larger than MaxJsonFileBytes is refused unread.
    void loadFromJsonFile(const QString& path);
    void loadFromJson(const QByteArray& json, const QString& source = {});
};

} // namespace zv::data
