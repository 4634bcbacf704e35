#include "platform/report/Report.h"

#include "platform/data/Currency.h"
#include "platform/data/Formats.h"
#include "platform/log/Log.h"
#include "platform/report/Export.h"
#include "platform/report/Expression.h"
#include "platform/report/TextLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QRegularExpression>

#include <cmath>
#include <deque>
#include <limits>

namespace zv::report {

namespace {

// Stands for [TotalPages#] until the number of pages is known.
const QChar TotalPagesMark(0xE000);
// An endless page grows as far as this and then goes on over another one: PDF pages end at 200 inches.
constexpr double MaxEndlessMm = 5000;
// Child bands may name each other; a chain this long is a loop.
constexpr int MaxChildChain = 16;

struct FieldRef {
    QString dataset;
    QString field;
};

// `Dataset."Field"` or `<Dataset."Field">`; dataset names may hold spaces.
bool parseFieldRef(const QString& text, FieldRef& out)
{
    static const QRegularExpression re(
        QStringLiteral(R"x(^\s*<?\s*([^"<>\[\]]+?)\s*\.\s*"([^"]+)"\s*>?\s*$)x"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    out = {m.captured(1), m.captured(2)};
    return true;
}

enum class AggregateKind { Sum, Count, Avg, Min, Max };

struct AggregateRef {
    AggregateKind kind = AggregateKind::Sum;
    FieldRef field; // empty for COUNT(band)
    QString band;
};

bool parseAggregate(const QString& text, AggregateRef& out)
{
    static const QRegularExpression re(
        QStringLiteral(
            R"x(^\s*(SUM|AVG|MIN|MAX)\s*\(\s*<?\s*([^"<>\[\]]+?)\s*\.\s*"([^"]+)"\s*>?\s*(?:,\s*([A-Za-z_][A-Za-z0-9_]*)\s*)?(?:,[^)]*)?\)\s*$)x"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression count(
        QStringLiteral(R"x(^\s*COUNT\s*\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*(?:,[^)]*)?\)\s*$)x"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto c = count.match(text); c.hasMatch()) {
        out = {AggregateKind::Count, {}, c.captured(1)};
        return true;
    }
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const QString f = m.captured(1).toUpper();
    out.kind = f == u"SUM"   ? AggregateKind::Sum
               : f == u"AVG" ? AggregateKind::Avg
               : f == u"MIN" ? AggregateKind::Min
                             : AggregateKind::Max;
    out.field = {m.captured(2), m.captured(3)};
    out.band = m.captured(4);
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
    static const QRegularExpression re(QStringLiteral(R"(^(.*\S)\s+#([nNdDbB])(.*)$)"));
    const auto m = re.match(expression);
    if (!m.hasMatch())
        return false;
    const QChar kind = m.captured(2).toLower().front();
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

bool isZero(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().isZero();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return v.toLongLong() == 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble() == 0;
    default:
        return false;
    }
}

// An aggregate over the rows a band printed since the band holding it last printed.
struct Accumulator {
    AggregateRef ref;
    const Band* resetBand = nullptr;
    Currency exact;
    double approx = 0;
    bool inexact = false;
    qint64 count = 0;
    QVariant best; // MIN and MAX

    void add(const QVariant& v)
    {
        if (ref.kind == AggregateKind::Count) {
            ++count;
            return;
        }
        if (v.isNull() || !v.isValid())
            return;
        ++count;
        if (ref.kind == AggregateKind::Min || ref.kind == AggregateKind::Max) {
            const int c = best.isValid() ? compareValues(v, best) : 0;
            if (!best.isValid() || (ref.kind == AggregateKind::Min ? c < 0 : c > 0))
                best = v;
            return;
        }
        if (v.metaType() == QMetaType::fromType<Currency>()) {
            exact += v.value<Currency>();
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float ||
                   v.typeId() == QMetaType::QString) {
            inexact = true;
            approx += v.toDouble();
        } else {
            exact += Currency::fromInt(v.toLongLong());
        }
    }
    QVariant value() const
    {
        switch (ref.kind) {
        case AggregateKind::Count:
            return count;
        case AggregateKind::Min:
        case AggregateKind::Max:
            return best;
        case AggregateKind::Avg:
            if (count == 0)
                return QVariant::fromValue(Currency());
            return (approx + exact.toDouble()) / double(count);
        case AggregateKind::Sum:
            break;
        }
        if (count == 0)
            return QVariant::fromValue(Currency());
        if (inexact)
            return approx + exact.toDouble();
        return QVariant::fromValue(exact);
    }
    void reset()
    {
        exact = Currency();
        approx = 0;
        inexact = false;
        count = 0;
        best = QVariant();
    }
};

struct Group {
    const Band* header = nullptr;
    const Band* footer = nullptr;
};

struct Block {
    const Band* data = nullptr;
    const Band* header = nullptr;
    const Band* footer = nullptr;
    std::vector<Group> groups;
    std::deque<Block> details;
};

struct PageLayout {
    const Band* title = nullptr;
    const Band* summary = nullptr;
    const Band* pageHeader = nullptr;
    const Band* pageFooter = nullptr;
    const Band* columnHeader = nullptr;
    const Band* columnFooter = nullptr;
    std::vector<const Band*> overlays;
    std::deque<Block> blocks;
    QHash<QString, const Band*> children; // lower-case name
};

