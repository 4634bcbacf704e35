/*
 * Reads free-form date text in steps. plain folds case and accents, the kTime expression peels off
 * a trailing time, tokens splits the rest into digit and letter runs, and the filler "de"/"del"
 * and a leading weekday name are dropped. The shape of the remaining tokens then decides day,
 * month and year. Checks run in a fixed order: month, year range, day in month, weekday, time
 * allowed, then time valid. The first one that fails sets the status, with day, month and year
 * kept for the message.
 */
#include "platform/data/DateText.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace zv::data {

namespace {

using Status = DateText::Status;

// Written without accents because words are compared only after plain.
const QStringList kMonths = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                             "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
const QStringList kWeekdays = {"lunes", "martes", "miercoles", "jueves", "viernes", "sabado", "domingo"};

// Lower case without accents: "Miércoles" and "miercoles" are one word here.
QString plain(const QString& s)
{
    QString out;
    // NFD splits an accented letter into its base and a non-spacing mark, which is dropped: "é"
    // becomes "e".
    for (const QChar c : s.normalized(QString::NormalizationForm_D).toLower())
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out;
}

// A name, or its beginning of three letters or more.
bool abbreviates(const QString& word, const QString& name)
{
    // "mie" matches miercoles; "mi" matches nothing.
    return word.size() >= 3 && name.startsWith(word);
}

int weekdayFromName(const QString& word)
{
    const QString w = plain(word);
    for (int i = 0; i < kWeekdays.size(); ++i)
        if (abbreviates(w, kWeekdays[i]))
            return i + 1;
    return 0;
}

struct Token {
    bool number;
    QString text;
};

bool isSeparator(QChar c)
{
    return c.isSpace() || c == u'/' || c == u'-' || c == u'.' || c == u',';
}

// Separated tokens, each run of digits or letters one token even where nothing separates them.
QList<Token> tokens(const QString& s, bool& ok)
{
    QList<Token> out;
    ok = true;
    QString current;
    bool currentDigit = false;
    auto flush = [&] {
        if (!current.isEmpty())
            out.append({currentDigit, current});
        current.clear();
    };
    for (const QChar c : s) {
        if (isSeparator(c)) {
            flush();
            continue;
        }
        const bool digit = c.isDigit();
        // Any other character makes the whole text not a date.
        if (!digit && !c.isLetter()) {
            ok = false;
            return {};
        }
        // A change between digits and letters splits the run: "15ene2027" gives 15, ene, 2027.
        if (!current.isEmpty() && digit != currentDigit)
            flush();
        currentDigit = digit;
        current += c;
    }
    flush();
    return out;
}

DateText fail(Status s)
{
    DateText r;
    r.status = s;
    return r;
}

// "10:30", "10:30:15", "10:30 p.m.", "10:30 hrs" at the end, after a space or a comma.
const QRegularExpression kTime(QStringLiteral(R"(^(.*?)(?:^|[\s,]+)(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)"
                                              R"(\s*(a\.?\s*m\.?|p\.?\s*m\.?|h|hrs?\.?|horas)?\s*$)"));

} // namespace

int monthFromName(const QString& word)
{
    QString w = plain(word);
    // Tokens never keep a period, but direct callers may pass "set.".
    while (w.endsWith(u'.'))
        w.chop(1);
    for (int i = 0; i < kMonths.size(); ++i)
        if (abbreviates(w, kMonths[i]))
            return i + 1;
    // The other spelling of September; "set" gives 9.
    return abbreviates(w, QStringLiteral("setiembre")) ? 9 : 0;
}

