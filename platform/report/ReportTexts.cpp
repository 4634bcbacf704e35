/*
 * Turns the text of report objects into printed strings. splitText cuts a text into literal runs
 * and bracketed expressions, and evaluateExpression resolves each one as a system value, a field
 * of the row a dataset is on, an aggregate or a variable, then formats it with formatValue.
 * Aggregates go through three steps: checkAggregates rejects bad flags or bands before anything
 * prints, registerAggregates creates one accumulator per aggregate of the page, keyed by object
 * and expression, and accumulate and resetAfter feed and clear them as rows and bands print.
 * Anything that cannot be evaluated prints empty and is recorded once through warn.
 */
#include "platform/report/ReportEngine.h"

#include "platform/data/Formats.h"
#include "platform/data/VariantKinds.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace zv::report {

namespace {

// `Dataset."Field"` or `<Dataset."Field">`; dataset names may hold spaces.
bool parseFieldRef(const QString& text, FieldRef& out)
{
    // Capture 1 is the dataset, trimmed by the surrounding \s* because it is lazy, and capture 2
    // is the field inside the quotes. For `<Ventas Mes."Total">` this gives dataset "Ventas Mes"
    // and field "Total".
    static const QRegularExpression re(
        QStringLiteral(R"x(^\s*<?\s*([^"<>\[\]]+?)\s*\.\s*"([^"]+)"\s*>?\s*$)x"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    out = {m.captured(1), m.captured(2)};
    return true;
}

// `NAME(a, b, c)`: the name and the arguments, split at the commas outside quotes, brackets and
// parentheses. False when the text is not one such call.
bool splitCall(const QString& text, QString& name, QStringList& args)
{
    // The name may hold only letters and is upper-cased below, so `sum(` and `SUM(` match alike.
    // The scan starts right after the opening parenthesis.
    static const QRegularExpression head(QStringLiteral(R"(^\s*([A-Za-z]+)\s*\()"));
    const auto m = head.match(text);
    if (!m.hasMatch())
        return false;
    name = m.captured(1).toUpper();
    args.clear();
    int depth = 0;
    QChar quote;
    QString arg;
    // Quotes hide every bracket and comma, and each opening bracket raises depth until its closer
    // lowers it. So `SUM(<Ventas."Total">, Datos)` yields the arguments `<Ventas."Total">` and
    // `Datos`. A `]` or `>` with no opener is kept as text.
    for (qsizetype i = m.capturedEnd(); i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(' || c == u'[' || c == u'<') {
            ++depth;
        } else if ((c == u')' || c == u']' || c == u'>') && depth > 0) {
            --depth;
        } else if (c == u')') {
            // This is the call's own closing parenthesis. The last argument is kept even when
            // empty, so `COUNT()` gives one empty argument and a true result always has at least
            // one. Anything after it other than spaces means the text is not a single call.
            args << arg.trimmed();
            return text.mid(i + 1).trimmed().isEmpty();
        } else if (c == u',' && depth == 0) {
            args << std::exchange(arg, {}).trimmed();
            continue;
        }
        arg += c;
    }
    // The text ended before the call's closing parenthesis.
    return false;
}

bool isBandName(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*$)"));
    return re.match(text).hasMatch();
}

