#include "platform/data/Dataset.h"

#include "platform/data/Formats.h"
#include "platform/data/SchemaAdapter.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace zv::data {

using detail::Group;
using detail::Row;
using detail::RowStatus;

namespace {

const std::vector<Row*> kNoRows;

// "YYYY-MM-DD[ T]HH:MM[:SS[.fff]]" as SQLite stores dates; anything else through Qt's ISO parser.
QDateTime parseDbDateTime(const QString& s)
{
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
    int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
    if (s.size() >= 10 && num(0, 4, y) && s[4] == u'-' && num(5, 2, mo) && s[7] == u'-' && num(8, 2, d)) {
        bool ok = true;
        if (s.size() > 10) {
            ok = (s[10] == u' ' || s[10] == u'T') && num(11, 2, h) && s.size() >= 16 && s[13] == u':' &&
                 num(14, 2, mi);
            if (ok && s.size() > 16)
                ok = s[16] == u':' && num(17, 2, sec);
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
            QDateTime dt(QDate(y, mo, d), QTime(h, mi, sec, ms));
            if (dt.isValid())
                return dt;
        }
    }
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    return dt;
}

QString normalizeGuid(const QString& s)
{
    if (s.size() != 36 && s.size() != 38)
        return s;
    const QUuid u(s);
    if (u.isNull())
        return s;
    return u.toString(QUuid::WithBraces).toUpper();
}

Currency currencyOf(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return Currency::fromInt(v.toLongLong());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Currency::fromText(v.toString());
    default:
        return Currency::fromDouble(v.toDouble());
    }
}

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

// Named placeholders of a statement, outside its quoted literals, in order of first use.
QStringList placeholders(const QString& sql)
{
    QStringList out;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_') &&
            (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString n = sql.mid(i + 1, j - i - 1);
            bool seen = false;
            for (const auto& o : out)
                seen |= o.compare(n, Qt::CaseInsensitive) == 0;
            if (!seen)
                out << n;
            i = j - 1;
        }
    }
    return out;
}

FieldType typeFromMeta(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return FieldType::Int64;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::DateTime;
    default:
        return FieldType::String;
    }
}

bool isProvisional(const QVariant& v)
{
    return v.isNull() ||
           ((v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) && v.toLongLong() < 0);
}

} // namespace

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
        return QStringLiteral("GUID");
    }
    return {};
}

// ---------------------------------------------------------------------------------------------- Field

Field::Field(Dataset& dataset, int index, QString name, FieldType type, int size)
    : ds_(dataset), index_(index), name_(std::move(name)), type_(type), size_(size)
{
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
    scale_ = qBound(0, decimals, 4);
    return *this;
}
Field& Field::setPrecision(int digits)
{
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
    const Row* r = ds_.probe_ ? ds_.probe_ : ds_.currentRow();
    return r ? r->values[index_] : QVariant();
}

QVariant Field::originalValue() const
{
    const Row* r = ds_.currentRow();
    if (!r)
        return {};
    return r->original ? (*r->original)[size_t(index_)] : r->values[size_t(index_)];
}

QVariant Field::oldValue() const
{
    const Row* r = ds_.currentRow();
    if (!r)
        return {};
    if (ds_.editRow_ == r)
        return ds_.state_ == Dataset::State::Insert || ds_.editBackup_.empty()
                   ? QVariant()
                   : ds_.editBackup_[size_t(index_)];
    return r->values[size_t(index_)];
}

bool Field::isNull() const
{
    const Row* r = ds_.probe_ ? ds_.probe_ : ds_.currentRow();
    return !r || r->values[index_].isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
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
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().raw() / Currency::Scale;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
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
        auto h = onGetText;
        h(*this, t, false);
        return t;
    }
    return asString();
}

QString Field::displayText() const
{
    if (onGetText) {
        QString t =
            displayFormat_.isEmpty() ? Formats::plainText(value()) : Formats::format(value(), displayFormat_);
        auto h = onGetText;
        h(*this, t, true);
        return t;
    }
    if (type_ == FieldType::Memo || type_ == FieldType::String || type_ == FieldType::Guid)
        return value().toString();
    return Formats::format(value(), displayFormat_);
}

