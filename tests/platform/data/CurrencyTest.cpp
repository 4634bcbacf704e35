/*
 * Pins Currency's fixed four-decimal arithmetic and Formats' mask rendering to exact strings.
 * Currency is checked for ties-to-even rounding from both text and double, for refusing malformed
 * text, and for raising ECurrencyError instead of wrapping when a result leaves the range of its
 * 64-bit raw count of ten-thousandths. Formats is checked against number masks with grouping, a
 * currency sign, and sections for negative and zero values. It is also checked against date masks
 * that use Spanish month, weekday and meridiem texts.
 */
#include "platform/data/Currency.h"
#include "platform/data/Formats.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using zv::Currency;
using zv::data::Formats;

TEST(CurrencyTest, RoundsToFourDecimalsTiesToEvenFromDoubleAndText)
{
    struct Case {
        const char* text;
        double value;
        const char* expected;
    };
    // 0.00015 is 1.5 ten-thousandths, a tie that rounds to the even 2, giving 0.0002; 0.00025 is
    // 2.5, which rounds to 2, also 0.0002. The double must give the same result as the text, so
    // the double's binary error never decides a tie. "-0" gives no negative zero, and 99999.99995
    // carries into the whole part.
    const Case cases[] = {
        {"0.00005", 0.00005, "0.0000"},
        {"0.00015", 0.00015, "0.0002"},
        {"0.00025", 0.00025, "0.0002"},
        {"1.23455", 1.23455, "1.2346"},
        {"1.23465", 1.23465, "1.2346"},
        {"-0.00015", -0.00015, "-0.0002"},
        {"-2.50005", -2.50005, "-2.5000"},
        {"-2.50015", -2.50015, "-2.5002"},
        {"10.3333", 10.3333, "10.3333"},
        {"0.000051", 0.000051, "0.0001"},
        {"123456789.12345", 123456789.12345, "123456789.1234"},
        {"-0", -0.0, "0.0000"},
        {"99999.99995", 99999.99995, "100000.0000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Currency::fromText(c.text).toString(), c.expected) << c.text;
        EXPECT_EQ(Currency::fromDouble(c.value).toString(), c.expected) << c.text;
    }
    EXPECT_EQ(Currency::fromText(" 12 ").toString(), "12.0000");
    EXPECT_EQ(Currency::fromText(".5").toString(), "0.5000");
    EXPECT_EQ(Currency::fromText("1.5e2").toString(), "150.0000");
    // tryFromText refuses empty input, letters, a second point, a thousands separator, a doubled
    // sign, a bare exponent and a value past the range.
    for (const char* bad : {"", "abc", "1.2.3", "1,000", "--1", "1e", "99999999999999999999"}) {
        Currency c;
        EXPECT_FALSE(Currency::tryFromText(bad, c)) << bad;
    }
    EXPECT_THROW(Currency::fromText("x"), zv::ECurrencyError);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::infinity()), zv::ECurrencyError);
}

TEST(CurrencyTest, LineAmountArithmeticRoundsOnceTiesToEven)
{
    // quantity x price, then a percentage of it: the discount and the net amount of a line.
    struct Case {
        const char* q;
        double price;
        double pct;
        const char* discount;
        const char* net;
    };
    // 3 × 10.3333 = 30.9999, and 10% of that is 3.09999, rounded once to 3.1000, leaving a net of
    // 27.8999. -2 × 5.55555 = -11.1111, whose half is -5.55555; that tie goes to the even -5.5556,
    // leaving a net of -5.5555.
    const Case cases[] = {
        {"3", 10.3333, 10, "3.1000", "27.8999"},   {"0.0001", 2.5, 0, "0.0000", "0.0002"},
        {"0.0003", 2.5, 0, "0.0000", "0.0008"},    {"7", 13.17, 100, "92.1900", "0.0000"},
        {"-2", 5.55555, 50, "-5.5556", "-5.5555"},
    };
    for (const auto& c : cases) {
        const Currency gross = Currency::product(Currency::fromText(c.q), c.price);
        const Currency discount = gross.percent(c.pct);
        EXPECT_EQ(discount.toString(), c.discount) << c.q << " x " << c.price;
        EXPECT_EQ((gross - discount).toString(), c.net) << c.q << " x " << c.price;
    }
    const Currency a = Currency::fromText("0.1"), b = Currency::fromText("0.2");
    // Sums are exact decimals: 0.1 + 0.2 is exactly 0.3, unlike with doubles.
    EXPECT_EQ((a + b).toString(), "0.3000");
    EXPECT_TRUE(a + b == Currency::fromText("0.3"));
    // toShortString drops the trailing zeros.
    EXPECT_EQ((-a).toShortString(), "-0.1");
    EXPECT_EQ(Currency::fromInt(5).times(0.5).toString(), "2.5000");
}