// SUM, AVG, MIN and MAX of a field, COUNT of a band's rows; the band and the designer's flags may follow.
// False when the text is no such aggregate.
bool parseAggregate(const QString& text, AggregateRef& out)
{
    QString name;
    QStringList args;
    if (!splitCall(text, name, args))
        return false;
    AggregateRef ref;
    // Position of the band argument: 0 for COUNT, or 1 after the field for the others. The flags
    // come right after the band.
    qsizetype bandAt = 1;
    if (name == u"COUNT") {
        ref.kind = AggregateKind::Count;
        bandAt = 0;
    } else if (name == u"SUM" || name == u"AVG" || name == u"MIN" || name == u"MAX") {
        ref.kind = name == u"SUM"   ? AggregateKind::Sum
                   : name == u"AVG" ? AggregateKind::Avg
                   : name == u"MIN" ? AggregateKind::Min
                                    : AggregateKind::Max;
        // args[0] always exists here, because a successful splitCall yields at least one argument.
        if (!parseFieldRef(args[0], ref.field))
            return false;
    } else {
        return false;
    }
    // At most the band and the flags may follow, and COUNT() with nothing inside is rejected.
    if (args.size() > bandAt + 2 || (ref.kind == AggregateKind::Count && args[0].isEmpty()))
        return false;
    if (args.size() > bandAt) {
        ref.band = args[bandAt];
        if (!isBandName(ref.band))
            return false;
    }
    if (args.size() > bandAt + 1) {
        ref.flagsText = args[bandAt + 1];
        bool ok = false;
        ref.flags = ref.flagsText.toInt(&ok);
        // Flags that are not a whole number become -1, which checkAggregates reports and which
        // stops the report.
        if (!ok)
            ref.flags = -1;
    }
    out = ref;
    return true;
}

// The pieces of a text: literal runs and the expressions between the object's brackets.
struct Piece {
    QString text;
    bool expression = false;
};

std::vector<Piece> splitText(const QString& text, const QString& open, const QString& close)
{
    std::vector<Piece> out;
    QString literal;
    qsizetype i = 0;
    // Single-character brackets nest and skip quoted text, so `[IIF([a]>0, 'x]', 'y')]` stays one
    // expression. Longer brackets end at the first closing string found, with no nesting or
    // quotes.
    const bool nests = open.size() == 1 && close.size() == 1;
    while (i < text.size()) {
        if (!QStringView(text).mid(i).startsWith(open)) {
            literal += text[i++];
            continue;
        }
        qsizetype j = i + open.size();
        if (nests) {
            int depth = 1;
            QChar quote;
            for (; j < text.size(); ++j) {
                const QChar c = text[j];
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == u'\'' || c == u'"') {
                    quote = c;
                } else if (c == open[0]) {
                    ++depth;
                } else if (c == close[0] && --depth == 0) {
                    break;
                }
            }
        } else {
            j = text.indexOf(close, j);
            if (j < 0)
                j = text.size();
        }
        if (j >= text.size()) { // no closing bracket: the rest is text
            literal += text.mid(i);
            break;
        }
        if (!literal.isEmpty())
            out.push_back({std::exchange(literal, {}), false});
        // The expression is stored without its brackets, and empty brackets still give an empty
        // expression piece.
        out.push_back({text.mid(i + open.size(), j - i - open.size()), true});
        i = j + close.size();
    }
    if (!literal.isEmpty())
        out.push_back({literal, false});
    return out;
}

// `expression #n%2,2f`: the expression with a display format of its own.
bool splitInlineFormat(QString& expression, DisplayFormat& format)
{
    // The greedy `(.*\S)` puts the split at the last ` #n`, ` #d` or ` #b`. So `<V."Total">
    // #n%2,2f` gives the expression `<V."Total">` and the format `%2,2f`.
    static const QRegularExpression re(QStringLiteral(R"(^(.*\S)\s+#([nNdDbB])(.*)$)"));
    const auto m = re.match(expression);
    if (!m.hasMatch())
        return false;
    const QChar kind = m.captured(2).toLower().front();
    // The inline format replaces the object's whole format, separators included, and not just its
    // kind.
    format = DisplayFormat();
    format.kind = kind == u'n'   ? FormatKind::Numeric
                  : kind == u'd' ? FormatKind::DateTime
                                 : FormatKind::Boolean;
    format.format = m.captured(3).trimmed();
    // "%2,2f" asks for a decimal comma.
    if (format.kind == FormatKind::Numeric &&
        QRegularExpression(QStringLiteral(R"(%\d*,\d+)")).match(format.format).hasMatch()) {
        format.decimalSeparator = u',';
        format.thousandSeparator = u'.';
    }
    expression = m.captured(1);
    return true;
}

