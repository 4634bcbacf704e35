/*
 * Tests the string and amount helpers reached through the KavroStrings object. These cover
 * padding, spreadsheet column letters, ASCII-only case changes, substring counting and removal,
 * list lookup, e-mail and GUID text checks, and amounts written out in Spanish words. Most tests
 * are tables of inputs and expected texts run through one helper, with edge inputs such as empty
 * strings, negative counts and the smallest qint64 amount. Amounts are built with pesos(), which
 * works in the raw ten-thousandths of zv::Currency.
 */
#include "foundation/Kavro.Strings.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Builds an amount from whole pesos and ten-thousandths of a peso: pesos(1234, 5600) is raw
// 12,345,600, that is 1,234.56.
constexpr zv::Currency pesos(qint64 enteros, qint64 diezmilesimos = 0)
{
    return zv::Currency::fromRaw(enteros * 10000 + diezmilesimos);
}

} // namespace

TEST(KavroStrings, PaddingNeverShortens)
{
    // The flag picks the side: false pads on the left and true on the right. Text already longer
    // than the length is returned whole.
    EXPECT_EQ(KavroStrings.Ceros(QStringLiteral("45"), 5, false), QStringLiteral("00045"));
    EXPECT_EQ(KavroStrings.Ceros(QStringLiteral("45"), 5, true), QStringLiteral("45000"));
    EXPECT_EQ(KavroStrings.Ceros(QStringLiteral("123456"), 5, false), QStringLiteral("123456"));
    EXPECT_EQ(KavroStrings.Ceros(QString(), 3, false), QStringLiteral("000"));
    EXPECT_EQ(KavroStrings.Espacios(QStringLiteral("ab"), 4, false), QStringLiteral("  ab"));
    EXPECT_EQ(KavroStrings.Espacios(QStringLiteral("ab"), 4, true), QStringLiteral("ab  "));
    EXPECT_EQ(KavroStrings.Espacios(QStringLiteral("ab"), -1, true), QStringLiteral("ab"));
}