TEST(CurrencyTest, ArithmeticLeavingTheRangeRaisesInsteadOfWrapping)
{
    const Currency big = Currency::fromText("600000000000000");
    const Currency max = Currency::max();
    // The maximum is qint64's maximum counted in ten-thousandths.
    EXPECT_EQ(max.toString(), "922337203685477.5807");
    const std::pair<const char*, std::function<Currency()>> overflows[] = {
        {"big + big", [&] { return big + big; }},
        {"-big - big", [&] { return -big - big; }},
        {"max + 0.0001", [&] { return max + Currency::fromRaw(1); }},
        {"-max - 0.0002", [&] { return -max - Currency::fromRaw(2); }},
        {"-(min)", [&] { return -(-max - Currency::fromRaw(1)); }},
        {"+= big",
         [&] {
             Currency c = big;
             c += big;
             return c;
         }},
        {"-= big",
         [&] {
             Currency c = -big;
             c -= big;
             return c;
         }},
        {"fromInt", [] { return Currency::fromInt(1000000000000000); }},
        {"times", [&] { return big.times(2); }},
        {"product", [&] { return Currency::product(Currency::fromInt(2), 6e14); }},
    };
    for (const auto& [name, op] : overflows) {
        try {
            const Currency c = op();
            ADD_FAILURE() << name << " gave " << c.toString().toStdString();
        } catch (const zv::ECurrencyError& e) {
            EXPECT_TRUE(e.message().startsWith("El importe")) << name << ": " << e.message().toStdString();
        }
    }
    // A sum that lands exactly on max is allowed, and -max - 0.0001 reaches the raw minimum
    // without an error.
    EXPECT_EQ((big + Currency::fromText("322337203685477.5807")).toString(), "922337203685477.5807");
    EXPECT_EQ((-max - Currency::fromRaw(1)).raw(), std::numeric_limits<qint64>::min());
}

TEST(FormatsTest, NumberMasksInSpanishMexico)
{
    struct Case {
        QVariant value;
        const char* mask;
        const char* expected;
    };
    // 1.005 shows as 1.01 and 12.5 as 13, so mask rounding sends ties away from zero, unlike
    // Currency's ties-to-even. -0.004 rounds to zero and shows no sign. A space after a comma in
    // the mask still groups. Integers keep every digit, even past 2^53.
    const Case cases[] = {
        {QVariant::fromValue(Currency::fromText("1234567.891")), "$ #,###,##0.00", "$ 1,234,567.89"},
        {QVariant::fromValue(Currency::fromText("0")), "$ #,###,##0.00", "$ 0.00"},
        {QVariant::fromValue(Currency::fromText("-1234.5")), "$ #,###,##0.00", "-$ 1,234.50"},
        {QVariant::fromValue(Currency::fromText("1.005")), "$ #,###,##0.00", "$ 1.01"},
        {QVariant::fromValue(Currency::fromText("-0.004")), "$ #,###,##0.00", "$ 0.00"},
        {QVariant::fromValue(Currency::fromText("1234.5")), "$ #,###, ##0.00", "$ 1,234.50"},
        {QVariant(15.0), "0 %", "15 %"},
        {QVariant(12.5), "0 %", "13 %"},
        {QVariant(1234.5), "#,##0.00", "1,234.50"},
        {QVariant(0.5), "#.##", ".5"},
        {QVariant(qlonglong(42)), "0000", "0042"},
        // Whole numbers keep every digit, past 2^53 too.
        {QVariant(qlonglong(9007199254740993)), "#,##0", "9,007,199,254,740,993"},
        {QVariant(std::numeric_limits<qlonglong>::max()), "#,##0", "9,223,372,036,854,775,807"},
        {QVariant(std::numeric_limits<qlonglong>::min()), "#,##0", "-9,223,372,036,854,775,808"},
        {QVariant(std::numeric_limits<qulonglong>::max()), "0", "18446744073709551615"},
        {QVariant(qlonglong(9007199254740993)), "0.00", "9007199254740993.00"},
        {QVariant(int(-5)), "0;(0)", "(5)"},
        {QVariant(-3.0), "0.0;(0.0)", "(3.0)"},
        {QVariant(0.0), "0.0;(0.0);cero", "cero"},
    };
    // A second ";" section formats negatives without their minus sign, and a third section
    // replaces zero entirely, as in "cero". A null QVariant gives an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(Formats::format(c.value, c.mask), QString::fromUtf8(c.expected)) << c.mask;
    EXPECT_EQ(Formats::format(QVariant(), "$ #,##0.00"), "");
}