QVariant Field::coerce(const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return {};
    auto bad = [&] {
        return EDatasetError(QStringLiteral("\"%1\" no es un valor válido para el campo %2")
                                 .arg(Formats::plainText(v), displayLabel()));
    };
    switch (type_) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64: {
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        bool ok = false;
        qint64 n = 0;
        if (v.userType() == qMetaTypeId<Currency>()) {
            const Currency c = v.value<Currency>();
            if (c.raw() % Currency::Scale != 0)
                throw bad();
            n = c.raw() / Currency::Scale;
        } else {
            n = v.toLongLong(&ok);
            if (!ok) {
                const double d = v.toDouble(&ok);
                if (!ok || d != double(qint64(d)))
                    throw bad();
                n = qint64(d);
            }
        }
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
            throw bad();
        }
        if (type_ == FieldType::Decimal) {
            c = roundToScale(c, scale_);
            // The column would refuse it at the save, or (SQLite) keep it inexactly.
            if (precision_ > scale_) {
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
        if (v.userType() == qMetaTypeId<Currency>())
            return v.value<Currency>().toDouble();
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            throw bad();
        return d;
    }
    case FieldType::Boolean:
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
    return v;
}

void Field::setValue(const QVariant& v)
{
    ds_.requireEditing(*this);
    if (readOnly_)
        throw EDatasetError(QStringLiteral("El campo %1 es de solo lectura").arg(displayLabel()));
    QVariant c = coerce(v);
    ds_.currentRow()->values[index_] = std::move(c);
    ds_.fieldChanged(*this);
}

// -------------------------------------------------------------------------------------------- Dataset

Dataset::Dataset(const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
}

Dataset::~Dataset()
{
    if (master_) {
        auto& d = master_->details_;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    for (Dataset* d : details_)
        d->master_ = nullptr;
}

void Dataset::setSql(const QStringList& lines)
{
    sql_ = lines;
}

void Dataset::addSqlLine(const QString& line)
{
    sql_ << line;
}

Param& Dataset::addParam(const QString& name, ParamType type, int size)
{
    if (Param* p = findParam(name)) {
        p->type = type;
        p->size = size;
        return *p;
    }
    params_.push_back(Param{name, type, size, {}});
    return params_.back();
}

Param* Dataset::findParam(const QString& name)
{
    for (auto& p : params_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param& Dataset::param(const QString& name)
{
    if (Param* p = findParam(name))
        return *p;
    for (const QString& n : placeholders(sqlText()))
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return addParam(n, ParamType::Int64);
    throw EDatasetError(QStringLiteral("No se encontró el parámetro %1 en %2").arg(name, this->name()));
}

Param& Dataset::paramAt(int index)
{
    const QStringList names = placeholders(sqlText());
    if (index < 0 || index >= names.size())
        throw EDatasetError(QStringLiteral("%1 no tiene el parámetro número %2").arg(name()).arg(index + 1));
    return param(names[index]);
}

Field& Dataset::addField(const QString& name, FieldType type, int size)
{
    if (active())
        throw EDatasetError(
            QStringLiteral("No se pueden declarar campos en %1 mientras está abierto").arg(this->name()));
    if (findField(name))
        throw EDatasetError(QStringLiteral("El campo %1 ya existe en %2").arg(name, this->name()));
    fieldsDeclared_ = true;
    fields_.push_back(std::make_unique<Field>(*this, int(fields_.size()), name, type, size));
    fieldIndex_.insert(name.toLower(), int(fields_.size()) - 1);
    return *fields_.back();
}

Field* Dataset::findField(const QString& name) const
{
    const auto it = fieldIndex_.constFind(name.toLower());
    return it == fieldIndex_.cend() ? nullptr : fields_[*it].get();
}

Field& Dataset::field(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    throw EDatasetError(QStringLiteral("No se encontró el campo %1 en %2").arg(name, this->name()));
}

Field* Dataset::keyField() const
{
    for (const auto& f : fields_)
        if (f->isKey())
            return f.get();
    for (const auto& f : fields_)
        if (f->autoIncrement())
            return f.get();
    return nullptr;
}

QString Dataset::updateTable() const
{
    if (!updateTable_.isEmpty())
        return updateTable_;
    // The table after the first FROM.
    static const QRegularExpression from(QStringLiteral(R"(\bfrom\s+([A-Za-z0-9_\.\[\]"]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(sqlText());
    return m.hasMatch() ? m.captured(1) : QString();
}

const std::vector<Row*>& Dataset::rows() const
{
    return view_ ? view_->visible : kNoRows;
}

void Dataset::requireActive() const
{
    if (!active())
        throw EDatasetError(QStringLiteral("El conjunto de datos %1 no está abierto").arg(name()));
}

void Dataset::requireEditing(const Field& f) const
{
    if (!isEditing() || !currentRow())
        throw EDatasetError(
            QStringLiteral("El conjunto de datos %1 no está en edición; no se puede asignar %2")
                .arg(name(), f.displayLabel()));
}

void Dataset::fieldChanged(Field& f)
{
    notifyRow(cur_);
    if (f.onChange) {
        auto h = f.onChange; // the handler may detach itself
        h(f);
    }
}

void Dataset::setState(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    if (controlsDisabled_ == 0)
        emit stateChanged();
    else
        resetWhileDisabled_ = true;
}

void Dataset::notifyReset()
{
    if (controlsDisabled_ > 0) {
        resetWhileDisabled_ = true;
        return;
    }
    emit dataReset();
    emit currentChanged(currentIndex());
}

void Dataset::notifyRow(int index)
{
    if (controlsDisabled_ > 0)
        resetWhileDisabled_ = true;
    else
        emit rowChanged(index);
}

void Dataset::notifyCurrent()
{
    if (controlsDisabled_ > 0)
        resetWhileDisabled_ = true;
    else
        emit currentChanged(currentIndex());
}

void Dataset::enableControls()
{
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0 && resetWhileDisabled_) {
        resetWhileDisabled_ = false;
        emit dataReset();
        emit stateChanged();
        emit currentChanged(currentIndex());
    }
}

void Dataset::resetStore()
{
    groups_.clear();
    groupStore_.clear();
    store_.clear();
    view_ = nullptr;
    cur_ = 0;
    editRow_ = nullptr;
    editBackup_.clear();
}

QString Dataset::groupKeyOf(const std::vector<QVariant>& values) const
{
    if (values.size() == 1) {
        const QVariant& v = values[0];
        if (v.typeId() == QMetaType::LongLong)
            return QString::number(v.toLongLong());
        return v.isNull() ? QStringLiteral("\x1e") : v.toString();
    }
    QString k;
    for (const auto& v : values) {
        k += v.isNull() ? QStringLiteral("\x1e") : v.toString();
        k += u'\x1f';
    }
    return k;
}

std::vector<QVariant> Dataset::masterValues() const
{
    std::vector<QVariant> out;
    out.reserve(links_.size());
    for (const auto& l : links_)
        out.push_back(master_->field(l.masterField).value());
    return out;
}

void Dataset::bindFields(const PreparedStatement& q)
{
    const QSqlRecord rec = q.record();
    if (!fieldsDeclared_ && fields_.empty()) {
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField f = rec.field(i);
            const FieldType t = typeFromMeta(f.metaType().id());
            fields_.push_back(std::make_unique<Field>(*this, i, f.name(), t, 0));
            // A column nobody declared has no known length: it takes any text, not a declared field's default.
            if (t == FieldType::String)
                fields_.back()->size_ = 0;
            fieldIndex_.insert(f.name().toLower(), i);
        }
    }
    columnOf_.assign(fields_.size(), -1);
    for (size_t i = 0; i < fields_.size(); ++i) {
        const int c = rec.indexOf(fields_[i]->name());
        if (c < 0)
            throw EDatasetError(
                QStringLiteral("El campo %1 no está en el resultado de %2").arg(fields_[i]->name(), name()));
        columnOf_[i] = c;
    }
}

// A value as the server gave it, in the field's storage form: what a fetch keeps in the cache.
QVariant Dataset::readValue(const Field& f, QVariant v)
{
    switch (f.type()) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        return v.typeId() == QMetaType::LongLong ? v : QVariant(v.toLongLong());
    case FieldType::String:
        if (f.size() > 0 && v.typeId() == QMetaType::QString && v.toString().size() > f.size())
            return v.toString().left(f.size());
        return v;
    case FieldType::Currency:
    case FieldType::Decimal: {
        Currency c;
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            c = Currency::fromInt(v.toLongLong());
        else if (v.typeId() == QMetaType::QString)
            c = Currency::tryFromText(v.toString(), c) ? c : Currency::fromDouble(v.toDouble());
        else
            c = Currency::fromDouble(v.toDouble());
        if (f.type() == FieldType::Decimal)
            c = roundToScale(c, f.scale());
        return QVariant::fromValue(c);
    }
    case FieldType::Float:
        return v.typeId() == QMetaType::Double ? v : QVariant(v.toDouble());
    case FieldType::Boolean:
        return v.typeId() == QMetaType::QString
                   ? QVariant(v.toString() == u"1" ||
                              v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                   : QVariant(v.toBool());
    case FieldType::DateTime:
        return v.typeId() == QMetaType::QString ? QVariant(parseDbDateTime(v.toString()))
                                                : QVariant(v.toDateTime());
    case FieldType::Guid:
        return normalizeGuid(v.toString());
    case FieldType::Memo:
        return v.typeId() == QMetaType::QString ? v : QVariant(v.toString());
    case FieldType::Blob:
        return v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toByteArray());
    }
    return v;
}

void Dataset::rebaseRow(Row* r, const std::vector<std::pair<int, QVariant>>& now)
{
    if (!r->original)
        r->original = std::make_unique<std::vector<QVariant>>(r->values);
    std::vector<QVariant>& read = *r->original;
    for (const auto& [i, v] : now) {
        const bool mine = r->status == RowStatus::Modified &&
                          !sameValue(*fields_[size_t(i)], read[size_t(i)], r->values[size_t(i)]);
        if (!mine)
            r->values[size_t(i)] = v;
        read[size_t(i)] = v;
    }
    for (auto& g : groupStore_)
        recomputeSums(*g);
}

void Dataset::fetchInto(Group& g, const std::vector<QVariant>& masterVals)
{
    if (!conn_)
        return;
    conn_->ensureOpen();
    if (statementEngine_ != conn_->dialect().engine() || statementFrom_ != sql_) {
        statement_ = conn_->dialect().prepare(sqlText());
        statementPlaceholders_ = placeholders(statement_);
        statementFrom_ = sql_;
        statementEngine_ = conn_->dialect().engine();
    }
    const QString& sql = statement_;
    if (!query_ || preparedSql_ != sql || !query_->belongsTo(*conn_)) {
        query_.reset();
        try {
            query_ = std::make_unique<PreparedStatement>(*conn_, sql);
        } catch (const EDatabaseError& e) {
            conn_->throwIfLost(e.message());
            throw EDatasetError(QStringLiteral("Error en la consulta de %1: %2").arg(name(), e.message()));
        }
        preparedSql_ = sql;
        columnOf_.clear();
    }
    PreparedStatement& q = *query_;
    for (const QString& ph : statementPlaceholders_) {
        QVariant v;
        bool linked = false;
        for (size_t i = 0; i < links_.size() && i < masterVals.size(); ++i) {
            if (links_[i].param.compare(ph, Qt::CaseInsensitive) == 0) {
                v = masterVals[i];
                linked = true;
            }
        }
        if (!linked)
            v = param(ph).value;
        if (v.userType() == qMetaTypeId<Currency>())
            v = v.value<Currency>().toString();
        q.bind(ph, conn_->dialect().toDb(v));
    }
    if (!q.exec()) {
        const QString reason = q.errorText();
        query_.reset();
        conn_->throwIfLost(reason);
        throw EDatasetError(QStringLiteral("Error al abrir %1: %2").arg(name(), reason));
    }
    if (columnOf_.empty())
        bindFields(q);
    const QString key = master_ ? groupKeyOf(masterVals) : QString();
    const size_t n = fields_.size();
    std::vector<const Field*> fs;
    for (const auto& f : fields_)
        fs.push_back(f.get());
    while (q.next()) {
        auto row = std::make_unique<Row>();
        row->values.resize(n);
        for (size_t i = 0; i < n; ++i) {
            QVariant v = q.value(columnOf_[i]);
            if (!v.isNull())
                row->values[i] = readValue(*fs[i], std::move(v));
        }
        if (filter) {
            probe_ = row.get();
            bool keep = true;
            try {
                keep = filter(*this);
            } catch (...) {
                probe_ = nullptr;
                throw;
            }
            probe_ = nullptr;
            if (!keep)
                continue;
        }
        row->groupKey = key;
        g.all.push_back(row.get());
        g.visible.push_back(row.get());
        store_.push_back(std::move(row));
    }
    q.finish();
    recomputeSums(g);
}

void Dataset::open()
{
    if (active())
        return;
    // A detail follows its master's row; while the master is closed it opens on its own parameters,
    // as a caller that sets them expects.
    if (master_ && master_->active()) {
        state_ = State::Browse;
        followMaster();
        emit stateChanged();
        return;
    }
    resetStore();
    auto g = std::make_unique<Group>();
    Group* gp = g.get();
    groupStore_.push_back(std::move(g));
    groups_.insert(QString(), gp);
    try {
        if (conn_ && !sql_.isEmpty())
            fetchInto(*gp, {});
        else
            recomputeSums(*gp);
    } catch (...) {
        resetStore();
        throw;
    }
    view_ = gp;
    cur_ = 0;
    bof_ = true;
    eof_ = isEmpty();
    state_ = State::Browse;
    emit stateChanged();
    notifyReset();
    scrolled();
}

void Dataset::replaceRows(std::vector<std::vector<QVariant>>&& rows)
{
    if (isEditing())
        cancel();
    resetStore();
    auto g = std::make_unique<Group>();
    view_ = g.get();
    groups_.insert(QString(), view_);
    groupStore_.push_back(std::move(g));
    for (auto& values : rows) {
        auto r = std::make_unique<Row>();
        r->values = std::move(values);
        r->values.resize(fields_.size());
        view_->all.push_back(r.get());
        view_->visible.push_back(r.get());
        store_.push_back(std::move(r));
    }
    recomputeSums(*view_);
    cur_ = 0;
    bof_ = true;
    eof_ = isEmpty();
    if (state_ == State::Inactive) {
        state_ = State::Browse;
        emit stateChanged();
    }
    notifyReset();
    scrolled();
}

void Dataset::close()
{
    if (!active())
        return;
    for (Dataset* d : details_)
        d->close();
    resetStore();
    query_.reset();
    preparedSql_.clear();
    eof_ = bof_ = true;
    state_ = State::Inactive;
    emit stateChanged();
    notifyReset();
}

void Dataset::refresh()
{
    requireActive();
    checkBrowseMode();
    // Reading again would drop what the user typed: apply or cancel first.
    if (updatesPending())
        throw EDatasetError(
            QStringLiteral("%1 tiene cambios sin guardar; no se puede volver a leer").arg(name()));
    const Field* k = keyField();
    const QVariant key = (k && currentRow()) ? currentRow()->values[k->index()] : QVariant();
    if (master_) {
        // Forget this master row's rows so they are read again.
        const QString gk = groupKeyOf(masterValues());
        if (Group* g = groups_.value(gk)) {
            for (Row* r : g->all)
                r->status = RowStatus::Discarded;
            groups_.remove(gk);
        }
        followMaster();
    } else {
        close();
        open();
    }
    if (k && !key.isNull())
        locate(k->name(), key);
}

bool Dataset::refreshRecord()
{
    requireActive();
    if (isEditing())
        cancel();
    Row* r = currentRow();
    const Field* k = keyField();
    if (!r)
        return false;
    if (!k)
        throw EDatasetError(
            QStringLiteral("%1 no tiene llave; no se puede volver a leer una fila").arg(name()));
    const int ki = k->index();
    const QVariant key = r->original ? (*r->original)[ki] : r->values[ki];
    // The rows read for the comparison never join the cache.
    Group fresh;
    const size_t before = store_.size();
    const auto soltar = [&] { store_.erase(store_.begin() + std::ptrdiff_t(before), store_.end()); };
    try {
        fetchInto(fresh, master_ ? masterValues() : std::vector<QVariant>{});
    } catch (...) {
        soltar();
        throw;
    }
    const auto it = std::find_if(fresh.all.begin(), fresh.all.end(),
                                 [&](const Row* f) { return sameValue(*k, f->values[ki], key); });
    std::optional<std::vector<QVariant>> values;
    if (it != fresh.all.end())
        values = (*it)->values;
    soltar();
    r->original.reset();
    r->error.clear();
    if (values) {
        r->values = std::move(*values);
        r->status = RowStatus::Unchanged;
        recomputeSums(*view_);
        notifyRow(cur_);
        return true;
    }
    const int at = cur_;
    r->status = RowStatus::Discarded;
    auto& visible = view_->visible;
    visible.erase(visible.begin() + at);
    auto& all = view_->all;
    all.erase(std::remove(all.begin(), all.end(), r), all.end());
    store_.erase(std::remove_if(store_.begin(), store_.end(),
                                [r](const std::unique_ptr<Row>& x) { return x.get() == r; }),
                 store_.end());
    if (cur_ >= recordCount())
        cur_ = std::max(0, recordCount() - 1);
    bof_ = eof_ = isEmpty();
    recomputeSums(*view_);
    if (controlsDisabled_ == 0)
        emit rowRemoved(at);
    else
        resetWhileDisabled_ = true;
    notifyCurrent();
    return false;
}

void Dataset::followMaster()
{
    checkBrowseMode();
    if (!master_ || !master_->active()) {
        view_ = nullptr;
    } else {
        std::vector<QVariant> mv;
        const bool masterEmpty = master_->isEmpty();
        if (!masterEmpty)
            mv = masterValues();
        else
            mv.assign(links_.size(), QVariant());
        const QString key = groupKeyOf(mv);
        Group* g = groups_.value(key);
        if (!g || !cached_) {
            if (!cached_)
                resetStore();
            auto ng = std::make_unique<Group>();
            g = ng.get();
            groupStore_.push_back(std::move(ng));
            groups_.insert(key, g);
            bool provisional = masterEmpty;
            for (const auto& v : mv)
                provisional |= isProvisional(v);
            if (!provisional && conn_ && !sql_.isEmpty())
                fetchInto(*g, mv);
            else
                recomputeSums(*g);
        }
        view_ = g;
    }
    cur_ = 0;
    bof_ = true;
    eof_ = isEmpty();
    notifyReset();
    scrolled();
}

void Dataset::syncDetails()
{
    for (size_t i = 0; i < details_.size(); ++i) {
        Dataset* d = details_[i];
        if (d->active())
            d->followMaster();
    }
}

void Dataset::scrolled()
{
    if (afterScroll) {
        auto h = afterScroll;
        h(*this);
    }
    syncDetails();
}

void Dataset::moveTo(int index)
{
    requireActive();
    checkBrowseMode();
    if (isEmpty()) {
        bof_ = eof_ = true;
        return;
    }
    index = qBound(0, index, recordCount() - 1);
    bof_ = eof_ = false;
    if (index != cur_) {
        cur_ = index;
        notifyCurrent();
        scrolled();
    }
}

void Dataset::first()
{
    moveTo(0);
    bof_ = true;
    eof_ = isEmpty();
}

void Dataset::last()
{
    moveTo(recordCount() - 1);
    eof_ = true;
    bof_ = isEmpty();
}

void Dataset::next()
{
    requireActive();
    checkBrowseMode();
    if (cur_ + 1 < recordCount()) {
        moveTo(cur_ + 1);
    } else {
        eof_ = true;
    }
}

void Dataset::prior()
{
    requireActive();
    checkBrowseMode();
    if (cur_ > 0 && !isEmpty()) {
        moveTo(cur_ - 1);
    } else {
        bof_ = true;
    }
}

bool Dataset::sameValue(const Field& f, const QVariant& a, const QVariant& b) const
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    switch (f.type()) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        return a.toLongLong() == b.toLongLong();
    case FieldType::Currency:
    case FieldType::Decimal:
        return currencyOf(a) == currencyOf(b);
    case FieldType::Float:
        return a.toDouble() == b.toDouble();
    case FieldType::Boolean:
        return a.toBool() == b.toBool();
    case FieldType::DateTime:
        return a.toDateTime() == b.toDateTime();
    case FieldType::Blob:
        return a.toByteArray() == b.toByteArray();
    default:
        return a.toString() == b.toString();
    }
}

