/*
 * Spells a non-negative amount in Spanish words, in masculine or feminine forms, and offers
 * ASCII-only case changes. AsString takes the absolute value of FNumero and splits it into an
 * integer part and cents. escala walks the integer part through the trillion, billion and million
 * levels, and each group is spelled by miles, centenas, decenas and unidad in turn. Pieces are
 * joined with spaces that can pile up, so the result is trimmed and its blanks collapsed at the
 * end. Centimos briefly swaps FNumero for its cents, calls AsString and restores the number on
 * every path.
 */
#include "foundation/ATexto.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace zv::texto {

// The code points of A to Z and a to z lie exactly 32 apart, so adding 32 lowers only those 26
// letters; every other character is copied unchanged.
QString lowerAZ(const QString& s)
{
    QString out = s;
    for (auto& c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(static_cast<char16_t>(c.unicode() + 32));
    }
    return out;
}

QString upperAZ(const QString& s)
{
    QString out = s;
    for (auto& c : out) {
        if (c >= u'a' && c <= u'z')
            c = QChar(static_cast<char16_t>(c.unicode() - 32));
    }
    return out;
}

} // namespace zv::texto

namespace {

using u64 = std::uint64_t;

// n must be 0 to 9: index 0 gives empty text, which lets callers append a unit that is zero. Only
// 1 has a feminine form.
QString unidad(int n, bool masculino)
{
    static const std::array<const char16_t*, 10> words = {u"",      u"un",   u"dos",   u"tres", u"cuatro",
                                                          u"cinco", u"seis", u"siete", u"ocho", u"nueve"};
    if (n == 1 && !masculino)
        return QStringLiteral("una");
    return QString::fromUtf16(words[n]);
}

// 0 to 99.
QString decenas(int n, bool masculino)
{
    static const std::array<const char16_t*, 11> diez = {
        u"diez",      u"once",       u"doce",      u"trece",      u"catorce", u"quince",
        u"dieciséis", u"diecisiete", u"dieciocho", u"diecinueve", u"veinte"};
    static const std::array<const char16_t*, 10> decena = {
        u"", u"", u"", u"treinta", u"cuarenta", u"cincuenta", u"sesenta", u"setenta", u"ochenta", u"noventa"};
    if (n < 10)
        return unidad(n, masculino);
    if (n <= 20)
        return QString::fromUtf16(diez[n - 10]);
    // Most of 21 to 29 are "veinti" plus the unit, for example 24 gives "veinticuatro"; 22, 23 and
    // 26 need an accent and are spelled whole.
    if (n < 30) {
        switch (n) {
        case 22:
            return QStringLiteral("veintidós");
        case 23:
            return QStringLiteral("veintitrés");
        case 26:
            return QStringLiteral("veintiséis");
        default:
            return QStringLiteral("veinti") + unidad(n - 20, masculino);
        }
    }
    // From 30 up, n / 10 picks the tens word and n % 10 adds " y " plus the unit, for example 47
    // gives "cuarenta y siete". Entries 0 to 2 of decena are never reached here.
    QString s = QString::fromUtf16(decena[n / 10]);
    if (n % 10 != 0)
        s += QStringLiteral(" y ") + unidad(n % 10, masculino);
    return s;
}

// 0 to 999.
QString centenas(int h, bool masculino)
{
    // Example: 250 in the feminine has h / 100 = 2 and r = 50, so it gives "dos" + "cient" + "as "
    // + "cincuenta", that is "doscientas cincuenta". When r is 0 a trailing blank is left, and
    // AsString trims it later.
    const int r = h % 100;
    if (h == 0)
        return {};
    if (h < 100)
        return decenas(h, masculino);
    if (h == 100)
        return QStringLiteral("cien");
    if (h < 200)
        return QStringLiteral("ciento ") + decenas(r, masculino);
    const QString gen = masculino ? QStringLiteral("os ") : QStringLiteral("as ");
    switch (h / 100) {
    case 5:
        return QStringLiteral("quinient") + gen + decenas(r, masculino);
    case 7:
        return QStringLiteral("setecient") + gen + decenas(r, masculino);
    case 9:
        return QStringLiteral("novecient") + gen + decenas(r, masculino);
    default:
        return unidad(h / 100, masculino) + QStringLiteral("cient") + gen + decenas(r, masculino);
    }
}

// Below 1,000,000.
QString miles(u64 t, bool masculino)
{
    // Example: 2001 gives centenas(2) + " mil " + centenas(1), that is "dos mil un". From 1000 to
    // 1999 the group is just "mil", with no unit before it.
    if (t < 1000)
        return centenas(static_cast<int>(t), masculino);
    if (t < 2000)
        return QStringLiteral("mil ") + centenas(static_cast<int>(t % 1000), masculino);
    return centenas(static_cast<int>(t / 1000), masculino) + QStringLiteral(" mil ") +
           centenas(static_cast<int>(t % 1000), masculino);
}

// Multipliers of a million and above are always masculine: "doscientas una" becomes "doscientos un".
QString masculinizar(QString s)
{
    // The replacements are done in this order: "doscientas una" first becomes "doscientos una" and
    // then "doscientos un".
    s.replace(QStringLiteral("as"), QStringLiteral("os"));
    s.replace(QStringLiteral("na"), QStringLiteral("n"));
    return s;
}

struct Escala {
    u64 valor;
    const char16_t* uno;
    const char16_t* varios;
};

// The scales are listed largest first, because escala uses its level number as an index and moves
// down one level on each call.
constexpr std::array<Escala, 3> kEscalas = {{{1'000'000'000'000'000'000ULL, u"un trillón ", u" trillones "},
                                             {1'000'000'000'000ULL, u"un billón ", u" billones "},
                                             {1'000'000ULL, u"un millón ", u" millones "}}};

// Example: 2,500,000 at level 0 gives m = 0 twice, because the empty words make escala skip both
// levels. At the million level m = 2, so it gives "dos millones " followed by miles(500000).
QString escala(u64 x, std::size_t nivel, bool masculino)
{
    if (nivel == kEscalas.size())
        return miles(x, masculino);
    const Escala& e = kEscalas[nivel];
    const u64 m = x / e.valor;
    const u64 resto = x % e.valor;
    // A multiplier of exactly one takes the singular form, which already carries "un".
    if (m == 1)
        return QString::fromUtf16(e.uno) + escala(resto, nivel + 1, masculino);
    const QString t = masculinizar(miles(m, masculino));
    if (t.trimmed().isEmpty())
        return escala(resto, nivel + 1, masculino);
    return t + QString::fromUtf16(e.varios) + escala(resto, nivel + 1, masculino);
}

// Only repeated spaces are dropped, so one leading or trailing space is kept.
QString colapsarBlancos(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u' ' && out.endsWith(u' '))
            continue;
        out += c;
    }
    return out;
}