// Only currency, integer and floating values can count as zero. Text, dates and null values never
// do, so hideZeros still prints them.
bool isZero(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().isZero();
    if (zv::data::isInteger(v))
        return v.toLongLong() == 0;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble() == 0;
    default:
        return false;
    }
}

} // namespace

// `plain` is the caller's own text for the value. It is returned whenever the format does not
// apply: null values, the Text kind, values that do not convert, and masks with neither 0 nor #.
QString formatValue(const QVariant& value, const DisplayFormat& format, const QString& plain)
{
    if (value.isNull() || !value.isValid())
        return plain;
    switch (format.kind) {
    case FormatKind::Text:
        return plain;
    case FormatKind::Boolean: {
        const QStringList words = format.format.split(u',');
        // A string counts as true unless it is empty or "0". A format such as "Sí,No" gives the
        // first word for true and the second for false; with fewer than two words the result falls
        // back to True or False.
        const bool b = value.typeId() == QMetaType::QString
                           ? !value.toString().isEmpty() && value.toString() != u"0"
                           : value.toBool();
        if (words.size() < 2)
            return b ? QStringLiteral("True") : QStringLiteral("False");
        return b ? words[0] : words[1];
    }
    case FormatKind::DateTime: {
        QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return plain;
        return zv::data::Formats::formatDateTime(dt, format.format.isEmpty() ? QStringLiteral("dd/mm/yyyy")
                                                                             : format.format);
    }
    case FormatKind::Numeric:
        break;
    }
    const bool isCurrency = value.metaType() == QMetaType::fromType<Currency>();
    // Currency and integer values are formatted through Currency to keep their exact digits. Any
    // other value must convert to double, or the plain text prints instead.
    const bool exact =
        isCurrency || value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
    if (!exact) {
        bool ok = false;
        value.toDouble(&ok);
        if (!ok)
            return plain;
    }
    // Formats the value with the mask, then maps each '.' to the format's decimal separator and
    // each ',' to its thousands separator. Both swaps happen in one pass, so one replacement
    // cannot feed the other.
    auto number = [&](const QString& mask) {
        QString n =
            exact ? zv::data::Formats::formatNumber(
                        isCurrency ? value.value<Currency>() : Currency::fromInt(value.toLongLong()), mask)
                  : zv::data::Formats::formatNumber(value.toDouble(), mask);
        // The template's separators replace the es-MX ones.
        for (QChar& c : n)
            c = c == u'.' ? format.decimalSeparator : c == u',' ? format.thousandSeparator : c;
        return n;
    };
    // Reads a printf-like spec: digits after '.' or ',' set the decimals and the letter sets the
    // kind. For "%.2n" the mask is "#,##0.00", so 1234.5 becomes 1,234.50 before the separators
    // are mapped. "%d" uses "0" with no decimals, and "%m" puts a dollar sign after any minus.
    static const QRegularExpression numerico(QStringLiteral(R"(%-?(\d*)(?:[.,](\d+))?([dfnmgeDFNMGE]))"));
    const auto m = numerico.match(format.format);
    if (!m.hasMatch()) {
        // A picture mask as the designer's FormatFloat takes it: "#,##0.00", ",0.00##", "#000".
        if (format.format.contains(u'0') || format.format.contains(u'#'))
            return number(format.format);
        return plain;
    }
    const QChar kind = m.captured(3).toLower().front();
    const bool hasPrecision = !m.captured(2).isEmpty();
    // Decimals default to 2 and are held within 0 to 4, so "%.6f" prints four.
    const int precision = std::clamp(hasPrecision ? m.captured(2).toInt() : 2, 0, 4);
    QString body;
    if (kind == u'g' || kind == u'e') {
        // g and e print up to 15 significant digits, with no mask and no separator mapping.
        body = QString::number(value.toDouble(), 'g', 15);
    } else {
        QString mask = kind == u'f' || kind == u'd' ? QStringLiteral("0") : QStringLiteral("#,##0");
        const int decimals = kind == u'd' ? 0 : precision;
        if (decimals > 0)
            mask += u'.' + QString(decimals, u'0');
        body = number(mask);
        if (kind == u'm')
            body = body.startsWith(u'-') ? QStringLiteral("-$") + body.mid(1) : u'$' + body;
    }
    // Only the matched spec is replaced, so the text around it stays: "Total %.2n MXN" keeps both
    // of its words.
    QString out = format.format;
    out.replace(m.capturedStart(), m.capturedLength(), body);
    return out;
}

