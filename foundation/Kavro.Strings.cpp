/*
 * Text helpers shared through one constant instance: padding, casing, counting and removing
 * substrings, GUID and e-mail checks, bijective base-26 letters, and amounts in words. The three
 * amount forms share cantidadEnLetra. It splits the currency's raw value into whole units and
 * hundredths, rounds or truncates the cents, spells the units with TLetras and builds upper-case
 * text with the currency.
 */
#include "foundation/Kavro.Strings.h"

#include "foundation/ATexto.h"

#include <cstdint>

constinit const TKavroStrings KavroStrings{};

namespace {

QString rellenar(const QString& s, int cantidad, bool alFinal, QChar relleno)
{
    // A string already at or over cantidad comes back unchanged and is never cut.
    if (s.size() >= cantidad)
        return s;
    const QString pad(cantidad - s.size(), relleno);
    return alFinal ? s + pad : pad + s;
}

enum class Centavos { Redondeados, Truncados, DosDigitos };

// Common part of the three CantidadLetra forms. The sign is spelled as a word in front, and the cents are
// always those of the absolute amount.
QString cantidadEnLetra(zv::Currency importe, Centavos modo, bool dobleCero, const QString* moneda1,
                        const QString* moneda2)
{
    // raw() counts ten-thousandths: 1234.5678 is 12345678, which gives entero 1234 and fraccion
    // 5678.
    const qint64 cantidad = importe.raw();
    const bool negativo = cantidad < 0;
    // Negating in unsigned arithmetic also covers the most negative qint64, whose absolute value
    // does not fit a signed value.
    const std::uint64_t abs = negativo ? std::uint64_t(0) - static_cast<std::uint64_t>(cantidad)
                                       : static_cast<std::uint64_t>(cantidad);
    std::uint64_t entero = abs / 10000;
    const auto fraccion = static_cast<int>(abs % 10000);

    int c = fraccion / 100;
    if (modo == Centavos::Redondeados) {
        const int resto = fraccion % 100;
        // Rounds half to even on the last two digits: fraccion 5650 keeps 56, 5750 becomes 58, and
        // 5651 becomes 57.
        if (resto > 50 || (resto == 50 && c % 2 == 1))
            ++c;
        // Rounding can carry into the whole units: 0.9999 gives c 99 plus one, so the result is 1
        // unit and 00 cents.
        if (c == 100) {
            ++entero;
            c = 0;
        }
    }
    QString centavos = QString::number(c);
    // Zero cents always show as 00 when rounding, otherwise only with dobleCero. DosDigitos pads 5
    // to 05, while Truncados leaves it as 5.
    if (c == 0 && (modo == Centavos::Redondeados || dobleCero))
        centavos = QStringLiteral("00");
    else if (modo == Centavos::DosDigitos && c < 10)
        centavos = u'0' + centavos;

    TLetras letras;
    letras.SetNumero(static_cast<double>(entero));
    QString palabras = letras.AsString();
    // No "menos" is added when the amount shows as zero, for example -0.0049 truncated.
    if (negativo && (entero > 0 || c > 0))
        palabras = QStringLiteral("menos ") + palabras;

    // Without a currency the text ends in pesos and M.N.; with one, moneda1 goes before the cents
    // and moneda2 after them.
    const QString texto = moneda1
                              ? QStringLiteral("%1 %2 %3/100 %4").arg(palabras, *moneda1, centavos, *moneda2)
                              : QStringLiteral("%1 pesos %2/100 M.N.").arg(palabras, centavos);
    return zv::texto::upperAZ(texto);
}

} // namespace

QString TKavroStrings::AlphaBase(int Num) const
{
    QString s;
    // Bijective base 26: 1 is A, 26 Z, 27 AA and 28 AB; zero and negative numbers give an empty
    // string.
    for (qint64 n = Num; n > 0; n = (n - 1) / 26)
        s.prepend(QChar(static_cast<char16_t>(u'A' + (n - 1) % 26)));
    return s;
}

int TKavroStrings::AlphaBase(const QString& s) const
{
    // Wraps in 32 bits instead of overflowing: the values the ERP already stores were computed so.
    std::uint32_t v = 0;
    for (QChar c : s)
        v = v * 26u + static_cast<std::uint32_t>(c.unicode() - 64);
    return static_cast<int>(v);
}

bool TKavroStrings::CantidadLetra(zv::Currency ACantidad, QString& ACantidadLetra) const
{
    ACantidadLetra = cantidadEnLetra(ACantidad, Centavos::Redondeados, true, nullptr, nullptr);
    return true;
}

