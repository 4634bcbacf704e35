#pragma once
// Display formats in es-MX, from our own fixed month names and a.m./p.m. texts (never the system
// locale, so the output is the same on every machine).
//
//   Formats::format(Currency::fromText("1234.5"), "$ #,###,##0.00")  -> "$ 1,234.50"
//   Formats::format(15.0, "0 %")                                      -> "15 %"
//   Formats::format(QDateTime(...), "dd-mmm-yyyy hh:mm ampm")         -> "05-ene-2024 03:07 p.m."
//
// Numeric masks: '0' digit, '#' optional digit, '.' decimal point, any ',' turns on grouping by
// thousands, other characters are literal; "pos;neg;zero" sections. Rounding for display is half
// away from zero on the exact decimal value. Date masks (case-insensitive): d dd ddd dddd, m mm mmm
// mmmm (minutes after h), yy yyyy, h hh, n nn, s ss, z zzz, ampm, am/pm, a/p; text in quotes is literal.
// An empty mask gives the plain text of the value.
#include "platform/data/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zv::data {

class Formats {
public:
    static QString format(const QVariant& value, const QString& displayFormat);
    static QString formatNumber(Currency value, const QString& mask);
    static QString formatNumber(double value, const QString& mask);
    static QString formatDateTime(const QDateTime& value, const QString& mask);
    // The value's own text when no mask is set: currency as "1234.5", dates "dd-mmm-yyyy hh:mm ampm".
    static QString plainText(const QVariant& value);

    // A number as people write it in es-MX: an optional sign and "$", thousands grouped by commas in
    // threes or not at all, a decimal point ("$ 1,500.50", "-1,500.5", "$-3", ".5"). Nothing else (no
    // exponent, no other grouping). `decimals` gets the decimals that matter (trailing zeros aside).
    enum class NumberText { Ok, Invalid, TooLarge, TooManyDecimals };
    static NumberText parseNumber(const QString& text, Currency& value, int* decimals = nullptr);

    static const QString& monthShort(int month);   // 1..12: "ene" .. "dic"
    static const QString& monthLong(int month);    // 1..12: "enero" .. "diciembre"
    static const QString& dayShort(int dayOfWeek); // 1 = lunes .. 7 = domingo
    static const QString& dayLong(int dayOfWeek);
    static const QString& amText(); // "a.m."
    static const QString& pmText(); // "p.m."
};

} // namespace zv::data
