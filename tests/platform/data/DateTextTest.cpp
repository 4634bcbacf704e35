// The one reading of typed dates: every form people write in Mexico gives exactly its date, and every
// text that is no date, or not a whole one, is refused with its reason rather than guessed.
#include "platform/data/DateText.h"

#include <gtest/gtest.h>

using zv::data::DateText;
using zv::data::readDateText;
using S = DateText::Status;

namespace {

// One reading: the text, whether a time may follow the date, the expected status and the expected
// value.
struct Caso {
    const char* texto;
    bool conHora;
    S estado;
    const char* valor; // "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss" when read
};

// Gives an empty string for every refusal, so refused cases expect "". It adds the time only when
// the text carried one.
std::string leido(const DateText& r)
{
    if (!r.ok())
        return {};
    return (r.hasTime ? QDateTime(r.date, r.time).toString("yyyy-MM-dd hh:mm:ss")
                      : r.date.toString("yyyy-MM-dd"))
        .toStdString();
}

TEST(DateText, ReadsTheFormsPeopleWriteAndRefusesTheRest)
{
    // Digit runs read as day, month and year: 15032026 gives 15-03-2026 and 150326 uses a
    // two-digit year. Two-digit years 27 and 69 read as 2027 and 2069, but 70 reads as 1970. Only
    // years 1900 to 2100 are accepted. A weekday name must match the date. A time is refused
    // unless allowed, and when allowed but absent the date reads alone.
    const Caso casos[] = {
        // Separators and month names.
        {"15/03/2026", false, S::Ok, "2026-03-15"},
        {"15-03-2026", false, S::Ok, "2026-03-15"},
        {"15 03 2027", false, S::Ok, "2027-03-15"},
        {"15.03.2026", false, S::Ok, "2026-03-15"},
        {"1/3/2026", false, S::Ok, "2026-03-01"},
        {"  15 / 03 / 2026  ", false, S::Ok, "2026-03-15"},
        {"20-ene-2027", false, S::Ok, "2027-01-20"},
        {"15 ene 2027", false, S::Ok, "2027-01-15"},
        {"15 ene-2027", false, S::Ok, "2027-01-15"},
        {"15 ENE 2027", false, S::Ok, "2027-01-15"},
        {"15 enero 2027", false, S::Ok, "2027-01-15"},
        {"15 Ene. 2027", false, S::Ok, "2027-01-15"},
        {"15ene2027", false, S::Ok, "2027-01-15"},
        {"15 de marzo de 2026", false, S::Ok, "2026-03-15"},
        {"3 sept 2026", false, S::Ok, "2026-09-03"},
        {"3 set 2026", false, S::Ok, "2026-09-03"},
        {"3 sep 2026", false, S::Ok, "2026-09-03"},
        {"3 setiembre 2026", false, S::Ok, "2026-09-03"},
        {"3 SEPTIEMBRE 2026", false, S::Ok, "2026-09-03"},
        {"2026-03-15", false, S::Ok, "2026-03-15"},
        // The forms the module shows read back as shown.
        {"dom. 02 febrero 2025", false, S::Ok, "2025-02-02"},
        {"mié 16 abril 2025", false, S::Ok, "2025-04-16"},
        {"Miercoles 16 abril 2025", false, S::Ok, "2025-04-16"},
        {"05-ene-2024 03:07 p.m.", true, S::Ok, "2024-01-05 15:07:00"},
        {"01 mar-2025 09:30", true, S::Ok, "2025-03-01 09:30:00"},
        // Two-digit years and digit runs.
        {"15/03/27", false, S::Ok, "2027-03-15"},
        {"15/03/69", false, S::Ok, "2069-03-15"},
        {"15/03/70", false, S::Ok, "1970-03-15"},
        {"15032026", false, S::Ok, "2026-03-15"},
        {"150326", false, S::Ok, "2026-03-15"},
        // Times after the date.
        {"15/03/2026 10:30", true, S::Ok, "2026-03-15 10:30:00"},
        {"15 ene-2027 10:30", true, S::Ok, "2027-01-15 10:30:00"},
        {"15032026 10:30", true, S::Ok, "2026-03-15 10:30:00"},
        {"15/03/2026, 10:30:15", true, S::Ok, "2026-03-15 10:30:15"},
        {"15/03/2026 10:30 pm", true, S::Ok, "2026-03-15 22:30:00"},
        {"15/03/2026 12:05 a. m.", true, S::Ok, "2026-03-15 00:05:00"},
        {"15/03/2026 12:05 p.m.", true, S::Ok, "2026-03-15 12:05:00"},
        {"15/03/2026 9:30 hrs", true, S::Ok, "2026-03-15 09:30:00"},
        {"15/03/2026", true, S::Ok, "2026-03-15"},
        // Nothing.
        {"", false, S::Empty, ""},
        {"   ", true, S::Empty, ""},
        // Refused, never guessed.
        {"15/03/3020", false, S::YearOutOfRange, ""},
        {"31/12/1899", false, S::YearOutOfRange, ""},
        {"01/01/1900", false, S::Ok, "1900-01-01"},
        {"31/12/2100", false, S::Ok, "2100-12-31"},
        {"01/01/2101", false, S::YearOutOfRange, ""},
        {"15/03/0026", false, S::YearOutOfRange, ""},
        {"31/02/2026", false, S::NoSuchDay, ""},
        {"29/02/2028", false, S::Ok, "2028-02-29"},
        {"00/03/2026", false, S::NoSuchDay, ""},
        {"15/13/2026", false, S::NoSuchMonth, ""},
        {"15132026", false, S::NoSuchMonth, ""},
        {"15", false, S::Incomplete, ""},
        {"15/03", false, S::Incomplete, ""},
        {"15 marzo", false, S::Incomplete, ""},
        {"marzo 2026", false, S::Incomplete, ""},
        {"1503", false, S::Incomplete, ""},
        {"1532026", false, S::NotADate, ""},
        {"15/03/202", false, S::NotADate, ""},
        {"15 mzo 2026", false, S::NotADate, ""},
        {"15 ma 2026", false, S::NotADate, ""},
        {"15 jan 2026", false, S::NotADate, ""},
        {"marzo 15 2026", false, S::NotADate, ""},
        {"30 días", false, S::NotADate, ""},
        {"hoy", false, S::NotADate, ""},
        {"15_03_2026", false, S::NotADate, ""},
        {"10:30", true, S::NotADate, ""},
        {"lun 15 marzo 2026", false, S::WrongWeekday, ""},
        {"15/03/2026 10:30", false, S::TimeNotAllowed, ""},
        {"15/03/2026 25:00", true, S::BadTime, ""},
        {"15/03/2026 10:3", true, S::BadTime, ""},
        {"15/03/2026 10:60", true, S::BadTime, ""},
        {"15/03/2026 13:00 pm", true, S::BadTime, ""},
    };
    for (const Caso& c : casos) {
        // conHora says whether a time may follow the date.
        const DateText r = readDateText(QString::fromUtf8(c.texto), c.conHora);
        // Compared as int so a mismatch prints as numbers, and each failure names its text.
        EXPECT_EQ(int(r.status), int(c.estado)) << '"' << c.texto << '"';
        EXPECT_EQ(leido(r), c.valor) << '"' << c.texto << '"';
    }
}

// A refusal says what it read, so its message can name it.
TEST(DateText, ARefusalKeepsWhatItRead)
{
    // A refused year is still kept, here 3020.
    const DateText anio = readDateText("15/03/3020", false);
    EXPECT_EQ(anio.year, 3020);
    // The two-digit 26 is widened to 2026 even though the day then fails.
    const DateText dia = readDateText("31 feb 26", false);
    EXPECT_EQ(dia.status, S::NoSuchDay);
    EXPECT_EQ(std::tuple(dia.day, dia.month, dia.year), std::tuple(31, 2, 2026));
    const DateText semana = readDateText("lun 15 marzo 2026", false);
    // The weekday read from "lun" is kept as 1, and the date as read, even though the two
    // disagree.
    EXPECT_EQ(semana.weekday, 1);
    EXPECT_EQ(semana.date, QDate(2026, 3, 15));
}

} // namespace
