/*
 * Formats Qt values and Currency for GoogleTest failure messages. Strings are quoted with
 * invisible characters escaped, and dates and times are in ISO form. A QVariant prints as its type
 * name followed by its value, printed by the matching printer or by QDebug. Invalid and null
 * values get labels of their own, so they cannot be mistaken for empty ones.
 */
#include "support/Printers.h"

#include "platform/data/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QString>
#include <QTime>
#include <QVariant>

#include <ostream>

namespace {

// In quotes, as UTF-8, with quotes, backslashes and control characters escaped: a trailing space or a
// stray carriage return shows in a failure, and Spanish text stays readable.
void printQuoted(QStringView s, std::ostream* os)
{
    // Example: a, tab, b, space prints as "a\tb " with a backslash and t, so both the tab and the
    // trailing space show.
    static const QHash<char16_t, QString> escapes{{u'"', QStringLiteral("\\\"")},
                                                  {u'\\', QStringLiteral("\\\\")},
                                                  {u'\n', QStringLiteral("\\n")},
                                                  {u'\r', QStringLiteral("\\r")},
                                                  {u'\t', QStringLiteral("\\t")}};
    QString text = QStringLiteral("\"");
    for (const QChar c : s) {
        if (const auto e = escapes.constFind(c.unicode()); e != escapes.cend())
            text += *e;
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Format)
            text += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            text += c;
    }
    text += u'"';
    *os << text.toStdString();
}

} // namespace

void PrintTo(const QString& s, std::ostream* os)
{
    // A null string prints QString() while an empty one prints "", so the two are told apart in a
    // failure.
    if (s.isNull())
        *os << "QString()";
    else
        printQuoted(s, os);
}

void PrintTo(QStringView s, std::ostream* os)
{
    printQuoted(s, os);
}

void PrintTo(const QByteArray& b, std::ostream* os)
{
    QString text;
    QDebug(&text) << b;
    *os << text.toStdString();
}

void PrintTo(QChar c, std::ostream* os)
{
    *os << '\'';
    // A character prints as '"a"': the escaped, double-quoted form inside single quotes.
    printQuoted(QStringView(&c, 1), os);
    *os << '\'';
}

void PrintTo(const QVariant& v, std::ostream* os)
{
    if (!v.isValid()) {
        *os << "QVariant()";
        return;
    }
    *os << "QVariant(" << v.typeName() << ", ";
    switch (v.metaType().id()) {
    case QMetaType::QString:
        PrintTo(v.toString(), os);
        break;
    case QMetaType::QDate:
        PrintTo(v.toDate(), os);
        break;
    case QMetaType::QTime:
        PrintTo(v.toTime(), os);
        break;
    case QMetaType::QDateTime:
        PrintTo(v.toDateTime(), os);
        break;
    default:
        // Currency is checked here rather than as a case because its type id is not a constant a
        // case label can use.
        if (v.metaType() == QMetaType::fromType<zv::Currency>()) {
            zv::PrintTo(v.value<zv::Currency>(), os);
        } else if (v.isNull()) {
            *os << "null";
        } else {
            // QDebug knows the rest (numbers, lists, maps, byte arrays).
            QString text;
            QDebug(&text).nospace().noquote() << v;
            // QDebug writes the type name before the first comma; for a text like QVariant(int,
            // 5), what follows it, without the closing parenthesis and trimmed, is 5.
            const qsizetype open = text.indexOf(u',');
            *os << (open >= 0 ? text.mid(open + 1).chopped(1).trimmed() : text).toStdString();
        }
    }
    *os << ')';
}

void PrintTo(const QDate& d, std::ostream* os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("QDate(invalid)"));
}

void PrintTo(const QTime& t, std::ostream* os)
{
    *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString() : std::string("QTime(invalid)"));
}

void PrintTo(const QDateTime& dt, std::ostream* os)
{
    *os << (dt.isValid() ? dt.toString(Qt::ISODateWithMs).toStdString() : std::string("QDateTime(invalid)"));
}

namespace zv {

void PrintTo(const Currency& c, std::ostream* os)
{
    *os << c.toString().toStdString();
}

} // namespace zv
