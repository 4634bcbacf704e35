// Numbers as people write them in es-MX, read back exactly or refused with the reason.
#include "platform/data/Formats.h"

#include <gtest/gtest.h>

using zv::Currency;
using zv::data::Formats;
using R = Formats::NumberText;

// Each text is paired with the result parseNumber must give and, for Ok, the value's short form. A
// leading "$", a sign before or after it, and commas in groups of three are accepted, and trailing
// zeros drop ("12.3400" gives 12.34). Five decimals ("1.23456") are refused as TooManyDecimals,
// never rounded, and non-ASCII digits are Invalid.
TEST(Formats, ParseNumberTakesTheMoneyFormAndNothingElse)
{
    const struct {
        const char* texto;
        R resultado;
        const char* valor;
    } casos[] = {
        {"$ 1,500.50", R::Ok, "1500.5"},
        {"1,500.50", R::Ok, "1500.5"},
        {"1500.5", R::Ok, "1500.5"},
        {"$1500", R::Ok, "1500"},
        {"-$ 1,234,567.8", R::Ok, "-1234567.8"},
        {"$ -3", R::Ok, "-3"},
        {".5", R::Ok, "0.5"},
        {"7.", R::Ok, "7"},
        {" 12.3400 ", R::Ok, "12.34"},
        {"1e3", R::Invalid, ""},
        {"1,50,0", R::Invalid, ""},
        {"1,2345", R::Invalid, ""},
        {"8.750,00", R::Invalid, ""},
        {"--5", R::Invalid, ""},
        {"-$-5", R::Invalid, ""},
        {"$", R::Invalid, ""},
        {".", R::Invalid, ""},
        {"", R::Invalid, ""},
        {"١٢", R::Invalid, ""},
        {"1.23456", R::TooManyDecimals, ""},
        {"99999999999999999999", R::TooLarge, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        Currency v;
        EXPECT_EQ(Formats::parseNumber(QString::fromUtf8(c.texto), v), c.resultado);
        // The parsed value is compared only on success; on a refusal the contents of v are not
        // asserted.
        if (c.resultado == R::Ok) {
            EXPECT_EQ(v.toShortString().toStdString(), c.valor);
        }
    }
}
