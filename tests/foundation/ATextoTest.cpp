/*
 * Tests TLetras, which spells an amount in Spanish words. Each case sets a number, a gender, a
 * currency word and a cents word, then reads AsString. The cases cover whole numbers up to the
 * long-scale trillions, cents joined with "con" and rounding that carries into the integer part.
 * They also cover how the currency word is lower-cased and its blanks collapsed, and that
 * negatives are spelled as their absolute value. Centimos is checked separately: it spells only
 * the cents and leaves the stored number alone.
 */
#include "foundation/ATexto.h"

#include <gtest/gtest.h>

namespace {

// One expectation: the amount, whether the masculine forms are used ("un", "quinientos") or the
// feminine ones ("una", "quinientas"), and the exact text expected.
struct Case {
    double numero;
    bool masculino;
    const char* esperado;
};

// Builds a fresh TLetras on every call, so no number, gender or word carries over from one case to
// the next; it sets all four inputs before AsString.
QString enLetra(double n, bool masculino, const QString& moneda, const QString& centavos)
{
    TLetras l;
    l.SetNumero(n);
    l.SetMasculino(masculino);
    l.SetMoneda(moneda);
    l.SetCentavos(centavos);
    return l.AsString();
}

} // namespace

// Words of whole numbers with the currency word "pesos", by rule of the word tables.
TEST(TLetras, SpellsWholeNumbersByTheWordTables)
{
    // Every case uses "pesos" and no cents word. Multipliers of millions stay masculine even for
    // feminine amounts (21e6 feminine gives "veintiun millones"). Past the trillions the
    // expectation is a run of '#' marks, and zero gives an empty string with no currency word at
    // all.
    const Case cases[] = {
        // units and teens
        {1, true, "un pesos"},
        {1, false, "una pesos"},
        {9, true, "nueve pesos"},
        {10, true, "diez pesos"},
        {15, true, "quince pesos"},
        {16, true, "dieciséis pesos"},
        {19, true, "diecinueve pesos"},
        {20, true, "veinte pesos"},
        // twenties
        {21, true, "veintiun pesos"},
        {21, false, "veintiuna pesos"},
        {22, true, "veintidós pesos"},
        {23, true, "veintitrés pesos"},
        {26, true, "veintiséis pesos"},
        {29, true, "veintinueve pesos"},
        // tens
        {30, true, "treinta pesos"},
        {31, true, "treinta y un pesos"},
        {31, false, "treinta y una pesos"},
        {99, true, "noventa y nueve pesos"},
        // hundreds: cien, ciento, the three irregular ones and the regular ones, in both genders
        {100, true, "cien pesos"},
        {101, true, "ciento un pesos"},
        {115, true, "ciento quince pesos"},
        {200, true, "doscientos pesos"},
        {230, true, "doscientos treinta pesos"},
        {500, true, "quinientos pesos"},
        {500, false, "quinientas pesos"},
        {555, true, "quinientos cincuenta y cinco pesos"},
        {700, false, "setecientas pesos"},
        {801, false, "ochocientas una pesos"},
        {999, true, "novecientos noventa y nueve pesos"},
        // thousands
        {1000, true, "mil pesos"},
        {1001, true, "mil un pesos"},
        {1234, true, "mil doscientos treinta y cuatro pesos"},
        {2000, true, "dos mil pesos"},
        {21000, true, "veintiun mil pesos"},
        {200000, false, "doscientas mil pesos"},
        {999999, true, "novecientos noventa y nueve mil novecientos noventa y nueve pesos"},
        // millions, always masculine multipliers
        {1e6, true, "un millón pesos"},
        {1000001, true, "un millón un pesos"},
        {2500000, true, "dos millones quinientos mil pesos"},
        {2500000, false, "dos millones quinientas mil pesos"},
        {201e6, false, "doscientos un millones pesos"},
        {21e6, false, "veintiun millones pesos"},
        // long scale: billions are 10^12, trillions 10^18
        {1e9, true, "mil millones pesos"},
        {1e12, true, "un billón pesos"},
        {3e12, true, "tres billones pesos"},
        {1e12 + 5e6, true, "un billón cinco millones pesos"},
        {1e18, true, "un trillón pesos"},
        {2e18, true, "dos trillones pesos"},
        {1e19, true, "# # # # # # # # # pesos"},
        {0, true, ""},
    };
    // The failure message adds the number and "m" or "f", so a failing row can be told from its
    // twin of the other gender.
    for (const auto& c : cases)
        EXPECT_EQ(enLetra(c.numero, c.masculino, QStringLiteral("pesos"), QString()).toStdString(),
                  c.esperado)
            << c.numero << (c.masculino ? " m" : " f");
}

