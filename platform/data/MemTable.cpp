/*
 * Fills a MemTable from code or from JSON. appendRecord wraps one append and post, and cancels the
 * append when a value is refused. loadFromJson finds the row objects in either accepted layout and
 * converts every value through its field into a fresh row list. Only after every row has passed
 * does it hand the list to replaceRows, so an error anywhere leaves the old rows in place. member
 * gives all the key lookups their case-insensitive matching.
 */
#include "platform/data/MemTable.h"

#include "platform/os/RegularFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace zv::data {

namespace {

QJsonValue member(const QJsonObject& o, const QString& key)
{
    // An exact key is tried first, then the first key that differs only in case, in the object's
    // iteration order. An absent key gives Undefined, so callers can tell it from an explicit
    // null.
    if (o.contains(key))
        return o.value(key);
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace

void MemTable::appendRecord(const QVariantList& values)
{
    openIfClosed();
    append();
    try {
        // Values beyond the field count are ignored; a field with no value keeps whatever append
        // gave it.
        for (int i = 0; i < values.size() && i < fieldCount(); ++i)
            fieldAt(i).setValue(values[i]);
        post();
    } catch (...) {
        // cancel() undoes the append() above before the error is rethrown.
        cancel();
        throw;
    }
}

void MemTable::loadFromJsonFile(const QString& path)
{
    // Parsed, a file takes some twenty times its size in memory: a wrong or damaged file is refused
    // before it is read, and one that grows while read is cut at the limit and refused too.
    QByteArray json;
    try {
        json = zv::os::readRegularFile(path, {QStringLiteral("el archivo"), MaxJsonFileBytes});
    } catch (const zv::os::FileRefused& e) {
        // The file reader's refusal becomes the dataset's own error type, the same one
        // loadFromJson throws.
        throw EDatasetError(e.message());
    }
    loadFromJson(json, path);
}

void MemTable::loadFromJson(const QByteArray& json, const QString& source)
{
    // Messages name the file, or the table when no source was given.
    const QString where = source.isEmpty() ? name() : source;
    auto bad = [&](const QString& why) {
        return EDatasetError(QStringLiteral("El archivo %1 no tiene un formato válido: %2").arg(where, why));
    };
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &perr);
    if (perr.error != QJsonParseError::NoError)
        throw bad(QStringLiteral("%1 (posición %2)").arg(perr.errorString()).arg(perr.offset));

    // The rows as JSON objects, whichever of the two layouts the file uses.
    QJsonArray rows;
    bool storage = false;
    if (doc.isArray()) {
        rows = doc.array();
    } else if (doc.isObject()) {
        const QJsonValue fdbs = member(doc.object(), QStringLiteral("FDBS"));
        const QJsonValue manager =
            fdbs.isObject() ? member(fdbs.toObject(), QStringLiteral("Manager")) : QJsonValue();
        const QJsonValue tables =
            manager.isObject() ? member(manager.toObject(), QStringLiteral("TableList")) : QJsonValue();
        if (!tables.isArray() || tables.toArray().isEmpty())
            throw bad(QStringLiteral("no contiene una tabla"));
        QJsonObject table;
        // The first object in the list is kept as the fallback and is replaced by the one whose
        // Name matches this table's name, ignoring case. Entries that are not objects are skipped;
        // if none is an object, table stays empty and the RowList check below refuses it.
        for (const QJsonValue t : tables.toArray()) {
            if (!t.isObject())
                continue;
            if (table.isEmpty())
                table = t.toObject();
            if (member(t.toObject(), QStringLiteral("Name"))
                    .toString()
                    .compare(name(), Qt::CaseInsensitive) == 0) {
                table = t.toObject();
                break;
            }
        }
        const QJsonValue list = member(table, QStringLiteral("RowList"));
        if (!list.isArray())
            throw bad(QStringLiteral("la tabla no tiene una lista de filas"));
        rows = list.toArray();
        storage = true;
    } else {
        throw bad(QStringLiteral("se esperaba un objeto o una lista"));
    }

    std::vector<std::vector<QVariant>> parsed;
    parsed.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Row numbers in messages are one-based positions in the file's list, deleted rows
        // included.
        if (!rows[i].isObject())
            throw bad(QStringLiteral("la fila %1 no es un objeto").arg(i + 1));
        QJsonObject values = rows[i].toObject();
        if (storage) {
            const QString state = member(values, QStringLiteral("RowState")).toString();
            if (state.compare(QLatin1String("Deleted"), Qt::CaseInsensitive) == 0)
                continue;
            QJsonValue v = member(values, QStringLiteral("Current"));
            if (!v.isObject())
                v = member(values, QStringLiteral("Original"));
            if (!v.isObject())
                throw bad(QStringLiteral("la fila %1 no tiene valores").arg(i + 1));
            values = v.toObject();
        }
        std::vector<QVariant> row(static_cast<size_t>(fieldCount()));
        for (int f = 0; f < fieldCount(); ++f) {
            const Field& field = fieldAt(f);
            const QJsonValue v = member(values, field.name());
            // A missing or null member leaves that field's slot as a null QVariant.
            if (v.isUndefined() || v.isNull())
                continue;
            if (v.isArray() || v.isObject())
                throw bad(
                    QStringLiteral("el valor de %1 en la fila %2 no es simple").arg(field.name()).arg(i + 1));
            QVariant in = v.toVariant();
            // JSON numbers arrive as doubles, so an integer field takes one only when it is whole
            // and in range: 3.0 becomes 3, while 3.5, 1e19 and NaN (which fails both comparisons)
            // are refused.
            if (v.isDouble() && (field.type() == FieldType::Int16 || field.type() == FieldType::Int32 ||
                                 field.type() == FieldType::Int64)) {
                const double d = v.toDouble();
                // Outside the 64-bit range the conversion itself is undefined: refuse before it.
                constexpr double kLimite = 9223372036854775808.0; // 2^63
                if (!(d >= -kLimite && d < kLimite) || d != std::trunc(d))
                    throw bad(QStringLiteral("el valor de %1 en la fila %2 no es entero")
                                  .arg(field.name())
                                  .arg(i + 1));
                in = QVariant::fromValue(qint64(d));
            }
            try {
                row[size_t(f)] = field.coerce(in);
            } catch (const EDatasetError& e) {
                // A field's error is reworded with its row number, inside the same message frame
                // as the other errors.
                throw bad(QStringLiteral("fila %1: %2").arg(i + 1).arg(e.message()));
            }
        }
        parsed.push_back(std::move(row));
    }
    // Reached only after every row has converted; any error above throws before the table's rows
    // are replaced.
    replaceRows(std::move(parsed));
}

} // namespace zv::data