bool TKavroStrings::CantidadLetra(zv::Currency ACantidad, QString& ACantidadLetra, bool ADobleCero) const
{
    ACantidadLetra = cantidadEnLetra(ACantidad, Centavos::Truncados, ADobleCero, nullptr, nullptr);
    return true;
}

bool TKavroStrings::CantidadLetra(zv::Currency ACantidad, QString& ACantidadLetra, const QString& AMoneda1,
                                  const QString& AMoneda2, bool ADobleCero) const
{
    ACantidadLetra = cantidadEnLetra(ACantidad, Centavos::DosDigitos, ADobleCero, &AMoneda1, &AMoneda2);
    return true;
}

QString TKavroStrings::CapitalCase(const QString& ACadena) const
{
    if (ACadena.isEmpty())
        return ACadena;
    return zv::texto::upperAZ(ACadena.left(1)) + zv::texto::lowerAZ(ACadena.mid(1));
}

QString TKavroStrings::Ceros(const QString& ACadena, int ACantidad, bool AFinal) const
{
    return rellenar(ACadena, ACantidad, AFinal, u'0');
}

QString TKavroStrings::Espacios(const QString& ACadena, int ACantidad, bool AFinal) const
{
    return rellenar(ACadena, ACantidad, AFinal, u' ');
}

QString TKavroStrings::CheckHexForHash(const QString& col) const
{
    // Text without a leading # comes back as it is; otherwise every # in it is removed.
    if (!col.startsWith(u'#'))
        return col;
    QString s = col;
    s.remove(u'#');
    return s;
}

bool TKavroStrings::IsEMail(const QString& EMail) const
{
    const auto arroba = EMail.indexOf(u'@');
    if (arroba < 1 || EMail.count(u'@') != 1 || EMail.contains(u' '))
        return false;
    const QString dominio = EMail.mid(arroba + 1);
    const auto punto = dominio.indexOf(u'.');
    return punto >= 1 && punto < dominio.size() - 1;
}

QString TKavroStrings::NewGUID(bool ARemoveBrackets) const
{
    // The braced form in upper case; without brackets the first and last characters are dropped.
    const QString g = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    return ARemoveBrackets ? g.mid(1, g.size() - 2) : g;
}

int TKavroStrings::Ocurrencias(const QString& Substring, const QString& Text) const
{
    if (Substring.isEmpty())
        return 0;
    int n = 0;
    // Each new search starts after the end of the last match, so matches do not overlap: "aa"
    // occurs twice in "aaaa".
    for (auto i = Text.indexOf(Substring); i >= 0; i = Text.indexOf(Substring, i + Substring.size()))
        ++n;
    return n;
}

int TKavroStrings::PosicionArray(const QStringList& ALista, const QString& AElemento) const
{
    return static_cast<int>(ALista.indexOf(AElemento));
}

QString TKavroStrings::QuitarCaracter(const QString& ACadena, const QString& AQuitar) const
{
    if (AQuitar.isEmpty())
        return ACadena;
    QString s = ACadena;
    // After each removal the search steps back AQuitar.size()-1 characters, so a match formed by
    // the joined sides goes too: removing "ab" from "aabb" leaves an empty string.
    for (auto i = s.indexOf(AQuitar); i >= 0;
         i = s.indexOf(AQuitar, qMax<qsizetype>(0, i - AQuitar.size() + 1)))
        s.remove(i, AQuitar.size());
    return s;
}

QString TKavroStrings::Repetir(QChar ACadena, int ACantidad) const
{
    // A count of zero or less gives an empty string.
    return ACantidad > 0 ? QString(ACantidad, ACadena) : QString();
}

QString TKavroStrings::Repetir(const QString& ACadena, int ACantidad) const
{
    return ACantidad > 0 ? ACadena.repeated(ACantidad) : QString();
}

bool TKavroStrings::TryStringToGUID(const QString& S, QUuid& GUID) const
{
    // Only the braced 38-character form, with hex digits and dashes at 9, 14, 19 and 24, is
    // accepted; on false, GUID is left unchanged.
    if (S.size() != 38 || S.front() != u'{' || S.back() != u'}')
        return false;
    for (qsizetype i = 1; i < 37; ++i) {
        const char16_t c = S[i].unicode();
        const bool guion = i == 9 || i == 14 || i == 19 || i == 24;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (guion ? c != u'-' : !hex)
            return false;
    }
    GUID = QUuid::fromString(S);
    return true;
}