TEST(FormatsTest, DateMasksUseOwnMonthAndMeridiemTexts)
{
    struct Case {
        QDateTime value;
        const char* mask;
        const char* expected;
    };
    // mm means minutes right after an hour and the month anywhere else: "hh mm dd" gives 18 04 07,
    // but "hh dd mm" gives 18 07 03. nn is always minutes, and uppercase tokens act like lowercase
    // ones. 00:30 shows as 12:30 a.m., and noon as 12:00 p.m. An unclosed quote runs to the end of
    // the mask, and an invalid QDateTime gives an empty string.
    const Case cases[] = {
        {QDateTime(QDate(2024, 1, 5), QTime(15, 7)), "dd-mmm-yyyy hh:mm ampm", "05-ene-2024 03:07 p.m."},
        {QDateTime(QDate(2024, 12, 31), QTime(0, 30)), "dd-mmm-yyyy hh:mm ampm", "31-dic-2024 12:30 a.m."},
        {QDateTime(QDate(2024, 6, 1), QTime(12, 0)), "dd-mmm-yyyy hh:mm ampm", "01-jun-2024 12:00 p.m."},
        {QDateTime(QDate(2025, 9, 17), QTime(8, 0)), "dd-mmm-yyyy", "17-sep-2025"},
        {QDateTime(QDate(2025, 9, 17), QTime(8, 0)), "dd-mmm-yyyy ", "17-sep-2025 "},
        {QDateTime(QDate(2025, 9, 17), QTime(8, 5)), "dd mmm-yyyy hh:nn", "17 sep-2025 08:05"},
        {QDateTime(QDate(2025, 9, 17), QTime(8, 5)), "dd MMM yyyy", "17 sep 2025"},
        {QDateTime(QDate(2025, 9, 17), QTime(8, 5)), "dd-mmmm-yyyy", "17-septiembre-2025"},
        {QDateTime(QDate(2025, 9, 17), QTime(8, 5)), "ddd dd 'de' mmmm", "mié 17 de septiembre"},
        {QDateTime(QDate(2025, 9, 7), QTime(8, 5)), "dddd d/m/yy", "domingo 7/9/25"},
        {QDateTime(QDate(2025, 3, 7), QTime(18, 4, 9, 5)), "h:m:s.z", "18:4:9.5"},
        {QDateTime(QDate(2025, 3, 7), QTime(18, 4, 9, 5)), "hh:mm:ss.zzz", "18:04:09.005"},
        {QDateTime(QDate(2025, 3, 7), QTime(18, 4)), "h:nn am/pm", "6:04 p.m."},
        {QDateTime(QDate(2025, 3, 7), QTime(6, 4)), "h:nn a/p", "6:04 a"},
        {QDateTime(QDate(2025, 3, 7), QTime(0, 4)), "H:NN AMPM", "12:04 a.m."},
        {QDateTime(QDate(2025, 3, 7), QTime(18, 4)), "hh \"h\" mm", "18 h 04"},
        {QDateTime(QDate(2025, 3, 7), QTime(18, 4)), "hh mm dd", "18 04 07"},
        {QDateTime(QDate(2025, 3, 7), QTime(18, 4)), "hh dd mm", "18 07 03"},
        {QDateTime(QDate(2025, 3, 7), QTime(18, 4)), "yyyy 'abierto", "2025 abierto"},
        {QDateTime(), "dd-mmm-yyyy", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formats::format(c.value, c.mask), QString::fromUtf8(c.expected)) << c.mask;
}