bool Dataset::locate(const QStringList& names, const QVariantList& values, LocateOptions options)
{
    requireActive();
    checkBrowseMode();
    std::vector<const Field*> fs;
    std::vector<QVariant> want;
    for (int i = 0; i < names.size(); ++i) {
        const Field& f = field(names[i]);
        fs.push_back(&f);
        const QVariant v = i < values.size() ? values[i] : QVariant();
        const bool text =
            f.type() == FieldType::String || f.type() == FieldType::Memo || f.type() == FieldType::Guid;
        QVariant c;
        try {
            c = text ? QVariant(v.toString()) : f.coerce(v);
        } catch (const EDatasetError&) {
            return false; // a value this field cannot hold matches no row
        }
        want.push_back(c);
    }
    const auto& rs = rows();
    for (size_t r = 0; r < rs.size(); ++r) {
        bool match = true;
        for (size_t i = 0; i < fs.size() && match; ++i) {
            const QVariant& have = rs[r]->values[fs[i]->index()];
            const FieldType t = fs[i]->type();
            if ((t == FieldType::String || t == FieldType::Memo || t == FieldType::Guid) && !have.isNull() &&
                !want[i].isNull()) {
                const QString h = have.toString();
                const QString w = want[i].toString();
                const auto cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
                match = options.partialKey ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else {
                match = sameValue(*fs[i], have, want[i]);
            }
        }
        if (match) {
            moveTo(int(r));
            return true;
        }
    }
    return false;
}

bool Dataset::bookmarkValid(Bookmark b) const
{
    if (!b)
        return false;
    for (const Row* r : rows())
        if (r == b)
            return true;
    return false;
}

void Dataset::gotoBookmark(Bookmark b)
{
    const auto& rs = rows();
    for (size_t i = 0; i < rs.size(); ++i) {
        if (rs[i] == b) {
            moveTo(int(i));
            return;
        }
    }
    throw EDatasetError(QStringLiteral("El registro marcado ya no está en %1").arg(name()));
}

Row* Dataset::newRow()
{
    auto r = std::make_unique<Row>();
    r->values.resize(fields_.size());
    r->status = RowStatus::Inserted;
    Row* p = r.get();
    store_.push_back(std::move(r));
    return p;
}

QVariant Dataset::nextProvisionalKey()
{
    return QVariant::fromValue(qint64(nextProvisional_--));
}

void Dataset::append()
{
    requireActive();
    checkBrowseMode();
    startInsert(recordCount());
}

void Dataset::insert()
{
    requireActive();
    checkBrowseMode();
    startInsert(isEmpty() ? 0 : cur_);
}

void Dataset::startInsert(int at)
{
    if (readOnly_ || !canInsert_)
        throw EDatasetError(QStringLiteral("%1 no admite registros nuevos").arg(name()));
    if (!view_) {
        if (master_)
            throw EDatasetError(QStringLiteral("%1 no tiene un registro maestro").arg(name()));
        auto g = std::make_unique<Group>();
        view_ = g.get();
        groups_.insert(QString(), view_);
        groupStore_.push_back(std::move(g));
        recomputeSums(*view_);
    }
    Row* r = newRow();
    if (master_) {
        const auto mv = masterValues();
        r->groupKey = groupKeyOf(mv);
        for (size_t i = 0; i < links_.size(); ++i)
            r->values[linkDetailFields_[i]] = fields_[linkDetailFields_[i]]->coerce(mv[i]);
    } else {
        r->groupKey = groups_.key(view_);
    }
    for (const auto& f : fields_)
        if (f->autoIncrement())
            r->values[f->index()] = nextProvisionalKey();
    Group& g = *view_;
    if (at >= int(g.visible.size())) {
        at = int(g.visible.size());
        g.all.push_back(r);
    } else {
        const auto pos = std::find(g.all.begin(), g.all.end(), g.visible[at]);
        g.all.insert(pos, r);
    }
    g.visible.insert(g.visible.begin() + at, r);
    cur_ = at;
    bof_ = eof_ = false;
    editRow_ = r;
    editBackup_.clear();
    setState(State::Insert);
    if (controlsDisabled_ == 0)
        emit rowInserted(at);
    else
        resetWhileDisabled_ = true;
    notifyCurrent();
    if (onNewRecord) {
        auto h = onNewRecord;
        h(*this);
    }
    if (state_ == State::Insert && editRow_ == r)
        scrolled();
}

void Dataset::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (isEmpty()) {
        append();
        return;
    }
    if (readOnly_ || !canModify_)
        throw EDatasetError(QStringLiteral("%1 no admite modificaciones").arg(name()));
    editRow_ = currentRow();
    editBackup_ = editRow_->values;
    setState(State::Edit);
}

