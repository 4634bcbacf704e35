#pragma once
// A dataset's field: its settings, the value of the current row in every reading, and assignment.
// Dataset.h includes it; a screen needs no other include.
#include "platform/data/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace zv::data {

class Dataset;

enum class FieldType {
    Int16,
    Int32,
    Int64,
    String,
    Memo,
    Blob,
    Currency,
    Decimal,
    Float,
    Boolean,
    DateTime,
    Guid
};

// Whole numbers, amounts and decimals: shown to the right, typed as numbers.
constexpr bool isNumberType(FieldType t)
{
    return t == FieldType::Int16 || t == FieldType::Int32 || t == FieldType::Int64 ||
           t == FieldType::Currency || t == FieldType::Decimal || t == FieldType::Float;
}

class Field {
public:
    Field(Dataset& dataset, int index, QString name, FieldType type, int size);

    // Definition (fluent, for catalogue builders).
    Field& setSize(int size);
    Field& setScale(int decimals);   // Decimal: decimals kept (at most 4)
    Field& setPrecision(int digits); // Decimal: digits of the column in all, 0 for no limit
    Field& setRequired(bool on = true);
    Field& setReadOnly(bool on = true);
    Field& setHidden(bool on = true);
    Field& setKey(bool on = true);
    Field& setAutoIncrement(bool on = true); // identity: provisional key on new rows, read back on apply
    Field& setDisplayFormat(const QString& format);
    Field& setDisplayLabel(const QString& label);
    Field& setOrigin(const QString& column); // column of the update table; default the field name
    Field& setInUpdate(bool on);             // false: never written (a joined or computed column)

    const QString& name() const { return name_; }
    FieldType type() const { return type_; }
    int size() const { return size_; }
    int scale() const { return scale_; }
    int precision() const { return precision_; }
    bool required() const { return required_; }
    bool readOnly() const { return readOnly_; }
    bool hidden() const { return hidden_; }
    bool isKey() const { return key_; }
    bool autoIncrement() const { return autoInc_; }
    const QString& displayFormat() const { return displayFormat_; }
    QString displayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    QString origin() const { return origin_.isEmpty() ? name_ : origin_; }
    bool inUpdate() const { return inUpdate_; }
    int index() const { return index_; }
    Dataset& dataset() const { return ds_; }

    // Value of the current row; null when the dataset is empty.
    QVariant value() const;
    // The value the current row was read with (its value while unchanged since).
    QVariant originalValue() const;
    // The value the current row had when its edit began (null on a new row; its value outside an
    // edit): what a change made during the edit replaced.
    QVariant oldValue() const;
    bool isNull() const;
    QString asString() const;
    qint64 asLargeInt() const;
    int asInteger() const;
    Currency asCurrency() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;

    // Assignments need edit or insert state; each one fires onChange, equal value or not.
    void setValue(const QVariant& v);
    void setValue(Currency v) { setValue(QVariant::fromValue(v)); }
    void clear() { setValue(QVariant()); }
    void setAsString(const QString& v) { setValue(v); }
    void setAsLargeInt(qint64 v) { setValue(QVariant::fromValue(v)); }
    void setAsInteger(int v) { setValue(QVariant::fromValue(qint64(v))); }
    void setAsCurrency(Currency v) { setValue(QVariant::fromValue(v)); }
    void setAsFloat(double v) { setValue(v); }
    void setAsBoolean(bool v) { setValue(v); }
    void setAsDateTime(const QDateTime& v) { setValue(v); }

    // Text for display: onGetText when set, else the display format, else the plain text.
    QString displayText() const;
    // Text for an editor: onGetText (displayText false) when set, else the plain text of the value.
    QString text() const;

    // Converts any value to this field's storage form; throws EDatasetError on a bad value or size.
    QVariant coerce(const QVariant& v) const;

    std::function<void(Field&)> onChange;
    std::function<void(const Field&, QString& text, bool displayText)> onGetText;

private:
    friend class Dataset;
    Dataset& ds_;
    int index_;
    QString name_;
    FieldType type_;
    int size_ = 0;
    int scale_ = 4;
    int precision_ = 0;
    bool required_ = false, readOnly_ = false, hidden_ = false, key_ = false, autoInc_ = false;
    bool inUpdate_ = true;
    QString displayFormat_, displayLabel_, origin_;
};

QString fieldTypeName(FieldType t);

} // namespace zv::data
