// A dataset's fields: their settings, the reading of their values and the coercion of what is assigned.
#include "platform/data/Dataset.h"
#include "platform/data/DatasetInternal.h"
#include "platform/data/Formats.h"
#include "platform/data/VariantKinds.h"

#include <QUuid>

namespace zv::data {

using detail::currencyOf;
using detail::Group;
using detail::parseDbDateTime;
using detail::roundToScale;
using detail::Row;
using detail::RowStatus;

namespace detail {

// "YYYY-MM-DD[ T]HH:MM[:SS[.fff]]" as SQLite stores dates; anything else through Qt's ISO parser.
QDateTime parseDbDateTime(const QString& s)
{
    // Reads exactly n digits starting at index at into out. It fails without touching out when the
    // string is too short or any character is not 0-9.
    auto num = [&](int at, int n, int& out) {
        if (at + n > s.size())
            return false;
        int v = 0;
        for (int i = at; i < at + n; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            v = v * 10 + (c - u'0');
        }
        out = v;
        return true;
    };
    // The time parts default to zero, so a bare YYYY-MM-DD of size 10 becomes midnight of that
    // day.
    int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
    // The fixed layout needs dashes at indexes 4 and 7. A string that fails here, or that gives an
    // invalid date such as month 13, falls through to the ISO parsers below.
    if (s.size() >= 10 && num(0, 4, y) && s[4] == u'-' && num(5, 2, mo) && s[7] == u'-' && num(8, 2, d)) {
        bool ok = true;
        if (s.size() > 10) {
            // A time part needs a space or T at index 10, then HH:MM through index 15. A string of
            // length 11 to 15 sets ok false and goes to the ISO parsers.
            ok = (s[10] == u' ' || s[10] == u'T') && num(11, 2, h) && s.size() >= 16 && s[13] == u':' &&
                 num(14, 2, mi);
            if (ok && s.size() > 16)
                ok = s[16] == u':' && num(17, 2, sec);
            // Index 19 must be a dot. At most three digits are read, and the result is padded to
            // milliseconds, so ".5" gives 500 and ".1234" gives 123.
            if (ok && s.size() > 19) {
                ok = s[19] == u'.';
                int digits = 0, frac = 0;
                for (int i = 20; ok && i < s.size() && digits < 3; ++i, ++digits) {
                    const char16_t c = s[i].unicode();
                    if (c < u'0' || c > u'9')
                        break;
                    frac = frac * 10 + (c - u'0');
                }
                for (int i = digits; i < 3; ++i)
                    frac *= 10;
                ms = frac;
            }
        }
        if (ok) {
            // The validity check refuses values the layout let through, such as hour 25 or day 31
            // of a 30-day month.
            QDateTime dt(QDate(y, mo, d), QTime(h, mi, sec, ms));
            if (dt.isValid())
                return dt;
        }
    }
    // ISO with milliseconds is tried first, then plain ISO. If neither parses, the returned
    // QDateTime is invalid; coerce tests that, but asDateTime passes it on as is.
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    return dt;
}

// Only the 36-character bare form and the 38-character braced form are reformatted, to braced
// upper case. Other text, and text for which QUuid yields a null id, comes back unchanged.
QString normalizeGuid(const QString& s)
{
    if (s.size() != 36 && s.size() != 38)
        return s;
    const QUuid u(s);
    if (u.isNull())
        return s;
    return u.toString(QUuid::WithBraces).toUpper();
}

// A Currency value is kept as it is. Integers and booleans become whole units through fromInt,
// text and byte arrays are parsed as text, and anything else goes through double. coerce catches
// ECurrencyError around this call.
Currency currencyOf(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>();
    if (isInteger(v) || v.typeId() == QMetaType::Bool)
        return Currency::fromInt(v.toLongLong());
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Currency::fromText(v.toString());
    default:
        return Currency::fromDouble(v.toDouble());
    }
}

// Rounds the four-decimal raw value to scale decimals, half to even. With scale 2, unit is 100.
// Raw 12350 gives q 123 and r 50; twice equals unit and q is odd, so q becomes 124, giving 1.24.
// Raw 12250 keeps q 122. Raw -12350 gives q -123, which is odd, so it steps to -124.
Currency roundToScale(Currency c, int scale)
{
    if (scale >= 4)
        return c;
    qint64 unit = 1;
    for (int i = scale; i < 4; ++i)
        unit *= 10;
    const qint64 raw = c.raw();
    qint64 q = raw / unit, r = raw % unit;
    const qint64 twice = 2 * (r < 0 ? -r : r);
    if (twice > unit || (twice == unit && (q & 1)))
        q += raw < 0 ? -1 : 1;
    return Currency::fromRaw(q * unit);
}

// A null value, or a negative Int or LongLong, counts as provisional. A negative number carried as
// another type, such as text, does not.
bool isProvisional(const QVariant& v)
{
    return v.isNull() ||
           ((v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) && v.toLongLong() < 0);
}

} // namespace detail

