/*
 * Turns doubles and decimal text into scaled 64-bit integers and back, all through one decimal
 * rounding routine. Text goes straight to parseDecimal. A double is first written by std::to_chars
 * as its shortest round-trip text, so rounding acts on the decimal the double prints as, not on
 * its binary value. The multiplying helpers round raw ten-thousandths times the factor to zero
 * decimals, so the result is already the new raw amount.
 */
#include "platform/data/Currency.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zv {

namespace {

// Parses [sign] digits [. digits] [e[sign]digits] and rounds to `decimals` decimals, ties to even.
bool parseDecimal(const char* p, const char* end, int decimals, qint64& out)
{
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    // Collect the significant digits and where the decimal point falls.
    char digits[64];
    // digits keeps only significant digits, and pointPos counts how many of them come before the
    // decimal point; zeros after the point are kept because they fix the position of later digits.
    int nd = 0;
    int pointPos = -1;
    bool any = false;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            any = true;
            // any is set even for a skipped zero, so "0" and "00" parse as zero.
            if (nd == 0 && *p == '0' && pointPos < 0)
                continue; // leading zero of the integer part
            // More than 60 significant digits is refused, which keeps writes inside the fixed
            // buffer.
            if (nd >= 60)
                return false;
            digits[nd++] = *p;
        } else if (*p == '.' && pointPos < 0) {
            pointPos = nd;
        } else {
            break;
        }
    }
    if (!any)
        return false;
    if (pointPos < 0)
        pointPos = nd;
    int exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool eneg = false;
        if (p < end && (*p == '-' || *p == '+')) {
            eneg = *p == '-';
            ++p;
        }
        // An exponent marker with nothing after it is refused; any other trailing text fails the
        // end check below.
        if (p == end)
            return false;
        for (; p < end && *p >= '0' && *p <= '9'; ++p) {
            exponent = exponent * 10 + (*p - '0');
            // Exponents above 400 are refused, so exponent never overflows an int.
            if (exponent > 400)
                return false;
        }
        if (eneg)
            exponent = -exponent;
    }
    if (p != end)
        return false;
    // Value = 0.d1d2... x 10^(pointPos + exponent); keep (pointPos + exponent + decimals) digits.
    const int keep = pointPos + exponent + decimals;
    // Twenty or more kept digits cannot fit a qint64.
    if (keep > 19)
        return false;
    unsigned long long v = 0;
    for (int i = 0; i < keep; ++i) {
        // Positions past the collected digits pad with zero; a negative keep runs no iterations
        // and leaves v at zero.
        const int d = i < nd && i >= 0 ? digits[i] - '0' : 0;
        // Checked before multiplying, so v * 10 + 9 cannot wrap.
        if (v > (std::numeric_limits<unsigned long long>::max() - 9) / 10)
            return false;
        v = v * 10 + d;
    }
    // Rounding: look at what was cut off.
    if (keep < nd) {
        const int start = keep < 0 ? 0 : keep;
        int first = 0;
        bool rest = false;
        if (keep >= 0) {
            first = digits[start] - '0';
            for (int i = start + 1; i < nd; ++i)
                rest |= digits[i] != '0';
        } else {
            // Everything is below half of the last kept unit.
            first = 0;
            rest = nd > 0;
        }
        // Ties to even: a dropped part over half rounds up; exactly half rounds up only when v is
        // odd.
        if (first > 5 || (first == 5 && (rest || (v & 1))))
            ++v;
    }
    // The magnitude must fit qint64's maximum, including after a round-up.
    if (v > static_cast<unsigned long long>(std::numeric_limits<qint64>::max()))
        return false;
    out = negative ? -static_cast<qint64>(v) : static_cast<qint64>(v);
    return true;
}

qint64 roundScaled(double value, int decimals)
{
    if (!std::isfinite(value))
        throw ECurrencyError(QStringLiteral("El importe no es un número válido"));
    char buf[400];
    // Without a format argument to_chars gives the shortest text that reads back as the same
    // double, possibly in exponent form such as "1e+20", which parseDecimal accepts.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    qint64 out = 0;
    if (r.ec != std::errc() || !parseDecimal(buf, r.ptr, decimals, out))
        throw ECurrencyError(QStringLiteral("El importe está fuera del rango admitido"));
    return out;
}

QString rawToString(qint64 raw, bool trim)
{
    // Written by hand: this runs for every amount bound to a statement.
    char buf[32];
    char* p = buf + sizeof buf;
    const bool negative = raw < 0;
    // Negating in unsigned arithmetic keeps the most negative raw value from overflowing.
    unsigned long long a =
        negative ? 0ULL - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
    unsigned frac = unsigned(a % Currency::Scale);
    a /= Currency::Scale;
    int fracDigits = 4;
    if (trim) {
        // Example: raw -12345000 splits into 1234 and frac 5000, which trims to one digit and
        // gives "-1234.5"; a frac of 0 trims to no digits, and the point is left out.
        while (fracDigits > 0 && frac % 10 == 0) {
            frac /= 10;
            --fracDigits;
        }
    }
    for (int i = 0; i < fracDigits; ++i) {
        *--p = char('0' + frac % 10);
        frac /= 10;
    }
    if (fracDigits > 0)
        *--p = '.';
    // Digits are written right to left from the buffer's end; the do loop writes at least one
    // integer digit, so zero prints as "0".
    do {
        *--p = char('0' + a % 10);
        a /= 10;
    } while (a);
    if (negative)
        *--p = '-';
    return QString::fromLatin1(p, buf + sizeof buf - p);
}

} // namespace

void Currency::overflow()
{
    throw ECurrencyError(QStringLiteral("El importe excede el máximo admitido (%1)").arg(max().toString()));
}

qint64 roundHalfEven(double value, int decimals)
{
    return roundScaled(value, decimals);
}

Currency Currency::fromDouble(double value)
{
    return Currency(roundScaled(value, 4));
}

bool Currency::tryFromText(const QString& text, Currency& out)
{
    const QByteArray b = text.trimmed().toLatin1();
    qint64 raw = 0;
    // Blank text is refused before parsing.
    if (b.isEmpty() || !parseDecimal(b.constData(), b.constData() + b.size(), 4, raw))
        return false;
    out = Currency(raw);
    return true;
}

Currency Currency::fromText(const QString& text)
{
    Currency c;
    if (!tryFromText(text, c))
        throw ECurrencyError(QStringLiteral("\"%1\" no es un importe válido").arg(text));
    return c;
}

Currency Currency::product(Currency quantity, double price)
{
    // Example: 30000 raw (quantity 3) times 10.3333 rounds to 309999, which is 30.9999.
    return Currency(roundScaled(double(quantity.raw_) * price, 0));
}

Currency Currency::times(double factor) const
{
    return Currency(roundScaled(double(raw_) * factor, 0));
}

Currency Currency::percent(double pct) const
{
    // The division by 100 happens before the single rounding.
    return Currency(roundScaled(double(raw_) * pct / 100.0, 0));
}

QString Currency::toString() const
{
    return rawToString(raw_, false);
}

QString Currency::toShortString() const
{
    return rawToString(raw_, true);
}

} // namespace zv
