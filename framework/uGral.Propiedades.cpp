/*
 * Reads and writes single TConfig settings according to the Propiedad table. Each reader first
 * checks that the property's Lectura rule is one it serves, or raises std::logic_error. It then
 * fetches the row text through TConfig::Leer, converts it, and raises EConfigConversion with the
 * category, key and text when the text is bad. Numeric text goes through parseDecimal, which
 * splits sign, whole part and fraction digits, and through redondeaArriba, which rounds half to
 * even, so integer readers never pass through floating point. Writers check the Escritura form the
 * same way and hand a typed value to TConfig::Escribir or EscribirVar; ParseContador is the
 * lenient parse behind Contador properties.
 */
#include "framework/uGral.Propiedades.h"

#include "foundation/Kavro.Strings.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace gral {
namespace {

// A Propiedad whose rule does not match the reader or writer called is a programming error, so it
// raises std::logic_error naming the key, unlike bad stored text, which raises EConfigConversion.
[[noreturn]] void reglaEquivocada(const Propiedad& p)
{
    throw std::logic_error(std::string("regla de configuracion equivocada para ") + p.clave);
}

// A property with a null category takes the section passed in; the warehouse properties, for
// example, are read under whatever category TConfigAlmacenMP holds in FCategoria.
QString categoriaDe(const Propiedad& p, const QString& seccion)
{
    return p.categoria ? QString::fromLatin1(p.categoria) : seccion;
}

// Raw row text with no conversion; only leerTexto uses it.
QString leerCrudo(TConfig& c, const Propiedad& p, const QString& seccion = {})
{
    return textoDe(c.Leer(categoriaDe(p, seccion), QString::fromLatin1(p.clave)));
}

// Whole number of a decimal text, the fraction rounded away; nullopt when out of [minimo, maximo].
std::optional<qint64> enteroDe(const Decimal& d, qint64 minimo, qint64 maximo)
{
    // The fraction is rounded half to even before the range check: "2.5" stays 2, "3.5" becomes 4,
    // "2.51" becomes 3. A round-up past the largest quint64 cannot be represented, so it fails.
    quint64 magnitud = d.entero;
    if (redondeaArriba(d.fraccion, 0, magnitud & 1)) {
        if (magnitud == std::numeric_limits<quint64>::max())
            return std::nullopt;
        ++magnitud;
    }
    if (d.negativo) {
        // The negative limit is built as -(minimo+1)+1 so negating minimo itself never overflows:
        // for the qint32 minimum it is 2147483648, so "-2147483648" passes and "-2147483649" does
        // not.
        if (magnitud > quint64(-(minimo + 1)) + 1)
            return std::nullopt;
        // The unsigned negation wraps to the two's-complement value, so a magnitude of 2^63 gives
        // the qint64 minimum.
        return magnitud == 0 ? 0 : qint64(0 - magnitud);
    }
    if (magnitud > quint64(maximo))
        return std::nullopt;
    return qint64(magnitud);
}

[[noreturn]] void errorConversion(const QString& categoria, const QString& clave, const QString& texto,
                                  const QString& tipo)
{
    throw EConfigConversion(
        QStringLiteral("El valor de configuración (%1: %2) \"%3\" no se puede convertir a %4")
            .arg(categoria, clave, texto, tipo));
}

// Fetches the row once and keeps the resolved category and raw text, so every conversion and its
// error message use the same values. It holds references to the config and property, so it lives
// only inside one reader call.
struct Lector {
    TConfig& config;
    const Propiedad& p;
    QString categoria;
    QString texto;

    Lector(TConfig& c, const Propiedad& prop, const QString& seccion = {})
        : config(c), p(prop), categoria(categoriaDe(prop, seccion)),
          texto(textoDe(c.Leer(categoria, QString::fromLatin1(prop.clave))))
    {
    }

    [[noreturn]] void falla(const char* tipo) const
    {
        errorConversion(categoria, QString::fromLatin1(p.clave), texto, QString::fromUtf8(tipo));
    }

    // A parse failure and a value outside [minimo, maximo] end in the same conversion error; e.g.
    // "2147483648" under the 32-bit bounds fails.
    qint64 entero(qint64 minimo, qint64 maximo) const
    {
        if (const auto d = parseDecimal(texto))
            if (const auto v = enteroDe(*d, minimo, maximo))
                return *v;
        falla("número entero");
    }

    double real() const
    {
        if (parseDecimal(texto)) {
            QString s = texto.trimmed();
            s.replace(u',', u'.');
            bool ok = false;
            const double v = QLocale::c().toDouble(s, &ok);
            // Infinite or NaN results are refused as well.
            if (ok && std::isfinite(v))
                return v;
        }
        falla("número");
    }
};

} // namespace

QString textoDe(const QVariant& v)
{
    // A null value reads as empty text; leerTexto returns that as is, the decimal-based readers
    // reject it, and ParseContador reads it as 0.
    return v.isNull() ? QString(QLatin1String("")) : v.toString();
}