QString fieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Int16:
        return QStringLiteral("Int16");
    case FieldType::Int32:
        return QStringLiteral("Int32");
    case FieldType::Int64:
        return QStringLiteral("Int64");
    case FieldType::String:
        return QStringLiteral("String");
    case FieldType::Memo:
        return QStringLiteral("Memo");
    case FieldType::Blob:
        return QStringLiteral("Blob");
    case FieldType::Currency:
        return QStringLiteral("Currency");
    case FieldType::Decimal:
        return QStringLiteral("Decimal");
    case FieldType::Float:
        return QStringLiteral("Float");
    case FieldType::Boolean:
        return QStringLiteral("Boolean");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::Guid:
        // This is the one name that differs from its enumerator's spelling.
        return QStringLiteral("GUID");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// ---------------------------------------------------------------------------------------------- Field

Field::Field(Dataset& dataset, int index, QString name, FieldType type, int size)
    : ds_(dataset), index_(index), name_(std::move(name)), type_(type), size_(size)
{
    // A String field without a size gets 20 characters, which coerce enforces. A Guid gets 38, the
    // braced length, but coerce does not check Guid lengths.
    if (type_ == FieldType::String && size_ <= 0)
        size_ = 20;
    if (type_ == FieldType::Guid && size_ <= 0)
        size_ = 38;
}

Field& Field::setSize(int size)
{
    size_ = size;
    return *this;
}
Field& Field::setScale(int decimals)
{
    // Clamped to 0..4, the decimals that roundToScale can keep.
    scale_ = qBound(0, decimals, 4);
    return *this;
}
Field& Field::setPrecision(int digits)
{
    // Clamped to 0..18. Zero leaves the integer-digit check in coerce off.
    precision_ = qBound(0, digits, 18);
    return *this;
}
Field& Field::setRequired(bool on)
{
    required_ = on;
    return *this;
}
Field& Field::setReadOnly(bool on)
{
    readOnly_ = on;
    return *this;
}
Field& Field::setHidden(bool on)
{
    hidden_ = on;
    return *this;
}
Field& Field::setKey(bool on)
{
    key_ = on;
    return *this;
}
Field& Field::setAutoIncrement(bool on)
{
    autoInc_ = on;
    return *this;
}
Field& Field::setDisplayFormat(const QString& format)
{
    displayFormat_ = format;
    return *this;
}
Field& Field::setDisplayLabel(const QString& label)
{
    displayLabel_ = label;
    return *this;
}
Field& Field::setOrigin(const QString& column)
{
    origin_ = column;
    return *this;
}
Field& Field::setInUpdate(bool on)
{
    inUpdate_ = on;
    return *this;
}

QVariant Field::value() const
{
    // When probe_ is set, it is read in place of the current row. index_ must lie within the row's
    // values.
    const Row* r = ds_.probe_ ? ds_.probe_ : ds_.currentRow();
    return r ? r->values[index_] : QVariant();
}