void Dataset::checkRequiredFields()
{
    if (!checkRequired_)
        return;
    for (const auto& f : fields_) {
        if (f->required() && !f->autoIncrement() && editRow_->values[f->index()].isNull())
            throw EDatasetError(QStringLiteral("El campo \"%1\" debe tener un valor").arg(f->displayLabel()));
    }
}

void Dataset::post()
{
    if (!isEditing())
        return;
    Row* r = editRow_;
    if (beforePost) {
        auto h = beforePost;
        h(*this);
        if (!isEditing() || editRow_ != r)
            return; // the handler posted or cancelled already
    }
    checkRequiredFields();
    // A post whose sums would leave the range of an amount is refused while it can still be edited.
    if (!aggregates_.empty() && aggregatesActive_)
        checkPendingSums();
    const bool wasInsert = state_ == State::Insert;
    Group& g = *view_;
    const std::vector<QVariant> backup = std::move(editBackup_);
    editBackup_.clear();
    if (!wasInsert && r->status == RowStatus::Unchanged) {
        bool changed = false;
        for (size_t i = 0; i < fields_.size() && !changed; ++i)
            changed = !sameValue(*fields_[i], backup[i], r->values[i]);
        if (changed) {
            r->original = std::make_unique<std::vector<QVariant>>(backup);
            r->status = RowStatus::Modified;
        }
    }
    if (!aggregates_.empty() && aggregatesActive_) {
        if (!wasInsert)
            addToSums(g, backup, -1);
        addToSums(g, r->values, +1);
    }
    editRow_ = nullptr;
    setState(State::Browse);
    if (!cached_) {
        if (conn_ && !sql_.isEmpty() && r->status != RowStatus::Unchanged) {
            // Without cached updates a post is written at once.
            SchemaAdapter single;
            single.add(this);
            if (single.applyUpdates(0) > 0) {
                const QString reason = r->error;
                // Back to editing, exactly as before the post; after another user's change the
                // row was read again, and the edit goes on from what the server holds now.
                const std::vector<QVariant> base = !wasInsert && r->original ? *r->original : backup;
                if (!aggregates_.empty() && aggregatesActive_) {
                    addToSums(g, r->values, -1);
                    if (!wasInsert)
                        addToSums(g, base, +1);
                }
                if (!wasInsert) {
                    r->status = RowStatus::Unchanged;
                    r->original.reset();
                    editBackup_ = base;
                }
                editRow_ = r;
                setState(wasInsert ? State::Insert : State::Edit);
                throw EDatasetError(QStringLiteral("No se pudo guardar en %1: %2").arg(name(), reason));
            }
        }
        r->status = RowStatus::Unchanged;
        r->original.reset();
    }
    notifyRow(cur_);
    if (afterPost) {
        auto h = afterPost;
        h(*this);
    }
    // Details follow a master whose link values changed.
    if (!wasInsert && !details_.empty()) {
        bool moved = false;
        for (Dataset* d : details_)
            for (const auto& l : d->links_) {
                const Field& mf = field(l.masterField);
                moved |= !sameValue(mf, backup[mf.index()], r->values[mf.index()]);
            }
        if (moved)
            syncDetails();
    }
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    Row* r = editRow_;
    const bool wasInsert = state_ == State::Insert;
    if (wasInsert) {
        Group& g = *view_;
        const auto vit = std::find(g.visible.begin(), g.visible.end(), r);
        const int at = int(vit - g.visible.begin());
        if (vit != g.visible.end())
            g.visible.erase(vit);
        g.all.erase(std::remove(g.all.begin(), g.all.end(), r), g.all.end());
        r->status = RowStatus::Discarded;
        if (cur_ >= recordCount())
            cur_ = std::max(0, recordCount() - 1);
        eof_ = bof_ = isEmpty();
        editRow_ = nullptr;
        setState(State::Browse);
        if (controlsDisabled_ == 0)
            emit rowRemoved(at);
        else
            resetWhileDisabled_ = true;
        notifyCurrent();
    } else {
        r->values = std::move(editBackup_);
        editBackup_.clear();
        editRow_ = nullptr;
        setState(State::Browse);
        notifyRow(cur_);
    }
    if (afterCancel) {
        auto h = afterCancel;
        h(*this);
    }
    if (wasInsert)
        scrolled();
}