TEST(KavroStrings, ColumnLettersBothWays)
{
    // Letters count in bijective base 26 with A = 1: AB = 1×26 + 2 = 28, AAA = 676 + 26 + 1 = 703,
    // and XFD = 24×676 + 6×26 + 4 = 16384.
    const std::pair<int, const char*> cases[] = {{1, "A"},    {26, "Z"},    {27, "AA"},
                                                 {28, "AB"},  {52, "AZ"},   {53, "BA"},
                                                 {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& [n, s] : cases) {
        EXPECT_EQ(KavroStrings.AlphaBase(n), QString::fromLatin1(s));
        EXPECT_EQ(KavroStrings.AlphaBase(QString::fromLatin1(s)), n);
    }
    EXPECT_EQ(KavroStrings.AlphaBase(0), QString());
    EXPECT_EQ(KavroStrings.AlphaBase(-5), QString());
    EXPECT_EQ(KavroStrings.AlphaBase(QString()), 0);
    // No check of the characters: lower case counts 32 more per letter.
    EXPECT_EQ(KavroStrings.AlphaBase(QStringLiteral("a")), 33);
}

TEST(KavroStrings, CaseChangesOnlyAToZ)
{
    // The first character goes to upper case and the rest to lower case.
    EXPECT_EQ(KavroStrings.CapitalCase(QStringLiteral("hOLA mUNDO")), QStringLiteral("Hola mundo"));
    // 'ñ' is outside A to Z, so it stays lower case. 'AND' is lowered while 'Ú' is left upper
    // case.
    EXPECT_EQ(KavroStrings.CapitalCase(QStringLiteral("ñANDÚ")), QStringLiteral("ñandÚ"));
    EXPECT_EQ(KavroStrings.CapitalCase(QString()), QString());
}

TEST(KavroStrings, SubstringsAndCharacters)
{
    // Matches do not overlap: "aa" fits twice in "aaaa" but once in "aaa". An empty pattern counts
    // 0.
    EXPECT_EQ(KavroStrings.Ocurrencias(QStringLiteral("aa"), QStringLiteral("aaaa")), 2);
    EXPECT_EQ(KavroStrings.Ocurrencias(QStringLiteral("aa"), QStringLiteral("aaa")), 1);
    EXPECT_EQ(KavroStrings.Ocurrencias(QStringLiteral("x"), QStringLiteral("abc")), 0);
    EXPECT_EQ(KavroStrings.Ocurrencias(QString(), QStringLiteral("abc")), 0);

    // "aabb" ends up empty, which a single pass removing the substring "ab" would not give, since
    // that pass would leave "ab".
    EXPECT_EQ(KavroStrings.QuitarCaracter(QStringLiteral("aabb"), QStringLiteral("ab")), QString());
    EXPECT_EQ(KavroStrings.QuitarCaracter(QStringLiteral("a-b-c"), QStringLiteral("-")),
              QStringLiteral("abc"));
    EXPECT_EQ(KavroStrings.QuitarCaracter(QStringLiteral("xaabbx"), QStringLiteral("ab")),
              QStringLiteral("xx"));
    EXPECT_EQ(KavroStrings.QuitarCaracter(QStringLiteral("abc"), QString()), QStringLiteral("abc"));

    EXPECT_EQ(KavroStrings.Repetir(QChar(u'-'), 3), QStringLiteral("---"));
    EXPECT_EQ(KavroStrings.Repetir(QStringLiteral("ab"), 2), QStringLiteral("abab"));
    EXPECT_EQ(KavroStrings.Repetir(QStringLiteral("ab"), 0), QString());
    EXPECT_EQ(KavroStrings.Repetir(QChar(u'-'), -1), QString());

    EXPECT_EQ(KavroStrings.CheckHexForHash(QStringLiteral("#FF00AA")), QStringLiteral("FF00AA"));
    // When the text starts with '#', every '#' is removed, not only the first; otherwise the text
    // is returned as is.
    EXPECT_EQ(KavroStrings.CheckHexForHash(QStringLiteral("#F#F")), QStringLiteral("FF"));
    EXPECT_EQ(KavroStrings.CheckHexForHash(QStringLiteral("FF#00")), QStringLiteral("FF#00"));
    EXPECT_EQ(KavroStrings.CheckHexForHash(QString()), QString());
}

TEST(KavroStrings, PositionInListIsMinusOneWhenMissing)
{
    const QStringList l{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x")};
    EXPECT_EQ(KavroStrings.PosicionArray(l, QStringLiteral("x")), 0);
    EXPECT_EQ(KavroStrings.PosicionArray(l, QStringLiteral("y")), 1);
    EXPECT_EQ(KavroStrings.PosicionArray(l, QStringLiteral("X")), -1);
    EXPECT_EQ(KavroStrings.PosicionArray(l, QStringLiteral("z")), -1);
}

TEST(KavroStrings, EmailPlausibility)
{
    // Accepted texts have one '@' with something before it, and a dot in the domain with text on
    // both sides. A dot before the '@' alone does not count, and a space fails.
    const std::pair<const char*, bool> cases[] = {
        {"a@b.c", true},    {"ventas@empresa.com.mx", true},
        {"a@b..c", true},   {"@b.c", false},
        {"a@.c", false},    {"a@b.", false},
        {"a@bc", false},    {"a@b@c.d", false},
        {"a b@c.d", false}, {"", false},
        {"a.b@c", false},
    };
    for (const auto& [mail, ok] : cases)
        EXPECT_EQ(KavroStrings.IsEMail(QString::fromLatin1(mail)), ok) << mail;
}

TEST(KavroStrings, GuidTexts)
{
    // True leaves out the braces: 36 characters in 8-4-4-4-12 hex groups joined by hyphens, or 38
    // with braces.
    const QString braced = KavroStrings.NewGUID(false);
    const QString bare = KavroStrings.NewGUID(true);
    EXPECT_EQ(braced.size(), 38);
    EXPECT_EQ(bare.size(), 36);
    EXPECT_TRUE(braced.startsWith(u'{') && braced.endsWith(u'}'));
    EXPECT_EQ(braced, braced.toUpper());
    EXPECT_EQ(bare, bare.toUpper());
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(KavroStrings.NewGUID(true));
    EXPECT_EQ(seen.size(), 100);

    QUuid g;
    EXPECT_TRUE(KavroStrings.TryStringToGUID(braced, g));
    EXPECT_EQ(g.toString(QUuid::WithBraces).toUpper(), braced);
    EXPECT_TRUE(KavroStrings.TryStringToGUID(braced.toLower(), g));
    // Refused here are a text without braces, empty text, a wrong closing bracket, a non-hex 'G',
    // and a '0' at index 9 where the first hyphen belongs.
    for (const QString& bad : {bare, QString(), braced.left(37) + u')', QString(braced).replace(1, 1, u'G'),
                               QString(braced).replace(9, 1, u'0')})
        EXPECT_FALSE(KavroStrings.TryStringToGUID(bad, g)) << bad.toStdString();
}

// Amounts in words for documents: the three forms of the cents, the carry and the sign.
TEST(KavroStrings, AmountsInWords)
{
    enum Form { Rounded, Truncated, TruncatedDoubleZero, Currency };
    struct Case {
        zv::Currency amount;
        Form form;
        const char* expected;
    };
    // Expected texts have two spaces before the currency name. Rounded or truncated cents under
    // ten print with one digit (5/100), while the currency form pads them (05/100).
    const Case cases[] = {
        {pesos(1234, 5600), Rounded, "MIL DOSCIENTOS TREINTA Y CUATRO  PESOS 56/100 M.N."},
        {pesos(1234, 500), Rounded, "MIL DOSCIENTOS TREINTA Y CUATRO  PESOS 5/100 M.N."},
        {pesos(1234, 500), Truncated, "MIL DOSCIENTOS TREINTA Y CUATRO  PESOS 5/100 M.N."},
        {pesos(1234, 500), Currency, "MIL DOSCIENTOS TREINTA Y CUATRO  DóLARES 05/100 USD"},
        {pesos(0, 5000), Rounded, " PESOS 50/100 M.N."},
        // Upper-casing changes only a to z: accented letters keep their case.
        {pesos(16), Rounded, "DIECISéIS  PESOS 00/100 M.N."},
        {pesos(1000000), Rounded, "UN MILLóN  PESOS 00/100 M.N."},
        // Rounded cents: half to even; truncated cents drop the rest.
        {pesos(1, 1250), Rounded, "UN  PESOS 12/100 M.N."},
        {pesos(1, 1350), Rounded, "UN  PESOS 14/100 M.N."},
        {pesos(1, 1399), Truncated, "UN  PESOS 13/100 M.N."},
        // No cents: "00" always when rounded, only with the double-zero flag when truncated.
        {pesos(7), Truncated, "SIETE  PESOS 0/100 M.N."},
        {pesos(7), TruncatedDoubleZero, "SIETE  PESOS 00/100 M.N."},
        {pesos(7), Currency, "SIETE  DóLARES 00/100 USD"},
        // .995 and above carry into the integer part instead of printing 100/100.
        {pesos(1, 9950), Rounded, "DOS  PESOS 00/100 M.N."},
        {pesos(999, 9999), Rounded, "MIL  PESOS 00/100 M.N."},
        {pesos(1, 9949), Rounded, "UN  PESOS 99/100 M.N."},
        {pesos(1, 9999), Truncated, "UN  PESOS 99/100 M.N."},
        // A negative amount says so in words; its cents are never negative.
        {-pesos(1234, 500), Rounded, "MENOS MIL DOSCIENTOS TREINTA Y CUATRO  PESOS 5/100 M.N."},
        {-pesos(0, 5000), Rounded, "MENOS  PESOS 50/100 M.N."},
        {-pesos(2, 500), Currency, "MENOS DOS  DóLARES 05/100 USD"},
        // Less than half a cent below zero rounds to nothing: no sign on zero.
        {zv::Currency::fromRaw(-10), Rounded, " PESOS 00/100 M.N."},
        {zv::Currency::fromRaw(std::numeric_limits<qint64>::min()), Truncated,
         "MENOS NOVECIENTOS VEINTIDóS BILLONES TRESCIENTOS TREINTA Y SIETE MIL DOSCIENTOS TRES MILLONES "
         "SEISCIENTOS "
         "OCHENTA Y CINCO MIL CUATROCIENTOS SETENTA Y SIETE  PESOS 58/100 M.N."},
    };
    // Cents are rounded from two further decimals. 1.1250 gives 12.50 cents, which goes to the
    // even 12, and 1.1350 goes to 14. 1.9950 gives 99.50, rounds to 100 and carries into DOS with
    // 00 cents. Raw -10 is 0.1 of a cent, which rounds to zero. The smallest qint64 raw value is
    // 922,337,203,685,477.5808 in magnitude, truncated to 58 cents.
    for (const auto& c : cases) {
        QString s;
        bool ok = false;
        switch (c.form) {
        case Rounded:
            ok = KavroStrings.CantidadLetra(c.amount, s);
            break;
        case Truncated:
            ok = KavroStrings.CantidadLetra(c.amount, s, false);
            break;
        case TruncatedDoubleZero:
            ok = KavroStrings.CantidadLetra(c.amount, s, true);
            break;
        case Currency:
            ok = KavroStrings.CantidadLetra(c.amount, s, QStringLiteral("dólares"), QStringLiteral("USD"),
                                            false);
            break;
        }
        EXPECT_TRUE(ok);
        EXPECT_EQ(s.toStdString(), c.expected) << c.amount.toString().toStdString() << " form " << c.form;
    }
}