PageLayout layoutOf(const TemplatePage& page, QStringList& warnings)
{
    PageLayout l;
    std::vector<Group> pendingGroups;
    const Band* pendingHeader = nullptr;
    Block* byLevel[7] = {};
    Block* lastData = nullptr;
    auto unplaced = [&](const Band& b) {
        warnings << QStringLiteral("La banda %1 no tiene banda de datos a la que pertenecer y no se imprime")
                        .arg(b.name);
    };
    for (const Band& b : page.bands) {
        switch (b.kind) {
        case BandKind::ReportTitle:
            l.title = &b;
            break;
        case BandKind::ReportSummary:
            l.summary = &b;
            break;
        case BandKind::PageHeader:
            l.pageHeader = &b;
            break;
        case BandKind::PageFooter:
            l.pageFooter = &b;
            break;
        case BandKind::ColumnHeader:
            l.columnHeader = &b;
            break;
        case BandKind::ColumnFooter:
            l.columnFooter = &b;
            break;
        case BandKind::Overlay:
            l.overlays.push_back(&b);
            break;
        case BandKind::Child:
            l.children.insert(b.name.toLower(), &b);
            break;
        case BandKind::GroupHeader:
            pendingGroups.push_back({&b, nullptr});
            break;
        case BandKind::Header:
            if (pendingHeader)
                unplaced(*pendingHeader);
            pendingHeader = &b;
            break;
        case BandKind::Data: {
            const int level = std::clamp(b.level, 1, 6);
            Block* parent = nullptr;
            for (int up = level - 1; up >= 1 && !parent; --up)
                parent = byLevel[up];
            Block* placed = nullptr;
            if (level == 1 || !parent) {
                l.blocks.push_back({&b, pendingHeader, nullptr, std::move(pendingGroups), {}});
                placed = &l.blocks.back();
            } else {
                parent->details.push_back({&b, pendingHeader, nullptr, std::move(pendingGroups), {}});
                placed = &parent->details.back();
            }
            pendingGroups.clear();
            pendingHeader = nullptr;
            byLevel[level] = placed;
            for (int deeper = level + 1; deeper <= 6; ++deeper)
                byLevel[deeper] = nullptr;
            lastData = placed;
            break;
        }
        case BandKind::Footer:
            if (lastData && !lastData->footer)
                lastData->footer = &b;
            else
                unplaced(b);
            break;
        case BandKind::GroupFooter: {
            bool placed = false;
            for (int level = 6; level >= 1 && !placed; --level) {
                if (!byLevel[level])
                    continue;
                for (auto g = byLevel[level]->groups.rbegin(); g != byLevel[level]->groups.rend(); ++g)
                    if (!g->footer) {
                        g->footer = &b;
                        placed = true;
                        break;
                    }
            }
            if (!placed)
                unplaced(b);
            break;
        }
        }
    }
    for (const Group& g : pendingGroups)
        unplaced(*g.header);
    if (pendingHeader)
        unplaced(*pendingHeader);
    return l;
}

// A picture's file name as the template or a field wrote it: "C:\Logos\logo.bmp", "logos/logo.png".
bool isWindowsPath(const QString& p)
{
    return p.startsWith(QLatin1String("\\\\")) || (p.size() >= 2 && p[1] == u':' && p[0].isLetter());
}

} // namespace