void Dataset::checkBrowseMode()
{
    if (isEditing())
        post();
}

void Dataset::deleteInGroup(Group& g, Row* r)
{
    if (!aggregates_.empty() && aggregatesActive_)
        addToSums(g, r->values, -1);
    g.visible.erase(std::remove(g.visible.begin(), g.visible.end(), r), g.visible.end());
    if (r->status == RowStatus::Inserted) {
        r->status = RowStatus::Discarded;
        g.all.erase(std::remove(g.all.begin(), g.all.end(), r), g.all.end());
    } else {
        if (!r->original)
            r->original = std::make_unique<std::vector<QVariant>>(r->values);
        r->status = RowStatus::Deleted;
    }
}

void Dataset::cascadeDelete(Row* r)
{
    for (Dataset* d : details_) {
        if (!d->active() || !d->cached_)
            continue;
        std::vector<QVariant> mv;
        bool provisional = false;
        for (const auto& l : d->links_) {
            mv.push_back(r->values[field(l.masterField).index()]);
            provisional |= isProvisional(mv.back());
        }
        const QString key = d->groupKeyOf(mv);
        Group* g = d->groups_.value(key);
        if (!g) {
            // Rows of a master never visited still have to go: read them first.
            auto ng = std::make_unique<Group>();
            g = ng.get();
            d->groupStore_.push_back(std::move(ng));
            d->groups_.insert(key, g);
            if (!provisional && d->conn_ && !d->sql_.isEmpty())
                d->fetchInto(*g, mv);
        }
        const std::vector<Row*> victims = g->visible;
        for (Row* v : victims) {
            d->cascadeDelete(v);
            d->deleteInGroup(*g, v);
        }
        if (d->view_ == g) {
            d->cur_ = 0;
            d->eof_ = d->bof_ = true;
            d->notifyReset();
        }
    }
}

