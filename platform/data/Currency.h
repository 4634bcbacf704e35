#pragma once
// Money as a 64-bit count of ten-thousandths: exact sums, explicit rounding.
//
//   Currency a = Currency::fromText("10.3333");          // exact
//   Currency q = Currency::fromDouble(3);                 // ties to even at the fourth decimal
//   Currency gross = Currency::product(q, 10.3333);       // quantity x price, rounded once
//   Currency off = gross.percent(10);                     // 10 % of it, rounded once
//   QString s = (gross - off).toString();                 // "27.8999"
//
// Doubles only enter through fromDouble/product/percent/times, each of which rounds once, ties to
// even, working on the shortest decimal text of the double so that 0.00025 is a true tie.
#include "platform/os/Error.h"

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <limits>

namespace zv {

ZV_DECLARE_EXCEPTION(ECurrencyError, Exception);

class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw) { return Currency(raw); }
    // Throws ECurrencyError when the amount does not fit.
    static constexpr Currency fromInt(qint64 units)
    {
        qint64 raw = 0;
        if (__builtin_mul_overflow(units, Scale, &raw))
            overflow();
        return Currency(raw);
    }
    // Rounds to four decimals, ties to even. Throws ECurrencyError when not finite or out of range.
    static Currency fromDouble(double value);
    // Decimal text ("-1234.56785", "12", ".5"); more than four decimals round ties to even.
    // Throws ECurrencyError on anything else.
    static Currency fromText(const QString& text);
    static bool tryFromText(const QString& text, Currency& out);

    // quantity x price, rounded once to four decimals (ties to even).
    static Currency product(Currency quantity, double price);

    constexpr qint64 raw() const { return raw_; }
    double toDouble() const { return double(raw_) / Scale; }
    // Plain decimal text with all four decimals: "-1234.5000".
    QString toString() const;
    // The same without trailing zeros: "-1234.5", "3".
    QString toShortString() const;

    // this x factor, and this x pct / 100, each rounded once (ties to even).
    Currency times(double factor) const;
    Currency percent(double pct) const;

    // Sums that leave the range raise ECurrencyError: an amount never wraps round to its opposite sign.
    constexpr Currency operator+(Currency o) const
    {
        qint64 raw = 0;
        if (__builtin_add_overflow(raw_, o.raw_, &raw))
            overflow();
        return Currency(raw);
    }
    constexpr Currency operator-(Currency o) const
    {
        qint64 raw = 0;
        if (__builtin_sub_overflow(raw_, o.raw_, &raw))
            overflow();
        return Currency(raw);
    }
    constexpr Currency operator-() const { return Currency() - *this; }
    constexpr Currency& operator+=(Currency o) { return *this = *this + o; }
    constexpr Currency& operator-=(Currency o) { return *this = *this - o; }
    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool isZero() const { return raw_ == 0; }

    // The largest amount, 922,337,203,685,477.5807, as the ERP's money columns hold it.
    static constexpr Currency max() { return Currency(std::numeric_limits<qint64>::max()); }
    // Raises the range error of every operation above.
    [[noreturn]] static void overflow();

private:
    constexpr explicit Currency(qint64 raw) : raw_(raw) {}
    qint64 raw_ = 0;
};

// Rounds a double to `decimals` decimals, ties to even, on its shortest decimal text; returns the
// scaled integer (value x 10^decimals).
qint64 roundHalfEven(double value, int decimals);

} // namespace zv

Q_DECLARE_TYPEINFO(zv::Currency, Q_PRIMITIVE_TYPE);
Q_DECLARE_METATYPE(zv::Currency)