QString formatValue(const QVariant& value, const DisplayFormat& format, const QString& plain)
{
    if (value.isNull() || !value.isValid())
        return plain;
    switch (format.kind) {
    case FormatKind::Text:
        return plain;
    case FormatKind::Boolean: {
        const QStringList words = format.format.split(u',');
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
    const bool exact =
        isCurrency || value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
    if (!exact) {
        bool ok = false;
        value.toDouble(&ok);
        if (!ok)
            return plain;
    }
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
    static const QRegularExpression spec(QStringLiteral(R"(%-?(\d*)(?:[.,](\d+))?([dfnmgeDFNMGE]))"));
    const auto m = spec.match(format.format);
    if (!m.hasMatch()) {
        // A picture mask as the designer's FormatFloat takes it: "#,##0.00", ",0.00##", "#000".
        if (format.format.contains(u'0') || format.format.contains(u'#'))
            return number(format.format);
        return plain;
    }
    const QChar kind = m.captured(3).toLower().front();
    const bool hasPrecision = !m.captured(2).isEmpty();
    const int precision = std::clamp(hasPrecision ? m.captured(2).toInt() : 2, 0, 4);
    QString body;
    if (kind == u'g' || kind == u'e') {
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
    QString out = format.format;
    out.replace(m.capturedStart(), m.capturedLength(), body);
    return out;
}

// Turns a template and the datasets into pages.
class Engine {
public:
    Engine(Report& report, const Progress& progress)
        : r_(report), progress_(progress),
          now_(report.clock_ ? report.clock_() : QDateTime::currentDateTime()), limits_(report.limits_)
    {
    }

    std::shared_ptr<PreparedReport> run()
    {
        out_ = std::make_shared<PreparedReport>();
        out_->title = QFileInfo(r_.fileName_).completeBaseName();
        compileConditions();
        for (const TemplatePage& page : r_.template_.pages) {
            if (!page.visible)
                continue;
            QStringList placing;
            const PageLayout layout = layoutOf(page, placing);
            for (const QString& w : placing)
                warn(w);
            runPage(page, layout);
        }
        const QString total = QString::number(out_->pages.size());
        for (PreparedPage& p : out_->pages)
            for (PreparedItem& it : p.items)
                for (qsizetype i = 0; i < it.lines.size(); ++i)
                    if (it.lines[i].contains(TotalPagesMark)) {
                        it.lines[i].replace(TotalPagesMark, total);
                        if (i < it.widths.size())
                            it.widths[i] = QFontMetricsF(it.font).horizontalAdvance(it.lines[i]);
                    }
        QStringList all = r_.template_.warnings;
        all << warnings_;
        all.removeDuplicates();
        out_->warnings = all;
        return out_;
    }

private:
    // --- filters and conditions

    // Every filter and condition is read before anything prints: one outside the subset stops the
    // report, naming them all, instead of printing rows it should not.
    void compileConditions()
    {
        QStringList problems;
        auto compile = [&](const QString& text, const QString& owner, const QString& kind,
                           bool operandOnly) -> std::optional<Expression> {
            QString why;
            std::optional<Expression> e = Expression::parse(text, &why);
            if (e && operandOnly && !e->single())
                why = QStringLiteral("un grupo cambia con un campo o una variable, no con una comparación");
            if (e && why.isEmpty())
                why = checkOperands(*e);
            if (!why.isEmpty()) {
                problems << QStringLiteral("%1 %2: «%3» (%4)").arg(kind, owner, text, why);
                return std::nullopt;
            }
            return e;
        };
        for (const TemplatePage& page : r_.template_.pages) {
            if (!page.visible)
                continue;
            auto objects = [&](const std::vector<ReportObject>& list) {
                for (const ReportObject& o : list)
                    for (const Highlight& h : o.highlights) {
                        if (auto e = compile(h.condition, o.name,
                                             QStringLiteral("la condición de resaltado de"), false))
                            highlights_[&o].push_back({&h, std::move(*e)});
                    }
            };
            objects(page.objects);
            for (const Band& b : page.bands) {
                if (!b.filter.isEmpty() && b.kind == BandKind::Data)
                    if (auto e = compile(b.filter, b.name, QStringLiteral("el filtro de la banda"), false))
                        filters_.insert(&b, std::move(*e));
                if (b.kind == BandKind::GroupHeader)
                    if (auto e = compile(b.condition, b.name, QStringLiteral("la condición del grupo"), true))
                        groups_.insert(&b, std::move(*e));
                objects(b.objects);
            }
        }
        if (!problems.isEmpty()) {
            const QString text =
                QStringLiteral(
                    "La plantilla de reporte \"%1\" tiene filtros o condiciones que el motor no evalúa, "
                    "así que no se imprime (imprimiría filas o textos que no van):\n%2")
                    .arg(r_.fileName_, problems.join(u'\n'));
            zv::log::warning(text);
            throw EReportError(text);
        }
    }

    QString checkOperands(const Expression& e) const
    {
        for (const Operand& op : e.operands()) {
            if (op.kind == Operand::Kind::Field) {
                const ReportData* data = r_.dataset(op.dataset);
                if (!data)
                    return QStringLiteral("el conjunto de datos \"%1\" no existe").arg(op.dataset);
                if (data->fieldIndex(op.name) < 0)
                    return QStringLiteral("el campo %1.\"%2\" no existe").arg(op.dataset, op.name);
            } else if (op.kind == Operand::Kind::Variable && !isSystemVariable(op.name)) {
                const Report::Variable* v = r_.findVariable(op.name);
                if (!v)
                    return QStringLiteral("la variable %1 no existe").arg(op.name);
                bool ok = true;
                variableValue(*v, &ok);
                if (!ok)
                    return QStringLiteral("la variable %1 es una expresión, y las variables no se evalúan")
                        .arg(op.name);
            }
        }
        return {};
    }

    static bool isSystemVariable(const QString& name)
    {
        for (const char* s : {"Page", "Page#", "Line", "Line#"})
            if (name.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // A variable's value: as the program typed it, or the template's own literal.
    static QVariant variableValue(const Report::Variable& v, bool* ok)
    {
        *ok = true;
        if (v.typed)
            return v.value;
        if (v.value.trimmed().isEmpty())
            return QString();
        const std::optional<Expression> e = Expression::parse(v.value, nullptr);
        const Operand* single = e ? e->single() : nullptr;
        if (single && single->kind == Operand::Kind::Literal)
            return single->value;
        *ok = false;
        return {};
    }

    QVariant operandValue(const Operand& op)
    {
        switch (op.kind) {
        case Operand::Kind::Literal:
            return op.value;
        case Operand::Kind::Field: {
            int row = -1;
            const ReportData* data = rowOf(op.dataset, &row);
            const int field = data ? data->fieldIndex(op.name) : -1;
            return field >= 0 && row >= 0 ? data->value(row, field) : QVariant();
        }
        case Operand::Kind::Variable:
            break;
        }
        if (op.name.startsWith(QLatin1String("Page"), Qt::CaseInsensitive))
            return qint64(out_->pages.size());
        if (op.name.startsWith(QLatin1String("Line"), Qt::CaseInsensitive))
            return qint64(line_.empty() ? 0 : line_.back());
        bool ok = false;
        const Report::Variable* v = r_.findVariable(op.name);
        return v ? variableValue(*v, &ok) : QVariant();
    }

    bool test(const Expression& e)
    {
        return e.test([this](const Operand& op) { return operandValue(op); });
    }

    // The dataset read by a field reference and the row it reads now.
    const ReportData* rowOf(const QString& dataset, int* row)
    {
        const auto a = active_.find(dataset.toLower());
        if (a != active_.end()) {
            *row = a->second;
            return a->first;
        }
        const ReportData* data = r_.dataset(dataset);
        *row = data ? data->currentRow() : -1;
        return data;
    }

    // --- pages

    void runPage(const TemplatePage& page, const PageLayout& layout)
    {
        page_ = &page;
        layout_ = &layout;
        registerAggregates(layout);
        sectionFirstPage_ = int(out_->pages.size());
        const bool titleFirst = page.titleBeforeHeader && layout.title && layout.title->visible;
        newPage(titleFirst);
        if (layout.title)
            printBand(*layout.title);
        if (titleFirst)
            placeHeaders();
        for (const Block& b : layout.blocks)
            printBlock(b, nullptr, -1);
        if (layout.summary)
            printBand(*layout.summary);
        finishPage(true);
        accumulators_.clear();
    }

    double left() const { return mmToPx(page_->leftMm); }
    double printableWidth() const { return mmToPx(page_->paperWidthMm - page_->leftMm - page_->rightMm); }
    bool firstOfSection() const { return int(out_->pages.size()) - 1 == sectionFirstPage_; }

    void newPage(bool deferHeaders = false)
    {
        if (current_)
            finishPage(false);
        if (int(out_->pages.size()) >= limits_.maxPages)
            throw EReportError(
                QStringLiteral("El reporte \"%1\" pasa de %L2 páginas, el límite de un reporte: "
                               "revise la plantilla o los datos")
                    .arg(out_->title)
                    .arg(limits_.maxPages));
        reportProgress(progress_, QStringLiteral("Preparando la página %L1…").arg(out_->pages.size() + 1),
                       qint64(out_->pages.size()), 0);
        PreparedPage p;
        p.widthMm = page_->paperWidthMm;
        p.heightMm = page_->paperHeightMm;
        p.landscape = page_->landscape;
        p.leftMm = page_->leftMm;
        p.topMm = page_->topMm;
        p.rightMm = page_->rightMm;
        p.bottomMm = page_->bottomMm;
        out_->pages.push_back(std::move(p));
        current_ = &out_->pages.back();
        repeated_.clear();
        column_ = 0;
        y_ = mmToPx(page_->topMm);
        const double paperBottom = page_->endlessHeight ? mmToPx(MaxEndlessMm - page_->bottomMm)
                                                        : mmToPx(page_->paperHeightMm - page_->bottomMm);
        bottom_ = paperBottom - footerHeight();
        background();
        if (!deferHeaders)
            placeHeaders();
        columnTop_ = y_;
        empty_ = true;
    }

    double footerHeight() const
    {
        double h = 0;
        if (const Band* f = layout_->pageFooter; f && f->visible)
            h += f->height;
        if (const Band* f = layout_->columnFooter; f && f->visible)
            h += f->height;
        return h;
    }

    // What every page has under its bands: the background picture, the frame, the objects placed on the
    // page itself and the overlays.
    void background()
    {
        const QRectF printable(left(), mmToPx(page_->topMm), printableWidth(),
                               mmToPx(page_->paperHeightMm - page_->topMm - page_->bottomMm));
        if (!page_->background.isNull()) {
            PreparedItem it;
            it.kind = ObjectKind::Picture;
            it.rect = QRectF(QPointF(0, 0), current_->sizePx());
            it.picture = page_->background;
            it.keepAspect = false;
            push(std::move(it));
        }
        if (page_->frame.sides) {
            PreparedItem it;
            it.rect = printable;
            it.frame = page_->frame;
            push(std::move(it));
        }
        if (!page_->objects.empty()) {
            Band onPage;
            onPage.name = page_->name;
            double height = 0;
            std::vector<PreparedItem> items = build(onPage, page_->objects, height);
            for (PreparedItem& it : items) {
                it.rect.translate(printable.topLeft());
                push(std::move(it));
            }
        }
        for (const Band* o : layout_->overlays)
            if (!o->printOnTop)
                overlay(*o);
    }

    void overlay(const Band& band)
    {
        if (!band.visible)
            return;
        double height = 0;
        std::vector<PreparedItem> items = build(band, band.objects, height);
        for (PreparedItem& it : items) {
            it.rect.translate(left(), mmToPx(page_->topMm));
            push(std::move(it));
        }
    }

    void placeHeaders()
    {
        const bool first = firstOfSection();
        if (const Band* h = layout_->pageHeader; h && (!first || h->printOnFirstPage))
            place(*h);
        if (const Band* h = layout_->columnHeader)
            place(*h);
        columnTop_ = y_;
        // Headers asked to show again on every page of their rows.
        if (!reprinting_ && !reprint_.empty()) {
            reprinting_ = true;
            const std::vector<const Band*> again = reprint_;
            for (const Band* b : again)
                printBand(*b, false);
            reprinting_ = false;
        }
    }

    void finishPage(bool last)
    {
        const bool first = firstOfSection();
        const double pageBottom = page_->endlessHeight ? y_ + footerHeight() : bottom_ + footerHeight();
        if (page_->endlessHeight) {
            const double heightPx =
                std::max(pageBottom + mmToPx(page_->bottomMm), mmToPx(page_->topMm + page_->bottomMm) + 1);
            current_->heightMm = std::min(pxToMm(heightPx), MaxEndlessMm);
        }
        double at = pageBottom;
        if (const Band* f = layout_->pageFooter; f && f->visible)
            at -= f->height;
        if (const Band* f = layout_->columnFooter; f && f->visible) {
            y_ = at - f->height;
            place(*f);
        }
        const Band* f = layout_->pageFooter;
        if (f && (!first || f->printOnFirstPage) && (!last || f->printOnLastPage)) {
            y_ = at;
            place(*f);
        }
        for (const Band* o : layout_->overlays)
            if (o->printOnTop)
                overlay(*o);
        current_ = nullptr;
    }

    // Moves on to the next column of the page, or to a new page after the last one.
    void nextColumnOrPage()
    {
        if (page_->columns > 1 && column_ + 1 < page_->columns) {
            ++column_;
            y_ = columnTop_;
            empty_ = true;
            return;
        }
        newPage();
    }

    double columnX() const
    {
        if (page_->columns <= 1 || column_ >= int(page_->columnPositionsMm.size()))
            return 0;
        return mmToPx(page_->columnPositionsMm[size_t(column_)]);
    }

    // --- data bands

    // Rows of `band` under the current row of its master.
    int rowsOf(const Band& band, const ReportData* master, int masterRow, ReportData** data)
    {
        *data = nullptr;
        if (band.dataset.isEmpty())
            return band.rowCount;
        *data = r_.dataset(band.dataset);
        if (!*data) {
            warn(QStringLiteral("La banda %1 usa el conjunto de datos \"%2\", que no existe")
                     .arg(band.name, band.dataset));
            return 0;
        }
        return master ? (*data)->rowsUnder(master, masterRow) : (*data)->rowCount();
    }

    // Every row read counts, printed or not: rows that print nothing must not run for ever either.
    void countRow()
    {
        if (++rows_ > limits_.maxRows)
            throw EReportError(
                QStringLiteral("El reporte \"%1\" pasa de %L2 filas leídas, el límite de un reporte: "
                               "revise la plantilla o los datos")
                    .arg(out_->title)
                    .arg(limits_.maxRows));
        if ((rows_ & 255) == 0)
            reportProgress(progress_, QStringLiteral("Preparando la página %L1…").arg(out_->pages.size()),
                           qint64(out_->pages.size()), 0);
    }

    bool passes(const Band& band, ReportData* data, int row)
    {
        const auto f = filters_.constFind(&band);
        if (f == filters_.constEnd())
            return true;
        const QString key = band.dataset.toLower();
        const auto saved = active_.value(key, {nullptr, -1});
        if (data)
            active_.insert(key, {data, row});
        const bool ok = test(*f);
        if (saved.first)
            active_.insert(key, saved);
        else if (data)
            active_.remove(key);
        return ok;
    }

    // Whether any detail of the row has a row to print: a master row without prints only when its band
    // asks to.
    bool detailsHaveRows(const Block& block, ReportData* data, int row)
    {
        const QString key = block.data->dataset.toLower();
        if (data)
            active_.insert(key, {data, row});
        bool any = false;
        for (const Block& d : block.details) {
            ReportData* dd = nullptr;
            const int n = rowsOf(*d.data, data, row, &dd);
            for (int i = 0; i < n && !any; ++i) {
                countRow();
                any = passes(*d.data, dd, i);
            }
            if (any)
                break;
        }
        if (data)
            active_.remove(key);
        return any;
    }

    void printBlock(const Block& block, ReportData* master, int masterRow)
    {
        const Band& band = *block.data;
        ReportData* data = nullptr;
        const int rows = rowsOf(band, master, masterRow, &data);
        if (rows <= 0)
            return;
        const QString key = band.dataset.toLower();
        const auto saved = active_.value(key, {nullptr, -1});
        const size_t reprintBase = reprint_.size();
        std::vector<QString> groupValues(block.groups.size());
        std::vector<const Band*> openGroups(block.groups.size(), nullptr);
        bool anyPrinted = false;
        int previous = -1;
        line_.push_back(0);
        int column = 0;
        double columnLineTop = 0, columnLineHeight = 0;
        auto flushColumns = [&] {
            if (column > 0) {
                y_ = columnLineTop + columnLineHeight;
                column = 0;
                columnLineHeight = 0;
            }
        };
        for (int row = 0; row < rows; ++row) {
            countRow();
            if (data)
                active_.insert(key, {data, row});
            if (!passes(band, data, row))
                continue;
            if (!band.printIfDetailEmpty && !block.details.empty() && !detailsHaveRows(block, data, row))
                continue;
            if (data)
                active_.insert(key, {data, row});
            ++line_.back();
            size_t changed = block.groups.size();
            for (size_t g = 0; g < block.groups.size(); ++g) {
                const QString v = groupValue(*block.groups[g].header);
                if (!anyPrinted || v != groupValues[g])
                    changed = std::min(changed, g);
                groupValues[g] = v;
            }
            if (anyPrinted && changed < block.groups.size()) {
                flushColumns();
                // The footers belong to the rows before this one.
                if (data)
                    active_.insert(key, {data, previous});
                for (size_t g = block.groups.size(); g-- > changed;)
                    if (block.groups[g].footer)
                        printBand(*block.groups[g].footer);
                if (data)
                    active_.insert(key, {data, row});
            }
            if (!anyPrinted && block.header) {
                printBand(*block.header);
                if (block.header->reprintOnNewPage)
                    reprint_.push_back(block.header);
            }
            for (size_t g = changed; g < block.groups.size(); ++g) {
                flushColumns();
                const Band& header = *block.groups[g].header;
                printBand(header);
                openGroups[g] = header.reprintOnNewPage ? &header : nullptr;
            }
            if (changed < block.groups.size()) {
                reprint_.resize(reprintBase + (block.header && block.header->reprintOnNewPage ? 1 : 0));
                for (const Band* h : openGroups)
                    if (h)
                        reprint_.push_back(h);
            }
            if (band.columns > 1) {
                printInColumn(band, column, columnLineTop, columnLineHeight);
                if (++column >= band.columns)
                    flushColumns();
            } else {
                printBand(band, anyPrinted || !empty_);
            }
            anyPrinted = true;
            previous = row;
            accumulate(band, data, row);
            if (!block.details.empty())
                flushColumns();
            for (const Block& detail : block.details)
                printBlock(detail, data, row);
        }
        flushColumns();
        line_.pop_back();
        if (anyPrinted) {
            if (data && previous >= 0)
                active_.insert(key, {data, previous});
            for (size_t g = block.groups.size(); g-- > 0;)
                if (block.groups[g].footer)
                    printBand(*block.groups[g].footer);
            reprint_.resize(reprintBase);
            if (block.footer)
                printBand(*block.footer);
        }
        reprint_.resize(reprintBase);
        if (saved.first)
            active_.insert(key, saved);
        else
            active_.remove(key);
    }

    QString groupValue(const Band& header)
    {
        const auto e = groups_.constFind(&header);
        if (e == groups_.constEnd())
            return {};
        return zv::data::Formats::plainText(operandValue(*e->single()));
    }

    // One row of a band printed side by side: rows go across, then down.
    void printInColumn(const Band& band, int column, double& lineTop, double& lineHeight)
    {
        if (!band.visible)
            return;
        double height = 0;
        std::vector<PreparedItem> items = build(band, band.objects, height);
        if (column == 0) {
            if (!empty_ && y_ + height > bottom_ + 0.01) {
                nextColumnOrPage();
                items = build(band, band.objects, height);
            }
            lineTop = y_;
        }
        const double x = left() + columnX() + column * (band.columnWidth + band.columnGap);
        for (PreparedItem& it : items) {
            it.rect.translate(x, lineTop);
            push(std::move(it));
        }
        lineHeight = std::max(lineHeight, height);
        empty_ = false;
        resetAfter(band);
    }

    // --- bands

    void printBand(const Band& band, bool mayBreak = true, int chain = 0)
    {
        if (!band.visible) {
            if (band.printChildIfInvisible)
                printChild(band, chain);
            return;
        }
        double height = 0;
        std::vector<PreparedItem> items = build(band, band.objects, height);
        if (!empty_ && ((band.startNewPage && mayBreak) || y_ + height > bottom_ + 0.01)) {
            nextColumnOrPage();
            items = build(band, band.objects, height); // page numbers may have changed
        }
        const int firstPage = int(out_->pages.size()) - 1;
        const double firstY = y_;
        // A band taller than the room left on a fresh page goes on over as many pages as it needs.
        while (y_ + height > bottom_ + 0.01 && bottom_ - y_ >= 1) {
            const double room = bottom_ - y_;
            std::vector<PreparedItem> rest = splitAt(items, room);
            if (rest.empty()) // only empty space goes over: no blank page for it
                break;
            put(items, room);
            nextColumnOrPage();
            items = std::move(rest);
            height -= room;
        }
        put(items, height);
        if (!band.outline.isEmpty()) {
            QString text = band.outline;
            DisplayFormat none;
            out_->outline.push_back({evaluateExpression(text, nullptr, none, band.name), firstPage, firstY});
        }
        empty_ = false;
        resetAfter(band);
        printChild(band, chain);
    }

    void printChild(const Band& band, int chain)
    {
        if (band.child.isEmpty())
            return;
        const Band* child = layout_->children.value(band.child.toLower());
        if (!child) {
            warn(QStringLiteral("La banda hija %1 de la banda %2 no existe").arg(band.child, band.name));
            return;
        }
        if (chain >= MaxChildChain) {
            warn(QStringLiteral("Las bandas hijas desde %1 se nombran en círculo; se imprimen una vez")
                     .arg(band.name));
            return;
        }
        printBand(*child, true, chain + 1);
    }

    // Keeps in `items` what fits above `room` and returns the rest, moved up to the next page's top.
    // Texts break between lines; other objects crossing the cut stay whole on this page. At least one
    // line always stays, so a page always takes something.
    static std::vector<PreparedItem> splitAt(std::vector<PreparedItem>& items, double room)
    {
        std::vector<PreparedItem> keep, rest;
        for (PreparedItem& it : items) {
            if (it.rect.top() >= room - 0.01) {
                it.rect.translate(0, -room);
                rest.push_back(std::move(it));
                continue;
            }
            if (it.rect.bottom() <= room + 0.01 || it.kind != ObjectKind::Text || it.rotation != 0) {
                keep.push_back(std::move(it));
                continue;
            }
            PreparedItem after = it;
            after.rect = QRectF(it.rect.left(), 0, it.rect.width(), it.rect.bottom() - room);
            it.rect.setBottom(room);
            if (!it.lines.isEmpty()) {
                const double lineHeight = QFontMetricsF(it.font).height() + it.lineSpacing;
                const double usable = room - it.rect.top() - 2 * it.gapY + it.lineSpacing;
                const qsizetype fit =
                    std::clamp<qsizetype>(qsizetype(std::floor(usable / lineHeight)), 1, it.lines.size());
                after.lines = it.lines.mid(fit);
                it.lines = it.lines.first(fit);
                after.widths = it.widths.mid(fit);
                it.widths = it.widths.first(std::min(fit, it.widths.size()));
                if (size_t(fit) <= it.paragraphEnds.size()) {
                    after.paragraphEnds.assign(it.paragraphEnds.begin() + fit, it.paragraphEnds.end());
                    it.paragraphEnds.resize(size_t(fit));
                }
                if (size_t(fit) <= it.runs.size()) {
                    after.runs.assign(it.runs.begin() + fit, it.runs.end());
                    it.runs.resize(size_t(fit));
                }
                const double needed = after.lines.size() * lineHeight - it.lineSpacing + 2 * it.gapY;
                if (!after.lines.isEmpty() && after.rect.height() < needed)
                    after.rect.setHeight(needed);
                if (it.vAlign != VAlign::Top)
                    it.vAlign = after.vAlign = VAlign::Top;
            }
            keep.push_back(std::move(it));
            if (!after.lines.isEmpty() || after.rect.height() > 0.5)
                rest.push_back(std::move(after));
        }
        items = std::move(keep);
        return rest;
    }

    // Page header and footer: never break, never count as content.
    void place(const Band& band)
    {
        if (!band.visible)
            return;
        double height = 0;
        std::vector<PreparedItem> items = build(band, band.objects, height);
        for (PreparedItem& it : items) {
            it.rect.translate(left(), y_);
            push(std::move(it));
        }
        y_ += height;
        resetAfter(band);
    }

    void put(std::vector<PreparedItem>& items, double height)
    {
        const double x = left() + columnX();
        for (PreparedItem& it : items) {
            it.rect.translate(x, y_);
            push(std::move(it));
        }
        y_ += height;
    }

    void push(PreparedItem&& it)
    {
        if (++items_ > limits_.maxItems)
            throw EReportError(
                QStringLiteral("El reporte \"%1\" pasa de %L2 objetos impresos, el límite de un "
                               "reporte: revise la plantilla o los datos")
                    .arg(out_->title)
                    .arg(limits_.maxItems));
        current_->items.push_back(std::move(it));
    }

    std::vector<PreparedItem> build(const Band& band, const std::vector<ReportObject>& objects,
                                    double& height)
    {
        std::vector<PreparedItem> items;
        std::vector<const ReportObject*> sources;
        items.reserve(objects.size() + 1);
        sources.reserve(objects.size() + 1);
        height = band.height;
        if (band.fill.visible() || band.frame.sides || band.frame.shadow) {
            PreparedItem it;
            it.rect = QRectF(0, 0, printableWidth(), band.height);
            it.fill = band.fill;
            it.frame = band.frame;
            items.push_back(std::move(it));
            sources.push_back(nullptr);
        }
        for (const ReportObject& o : objects) {
            if (!o.visible)
                continue;
            PreparedItem it;
            if (!buildObject(band, o, it))
                continue;
            items.push_back(std::move(it));
            sources.push_back(&o);
        }
        shiftBelowStretched(sources, items);
        // The band grows to hold every object that stretched or moved.
        for (size_t i = 0; i < items.size(); ++i)
            if (sources[i] && items[i].rect != sources[i]->rect)
                height = std::max(height, items[i].rect.bottom());
        for (size_t i = 0; i < items.size(); ++i) {
            const ReportObject* o = sources[i];
            if (!o) {
                items[i].rect.setHeight(height);
                continue;
            }
            if (o->kind == ObjectKind::Text && o->stretch == StretchMode::MaxHeight)
                items[i].rect.setBottom(std::max(items[i].rect.bottom(), height));
            if (o->align == ObjectAlign::Bottom && height > band.height)
                items[i].rect.moveBottom(height - (band.height - o->rect.bottom()));
            else if (o->align == ObjectAlign::Client && band.height > 0)
                items[i].rect.setBottom(height);
        }
        return items;
    }

    // False when the object prints nothing here (hidden by a highlight).
    bool buildObject(const Band& band, const ReportObject& o, PreparedItem& it)
    {
        it.kind = o.kind;
        it.rect = o.rect;
        it.fill = o.fill;
        it.frame = o.frame;
        QColor fontColor = o.fontColor;
        QFont font = o.font;
        const auto hl = highlights_.constFind(&o);
        if (hl != highlights_.constEnd())
            for (const auto& [h, e] : *hl) {
                if (!test(e))
                    continue;
                if (!h->visible)
                    return false;
                if (h->applyFont) {
                    if (h->fontColor.isValid())
                        fontColor = h->fontColor;
                    if (h->fontStyle >= 0) {
                        font.setBold(h->fontStyle & 1);
                        font.setItalic(h->fontStyle & 2);
                        font.setUnderline(h->fontStyle & 4);
                        font.setStrikeOut(h->fontStyle & 8);
                    }
                }
                if (h->applyFill && h->fill.visible())
                    it.fill = h->fill;
            }
        switch (o.kind) {
        case ObjectKind::Text:
            buildText(band, o, font, fontColor, it);
            break;
        case ObjectKind::Picture:
            it.picture = pictureOf(o);
            it.keepAspect = o.keepAspect;
            it.centerPicture = o.centerPicture;
            it.stretchPicture = o.stretchPicture;
            break;
        case ObjectKind::Line:
            break;
        case ObjectKind::Shape:
            it.shape = o.shape;
            break;
        }
        return true;
    }

    void buildText(const Band& band, const ReportObject& o, const QFont& font, const QColor& color,
                   PreparedItem& it)
    {
        it.font = font;
        it.fontColor = color;
        it.hAlign = o.hAlign;
        it.vAlign = o.vAlign;
        it.gapX = o.gapX;
        it.gapY = o.gapY;
        it.lineSpacing = o.lineSpacing;
        it.rotation = o.rotation;
        it.clip = o.clipped;
        QString text;
        if (o.text.isEmpty() && !o.dataField.isEmpty() && !o.dataset.isEmpty()) {
            QString ref = QStringLiteral("%1.\"%2\"").arg(o.dataset, o.dataField);
            text = evaluateExpression(ref, &o, o.displayFormat, band.name);
        } else {
            text = o.allowExpressions ? evaluateText(o, band) : o.text;
        }
        if (o.suppressRepeated) {
            QString& last = repeated_[&o];
            if (text == last && !text.isEmpty()) {
                text.clear();
            } else {
                last = text;
            }
        }
        if (text.isEmpty())
            return;
        const bool sideways = std::fabs(std::fmod(std::fabs(o.rotation), 180.0) - 90) < 45;
        const bool rotated = std::fmod(std::fabs(o.rotation), 360.0) > 0.01;
        const double room = (sideways ? o.rect.height() : o.rect.width()) - 2 * o.gapX;
        const bool wrap = o.wordWrap && !o.autoWidth;
        BrokenText broken;
        if (o.allowHtml) {
            RichText rich = parseTags(text);
            broken = breakText(rich, font, room, wrap);
            it.styles = std::make_shared<const std::vector<TextStyle>>(std::move(rich.styles));
            it.runs = std::move(broken.runs);
        } else {
            broken = breakText(text, font, room, wrap);
        }
        it.lines = std::move(broken.lines);
        it.widths = std::move(broken.widths);
        it.paragraphEnds = std::move(broken.paragraphEnds);
        if (o.autoWidth && !rotated) {
            double widest = 0;
            for (double w : it.widths)
                widest = std::max(widest, w);
            const double width = widest + 2 * o.gapX + 1;
            if (o.hAlign == HAlign::Right)
                it.rect.setLeft(it.rect.right() - width);
            else
                it.rect.setWidth(width);
        }
        if (o.stretch != StretchMode::None && !rotated) {
            const QFontMetricsF fm(font);
            const double needed =
                it.lines.size() * (fm.height() + o.lineSpacing) - o.lineSpacing + 2 * o.gapY;
            if (needed > o.rect.height())
                it.rect.setHeight(needed);
        }
    }

    QImage pictureOf(const ReportObject& o)
    {
        if (!o.dataField.isEmpty() && !o.dataset.isEmpty()) {
            int row = -1;
            const ReportData* data = rowOf(o.dataset, &row);
            const int field = data ? data->fieldIndex(o.dataField) : -1;
            if (field < 0) {
                warn(QStringLiteral("La imagen %1 lee el campo %2.\"%3\", que no existe")
                         .arg(o.name, o.dataset, o.dataField));
                return o.picture;
            }
            const QVariant v = row >= 0 ? data->value(row, field) : QVariant();
            if (v.typeId() == QMetaType::QByteArray) {
                QImage img;
                if (!v.toByteArray().isEmpty() && !img.loadFromData(v.toByteArray()))
                    warn(QStringLiteral("La imagen del campo %1.\"%2\" (objeto %3) no se pudo leer")
                             .arg(o.dataset, o.dataField, o.name));
                return img;
            }
            const QString path = v.toString().trimmed();
            return path.isEmpty() ? QImage() : imageFile(path, o);
        }
        if (!o.fileLink.isEmpty()) {
            ReportObject link = o;
            link.text = o.fileLink;
            const QString path = evaluateText(link, Band()).trimmed();
            return path.isEmpty() ? o.picture : imageFile(path, o);
        }
        return o.picture;
    }

    QImage imageFile(const QString& name, const ReportObject& o)
    {
        const auto cached = images_.constFind(name);
        if (cached != images_.constEnd())
            return *cached;
        QString path = name;
        try {
            if (r_.pathResolver_)
                path = r_.pathResolver_(name);
            else if (isWindowsPath(name))
                throw EReportError(QStringLiteral("la ruta de Windows no tiene una carpeta local"));
            if (QFileInfo(path).isRelative())
                path = QFileInfo(r_.fileName_).dir().filePath(path);
        } catch (const zv::Exception& e) {
            warn(QStringLiteral("La imagen \"%1\" del objeto %2 no se imprime: %3")
                     .arg(name, o.name, e.message()));
            images_.insert(name, QImage());
            return {};
        }
        QImageReader reader(path);
        const QImage img = reader.read();
        if (img.isNull())
            warn(QStringLiteral("La imagen \"%1\" del objeto %2 no se pudo leer: %3")
                     .arg(path, o.name, reader.errorString()));
        images_.insert(name, img);
        return img;
    }

    // Objects under a stretched one move down with it, as far as it grew (or, when they shift only
    // when overlapped, as far as it now covers them); moves pass on to what lies under the moved ones.
    static void shiftBelowStretched(const std::vector<const ReportObject*>& sources,
                                    std::vector<PreparedItem>& items)
    {
        const size_t n = items.size();
        bool any = false;
        for (size_t i = 0; i < n && !any; ++i)
            any = sources[i] && items[i].rect.height() > sources[i]->rect.height();
        if (!any)
            return;
        std::vector<size_t> order;
        for (size_t i = 0; i < n; ++i)
            if (sources[i])
                order.push_back(i);
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return sources[a]->rect.top() < sources[b]->rect.top(); });
        std::vector<double> moved(n, 0.0);
        for (size_t k = 0; k < order.size(); ++k) {
            const size_t i = order[k];
            const ReportObject& o = *sources[i];
            if (o.shift == ShiftMode::Never)
                continue;
            double by = 0;
            for (size_t m = 0; m < k; ++m) {
                const size_t j = order[m];
                const QRectF& above = sources[j]->rect;
                if (above.bottom() > o.rect.top() + 0.5 || above.right() <= o.rect.left() ||
                    o.rect.right() <= above.left())
                    continue;
                const double grown = items[j].rect.height() - above.height();
                if (o.shift == ShiftMode::Always)
                    by = std::max(by, moved[j] + grown);
                else
                    by = std::max(by, moved[j] + above.top() + items[j].rect.height() - o.rect.top());
            }
            if (by > 0) {
                moved[i] = by;
                items[i].rect.translate(0, by);
            }
        }
    }

    // --- texts

    QString evaluateText(const ReportObject& o, const Band& band)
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
            if (size_t(index) < o.formats.size() && (o.formats[size_t(index)].kind != FormatKind::Text ||
                                                     !o.formats[size_t(index)].format.isEmpty()))
                f = &o.formats[size_t(index)];
            ++index;
            QString expression = p.text;
            out += evaluateExpression(expression, &o, *f, band.name);
        }
        return out;
    }

    QString evaluateExpression(QString e, const ReportObject* owner, const DisplayFormat& objectFormat,
                               const QString& where)
    {
        DisplayFormat inlineFormat;
        const DisplayFormat& fmt = splitInlineFormat(e, inlineFormat) ? inlineFormat : objectFormat;
        e = e.trimmed();
        auto is = [&](const char* name) { return e.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        if (is("Page#") || is("Page"))
            return QString::number(out_->pages.size());
        if (is("TotalPages#") || is("TotalPages"))
            return QString(TotalPagesMark);
        if (is("Line#") || is("Line"))
            return formatValue(qint64(line_.empty() ? 0 : line_.back()), fmt,
                               QString::number(line_.empty() ? 0 : line_.back()));
        if (is("Date"))
            return formatValue(now_, fmt,
                               zv::data::Formats::formatDateTime(now_, QStringLiteral("dd/mm/yyyy")));
        if (is("Time"))
            return formatValue(now_, fmt,
                               zv::data::Formats::formatDateTime(now_, QStringLiteral("hh:nn:ss")));
        if (is("Now"))
            return formatValue(
                now_, fmt, zv::data::Formats::formatDateTime(now_, QStringLiteral("dd/mm/yyyy hh:nn:ss")));
        FieldRef f;
        if (parseFieldRef(e, f)) {
            int row = -1;
            const ReportData* data = rowOf(f.dataset, &row);
            const int field = data ? data->fieldIndex(f.field) : -1;
            if (field < 0) {
                warn(
                    QStringLiteral("El campo %1.\"%2\" no existe: se imprime vacío").arg(f.dataset, f.field));
                return {};
            }
            if (row < 0)
                return {};
            const QVariant v = data->value(row, field);
            if (owner && owner->hideZeros && isZero(v))
                return {};
            return formatValue(v, fmt, data->text(row, field));
        }
        AggregateRef sum;
        if (owner && parseAggregate(e, sum)) {
            const auto acc = accumulators_.find(aggregateKey(owner, e));
            if (acc == accumulators_.end())
                return {};
            const QVariant v = acc->value();
            if (owner->hideZeros && isZero(v))
                return {};
            return formatValue(v, fmt, zv::data::Formats::plainText(v));
        }
        if (const Report::Variable* v = r_.findVariable(e)) {
            if (v->typed)
                return v->value;
            bool literal = false;
            const QVariant value = variableValue(*v, &literal);
            if (!literal) {
                warn(QStringLiteral("La variable %1 es una expresión y no se evalúa: se imprime vacía")
                         .arg(v->name));
                return {};
            }
            return formatValue(value, fmt, zv::data::Formats::plainText(value));
        }
        warn(QStringLiteral("%1: la expresión [%2] no se evalúa y se imprime vacía")
                 .arg(owner ? QStringLiteral("El texto %1").arg(owner->name)
                            : QStringLiteral("La banda %1").arg(where),
                      e));
        return {};
    }

    // --- aggregates

    static QString aggregateKey(const ReportObject* o, const QString& expression)
    {
        QString e = expression;
        DisplayFormat ignored;
        splitInlineFormat(e, ignored);
        return QString::number(quintptr(o), 16) + u'|' + e.trimmed();
    }

    // The data band an aggregate without a band name counts: that of the footer holding it, else the
    // first one.
    const Band* defaultDataBand(const Band& holder, const PageLayout& l) const
    {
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
        return l.blocks.empty() ? nullptr : l.blocks.front().data;
    }

    void registerAggregates(const PageLayout& l)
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

    void accumulate(const Band& band, const ReportData* data, int row)
    {
        for (Accumulator& a : accumulators_) {
            if (a.ref.band.compare(band.name, Qt::CaseInsensitive) != 0)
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

    void resetAfter(const Band& band)
    {
        for (Accumulator& a : accumulators_)
            if (a.resetBand == &band)
                a.reset();
    }

    void warn(const QString& text)
    {
        const QString line = QStringLiteral("%1: %2").arg(r_.fileName_, text);
        if (!warned_.contains(line)) {
            warned_.insert(line);
            warnings_ << text;
            r_.logOnce(line);
        }
    }

    Report& r_;
    const Progress& progress_;
    QDateTime now_;
    ReportLimits limits_;
    std::shared_ptr<PreparedReport> out_;
    const TemplatePage* page_ = nullptr;
    const PageLayout* layout_ = nullptr;
    PreparedPage* current_ = nullptr;
    int sectionFirstPage_ = 0;
    int column_ = 0;
    double columnTop_ = 0;
    double y_ = 0;
    double bottom_ = 0;
    bool empty_ = true;
    bool reprinting_ = false;
    qint64 items_ = 0;
    qint64 rows_ = 0;
    std::vector<const Band*> reprint_;
    std::vector<int> line_;
    QHash<QString, std::pair<const ReportData*, int>> active_;
    QHash<QString, Accumulator> accumulators_;
    QHash<const Band*, Expression> filters_;
    QHash<const Band*, Expression> groups_;
    QHash<const ReportObject*, std::vector<std::pair<const Highlight*, Expression>>> highlights_;
    QHash<const ReportObject*, QString> repeated_;
    QHash<QString, QImage> images_;
    QStringList warnings_;
    QSet<QString> warned_;
};

Report::Report(QObject* parent) : QObject(parent) {}

Report::~Report() = default;

void Report::clear()
{
    fileName_.clear();
    loaded_ = false;
    template_ = Template();
    variables_.clear();
    prepared_.reset();
}

void Report::loadFromFile(const QString& path)
{
    install(readTemplateFile(path), path);
}

void Report::load(const QByteArray& xml, const QString& fileName)
{
    install(readTemplate(xml, fileName), fileName);
}

void Report::install(Template t, const QString& path)
{
    clear();
    template_ = std::move(t);
    fileName_ = path;
    loaded_ = true;
    for (const TemplateVariable& v : template_.variables)
        variables_.push_back({v.name, v.value, false});
    for (const QString& w : template_.warnings)
        logOnce(QStringLiteral("%1: %2").arg(path, w));
}

QStringList Report::variableNames() const
{
    QStringList names;
    for (const Variable& v : variables_)
        names << v.name;
    return names;
}

Report::Variable* Report::findVariable(const QString& name)
{
    for (Variable& v : variables_)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

const Report::Variable* Report::findVariable(const QString& name) const
{
    return const_cast<Report*>(this)->findVariable(name);
}

bool Report::hasVariable(const QString& name) const
{
    return findVariable(name) != nullptr;
}

QString Report::variable(const QString& name) const
{
    const Variable* v = findVariable(name);
    return v ? v->value : QString();
}

void Report::setVariable(const QString& name, const QString& text)
{
    if (Variable* v = findVariable(name)) {
        v->value = text;
        v->typed = true;
    } else {
        variables_.push_back({name, text, true});
    }
}

ReportObject* Report::findObject(const QString& name)
{
    for (TemplatePage& p : template_.pages) {
        for (ReportObject& o : p.objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
        for (Band& b : p.bands)
            for (ReportObject& o : b.objects)
                if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &o;
    }
    return nullptr;
}

void Report::loadPicture(ReportObject& picture, const QString& path)
{
    if (picture.kind != ObjectKind::Picture)
        throw EReportError(QStringLiteral("El objeto %1 del reporte no es una imagen").arg(picture.name));
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        throw EReportError(
            QStringLiteral("No se pudo cargar la imagen \"%1\": %2").arg(path, reader.errorString()));
    picture.picture = std::move(image);
    // The program's picture wins over a file or field the template names.
    picture.fileLink.clear();
    picture.dataField.clear();
}

void Report::setDataset(const QString& userName, ReportData* data)
{
    if (data)
        datasets_.insert(userName.toLower(), data);
    else
        datasets_.remove(userName.toLower());
}

ReportData* Report::dataset(const QString& userName) const
{
    return datasets_.value(userName.toLower());
}

void Report::setClock(std::function<QDateTime()> clock)
{
    clock_ = std::move(clock);
}

void Report::setPathResolver(std::function<QString(const QString&)> resolver)
{
    pathResolver_ = std::move(resolver);
}

void Report::prepare(const Progress& progress)
{
    if (!loaded_)
        throw EReportError(QStringLiteral("No se ha cargado una plantilla de reporte"));
    prepared_.reset();
    prepared_ = Engine(*this, progress).run();
}

void Report::addExport(ExportFilter* filter)
{
    if (filter && std::find(exports_.begin(), exports_.end(), filter) == exports_.end())
        exports_.push_back(filter);
}

void Report::logOnce(const QString& text)
{
    if (!logged_.contains(text)) {
        logged_.insert(text);
        zv::log::warning(text);
    }
}

} // namespace zv::report
