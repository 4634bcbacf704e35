/*
 * A printf-style formatter that checks the kind of each argument. format reads
 * "%[-][width][.precision]type" specifiers from left to right and takes the next value for each
 * one; the type letter, in either case, picks the conversion. A specifier with no value left, an
 * unknown letter or a value of the wrong kind raises EFormatError through bad. Values left over
 * when the pattern ends are ignored.
 */
#include "platform/data/MessageFormat.h"
#include "platform/data/VariantKinds.h"

#include <QLocale>

namespace zv {

namespace {

[[noreturn]] void bad(const QString& especificador)
{
    // The message shows the specifier as written, so it can be found in the pattern.
    throw EFormatError(
        QStringLiteral("El formato '%1' no es válido o no corresponde a su argumento").arg(especificador));
}

bool isNumber(const QVariant& v)
{
    return data::isInteger(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isText(const QVariant& v)
{
    // Only string, byte-array and character variants count as text, so "%s" refuses numbers.
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray ||
           v.typeId() == QMetaType::QChar || v.typeId() == QMetaType::Char;
}

// Thousands separated with ',' and '.' for decimals, whatever the machine's locale.
QString withThousands(double value, int decimals)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', decimals);
}

} // namespace

QString format(const QString& pattern, const QVariantList& values)
{
    QString out;
    out.reserve(pattern.size() + 16);
    qsizetype next = 0;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        const qsizetype start = i;
        // "%%" writes one percent sign and takes no value.
        if (i + 1 < n && pattern[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        ++i;
        bool left = false;
        if (i < n && pattern[i] == u'-') {
            left = true;
            ++i;
        }
        int width = 0;
        while (i < n && pattern[i].isDigit())
            width = width * 10 + pattern[i++].digitValue();
        int precision = -1;
        if (i < n && pattern[i] == u'.') {
            ++i;
            precision = 0;
            while (i < n && pattern[i].isDigit())
                precision = precision * 10 + pattern[i++].digitValue();
        }
        // A pattern that ends inside a specifier is refused, and the message shows the rest of the
        // pattern.
        if (i >= n)
            bad(pattern.mid(start));
        const QChar type = pattern[i].toLower();
        const QString especificador = pattern.mid(start, i - start + 1);
        if (next >= values.size())
            bad(especificador);
        const QVariant& v = values[next++];
        QString piece;
        switch (type.unicode()) {
        case 'd':
        case 'u':
            if (!data::isInteger(v))
                bad(especificador);
            piece = QString::number(v.toLongLong());
            // Precision pads integers with zeros: "%.4d" with 42 gives "0042".
            if (precision > 0 && piece.size() < precision)
                piece = piece.rightJustified(precision, u'0');
            break;
        case 'x':
            if (!data::isInteger(v))
                bad(especificador);
            // Uppercase hex, with no prefix.
            piece = QString::number(v.toULongLong(), 16).toUpper();
            if (precision > 0)
                piece = piece.rightJustified(precision, u'0');
            break;
        case 's':
            if (!isText(v))
                bad(especificador);
            piece = v.toString();
            // For text, precision is a maximum length: "%.3s" with "abcdef" gives "abc".
            if (precision >= 0)
                piece.truncate(precision);
            break;
        case 'f':
        case 'e':
        case 'g':
            if (!isNumber(v))
                bad(especificador);
            // Without a precision, f and e use two decimals and g uses fifteen significant digits.
            piece = QString::number(v.toDouble(), type.toLatin1(),
                                    precision < 0 ? (type == u'g' ? 15 : 2) : precision);
            break;
        case 'n':
        case 'm':
            if (!isNumber(v))
                bad(especificador);
            piece = withThousands(v.toDouble(), precision < 0 ? 2 : precision);
            // "%m" is "%n" with a "$" in front, added before padding: 1234.5 gives "$1,234.50".
            if (type == u'm')
                piece = QStringLiteral("$") + piece;
            break;
        default:
            bad(especificador);
        }
        // Width pads with spaces, on the right when '-' was given, and never cuts a longer piece.
        if (piece.size() < width)
            piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
    }
    return out;
}

} // namespace zv