std::optional<Decimal> parseDecimal(QStringView texto)
{
    // Surrounding blanks are dropped. A lone sign, a lone separator or any leftover character such
    // as an exponent makes the whole text invalid, while "5." and ".5" are both accepted.
    const QStringView s = texto.trimmed();
    qsizetype i = 0;
    Decimal d;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        d.negativo = s[i++] == u'-';
    bool digitos = false;
    // Only ASCII digits count, since isDigit alone also accepts other Unicode digits. The check
    // before each step refuses a whole part above the largest quint64 instead of letting it wrap.
    for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i) {
        const quint64 digito = s[i].unicode() - u'0';
        if (d.entero > (std::numeric_limits<quint64>::max() - digito) / 10)
            return std::nullopt;
        d.entero = d.entero * 10 + digito;
        digitos = true;
    }
    if (i < s.size() && (s[i] == u'.' || s[i] == u',')) {
        for (++i; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i) {
            // Fraction digits are kept as text with no length limit, so rounding can inspect every
            // digit without floating point.
            d.fraccion += s[i];
            digitos = true;
        }
    }
    if (!digitos || i != s.size())
        return std::nullopt;
    return d;
}

bool redondeaArriba(const QString& fraccion, qsizetype desde, bool ultimoImpar)
{
    // desde is the index of the first dropped digit; with nothing to drop there is nothing to
    // round.
    if (desde >= fraccion.size())
        return false;
    const char16_t primero = fraccion[desde].unicode();
    if (primero != u'5')
        return primero > u'5';
    // A leading 5 rounds up if any later digit is non-zero ("51" rounds up, "500" is a tie). An
    // exact tie goes to the even neighbour, so it rounds up only when the kept digit is odd.
    for (qsizetype k = desde + 1; k < fraccion.size(); ++k)
        if (fraccion[k] != u'0')
            return true;
    return ultimoImpar;
}

QString leerTexto(TConfig& c, const Propiedad& p)
{
    if (p.lectura != Lectura::Texto)
        reglaEquivocada(p);
    return leerCrudo(c, p);
}