void Dataset::remove()
{
    requireActive();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (isEmpty())
        throw EDatasetError(QStringLiteral("No hay registros que eliminar en %1").arg(name()));
    if (readOnly_ || !canDelete_)
        throw EDatasetError(QStringLiteral("%1 no admite eliminar registros").arg(name()));
    if (state_ == State::Edit) {
        editRow_->values = std::move(editBackup_);
        editBackup_.clear();
        editRow_ = nullptr;
        setState(State::Browse);
    }
    if (beforeDelete) {
        auto h = beforeDelete;
        h(*this);
    }
    Row* r = currentRow();
    const int at = cur_;
    const RowStatus before = r->status;
    if (!cached_ && conn_ && !sql_.isEmpty() && before != RowStatus::Inserted) {
        if (!r->original)
            r->original = std::make_unique<std::vector<QVariant>>(r->values);
        r->status = RowStatus::Deleted;
        SchemaAdapter single;
        single.add(this);
        if (single.applyUpdates(0) > 0) {
            r->status = before;
            r->original.reset();
            throw EDatasetError(QStringLiteral("No se pudo eliminar en %1: %2").arg(name(), r->error));
        }
        r->status = before;
    }
    cascadeDelete(r);
    deleteInGroup(*view_, r);
    if (!cached_) {
        // Written already (or a memory table): nothing is kept for an apply.
        r->status = RowStatus::Discarded;
        view_->all.erase(std::remove(view_->all.begin(), view_->all.end(), r), view_->all.end());
    }
    if (cur_ >= recordCount())
        cur_ = std::max(0, recordCount() - 1);
    eof_ = isEmpty();
    bof_ = isEmpty();
    if (controlsDisabled_ == 0)
        emit rowRemoved(at);
    else
        resetWhileDisabled_ = true;
    notifyCurrent();
    if (afterDelete) {
        auto h = afterDelete;
        h(*this);
    }
    scrolled();
}