// `value` ends up holding the value of the last expression in the text, because each evaluation
// clears it first.
QString Engine::evaluateText(const ReportObject& o, const Band& band, QVariant* value)
{
    QString out;
    int index = 0;
    for (const Piece& p : splitText(o.text, o.openBracket, o.closeBracket)) {
        if (!p.expression) {
            out += p.text;
            continue;
        }
        // Each expression may have a format of its own, in the order they are written.
        const DisplayFormat* f = &o.displayFormat;
        // An entry in formats counts only when it sets a kind other than Text or a format string;
        // otherwise the object's own format applies. index advances for every expression, so the
        // n-th bracket takes the n-th entry.
        if (size_t(index) < o.formats.size() &&
            (o.formats[size_t(index)].kind != FormatKind::Text || !o.formats[size_t(index)].format.isEmpty()))
            f = &o.formats[size_t(index)];
        ++index;
        QString expression = p.text;
        out += evaluateExpression(expression, &o, *f, band.name, value);
    }
    return out;
}

QString Engine::evaluateExpression(QString e, const ReportObject* owner, const DisplayFormat& objectFormat,
                                   const QString& where, QVariant* value)
{
    // Callers that pass no value still have one written, into a local.
    QVariant ignored;
    QVariant& v = value ? *value : ignored;
    v = QVariant();
    DisplayFormat inlineFormat;
    // A ` #x...` suffix overrides the object's format for this expression only.
    const DisplayFormat& fmt = splitInlineFormat(e, inlineFormat) ? inlineFormat : objectFormat;
    e = e.trimmed();
    auto is = [&](const char* name) { return e.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Page#") || is("Page")) {
        v = qint64(out_->pages.size());
        return QString::number(out_->pages.size());
    }
    // Only a mark prints here. Engine::run replaces it with the page count once every page exists,
    // and then measures the line again.
    if (is("TotalPages#") || is("TotalPages"))
        return QString(TotalPagesMark);
    // This is the innermost block's counter of printed rows, and it is 0 outside any data band.
    if (is("Line#") || is("Line")) {
        v = qint64(line_.empty() ? 0 : line_.back());
        return formatValue(v, fmt, QString::number(line_.empty() ? 0 : line_.back()));
    }
    // now_ is fixed when the engine is built, so every page shows the same moment.
    if (is("Date") || is("Time") || is("Now"))
        v = now_;
    if (is("Date"))
        return formatValue(now_, fmt, zv::data::Formats::formatDateTime(now_, QStringLiteral("dd/mm/yyyy")));
    if (is("Time"))
        return formatValue(now_, fmt, zv::data::Formats::formatDateTime(now_, QStringLiteral("hh:nn:ss")));
    if (is("Now"))
        return formatValue(now_, fmt,
                           zv::data::Formats::formatDateTime(now_, QStringLiteral("dd/mm/yyyy hh:nn:ss")));
    FieldRef f;
    if (parseFieldRef(e, f)) {
        int row = -1;
        const ReportData* data = rowOf(f.dataset, &row);
        const int field = data ? data->fieldIndex(f.field) : -1;
        // A missing field warns once and prints empty. A dataset with no current row prints empty
        // without a warning.
        if (field < 0) {
            warn(QStringLiteral("El campo %1.\"%2\" no existe: se imprime vacío").arg(f.dataset, f.field));
            return {};
        }
        if (row < 0)
            return {};
        v = data->value(row, field);
        if (owner && owner->hideZeros && isZero(v))
            return {};
        return formatValue(v, fmt, data->text(row, field));
    }
    AggregateRef sum;
    // Only objects have accumulators, and the key is the object's address plus the expression. An
    // aggregate with no accumulator registered for this page prints empty.
    if (owner && parseAggregate(e, sum)) {
        const auto acc = accumulators_.find(aggregateKey(owner, e));
        if (acc == accumulators_.end())
            return {};
        v = acc->value();
        if (owner->hideZeros && isZero(v))
            return {};
        return formatValue(v, fmt, zv::data::Formats::plainText(v));
    }
    if (const Report::Variable* var = r_.findVariable(e)) {
        // A value typed by the program prints as it is, without the display format.
        if (var->typed) {
            v = var->value;
            return var->value;
        }
        bool literal = false;
        v = variableValue(*var, &literal);
        // Only a variable whose template value is empty or a single literal is printed. Anything
        // else would need evaluation, which the engine does not do.
        if (!literal) {
            warn(QStringLiteral("La variable %1 es una expresión y no se evalúa: se imprime vacía")
                     .arg(var->name));
            return {};
        }
        return formatValue(v, fmt, zv::data::Formats::plainText(v));
    }
    warn(QStringLiteral("%1: la expresión [%2] no se evalúa y se imprime vacía")
             .arg(owner ? QStringLiteral("El texto %1").arg(owner->name)
                        : QStringLiteral("La banda %1").arg(where),
                  e));
    return {};
}