QVariant Field::originalValue() const
{
    const Row* r = ds_.currentRow();
    if (!r)
        return {};
    // A row with original keeps its read values there. Otherwise its values are still the ones it
    // was read with.
    return r->original ? (*r->original)[size_t(index_)] : r->values[size_t(index_)];
}

QVariant Field::oldValue() const
{
    const Row* r = ds_.currentRow();
    if (!r)
        return {};
    // Only the row under edit has a backup to report. An insert, or an empty backup, gives null.
    if (ds_.editRow_ == r)
        return ds_.state_ == Dataset::State::Insert || ds_.editBackup_.empty()
                   ? QVariant()
                   : ds_.editBackup_[size_t(index_)];
    return r->values[size_t(index_)];
}

bool Field::isNull() const
{
    // Follows the same probe_ rule as value(), so isNull and value always agree.
    const Row* r = ds_.probe_ ? ds_.probe_ : ds_.currentRow();
    return !r || r->values[index_].isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    // Currency values print in short form whatever the field type. DateTime, Boolean and Float go
    // through Formats::plainText, and the rest through QVariant::toString.
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().toShortString();
    if (type_ == FieldType::DateTime || type_ == FieldType::Boolean || type_ == FieldType::Float)
        return Formats::plainText(v);
    return v.toString();
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    // Dividing by Currency::Scale truncates toward zero, so an amount of 2.75 gives 2.
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().raw() / Currency::Scale;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // Text that is not a whole number throws instead of reading as 0.
    if (!ok)
        throw EDatasetError(QStringLiteral("El valor \"%1\" del campo %2 no es un número entero")
                                .arg(v.toString(), displayLabel()));
    return n;
}

int Field::asInteger() const
{
    return int(asLargeInt());
}

Currency Field::asCurrency() const
{
    const QVariant v = value();
    // A null value gives a default Currency. Anything else converts as currencyOf describes.
    return v.isNull() ? Currency() : currencyOf(v);
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().toDouble();
    return v.toDouble();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || v.toString() == u"1";
    return v.toBool();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return parseDbDateTime(v.toString());
    return v.toDateTime();
}

QString Field::text() const
{
    // The text rule serves the editor as well, so a focused control shows what it shows unfocused.
    if (onGetText) {
        QString t = asString();
        // Calling a copy keeps the handler alive even if it replaces onGetText while it runs.
        auto h = onGetText;
        h(*this, t, false);
        return t;
    }
    return asString();
}

QString Field::displayText() const
{
    if (onGetText) {
        // The handler starts from the plain or formatted text and may rewrite it. The true flag
        // tells it this text is for display.
        QString t =
            displayFormat_.isEmpty() ? Formats::plainText(value()) : Formats::format(value(), displayFormat_);
        auto h = onGetText;
        h(*this, t, true);
        return t;
    }
    // Without a handler, Guid, Memo and String ignore displayFormat.
    if (type_ == FieldType::Guid)
        return detail::normalizeGuid(value().toString()); // braced, as read back from the database
    if (type_ == FieldType::Memo || type_ == FieldType::String)
        return value().toString();
    return Formats::format(value(), displayFormat_);
}