void Dataset::setMaster(Dataset* master, const std::vector<MasterLink>& links)
{
    if (master_) {
        auto& d = master_->details_;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    master_ = master;
    links_ = links;
    for (auto& l : links_) {
        if (l.masterField.isEmpty())
            l.masterField = l.param;
        if (l.detailField.isEmpty())
            l.detailField = l.param;
    }
    linkDetailFields_.clear();
    for (const auto& l : links_)
        linkDetailFields_.push_back(findField(l.detailField) ? field(l.detailField).index() : -1);
    if (master_)
        master_->details_.push_back(this);
}

bool Dataset::updatesPending() const
{
    for (const auto& r : store_)
        if (r->status == RowStatus::Inserted || r->status == RowStatus::Modified ||
            r->status == RowStatus::Deleted)
            return true;
    return false;
}

int Dataset::applyUpdates(int maxErrors)
{
    SchemaAdapter single;
    single.add(this);
    return single.applyUpdates(maxErrors);
}

void Dataset::commitUpdates()
{
    for (auto& gp : groupStore_) {
        auto& all = gp->all;
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [](Row* r) {
                                     return r->status == RowStatus::Deleted ||
                                            r->status == RowStatus::Discarded;
                                 }),
                  all.end());
    }
    store_.erase(std::remove_if(store_.begin(), store_.end(),
                                [](const std::unique_ptr<Row>& r) {
                                    return r->status == RowStatus::Deleted ||
                                           r->status == RowStatus::Discarded;
                                }),
                 store_.end());
    for (auto& r : store_) {
        if (r.get() == editRow_)
            continue;
        r->status = RowStatus::Unchanged;
        r->original.reset();
        r->error.clear();
    }
}

void Dataset::cancelUpdates()
{
    if (isEditing())
        cancel();
    for (auto& r : store_) {
        switch (r->status) {
        case RowStatus::Inserted:
            r->status = RowStatus::Discarded;
            break;
        case RowStatus::Modified:
        case RowStatus::Deleted:
            r->values = std::move(*r->original);
            r->original.reset();
            r->status = RowStatus::Unchanged;
            break;
        default:
            break;
        }
        r->error.clear();
    }
    rebuildGroups();
    for (auto& gp : groupStore_) {
        auto& all = gp->all;
        all.erase(
            std::remove_if(all.begin(), all.end(), [](Row* r) { return r->status == RowStatus::Discarded; }),
            all.end());
        gp->visible = all;
        recomputeSums(*gp);
    }
    store_.erase(
        std::remove_if(store_.begin(), store_.end(),
                       [](const std::unique_ptr<Row>& r) { return r->status == RowStatus::Discarded; }),
        store_.end());
    if (cur_ >= recordCount())
        cur_ = std::max(0, recordCount() - 1);
    bof_ = eof_ = isEmpty();
    notifyReset();
    scrolled();
}