// The inline format is stripped and the rest trimmed. This way the key made at registration from
// the raw bracket text matches the key looked up with the already-stripped expression.
QString Engine::aggregateKey(const ReportObject* o, const QString& expression)
{
    QString e = expression;
    DisplayFormat ignored;
    splitInlineFormat(e, ignored);
    return QString::number(quintptr(o), 16) + u'|' + e.trimmed();
}

// The data band an aggregate without a band name counts: that of the footer holding it, else the
// first one.
const Band* Engine::defaultDataBand(const Band& holder, const PageLayout& l) const
{
    // Searches nested detail blocks depth first. A group header counts too, so a group's header
    // and its footer total the same data band.
    std::function<const Band*(const std::deque<Block>&)> find =
        [&](const std::deque<Block>& blocks) -> const Band* {
        for (const Block& b : blocks) {
            if (b.footer == &holder)
                return b.data;
            for (const Group& g : b.groups)
                if (g.footer == &holder || g.header == &holder)
                    return b.data;
            if (const Band* d = find(b.details))
                return d;
        }
        return nullptr;
    };
    if (const Band* d = find(l.blocks))
        return d;
    // An aggregate anywhere else, such as in a page header, totals the page's first data band.
    // With no data bands, the aggregate is left without a band name.
    return l.blocks.empty() ? nullptr : l.blocks.front().data;
}

// Runs per page over page_, creating one accumulator per aggregate expression in each text object,
// reset by the band that holds it. The same aggregate written twice in one object maps to one key,
// and so to one accumulator.
void Engine::registerAggregates(const PageLayout& l)
{
    for (const Band& band : page_->bands)
        for (const ReportObject& o : band.objects) {
            if (o.kind != ObjectKind::Text || !o.allowExpressions)
                continue;
            for (const Piece& p : splitText(o.text, o.openBracket, o.closeBracket)) {
                if (!p.expression)
                    continue;
                QString e = p.text;
                DisplayFormat ignored;
                splitInlineFormat(e, ignored);
                AggregateRef ref;
                if (!parseAggregate(e, ref))
                    continue;
                if (ref.band.isEmpty()) {
                    const Band* d = defaultDataBand(band, l);
                    ref.band = d ? d->name : QString();
                }
                Accumulator acc;
                acc.ref = ref;
                acc.resetBand = &band;
                accumulators_.insert(aggregateKey(&o, p.text), acc);
            }
        }
}

