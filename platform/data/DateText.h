#pragma once
// A date (and time) as people write it in Mexico, read as a whole: the one reading behind every date
// control and date cell.
//
//   readDateText("15/03/2026")               -> 2026-03-15
//   readDateText("20-ene-2027")              -> 2027-01-20
//   readDateText("15 ene-2027 10:30", true)  -> 2027-01-15 10:30
//   readDateText("150326")                   -> 2026-03-15
//
// Day, month, year, in that order (or year-month-day with a four-digit year first), separated by `/`, `-`,
// `.`, spaces or nothing ("15032026", "150326"). The month by its number or by its Spanish name or any
// abbreviation of three letters or more, in any case, with or without accents ("ene", "Ene.", "sept",
// "set", "septiembre"); "de" may join the parts ("15 de marzo de 2026"). A day's name may come first, and
// must then be that date's ("dom 15 marzo 2026"). A year of two digits is 2000-2069 up to 69 and 1970-1999
// from 70. A time, where the field holds one, follows the date: "10:30", "10:30:15", "10:30 p.m.",
// "10:30 hrs". Only 1900 to 2100 are years here.
//
// Nothing is guessed: a day or month alone, a month and year without the day, a month name the reading
// does not know and digit runs of other lengths are refused, and so is a time where the field holds none.
#include <QDate>
#include <QString>
#include <QTime>

namespace zv::data {

inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2100;
// Two-digit years below this are this century's.
inline constexpr int kTwoDigitYearPivot = 70;

struct DateText {
    enum class Status {
        Empty,          // nothing but spaces: no date
        Ok,             // date (and time, when hasTime)
        NotADate,       // no date in any form read here
        Incomplete,     // day, month or year missing
        NoSuchMonth,    // month: the number read
        NoSuchDay,      // day, month, year: the day the month does not have
        YearOutOfRange, // year: the year read
        BadTime,        // a time that is none ("25:00", "10:3")
        TimeNotAllowed, // a time where the field holds only the date
        WrongWeekday    // date: the date read; weekday: the day named (1 lunes .. 7 domingo)
    };
    Status status = Status::Empty;
    QDate date;
    QTime time;
    bool hasTime = false;
    int day = 0;
    int month = 0;
    int year = 0;
    int weekday = 0;

    bool ok() const { return status == Status::Ok; }
};

// Reads `text`; `timeAllowed` when the field holds a time of day as well.
DateText readDateText(const QString& text, bool timeAllowed);

// 1..12 for a Spanish month name or abbreviation ("mar", "Marzo", "SEPT", "set."), 0 for anything else.
int monthFromName(const QString& word);

} // namespace zv::data
