/*
 * Turns the engine's stored date-time texts into date and time values with a fixed-position
 * parser, and wraps them as QDateTime values for lists. listDateTime passes a date-time through,
 * widens a bare date to midnight, and leaves text that does not parse as it was. storedDateTime
 * hands the parsed parts to callers separately. Both go through parseStoredParts, which refuses
 * any date or time that Qt finds invalid.
 */
#include "platform/data/StoredDateTime.h"

#include <QDateTime>

#include <optional>
#include <utility>

namespace zv::data {

namespace {

// Reads `count` digits starting at `from`. A non-digit clears `ok` and yields 0, and nothing sets
// `ok` back to true, so one bad field fails the whole parse. Callers must keep the range inside
// `s`.
int storedDigits(const QString& s, qsizetype from, qsizetype count, bool& ok)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = s.at(i);
        if (!c.isDigit()) {
            ok = false;
            return 0;
        }
        v = v * 10 + c.digitValue();
    }
    return v;
}

// 'YYYY-MM-DD', 'YYYY-MM-DD HH:MM', 'YYYY-MM-DD HH:MM:SS' and 'YYYY-MM-DD HH:MM:SS.fff' (or a 'T'),
// read by hand: a list of a million rows parses two dates a row.
std::optional<std::pair<QDate, QTime>> parseStoredParts(const QString& s)
{
    const qsizetype n = s.size();
    if (n < 10 || s.at(4) != u'-' || s.at(7) != u'-')
        return std::nullopt;
    bool ok = true;
    const QDate date(storedDigits(s, 0, 4, ok), storedDigits(s, 5, 2, ok), storedDigits(s, 8, 2, ok));
    if (!ok || !date.isValid())
        return std::nullopt;
    int h = 0, m = 0, sec = 0, ms = 0;
    // Accepted lengths after the date: 16 is HH:MM, 19 adds :SS, and 21 or more adds a fraction. A
    // length of 17 or 18 fails at the n != 16 check.
    if (n > 10) {
        if ((s.at(10) != u' ' && s.at(10) != u'T') || n < 16 || s.at(13) != u':')
            return std::nullopt;
        h = storedDigits(s, 11, 2, ok);
        m = storedDigits(s, 14, 2, ok);
        if (n >= 19) {
            if (s.at(16) != u':')
                return std::nullopt;
            sec = storedDigits(s, 17, 2, ok);
            if (n > 19) {
                if (s.at(19) != u'.' || n < 21)
                    return std::nullopt;
                // Only the first three fraction digits are read, and shorter ones are scaled up:
                // '.5' gives 5*10*10 = 500 ms, and '.123456' gives 123.
                const qsizetype fracLen = std::min<qsizetype>(n - 20, 3);
                ms = storedDigits(s, 20, fracLen, ok);
                for (qsizetype i = fracLen; i < 3; ++i)
                    ms *= 10;
            }
        } else if (n != 16) {
            return std::nullopt;
        }
    }
    const QTime time(h, m, sec, ms);
    if (!ok || !time.isValid())
        return std::nullopt;
    return std::pair{date, time};
}

std::optional<QDateTime> parseStoredDateTime(const QString& s)
{
    const auto parts = parseStoredParts(s);
    if (!parts)
        return std::nullopt;
    return QDateTime(parts->first, parts->second);
}

} // namespace

QVariant listDateTime(const QVariant& stored)
{
    if (stored.isNull())
        return QVariant(QMetaType(QMetaType::QDateTime));
    switch (stored.typeId()) {
    case QMetaType::QDateTime:
        return stored;
    case QMetaType::QDate:
        return QDateTime(stored.toDate(), QTime(0, 0));
    case QMetaType::QString:
        if (const auto dt = parseStoredDateTime(stored.toString()))
            return *dt;
        return stored;
    default:
        return stored;
    }
}

bool storedDateTime(const QString& stored, QDate& date, QTime& time)
{
    const auto dt = parseStoredParts(stored);
    if (!dt)
        return false;
    date = dt->first;
    time = dt->second;
    return true;
}

} // namespace zv::data
