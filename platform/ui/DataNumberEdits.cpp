// Numbers and amounts as people type them into a control, and the amount edit.
#include "platform/ui/DataControls.h"

#include "platform/data/Formats.h"

#include <algorithm>

using zv::data::Field;
using zv::data::FieldType;
using zv::data::isNumberType;

namespace zv::ui {

namespace {

// Amounts get a "$" and two to four decimals; other numbers get up to four decimals.
QString amountText(Currency c, bool money)
{
    return zv::data::Formats::formatNumber(c, money ? QStringLiteral("$ #,###,##0.00##")
                                                    : QStringLiteral("#,###,##0.####"));
}

// Scales one up by ten n times on the raw value; n of zero or less gives 1.
Currency power10(int n)
{
    Currency c = Currency::fromInt(1);
    for (int i = 0; i < n; ++i)
        c = Currency::fromRaw(c.raw() * 10);
    return c;
}

} // namespace

QVariant readNumber(const QString& text, const Field* field, const QString& label, const NumberLimits& limits)
{
    // Blank text gives a null QVariant, not zero.
    if (text.trimmed().isEmpty())
        return {};
    // Without a field the value is read as an amount.
    const FieldType type = field ? field->type() : FieldType::Currency;
    const bool money = limits.money || type == FieldType::Currency;
    const QString name = !label.isEmpty() ? label
                         : field          ? field->displayLabel()
                                          : QStringLiteral("el campo");
    // What the field holds: its decimals and its largest value. An amount keeps four decimals.
    int decimals = std::min(limits.decimals, 4);
    std::optional<Currency> lowest = limits.minimum;
    std::optional<Currency> highest = limits.maximum;
    // Only tightens: the result is the intersection of the given limits and the type's range.
    auto narrow = [&](Currency lo, Currency hi) {
        if (!lowest || *lowest < lo)
            lowest = lo;
        if (!highest || *highest > hi)
            highest = hi;
    };
    switch (type) {
    case FieldType::Int16:
        decimals = 0;
        narrow(Currency::fromInt(-32768), Currency::fromInt(32767));
        break;
    case FieldType::Int32:
        decimals = 0;
        narrow(Currency::fromInt(INT32_MIN), Currency::fromInt(INT32_MAX));
        break;
    // Int64 sets no type range, so only the caller's limits apply.
    case FieldType::Int64:
        decimals = 0;
        break;
    case FieldType::Decimal:
        // field is not null here, since a missing field makes the type Currency.
        decimals = std::min(decimals, field->scale());
        // Wider columns hold more than an amount can.
        if (field->precision() > field->scale() && field->precision() - field->scale() <= 14) {
            // The largest value is 10^(integer digits) minus one step of the column's last
            // decimal. For precision 10 and scale 2, with an amount's four decimals, this is
            // 99,999,999.99.
            const Currency top = power10(field->precision() - field->scale()) -
                                 Currency::fromRaw(power10(4 - field->scale()).raw() / Currency::Scale);
            narrow(-top, top);
        }
        break;
    default:
        break;
    }
    // A missing bound is shown as plus or minus Currency::max().
    auto range = [&] {
        return EInvalidInput(QStringLiteral("%1 admite valores de %2 a %3")
                                 .arg(name, amountText(lowest.value_or(-Currency::max()), money),
                                      amountText(highest.value_or(Currency::max()), money)));
    };
    Currency c;
    int typed = 0;
    switch (zv::data::Formats::parseNumber(text, c, &typed)) {
    case zv::data::Formats::NumberText::Invalid:
        throw EInvalidInput(
            money ? QStringLiteral("\"%1\" no es un importe válido para %2; escríbalo como "
                                   "1,500.50 o $ 1,500.50")
                        .arg(text.trimmed(), name)
                  : QStringLiteral("\"%1\" no es un número válido para %2").arg(text.trimmed(), name));
    case zv::data::Formats::NumberText::TooLarge:
        throw range();
    // Too many decimals is not an error yet; the count is checked below against this field's own
    // limit.
    case zv::data::Formats::NumberText::TooManyDecimals:
    case zv::data::Formats::NumberText::Ok:
        break;
    }
    if (typed > decimals)
        throw EInvalidInput(decimals == 0
                                ? QStringLiteral("%1 admite solo números enteros").arg(name)
                                : QStringLiteral("%1 admite hasta %2 decimales").arg(name).arg(decimals));
    // A minimum of exactly zero gets its own "no negatives" message before the general range
    // message.
    if (lowest && c < *lowest && lowest->isZero())
        throw EInvalidInput(QStringLiteral("%1 no admite valores negativos").arg(name));
    if ((lowest && c < *lowest) || (highest && c > *highest))
        throw range();
    switch (type) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        // Integer types return the whole part as qint64; decimals was 0, so no fraction is lost.
        return QVariant::fromValue(qint64(c.raw() / Currency::Scale));
    case FieldType::Float:
        return c.toDouble();
    default:
        return QVariant::fromValue(c);
    }
}

DBCurrencyEdit::DBCurrencyEdit(QWidget* parent) : DBEdit(parent)
{
    limits_.money = true;
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setDisplayFormat(QStringLiteral("$ #,###,##0.00"));
}

void DBCurrencyEdit::setAllowNegative(bool on)
{
    // Allowing negatives removes the minimum; otherwise the zero minimum triggers the "no
    // negatives" message.
    limits_.minimum = on ? std::nullopt : std::optional<Currency>(Currency());
}

QString DBCurrencyEdit::editText(const Field& f) const
{
    // The money form without its sign, every decimal the field holds.
    if (f.isNull() || !isNumberType(f.type()))
        return f.text();
    return zv::data::Formats::formatNumber(f.asCurrency(), QStringLiteral("#,###,##0.00##"));
}

} // namespace zv::ui