// Cents are spelled after "con" and followed by the cents word; with a zero integer part only the
// cents are spelled.
TEST(TLetras, CentsFollowWithCon)
{
    // Cents are rounded to two places before spelling: 1.999 becomes 2.00 and gives "dos pesos"
    // with no cents part. 999999.999 becomes 1000000.00 and gives "un millón pesos".
    const Case cases[] = {
        {1234.56, true, "mil doscientos treinta y cuatro pesos con cincuenta y seis centavos"},
        {0.34, true, "treinta y cuatro centavos"},
        {1.01, false, "una pesos con una centavos"},
        {21.21, true, "veintiun pesos con veintiun centavos"},
        // Cents that round to a whole unit carry into the integer part.
        {1.999, true, "dos pesos"},
        {0.996, true, "un pesos"},
        {999999.999, true, "un millón pesos"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            enLetra(c.numero, c.masculino, QStringLiteral("pesos"), QStringLiteral("centavos")).toStdString(),
            c.esperado)
            << c.numero;
}

// Only the letters A to Z are lower-cased in the currency word, and runs of blanks shrink to one.
TEST(TLetras, LowerCasesOnlyAToZAndCollapsesBlanks)
{
    // Without a currency word the trailing blank stays, single.
    EXPECT_EQ(enLetra(1234, true, QString(), QString()), QStringLiteral("mil doscientos treinta y cuatro "));
    // "PESOS   ÑANDÚES" gives "pesos ÑandÚes": the three blanks become one, while Ñ and Ú keep
    // their case because they lie outside A to Z.
    EXPECT_EQ(enLetra(16, true, QStringLiteral("PESOS   ÑANDÚES"), QString()),
              QStringLiteral("dieciséis pesos ÑandÚes"));
}

// A negative amount is spelled as its absolute value, and Numero then reports that absolute value
// too.
TEST(TLetras, NegativeNumberSpellsItsAbsoluteValue)
{
    TLetras l;
    l.SetNumero(-21.5);
    l.SetMoneda(QStringLiteral("pesos"));
    // Gender and cents word are left at their defaults here, so the text ends in "con cincuenta "
    // with a single trailing blank where the cents word would go.
    EXPECT_EQ(l.AsString(), QStringLiteral("veintiun pesos con cincuenta "));
    EXPECT_EQ(l.Numero(), 21.5);
}

// Centimos spells just the cents, followed by the currency word, without changing the stored
// number.
TEST(TLetras, CentimosSpellsTheCentsAndKeepsTheNumber)
{
    TLetras l;
    l.SetMoneda(QStringLiteral("pesos"));
    l.SetNumero(12.34);
    EXPECT_EQ(l.Centimos(), QStringLiteral("treinta y cuatro pesos"));
    EXPECT_EQ(l.Numero(), 12.34);
    l.SetNumero(12);
    // A whole number has no cents to spell, so Centimos gives empty text.
    EXPECT_EQ(l.Centimos(), QString());
    l.SetSeparador(u',');
    // Once the separator is set to a comma, the same Centimos call raises EConvertError instead of
    // spelling.
    EXPECT_THROW(l.Centimos(), EConvertError);
}
