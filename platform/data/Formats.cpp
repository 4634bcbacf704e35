/*
 * Turns numbers and dates into display text under the masks the header describes, and reads
 * amounts people type back into Currency. Every number is first turned into decimal digit strings
 * (Digits), so rounding, padding and grouping work on exact text and not on binary doubles.
 * formatDigits picks the mask section and shapes those digits. formatDateTime walks a date mask
 * from left to right, one run of a repeated letter at a time. format is the entry point: it
 * chooses a path by the QVariant's type and falls back to plainText when the mask is empty.
 */
#include "platform/data/Formats.h"
#include "platform/data/VariantKinds.h"

#include <QRegularExpression>
#include <QStringList>

#include <charconv>
#include <cmath>

namespace zv::data {

namespace {

// Indexed by month minus one. The name accessors clamp to 1..12 first; formatDateTime indexes
// straight from QDate::month.
const QStringList kMonthShort = {"ene", "feb", "mar", "abr", "may", "jun",
                                 "jul", "ago", "sep", "oct", "nov", "dic"};
const QStringList kMonthLong = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
// Monday first, matching QDate::dayOfWeek (1 = Monday), so the index is dayOfWeek minus one.
const QStringList kDayShort = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};
const QStringList kDayLong = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
const QString kAm = QStringLiteral("a.m.");
const QString kPm = QStringLiteral("p.m.");

// A non-negative decimal number as its integer and fraction digits.
struct Digits {
    // Set from a leading '-'; the digit strings never carry a sign.
    bool negative = false;
    QString intPart;
    QString fracPart;
};

// The digits of a number written plainly: an optional '-', digits, an optional '.' and digits.
Digits digitsOfText(const QString& s)
{
    // The sign is cut off before the split, so "-12.5" gives negative, "12" and "5". With no '.'
    // the fraction is empty.
    Digits d;
    d.negative = s.startsWith(u'-');
    const QString a = d.negative ? s.mid(1) : s;
    const auto dot = a.indexOf(u'.');
    d.intPart = dot < 0 ? a : a.left(dot);
    d.fracPart = dot < 0 ? QString() : a.mid(dot + 1);
    return d;
}

Digits digitsOf(Currency c)
{
    return digitsOfText(c.toString());
}

Digits digitsOf(double v)
{
    // NaN and infinities show as zero, because to_chars would write letters instead of digits for
    // them.
    if (!std::isfinite(v))
        v = 0;
    char buf[400];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 becomes "0.1" and not its binary expansion. Rounding then works on those decimal
    // digits.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return digitsOfText(QString::fromLatin1(buf, r.ptr - buf));
}

// Rounds to `decimals` fraction digits, half away from zero.
void roundDigits(Digits& d, int decimals)
{
    // A short fraction is only padded: "5" at two decimals becomes "50".
    if (d.fracPart.size() <= decimals) {
        d.fracPart = d.fracPart.leftJustified(decimals, u'0');
        return;
    }
    // Only the first dropped digit decides. The sign is kept apart, so this rounds half away from
    // zero: 2.345 at two decimals looks at the '5' and goes up to 2.35.
    const bool up = d.fracPart[decimals] >= u'5';
    QString all = d.intPart + d.fracPart.left(decimals);
    if (up) {
        // The carry runs through the integer and fraction digits as one string. For 9.996 at two
        // decimals, "9" + "99" becomes "000", and the leftover carry prepends a '1', giving 10.00.
        int i = int(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[i] == u'9') {
                all[i] = u'0';
            } else {
                all[i] = QChar(all[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            all.prepend(u'1');
    }
    // The string is split again at the same count of fraction digits from the right, so a carry
    // that made it longer lands in the integer part.
    d.intPart = all.left(all.size() - decimals);
    d.fracPart = all.right(decimals);
}

// Splits a mask at ';' into its positive, negative and zero sections, but not at a ';' inside
// quotes. The quotes are kept so later steps can still tell literal text apart.
QStringList splitSections(const QString& mask)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// Drops the quote marks and keeps what they enclose. An unclosed quote runs to the end of the
// text.
QString literal(const QString& s)
{
    QString out;
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

QString formatDigits(Digits d, const QString& mask)
{
    const QStringList sections = splitSections(mask);
    // Decided on the digits before rounding, so a value that only rounds to zero (0.001 under
    // "0.00") uses the first or second section, not the zero one.
    const bool isZeroValue = [&] {
        for (QChar c : d.intPart + d.fracPart)
            if (c != u'0')
                return false;
        return true;
    }();
    QString section = sections[0];
    bool signInSection = false;
    // A section that is present but empty falls back to the first one: under "0;;" negatives and
    // zero both use the first section.
    if (d.negative && !isZeroValue && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        // The negative section writes its own sign (parentheses, for instance), so no '-' is added
        // at the end.
        signInSection = true;
    } else if (isZeroValue && sections.size() > 2 && !sections[2].isEmpty()) {
        section = sections[2];
    }

    // The number pattern runs from the first to the last placeholder; a blank inside it is a typing
    // slip of the mask ("#,###, ##0.00") and is ignored.
    qsizetype first = -1, last = -1;
    {
        QChar quote;
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'"' || c == u'\'') {
                quote = c;
                continue;
            }
            // Placeholders inside quotes are skipped above as literal text, so they never widen
            // the number pattern.
            if (isPlaceholder(c)) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
    }
    // A section with no placeholder prints only its text; the value itself does not appear.
    if (first < 0)
        return literal(section);
    const QString prefix = literal(section.left(first));
    const QString suffix = literal(section.mid(last + 1));
    QString pattern = section.mid(first, last - first + 1);
    pattern.remove(u' ');

    const auto dot = pattern.indexOf(u'.');
    const QString intMask = dot < 0 ? pattern : pattern.left(dot);
    const QString fracMask = dot < 0 ? QString() : pattern.mid(dot + 1);
    // Only the presence of a comma on the integer side counts; where the commas stand in the mask
    // makes no difference.
    const bool grouping = intMask.contains(u',');
    const int minInt = int(intMask.count(u'0'));
    const int minFrac = int(fracMask.count(u'0'));
    // Each '0' fraction place always shows, each '#' place only when it is not zero: under "0.0#",
    // 1.50 shows as "1.5" and 1.56 as "1.56".
    const int maxFrac = minFrac + int(fracMask.count(u'#'));

    roundDigits(d, maxFrac);
    QString frac = d.fracPart;
    while (frac.size() > minFrac && frac.back() == u'0')
        frac.chop(1);
    QString in = d.intPart;
    // All leading zeros are removed, then as many come back as the mask has '0' integer places:
    // 0.5 shows as ".5" under "#.##" and as "0.5" under "0.##".
    while (!in.isEmpty() && in.front() == u'0')
        in.remove(0, 1);
    if (in.size() < minInt)
        in = QString(minInt - in.size(), u'0') + in;
    if (grouping && in.size() > 3) {
        QString g;
        const auto n = in.size();
        // A comma goes before each digit that has a multiple of three digits after it. For
        // "1234567", n = 7, so commas go before indices 1 and 4, giving "1,234,567".
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                g += u',';
            g += in[i];
        }
        in = g;
    }
    QString number = in;
    if (!frac.isEmpty())
        number += u'.' + frac;
    // Checked after rounding, so -0.004 under "0.00" shows as "0.00" and not "-0.00".
    bool roundedZero = true;
    for (QChar c : d.intPart + d.fracPart)
        if (c != u'0')
            roundedZero = false;
    QString out = prefix + number + suffix;
    if (d.negative && !roundedZero && !signInSection)
        out.prepend(u'-');
    return out;
}

// Compares an ASCII token at a position, ignoring case; false when the text ends first.
bool startsWithCi(const QString& s, qsizetype at, const char* token)
{
    const auto n = qsizetype(strlen(token));
    if (at + n > s.size())
        return false;
    return QStringView(s).mid(at, n).compare(QLatin1String(token), Qt::CaseInsensitive) == 0;
}

} // namespace

const QString& Formats::monthShort(int month)
{
    // A value out of range is clamped to the nearer end rather than refused: 0 gives the first
    // name, 13 the last.
    return kMonthShort[qBound(1, month, 12) - 1];
}
const QString& Formats::monthLong(int month)
{
    return kMonthLong[qBound(1, month, 12) - 1];
}
const QString& Formats::dayShort(int day)
{
    return kDayShort[qBound(1, day, 7) - 1];
}
const QString& Formats::dayLong(int day)
{
    return kDayLong[qBound(1, day, 7) - 1];
}
const QString& Formats::amText()
{
    return kAm;
}
const QString& Formats::pmText()
{
    return kPm;
}

QString Formats::formatNumber(Currency value, const QString& mask)
{
    return formatDigits(digitsOf(value), mask);
}

QString Formats::formatNumber(double value, const QString& mask)
{
    return formatDigits(digitsOf(value), mask);
}

QString Formats::formatDateTime(const QDateTime& value, const QString& mask)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    // Decided for the whole mask before the walk, so an "hh" written before "ampm" already counts
    // in twelve hours.
    const bool twelve = mask.contains(QLatin1String("ampm"), Qt::CaseInsensitive) ||
                        mask.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                        mask.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    while (i < mask.size()) {
        const QChar c = mask[i];
        const QChar lc = c.toLower();
        // Counts how often the letter at i repeats, ignoring case, so "MMmm" is one run of four.
        auto run = [&] {
            qsizetype n = 1;
            while (i + n < mask.size() && mask[i + n].toLower() == lc)
                ++n;
            return n;
        };
        // Quoted text is copied without its quotes. A missing closing quote takes the rest of the
        // mask.
        if (c == u'"' || c == u'\'') {
            const auto end = mask.indexOf(c, i + 1);
            out += mask.mid(i + 1, (end < 0 ? mask.size() : end) - i - 1);
            i = end < 0 ? mask.size() : end + 1;
            continue;
        }
        // These markers are tested before the letter runs; otherwise the 'm' in "am/pm" would be
        // read as a month.
        if (startsWithCi(mask, i, "ampm")) {
            out += time.hour() < 12 ? kAm : kPm;
            i += 4;
            continue;
        }
        if (startsWithCi(mask, i, "am/pm")) {
            out += time.hour() < 12 ? kAm : kPm;
            i += 5;
            continue;
        }
        if (startsWithCi(mask, i, "a/p")) {
            out += time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        // Any other character, separators included, moves one step and is copied as it is.
        const qsizetype n =
            (lc == u'd' || lc == u'm' || lc == u'y' || lc == u'h' || lc == u'n' || lc == u's' || lc == u'z')
                ? run()
                : 1;
        if (lc == u'd') {
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += two(date.day());
            else if (n == 3)
                out += kDayShort[date.dayOfWeek() - 1];
            else
                out += kDayLong[date.dayOfWeek() - 1];
            afterHour = false;
        } else if (lc == u'm') {
            // "m" or "mm" right after an hour means minutes. Only date and time letters clear
            // afterHour, so in "hh:mm" the ':' is copied and "mm" still reads as minutes. "mmm"
            // and longer are always month names.
            if (afterHour && n <= 2) {
                out += n == 1 ? QString::number(time.minute()) : two(time.minute());
            } else if (n == 1) {
                out += QString::number(date.month());
            } else if (n == 2) {
                out += two(date.month());
            } else if (n == 3) {
                out += kMonthShort[date.month() - 1];
            } else {
                out += kMonthLong[date.month() - 1];
            }
            afterHour = false;
        } else if (lc == u'y') {
            // One or two 'y' give the last two digits (2024 -> "24"); three or more give the full
            // year.
            out += n <= 2 ? two(date.year() % 100) : QString::number(date.year());
            afterHour = false;
        } else if (lc == u'h') {
            int h = time.hour();
            if (twelve) {
                // On the twelve-hour clock, hours 0 and 12 both show as 12, and 13 shows as 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? QString::number(h) : two(h);
            afterHour = true;
        } else if (lc == u'n') {
            out += n == 1 ? QString::number(time.minute()) : two(time.minute());
            afterHour = false;
        } else if (lc == u's') {
            out += n == 1 ? QString::number(time.second()) : two(time.second());
            afterHour = false;
        } else if (lc == u'z') {
            // Three or more 'z' pad the milliseconds to three digits (7 -> "007"); one or two
            // print the bare number.
            out += n >= 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'))
                          : QString::number(time.msec());
            afterHour = false;
        } else {
            out += c;
        }
        i += n;
    }
    return out;
}

QString Formats::plainText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(), QStringLiteral("dd-mmm-yyyy hh:mm ampm"));
    case QMetaType::QDate:
        return formatDateTime(value.toDate().startOfDay(), QStringLiteral("dd-mmm-yyyy"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        // Up to fifteen decimals, with trailing zeros dropped and no grouping: 2.5 gives "2.5" and
        // 3.0 gives "3".
        return formatNumber(value.toDouble(), QStringLiteral("0.###############"));
    default:
        break;
    }
    if (value.userType() == qMetaTypeId<Currency>())
        return value.value<Currency>().toShortString();
    return value.toString();
}

Formats::NumberText Formats::parseNumber(const QString& text, Currency& value, int* decimals)
{
    // A sign may stand before or after the "$". The integer part is either one to three digits
    // followed by comma groups of three, or plain digits with no comma.
    static const QRegularExpression kNumber(
        QStringLiteral(R"(^([+-]?)\s*(\$?)\s*([+-]?)\s*([0-9]{1,3}(?:,[0-9]{3})+|[0-9]*)(?:\.([0-9]*))?$)"));
    const QRegularExpressionMatch m = kNumber.match(text.trimmed());
    if (!m.hasMatch())
        return NumberText::Invalid;
    const QString sign = m.captured(1) + m.captured(3);
    QString intPart = m.captured(4);
    QString fracPart = m.captured(5);
    // The signs from both places are joined, so "-$-3" has two and is refused. Text with no digit
    // at all, such as "." or "$", is refused too.
    if (sign.size() > 1 || (intPart.isEmpty() && fracPart.isEmpty()))
        return NumberText::Invalid;
    intPart.remove(u',');
    while (fracPart.endsWith(u'0'))
        fracPart.chop(1);
    // decimals is written before the limit check, so the caller gets the count even for
    // TooManyDecimals. For "$ 1,500.50" it is 1, and "1500.5" is the text passed on.
    if (decimals)
        *decimals = int(fracPart.size());
    if (fracPart.size() > 4)
        return NumberText::TooManyDecimals;
    const QString plain = (sign == u"-" ? QStringLiteral("-") : QString()) +
                          (intPart.isEmpty() ? QStringLiteral("0") : intPart) +
                          (fracPart.isEmpty() ? QString() : u'.' + fracPart);
    // Any refusal by Currency::tryFromText is reported as TooLarge.
    return Currency::tryFromText(plain, value) ? NumberText::Ok : NumberText::TooLarge;
}

QString Formats::format(const QVariant& value, const QString& displayFormat)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (displayFormat.isEmpty())
        return plainText(value);
    // Currency is tested before the whole-number path so that it goes through its own digits.
    if (value.userType() == qMetaTypeId<Currency>())
        return formatNumber(value.value<Currency>(), displayFormat);
    // A whole number keeps every digit: through a double, those past 2^53 would change.
    if (isInteger(value))
        return formatDigits(digitsOfText(value.toString()), displayFormat);
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(), displayFormat);
    case QMetaType::QDate:
        return formatDateTime(value.toDate().startOfDay(), displayFormat);
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble(), displayFormat);
    default:
        return value.toString();
    }
}

} // namespace zv::data