// Every aggregate must count as the designer's flags ask, over a data band of its page: any other
// would print a figure that is not the one the template asks for.
void Engine::checkAggregates(const TemplatePage& page, QStringList& problems) const
{
    // Band names are compared without regard to case, as accumulate also compares them.
    QSet<QString> dataBands;
    for (const Band& b : page.bands)
        if (b.kind == BandKind::Data)
            dataBands.insert(b.name.toLower());
    for (const Band& band : page.bands)
        for (const ReportObject& o : band.objects) {
            if (o.kind != ObjectKind::Text || !o.allowExpressions)
                continue;
            for (const Piece& p : splitText(o.text, o.openBracket, o.closeBracket)) {
                if (!p.expression)
                    continue;
                QString e = p.text;
                DisplayFormat ignored;
                splitInlineFormat(e, ignored);
                AggregateRef ref;
                if (!parseAggregate(e, ref))
                    continue;
                QString why;
                // Flags must lie between 0 and the two known bits together. The -1 left by
                // non-numeric flags fails here too.
                if (ref.flags < 0 || ref.flags > (CountInvisibleBands | RunningTotal))
                    why =
                        QStringLiteral("el motor no cuenta con las opciones «%1»: sabe 1 (contar las bandas "
                                       "ocultas), 2 (total acumulado) y 3 (ambas)")
                            .arg(ref.flagsText);
                else if (!ref.band.isEmpty() && !dataBands.contains(ref.band.toLower()))
                    why = QStringLiteral("la banda %1 no es una banda de datos de la página").arg(ref.band);
                if (!why.isEmpty())
                    problems
                        << QStringLiteral("el total del texto %1: «%2» (%3)").arg(o.name, e.trimmed(), why);
            }
        }
}

// Called for each row a data band prints. COUNT adds one per row. The other aggregates read the
// field from this band's row when it names the band's dataset, or otherwise from the named
// dataset's current row, and skip a missing field or row.
void Engine::accumulate(const Band& band, const ReportData* data, int row)
{
    for (Accumulator& a : accumulators_) {
        if (a.ref.band.compare(band.name, Qt::CaseInsensitive) != 0)
            continue;
        // Hidden bands count only under the CountInvisibleBands flag.
        if (!band.visible && !(a.ref.flags & CountInvisibleBands))
            continue;
        if (a.ref.kind == AggregateKind::Count) {
            a.add({});
            continue;
        }
        const ReportData* source = a.ref.field.dataset.compare(band.dataset, Qt::CaseInsensitive) == 0
                                       ? data
                                       : r_.dataset(a.ref.field.dataset);
        if (!source)
            continue;
        const int field = source->fieldIndex(a.ref.field.field);
        const int at = source == data ? row : source->currentRow();
        if (field >= 0 && at >= 0)
            a.add(source->value(at, field));
    }
}

// Called after a band prints, so totals held in that band start again for the next group or block,
// unless they are running totals.
void Engine::resetAfter(const Band& band)
{
    for (Accumulator& a : accumulators_)
        if (a.resetBand == &band && !(a.ref.flags & RunningTotal))
            a.reset();
}

// The same text for the same template file is stored and logged only once, however many rows raise
// it.
void Engine::warn(const QString& text)
{
    const QString line = QStringLiteral("%1: %2").arg(r_.fileName_, text);
    if (!warned_.contains(line)) {
        warned_.insert(line);
        warnings_ << text;
        r_.logOnce(line);
    }
}

} // namespace zv::report