qint64 leerEntero(TConfig& c, const Propiedad& p, const QString& seccion)
{
    // Entero keeps the 32-bit range even though the result is 64-bit, so callers may narrow it to
    // qint32 without loss.
    const Lector l(c, p, seccion);
    switch (p.lectura) {
    case Lectura::Entero:
        return l.entero(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case Lectura::Int64:
        return l.entero(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    default:
        reglaEquivocada(p);
    }
}

quint64 leerSinSigno(TConfig& c, const Propiedad& p)
{
    const Lector l(c, p);
    switch (p.lectura) {
    case Lectura::Contador:
        // Counters use the lenient parse, which returns 0 or a partial value instead of raising.
        return ParseContador(l.texto);
    case Lectura::UInt64:
        if (const auto d = parseDecimal(l.texto)) {
            quint64 v = d->entero;
            // Uses the same half-to-even rule as the signed readers: "7.5" reads as 8 and "6.5" as
            // 6.
            const bool arriba = redondeaArriba(d->fraccion, 0, v & 1);
            // Negative zero (after rounding) is still zero; any other negative is not an unsigned number.
            if (d->negativo ? (v == 0 && !arriba) : !(arriba && v == std::numeric_limits<quint64>::max()))
                return d->negativo ? 0 : v + (arriba ? 1 : 0);
        }
        // Reached for text parseDecimal refuses, for a negative that does not round to zero, and
        // for a round-up past the largest quint64.
        l.falla("número entero sin signo");
    default:
        reglaEquivocada(p);
    }
}

double leerReal(TConfig& c, const Propiedad& p)
{
    if (p.lectura != Lectura::Real)
        reglaEquivocada(p);
    return Lector(c, p).real();
}

bool leerLogico(TConfig& c, const Propiedad& p, const QString& seccion)
{
    const Lector l(c, p, seccion);
    switch (p.lectura) {
    case Lectura::IgualUno:
        // Exact comparison with no trimming or case folding, so " 1" reads as false.
        return l.texto == u"1";
    case Lectura::UnoOSi: {
        // Case is folded but blanks are not trimmed, so "SI" is true and "si " is false.
        const QString t = l.texto.toLower();
        return t == u"1" || t == u"si";
    }
    case Lectura::IgualTrue:
        return l.texto.toLower() == u"true";
    case Lectura::BooleanoVariant: {
        // Unlike the other boolean rules, this one trims and raises on unknown text. Numbers go
        // through real(), so "0.0" is false and "-2" is true.
        const QString t = l.texto.trimmed().toLower();
        if (t == u"true")
            return true;
        if (t == u"false")
            return false;
        if (parseDecimal(l.texto))
            return l.real() != 0;
        l.falla("valor lógico");
    }
    default:
        reglaEquivocada(p);
    }
}

void escribirTexto(TConfig& c, const Propiedad& p, const QString& valor)
{
    if (p.escritura != Escritura::Texto)
        reglaEquivocada(p);
    c.Escribir(QString::fromLatin1(p.categoria), QString::fromLatin1(p.clave), valor);
}

void escribirSinSigno(TConfig& c, const Propiedad& p, quint64 valor)
{
    if (p.escritura != Escritura::SinSigno)
        reglaEquivocada(p);
    c.Escribir(QString::fromLatin1(p.categoria), QString::fromLatin1(p.clave), valor);
}

// Ids and versions: a negative value is kept as itself rather than widened to a huge unsigned number that its
// own getter would refuse, and ids are whole numbers, since an id past the currency range must survive.
void escribirEntero(TConfig& c, const Propiedad& p, qint64 valor, const QString& seccion)
{
    const QString categoria = categoriaDe(p, seccion);
    const QString clave = QString::fromLatin1(p.clave);
    switch (p.escritura) {
    case Escritura::SinSigno:
        // Non-negative values take the unsigned path like other SinSigno values; version 3 is
        // written as quint64 3, while -1 is written as qint64 -1.
        if (valor >= 0)
            c.Escribir(categoria, clave, quint64(valor));
        else
            c.EscribirVar(categoria, clave, QVariant(valor));
        return;
    case Escritura::Moneda:
        c.EscribirVar(categoria, clave, QVariant(valor));
        return;
    default:
        reglaEquivocada(p);
    }
}

// To four decimals, ties to even; the store writes the amount with '.' whatever the workstation's locale.
void escribirReal(TConfig& c, const Propiedad& p, double valor)
{
    if (p.escritura != Escritura::Moneda)
        reglaEquivocada(p);
    c.Escribir(QString::fromLatin1(p.categoria), QString::fromLatin1(p.clave),
               zv::Currency::fromDouble(valor));
}

void escribirLogico(TConfig& c, const Propiedad& p, bool valor, const QString& seccion)
{
    const QString categoria = categoriaDe(p, seccion);
    const QString clave = QString::fromLatin1(p.clave);
    switch (p.escritura) {
    case Escritura::Booleano:
        c.Escribir(categoria, clave, valor);
        return;
    // Writers pair with readers: UnoCero's "1" is what UnoOSi accepts, and TrueFalse's "True"
    // matches IgualTrue, which folds case.
    case Escritura::UnoCero:
        c.Escribir(categoria, clave, valor ? QStringLiteral("1") : QStringLiteral("0"));
        return;
    case Escritura::TrueFalse:
        c.Escribir(categoria, clave, valor ? QStringLiteral("True") : QStringLiteral("False"));
        return;
    case Escritura::SinSigno:
        c.Escribir(categoria, clave, quint64(valor ? 1 : 0));
        return;
    default:
        reglaEquivocada(p);
    }
}

qint64 nuevoFolio(TConfig& c, const Propiedad& p)
{
    // The ceiling passed is the qint64 maximum, matching the signed return type.
    return qint64(c.SiguienteNumero(QString::fromLatin1(p.categoria), QString::fromLatin1(p.clave),
                                    quint64(std::numeric_limits<qint64>::max())));
}

QVariant nuevoCodigo(TConfig& c, const Propiedad& p, bool ACerosAntes)
{
    // Codes get the full unsigned range as ceiling. With ACerosAntes the number becomes decimal
    // text passed through KavroStrings.Ceros with 5; otherwise it goes back as the unsigned value
    // in a QVariant.
    const quint64 n = c.SiguienteNumero(QString::fromLatin1(p.categoria), QString::fromLatin1(p.clave),
                                        std::numeric_limits<quint64>::max());
    if (ACerosAntes)
        return KavroStrings.Ceros(QString::number(n), 5, false);
    return QVariant::fromValue(n);
}

} // namespace gral

quint64 ParseContador(QStringView ATexto)
{
    qsizetype i = 0;
    const qsizetype n = ATexto.size();
    // Only spaces are skipped, not tabs. Text after the digits is ignored rather than refused, so
    // "12abc" reads as 12.
    while (i < n && ATexto[i] == u' ')
        ++i;
    bool negativo = false;
    if (i < n && (ATexto[i] == u'+' || ATexto[i] == u'-'))
        negativo = ATexto[i++] == u'-';
    // Hex is chosen by a '$', 'x' or '0x' prefix after the sign, in either case: "$1F" and "0x1f"
    // both give 31.
    unsigned base = 10;
    if (i < n && ATexto[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < n && (ATexto[i] == u'x' || ATexto[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && ATexto[i] == u'0' && (ATexto[i + 1] == u'x' || ATexto[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    quint64 valor = 0;
    for (; i < n; ++i) {
        const char16_t c = ATexto[i].unicode();
        unsigned digito;
        if (c >= u'0' && c <= u'9')
            digito = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digito = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digito = c - u'A' + 10;
        else
            break;
        // A negative counter with any non-zero digit reads as 0; "-0" is 0 as well.
        if (negativo && digito != 0)
            return 0;
        // On overflow parsing stops and the digits read so far are kept; "18446744073709551616"
        // yields 1844674407370955161.
        if (valor > (std::numeric_limits<quint64>::max() - digito) / base)
            break;
        valor = valor * base + digito;
    }
    return valor;
}