Dataset::Contents Dataset::contents() const
{
    Contents c;
    for (const auto& r : store_)
        if (r->status != RowStatus::Deleted && r->status != RowStatus::Discarded)
            c.push_back(r->values);
    return c;
}

bool Dataset::sameContents(const Contents& other) const
{
    size_t i = 0;
    for (const auto& r : store_) {
        if (r->status == RowStatus::Deleted || r->status == RowStatus::Discarded)
            continue;
        if (i >= other.size() || other[i].size() != r->values.size())
            return false;
        for (size_t f = 0; f < r->values.size() && f < fields_.size(); ++f)
            if (!sameValue(*fields_[f], r->values[f], other[i][f]))
                return false;
        ++i;
    }
    return i == other.size();
}

QString Dataset::rowError() const
{
    const Row* r = currentRow();
    return r ? r->error : QString();
}

void Dataset::rebuildGroups()
{
    if (!master_)
        return;
    QHash<QString, Group*> rebuilt;
    rebuilt.reserve(groups_.size());
    for (auto it = groups_.cbegin(); it != groups_.cend(); ++it) {
        Group* g = it.value();
        QString key = it.key();
        if (!g->all.empty()) {
            std::vector<QVariant> vals;
            for (int fi : linkDetailFields_)
                vals.push_back(fi >= 0 ? g->all.front()->values[fi] : QVariant());
            key = groupKeyOf(vals);
            if (key != it.key())
                for (Row* r : g->all)
                    r->groupKey = key;
        }
        rebuilt.insert(key, g);
    }
    groups_ = std::move(rebuilt);
}

int Dataset::addAggregate(const QString& name, const QString& fieldName)
{
    aggregates_.push_back({name, field(fieldName).index()});
    for (auto& gp : groupStore_)
        recomputeSums(*gp);
    return int(aggregates_.size()) - 1;
}

void Dataset::setAggregatesActive(bool on)
{
    aggregatesActive_ = on;
    if (on)
        for (auto& gp : groupStore_)
            recomputeSums(*gp);
}

namespace {

Currency sumAsCurrency(detail::WideSum sum)
{
    if (sum > std::numeric_limits<qint64>::max() || sum < std::numeric_limits<qint64>::min())
        Currency::overflow();
    return Currency::fromRaw(qint64(sum));
}

detail::WideSum rawOf(const QVariant& v)
{
    return currencyOf(v).raw();
}

} // namespace

int Dataset::aggregateIndex(const QString& name) const
{
    for (size_t i = 0; i < aggregates_.size(); ++i)
        if (aggregates_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    throw EDatasetError(QStringLiteral("No se encontró el agregado %1 en %2").arg(name, this->name()));
}

QVariant Dataset::aggregate(const QString& name) const
{
    const size_t i = size_t(aggregateIndex(name));
    if (!aggregatesActive_ || !view_ || view_->counts.size() <= i || view_->counts[i] == 0)
        return {};
    return QVariant::fromValue(sumAsCurrency(view_->sums[i]));
}

bool Dataset::pendingSum(size_t i, detail::WideSum& sum) const
{
    sum = 0;
    int count = 0;
    if (view_ && view_->counts.size() > i) {
        sum = view_->sums[i];
        count = view_->counts[i];
    }
    if (isEditing() && editRow_) {
        const int f = aggregates_[i].field;
        if (state_ == State::Edit && !editBackup_.empty() && !editBackup_[size_t(f)].isNull()) {
            sum -= rawOf(editBackup_[size_t(f)]);
            --count;
        }
        if (!editRow_->values[size_t(f)].isNull()) {
            sum += rawOf(editRow_->values[size_t(f)]);
            ++count;
        }
    }
    return count > 0;
}

QVariant Dataset::pendingAggregate(const QString& name) const
{
    const size_t i = size_t(aggregateIndex(name));
    detail::WideSum sum = 0;
    if (!aggregatesActive_ || !pendingSum(i, sum))
        return {};
    return QVariant::fromValue(sumAsCurrency(sum));
}

void Dataset::checkPendingSums() const
{
    for (size_t i = 0; i < aggregates_.size(); ++i) {
        detail::WideSum sum = 0;
        pendingSum(i, sum);
        if (sum > std::numeric_limits<qint64>::max() || sum < std::numeric_limits<qint64>::min())
            throw ECurrencyError(QStringLiteral("La suma de %1 excedería el máximo admitido (%2)")
                                     .arg(fields_[size_t(aggregates_[i].field)]->displayLabel(),
                                          Currency::max().toString()));
    }
}

void Dataset::addToSums(Group& g, const std::vector<QVariant>& values, int sign)
{
    if (g.sums.size() != aggregates_.size()) {
        recomputeSums(g);
        return;
    }
    for (size_t i = 0; i < aggregates_.size(); ++i) {
        const QVariant& v = values[aggregates_[i].field];
        if (v.isNull())
            continue;
        const detail::WideSum c = rawOf(v);
        g.sums[i] += sign > 0 ? c : -c;
        g.counts[i] += sign;
    }
}

void Dataset::recomputeSums(Group& g)
{
    g.sums.assign(aggregates_.size(), 0);
    g.counts.assign(aggregates_.size(), 0);
    for (size_t i = 0; i < aggregates_.size(); ++i) {
        for (const Row* r : g.visible) {
            const QVariant& v = r->values[aggregates_[i].field];
            if (v.isNull())
                continue;
            g.sums[i] += rawOf(v);
            ++g.counts[i];
        }
    }
}

} // namespace zv::data