constexpr double kSinCentavos = 1e15; // above this a double no longer holds the cents
constexpr double kLimite = 1e19;      // a trillion multiplier of ten or more has no words

} // namespace

QString TLetras::AsString()
{
    FNumero = std::fabs(FNumero);
    QString palabras;
    int c = 0;
    // Written as a negated comparison, this test is also true for NaN and infinity, so those give
    // the placeholder rather than being converted to an integer.
    if (!(FNumero < kLimite)) {
        palabras = QStringLiteral("# # # # # # # # #");
    } else {
        u64 n = 0;
        if (FNumero < kSinCentavos) {
            // The integer part and the cents come from the same two-decimal text, so a fraction that rounds
            // up to a whole unit carries into the integer part.
            const QString texto = QString::number(FNumero, 'f', 2);
            const auto punto = texto.indexOf(u'.');
            // Example: 3.999 formats as "4.00", so n = 4 and c = 0.
            n = texto.left(punto).toULongLong();
            c = texto.mid(punto + 1, 2).toInt();
        } else {
            // Above kSinCentavos, c stays 0 and the integer part is the floor of the number.
            n = static_cast<u64>(std::floor(FNumero));
        }
        palabras = escala(n, 0, FMasculino);
    }

    QString centavos;
    if (c != 0)
        centavos = decenas(c, FMasculino) + u' ' + FCentavos;

    QString result;
    // An integer part of zero gives only the cents, for example 0.5 gives "cincuenta" plus
    // FCentavos. An amount of zero gives empty text.
    if (!palabras.trimmed().isEmpty()) {
        result = palabras.trimmed() + u' ' + FMoneda;
        if (!centavos.isEmpty())
            result += QStringLiteral(" con ") + centavos;
    } else {
        result = centavos;
    }
    // Lowering affects only A to Z, so accented capitals in FMoneda or FCentavos keep their case.
    return colapsarBlancos(zv::texto::lowerAZ(result));
}

// QString::number with 'f' always writes '.', so any other FSeparador raises unless it happens to
// appear in the digits.
QString TLetras::Centimos()
{
    const QString texto = QString::number(FNumero, 'f', 2);
    const auto sep = texto.indexOf(FSeparador);
    // Without the separator the first two characters would be taken as cents: refuse instead.
    if (sep < 0)
        throw EConvertError(QStringLiteral("El separador decimal \"%1\" no aparece en \"%2\"")
                                .arg(QString(FSeparador), texto));
    const QString digitos = texto.mid(sep + 1, 2);
    bool ok = digitos.size() == 2 && digitos[0].isDigit() && digitos[1].isDigit();
    const int k = ok ? digitos.toInt(&ok) : 0;
    if (!ok)
        throw EConvertError(QStringLiteral("\"%1\" no es un valor entero válido").arg(digitos));
    // AsString replaces FNumero by its absolute value, so the original number is saved here and
    // put back whether AsString returns or throws.
    const double antes = FNumero;
    FNumero = k;
    QString s;
    try {
        s = AsString();
    } catch (...) {
        FNumero = antes;
        throw;
    }
    FNumero = antes;
    return s;
}