QVariant Field::coerce(const QVariant& v) const
{
    // Invalid or null input always becomes null here, whatever the type. required is not
    // consulted.
    if (!v.isValid() || v.isNull())
        return {};
    // Builds the error without throwing it, so each branch can throw the same message.
    auto bad = [&] {
        return EDatasetError(QStringLiteral("\"%1\" no es un valor válido para el campo %2")
                                 .arg(Formats::plainText(v), displayLabel()));
    };
    switch (type_) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64: {
        // Blank text clears a numeric field instead of failing.
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        bool ok = false;
        qint64 n = 0;
        if (v.userType() == qMetaTypeId<Currency>()) {
            const Currency c = v.value<Currency>();
            // A Currency value is accepted only when it is whole, so 3.5 is refused for an integer
            // field.
            if (c.raw() % Currency::Scale != 0)
                throw bad();
            n = c.raw() / Currency::Scale;
        } else {
            n = v.toLongLong(&ok);
            if (!ok) {
                // When the integer read fails, a whole double is taken. "12.0" becomes 12, while
                // "12.5" fails the round-trip test and throws.
                const double d = v.toDouble(&ok);
                if (!ok || d != double(qint64(d)))
                    throw bad();
                n = qint64(d);
            }
        }
        // All three integer types are stored as qint64. Int64 has no range check beyond that type.
        if (type_ == FieldType::Int16 && (n < -32768 || n > 32767))
            throw bad();
        if (type_ == FieldType::Int32 && (n < INT32_MIN || n > INT32_MAX))
            throw bad();
        return QVariant::fromValue(n);
    }
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid: {
        QString s =
            v.userType() == qMetaTypeId<Currency>() ? v.value<Currency>().toShortString() : v.toString();
        // The limit counts QString units and applies only to String. Memo and Guid take any length
        // here.
        if (type_ == FieldType::String && size_ > 0 && s.size() > size_)
            throw EDatasetError(
                QStringLiteral("El campo %1 admite hasta %2 caracteres").arg(displayLabel()).arg(size_));
        return s;
    }
    case FieldType::Blob:
        return v.toByteArray();
    case FieldType::Currency:
    case FieldType::Decimal: {
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        Currency c;
        try {
            c = currencyOf(v);
        } catch (const ECurrencyError&) {
            // Reports a currency parse failure as this field's own error.
            throw bad();
        }
        if (type_ == FieldType::Decimal) {
            // A Decimal value is rounded to scale first, then its integer digits are checked.
            c = roundToScale(c, scale_);
            // The column would refuse it at the save, or (SQLite) keep it inexactly.
            if (precision_ > scale_) {
                // limit is the raw form of 10^(precision - scale). With precision 5 and scale 2,
                // 999.99 passes and 1000 throws. A Currency field skips both steps.
                qint64 limit = Currency::Scale;
                for (int i = 0; i < precision_ - scale_; ++i)
                    limit *= 10;
                if (c.raw() >= limit || c.raw() <= -limit)
                    throw EDatasetError(QStringLiteral("El campo %1 admite hasta %2 dígitos enteros")
                                            .arg(displayLabel())
                                            .arg(precision_ - scale_));
            }
        }
        return QVariant::fromValue(c);
    }
    case FieldType::Float: {
        // Currency converts to double directly. Other values must parse as a number.
        if (v.userType() == qMetaTypeId<Currency>())
            return v.value<Currency>().toDouble();
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            throw bad();
        return d;
    }
    case FieldType::Boolean:
        // Trimmed text is accepted only as true, false, 1 or 0, in any case; other text throws.
        // Non-text values use QVariant::toBool.
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == u"1")
                return true;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == u"0")
                return false;
            throw bad();
        }
        return v.toBool();
    case FieldType::DateTime: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        // A date becomes the start of that day. Blank text clears the field, text goes through
        // parseDbDateTime, and any other type, numbers included, throws.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().startOfDay();
        if (v.typeId() == QMetaType::QString) {
            if (v.toString().trimmed().isEmpty())
                return {};
            const QDateTime dt = parseDbDateTime(v.toString().trimmed());
            if (!dt.isValid())
                throw bad();
            return dt;
        }
        throw bad();
    }
    }
    // Reached only for a type outside the enumerators.
    return v;
}

void Field::setValue(const QVariant& v)
{
    // The checks and the coercion all run before anything is stored, so a throw leaves the row
    // unchanged. The value goes to the current row even while probe_ is set.
    ds_.requireEditing(*this);
    if (readOnly_)
        throw EDatasetError(QStringLiteral("El campo %1 es de solo lectura").arg(displayLabel()));
    QVariant c = coerce(v);
    ds_.currentRow()->values[index_] = std::move(c);
    // Notification follows the store, so handlers read the new value.
    ds_.fieldChanged(*this);
}

} // namespace zv::data