DateText readDateText(const QString& text, bool timeAllowed)
{
    const QString s = plain(text).trimmed();
    if (s.isEmpty())
        return {};

    // The time, when there is one, and the date before it.
    QString datePart = s;
    bool hasTime = false;
    bool badTime = false;
    int hour = 0, minute = 0, second = 0;
    // Any colon means a time was meant. hasTime is set even when the time does not parse, so a
    // time where none is allowed is reported before a bad one.
    if (s.contains(u':')) {
        hasTime = true;
        const QRegularExpressionMatch m = kTime.match(s);
        if (!m.hasMatch()) {
            badTime = true;
            const qsizetype colon = s.indexOf(u':');
            // With no match, the date is the text before the last space ahead of the first colon.
            // Example: "15/03/2026 10:3x" gives "15/03/2026"; with no space the date part is empty
            // and reads as not a date.
            const qsizetype space = s.lastIndexOf(u' ', colon);
            datePart = space < 0 ? QString() : s.left(space);
        } else {
            datePart = m.captured(1);
            hour = m.captured(2).toInt();
            minute = m.captured(3).toInt();
            second = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
            QString suffix = m.captured(5);
            suffix.remove(u'.').remove(u' ');
            const bool am = suffix == QLatin1String("am");
            const bool pm = suffix == QLatin1String("pm");
            // Minutes and seconds need two digits, so "10:3" is bad. With am or pm the hour runs
            // 1..12, otherwise 0..23.
            badTime = m.captured(3).size() != 2 || (!m.captured(4).isEmpty() && m.captured(4).size() != 2) ||
                      minute > 59 || second > 59 || ((am || pm) ? hour < 1 || hour > 12 : hour > 23);
            if (am || pm)
                hour = hour % 12 + (pm ? 12 : 0);
        }
    }

    bool ok = false;
    QList<Token> t = tokens(datePart, ok);
    if (!ok)
        return fail(Status::NotADate);
    t.removeIf([](const Token& k) {
        return !k.number && (k.text == QLatin1String("de") || k.text == QLatin1String("del"));
    });
    int weekday = 0;
    // A word before a number is either a weekday, which is dropped, or a month, which is kept for
    // the month-and-year case below.
    if (t.size() >= 2 && !t[0].number && t[1].number) {
        // A month there is a date without its day, which is said below.
        weekday = weekdayFromName(t[0].text);
        if (weekday == 0 && monthFromName(t[0].text) == 0)
            return fail(Status::NotADate);
        if (weekday != 0)
            t.removeFirst();
    }

    int day = 0, month = 0, year = 0, yearDigits = 0;
    auto num = [&](int i) { return t[i].text.toInt(); };
    auto len = [&](int i) { return t[i].text.size(); };
    if (t.size() == 1 && t[0].number) {
        const QString& d = t[0].text;
        // "150326" reads as 15, 03, 26 and then becomes year 2026. Up to four digits is
        // incomplete; any other length is not a date.
        if (d.size() == 8 || d.size() == 6) {
            day = d.left(2).toInt();
            month = d.mid(2, 2).toInt();
            year = d.mid(4).toInt();
            yearDigits = int(d.size()) - 4;
        } else {
            return fail(d.size() <= 4 ? Status::Incomplete : Status::NotADate);
        }
    } else if (t.size() == 3 && t[0].number && t[1].number && t[2].number) {
        // Year first only with four digits: "2026-03-15".
        if (len(0) == 4 && len(1) <= 2 && len(2) <= 2) {
            year = num(0);
            month = num(1);
            day = num(2);
            yearDigits = 4;
        } else if (len(0) <= 2 && len(1) <= 2 && (len(2) == 2 || len(2) == 4)) {
            day = num(0);
            month = num(1);
            year = num(2);
            yearDigits = len(2);
        } else {
            return fail(Status::NotADate);
        }
    } else if (t.size() == 3 && t[0].number && !t[1].number && t[2].number) {
        // A month by name in the middle: "20 ene 2027".
        month = monthFromName(t[1].text);
        if (month == 0 || len(0) > 2 || (len(2) != 2 && len(2) != 4))
            return fail(Status::NotADate);
        day = num(0);
        year = num(2);
        yearDigits = len(2);
    } else if (t.size() == 2 && t[0].number && len(0) <= 2 &&
               ((t[1].number && len(1) <= 2) || (!t[1].number && monthFromName(t[1].text) != 0))) {
        // A day and month without a year.
        return fail(Status::Incomplete);
    } else if (t.size() == 2 && !t[0].number && monthFromName(t[0].text) != 0 && t[1].number) {
        // A month and year without a day.
        return fail(Status::Incomplete);
    } else {
        return fail(Status::NotADate);
    }
    // 69 gives 2069; 70 gives 1970.
    if (yearDigits == 2)
        year += year < kTwoDigitYearPivot ? 2000 : 1900;

    DateText r;
    r.day = day;
    r.month = month;
    r.year = year;
    r.weekday = weekday;
    // Month and year are checked before QDate(year, month, 1) is built for the day check, so that
    // date is always valid. A status still Empty means every range held.
    if (month < 1 || month > 12)
        r.status = Status::NoSuchMonth;
    else if (year < kFirstYear || year > kLastYear)
        r.status = Status::YearOutOfRange;
    else if (day < 1 || day > QDate(year, month, 1).daysInMonth())
        r.status = Status::NoSuchDay;
    if (r.status != Status::Empty)
        return r;
    r.date = QDate(year, month, day);
    // A weekday named with the date must be that date's own.
    if (weekday != 0 && r.date.dayOfWeek() != weekday) {
        r.status = Status::WrongWeekday;
        return r;
    }
    if (hasTime && !timeAllowed) {
        r.status = Status::TimeNotAllowed;
        return r;
    }
    if (badTime) {
        r.status = Status::BadTime;
        return r;
    }
    r.hasTime = hasTime;
    // With no time this is 00:00:00, and hasTime stays false.
    r.time = QTime(hour, minute, second);
    r.status = Status::Ok;
    return r;
}

} // namespace zv::data
