#include "platform/report/Report.h"

#include "platform/data/Currency.h"
#include "platform/data/Formats.h"
#include "platform/log/Log.h"
#include "platform/report/Export.h"
#include "platform/report/TextLayout.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QRegularExpression>

#include <cmath>
#include <deque>

namespace zv::report {

namespace {

// Stands for [TotalPages#] until the number of pages is known.
const QChar TotalPagesMark(0xE000);

QString unquoteLiteral(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    *ok = t.size() >= 2 && t.front() == u'\'' && t.back() == u'\'';
    if (!*ok)
        return {};
    QString inner = t.mid(1, t.size() - 2);
    inner.replace(QLatin1String("''"), QLatin1String("'"));
    return inner;
}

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

struct AggregateRef {
    FieldRef field;
    QString band;
};

bool parseSum(const QString& text, AggregateRef& out)
{
    static const QRegularExpression re(
        QStringLiteral(
            R"x(^\s*SUM\s*\(\s*<?\s*([^"<>\[\]]+?)\s*\.\s*"([^"]+)"\s*>?\s*(?:,\s*([A-Za-z_][A-Za-z0-9_]*)\s*)?(?:,[^)]*)?\)\s*$)x"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    out = {{m.captured(1), m.captured(2)}, m.captured(3)};
    return true;
}

// The pieces of a text: literal runs and the expressions between square brackets.
struct Piece {
    QString text;
    bool expression = false;
};

std::vector<Piece> splitText(const QString& text)
{
    std::vector<Piece> out;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'[') {
            literal += text[i++];
            continue;
        }
        int depth = 0;
        QChar quote;
        qsizetype j = i;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'[') {
                ++depth;
            } else if (c == u']' && --depth == 0) {
                break;
            }
        }
        if (j >= text.size()) { // no closing bracket: the rest is text
            literal += text.mid(i);
            break;
        }
        if (!literal.isEmpty())
            out.push_back({std::exchange(literal, {}), false});
        out.push_back({text.mid(i + 1, j - i - 1), true});
        i = j + 1;
    }
    if (!literal.isEmpty())
        out.push_back({literal, false});
    return out;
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

// Sum of one field over the rows a band printed since the band holding the sum last printed.
struct Accumulator {
    AggregateRef ref;
    const Band* resetBand = nullptr;
    Currency exact;
    double approx = 0;
    bool inexact = false;
    bool any = false;

    void add(const QVariant& v)
    {
        if (v.isNull() || !v.isValid())
            return;
        any = true;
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
        if (!any)
            return QVariant::fromValue(Currency());
        if (inexact)
            return approx + exact.toDouble();
        return QVariant::fromValue(exact);
    }
    void reset()
    {
        exact = Currency();
        approx = 0;
        inexact = any = false;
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
    std::deque<Block> blocks;
};

PageLayout layoutOf(const TemplatePage& page, QStringList& warnings)
{
    PageLayout l;
    std::vector<Group> pendingGroups;
    const Band* pendingHeader = nullptr;
    Block* master = nullptr;
    Block* lastData = nullptr;
    auto unplaced = [&](const Band& b) {
        warnings << QStringLiteral("Banda %1 sin banda de datos omitida").arg(b.name);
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
        case BandKind::GroupHeader:
            pendingGroups.push_back({&b, nullptr});
            break;
        case BandKind::Header:
            if (pendingHeader)
                unplaced(*pendingHeader);
            pendingHeader = &b;
            break;
        case BandKind::MasterData:
            l.blocks.push_back({&b, pendingHeader, nullptr, std::move(pendingGroups), {}});
            pendingGroups.clear();
            pendingHeader = nullptr;
            master = lastData = &l.blocks.back();
            break;
        case BandKind::DetailData:
            if (!master) {
                unplaced(b);
                break;
            }
            master->details.push_back({&b, pendingHeader, nullptr, {}, {}});
            pendingHeader = nullptr;
            lastData = &master->details.back();
            break;
        case BandKind::Footer:
            if (lastData && !lastData->footer)
                lastData->footer = &b;
            else
                unplaced(b);
            break;
        case BandKind::GroupFooter: {
            bool placed = false;
            if (master)
                for (auto g = master->groups.rbegin(); g != master->groups.rend(); ++g)
                    if (!g->footer) {
                        g->footer = &b;
                        placed = true;
                        break;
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
    static const QRegularExpression spec(QStringLiteral(R"(%-?(\d*)(?:\.(\d+))?([dfnmgeDFNMGE]))"));
    const auto m = spec.match(format.format);
    if (!m.hasMatch())
        return plain;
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
        const bool exact = value.metaType() == QMetaType::fromType<Currency>() ||
                           value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
        QString number =
            exact ? zv::data::Formats::formatNumber(value.metaType() == QMetaType::fromType<Currency>()
                                                        ? value.value<Currency>()
                                                        : Currency::fromInt(value.toLongLong()),
                                                    mask)
                  : zv::data::Formats::formatNumber(value.toDouble(), mask);
        // The template's separators replace the es-MX ones.
        for (QChar& c : number)
            c = c == u'.' ? format.decimalSeparator : c == u',' ? format.thousandSeparator : c;
        if (kind == u'm')
            number = number.startsWith(u'-') ? QStringLiteral("-$") + number.mid(1) : u'$' + number;
        body = number;
    }
    QString out = format.format;
    out.replace(m.capturedStart(), m.capturedLength(), body);
    return out;
}

// Turns a template and the datasets into pages.
class Engine {
public:
    explicit Engine(Report& report)
        : r_(report), now_(report.clock_ ? report.clock_() : QDateTime::currentDateTime())
    {
    }

    std::shared_ptr<PreparedReport> run()
    {
        out_ = std::make_shared<PreparedReport>();
        out_->title = QFileInfo(r_.fileName_).completeBaseName();
        for (const TemplatePage& page : r_.template_.pages) {
            QStringList warnings;
            const PageLayout layout = layoutOf(page, warnings);
            for (const QString& w : warnings)
                r_.logOnce(QStringLiteral("%1: %2").arg(r_.fileName_, w));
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
        return out_;
    }

private:
    void runPage(const TemplatePage& page, const PageLayout& layout)
    {
        page_ = &page;
        layout_ = &layout;
        registerAggregates(layout);
        firstPageOfSection_ = int(out_->pages.size());
        newPage();
        if (layout.title)
            printBand(*layout.title);
        for (const Block& b : layout.blocks)
            printBlock(b, nullptr, -1);
        if (layout.summary)
            printBand(*layout.summary);
        finishPage(true);
        accumulators_.clear();
    }

    // --- pages

    void newPage()
    {
        if (current_)
            finishPage(false);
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
        y_ = mmToPx(page_->topMm);
        bottom_ = mmToPx(page_->paperHeightMm - page_->bottomMm);
        if (layout_->pageFooter)
            bottom_ -= layout_->pageFooter->height;
        const bool first = int(out_->pages.size()) - 1 == firstPageOfSection_;
        if (layout_->pageHeader && (!first || layout_->pageHeader->printOnFirstPage))
            place(*layout_->pageHeader);
        empty_ = true;
    }

    void finishPage(bool last)
    {
        const Band* f = layout_->pageFooter;
        const bool first = int(out_->pages.size()) - 1 == firstPageOfSection_;
        if (f && (!first || f->printOnFirstPage) && (!last || f->printOnLastPage)) {
            y_ = mmToPx(page_->paperHeightMm - page_->bottomMm) - f->height;
            place(*f);
        }
        current_ = nullptr;
    }

    // --- bands

    void printBlock(const Block& block, const ReportData* master, int masterRow)
    {
        const Band& band = *block.data;
        ReportData* data = nullptr;
        int rows = band.rowCount;
        if (!band.dataset.isEmpty()) {
            data = r_.dataset(band.dataset);
            if (!data) {
                r_.logOnce(QStringLiteral("%1: la banda %2 usa el conjunto de datos \"%3\", que no existe")
                               .arg(r_.fileName_, band.name, band.dataset));
                return;
            }
            rows = master ? data->rowsUnder(master, masterRow) : data->rowCount();
        }
        if (rows <= 0)
            return;
        const QString key = band.dataset.toLower();
        const auto saved = active_.value(key, {nullptr, -1});
        if (block.header)
            printBand(*block.header);
        std::vector<QString> groupValues(block.groups.size());
        for (int row = 0; row < rows; ++row) {
            if (data)
                active_.insert(key, {data, row});
            size_t changed = block.groups.size();
            for (size_t g = 0; g < block.groups.size(); ++g) {
                const QString v = evaluateExpression(block.groups[g].header->condition, nullptr, {});
                if (row == 0 || v != groupValues[g]) {
                    changed = std::min(changed, g);
                }
                groupValues[g] = v;
            }
            if (row > 0 && changed < block.groups.size()) {
                // The footers belong to the rows before this one.
                if (data)
                    active_.insert(key, {data, row - 1});
                for (size_t g = block.groups.size(); g-- > changed;)
                    if (block.groups[g].footer)
                        printBand(*block.groups[g].footer);
                if (data)
                    active_.insert(key, {data, row});
            }
            for (size_t g = changed; g < block.groups.size(); ++g)
                printBand(*block.groups[g].header);
            printBand(band, row > 0 || !empty_);
            accumulate(band, data, row);
            for (const Block& detail : block.details)
                printBlock(detail, data, row);
        }
        for (size_t g = block.groups.size(); g-- > 0;)
            if (block.groups[g].footer)
                printBand(*block.groups[g].footer);
        if (block.footer)
            printBand(*block.footer);
        if (saved.first)
            active_.insert(key, saved);
        else
            active_.remove(key);
    }

    void printBand(const Band& band, bool mayBreak = true)
    {
        double height = 0;
        std::vector<PreparedItem> items = build(band, height);
        if (!empty_ && ((band.startNewPage && mayBreak) || y_ + height > bottom_ + 0.01)) {
            newPage();
            items = build(band, height); // page numbers may have changed
        }
        const int firstPage = int(out_->pages.size()) - 1;
        const double firstY = y_;
        // A band taller than the room left on a fresh page goes on over as many pages as it needs.
        while (y_ + height > bottom_ + 0.01 && bottom_ - y_ >= 1) {
            const double room = bottom_ - y_;
            std::vector<PreparedItem> rest = splitAt(items, room);
            if (rest.empty()) // only empty space goes over: no blank page for it
                break;
            put(band, items, room);
            newPage();
            items = std::move(rest);
            height -= room;
        }
        put(band, items, height);
        if (!band.outline.isEmpty())
            out_->outline.push_back({evaluateExpression(band.outline, nullptr, {}), firstPage, firstY});
        empty_ = false;
        resetAfter(band);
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
            if (it.rect.bottom() <= room + 0.01 || it.kind != ObjectKind::Text) {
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
        double height = 0;
        std::vector<PreparedItem> items = build(band, height);
        put(band, items, height);
        resetAfter(band);
    }

    void put(const Band&, std::vector<PreparedItem>& items, double height)
    {
        const double left = mmToPx(page_->leftMm);
        for (PreparedItem& it : items) {
            it.rect.translate(left, y_);
            current_->items.push_back(std::move(it));
        }
        y_ += height;
    }

    std::vector<PreparedItem> build(const Band& band, double& height)
    {
        std::vector<PreparedItem> items;
        items.reserve(band.objects.size());
        height = band.height;
        for (const ReportObject& o : band.objects) {
            PreparedItem it;
            it.kind = o.kind;
            it.rect = o.rect;
            it.fill = o.fill;
            it.frameSides = o.frameSides;
            it.frameWidth = o.frameWidth;
            it.frameColor = o.frameColor;
            switch (o.kind) {
            case ObjectKind::Text: {
                it.font = o.font;
                it.fontColor = o.fontColor;
                it.hAlign = o.hAlign;
                it.vAlign = o.vAlign;
                it.gapX = o.gapX;
                it.gapY = o.gapY;
                it.lineSpacing = o.lineSpacing;
                const QString text = o.allowExpressions ? evaluateText(o) : o.text;
                if (!text.isEmpty()) {
                    const QFontMetricsF fm(o.font);
                    BrokenText broken = breakText(text, o.font, o.rect.width() - 2 * o.gapX, o.wordWrap);
                    it.lines = std::move(broken.lines);
                    it.widths = std::move(broken.widths);
                    if (o.stretch != StretchMode::None) {
                        const double needed =
                            it.lines.size() * (fm.height() + o.lineSpacing) - o.lineSpacing + 2 * o.gapY;
                        if (needed > o.rect.height())
                            it.rect.setHeight(needed);
                    }
                }
                break;
            }
            case ObjectKind::Picture:
                it.picture = o.picture;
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
            items.push_back(std::move(it));
        }
        shiftBelowStretched(band, items);
        // The band grows to hold every object that stretched or moved.
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].rect != band.objects[i].rect)
                height = std::max(height, items[i].rect.bottom());
        for (size_t i = 0; i < items.size(); ++i)
            if (band.objects[i].kind == ObjectKind::Text && band.objects[i].stretch == StretchMode::MaxHeight)
                items[i].rect.setBottom(std::max(items[i].rect.bottom(), height));
        return items;
    }

    // Objects under a stretched one move down with it, as far as it grew (or, when they shift only
    // when overlapped, as far as it now covers them); moves pass on to what lies under the moved ones.
    static void shiftBelowStretched(const Band& band, std::vector<PreparedItem>& items)
    {
        const size_t n = items.size();
        bool any = false;
        for (size_t i = 0; i < n && !any; ++i)
            any = items[i].rect.height() > band.objects[i].rect.height();
        if (!any)
            return;
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return band.objects[a].rect.top() < band.objects[b].rect.top();
        });
        std::vector<double> moved(n, 0.0);
        for (size_t k = 0; k < n; ++k) {
            const size_t i = order[k];
            const ReportObject& o = band.objects[i];
            if (o.shift == ShiftMode::Never)
                continue;
            double by = 0;
            for (size_t m = 0; m < k; ++m) {
                const size_t j = order[m];
                const QRectF& above = band.objects[j].rect;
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

    QString evaluateText(const ReportObject& o)
    {
        QString out;
        for (const Piece& p : splitText(o.text))
            out += p.expression ? evaluateExpression(p.text, &o, o.displayFormat) : p.text;
        return out;
    }

    QString evaluateExpression(const QString& expression, const ReportObject* owner, const DisplayFormat& fmt)
    {
        const QString e = expression.trimmed();
        if (e.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0 ||
            e.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
            return QString::number(out_->pages.size());
        if (e.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0 ||
            e.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0)
            return QString(TotalPagesMark);
        if (e.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
            return formatValue(now_, fmt,
                               zv::data::Formats::formatDateTime(now_, QStringLiteral("dd/mm/yyyy")));
        if (e.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0)
            return formatValue(now_, fmt,
                               zv::data::Formats::formatDateTime(now_, QStringLiteral("hh:nn:ss")));
        FieldRef f;
        if (parseFieldRef(e, f)) {
            ReportData* data = nullptr;
            int row = -1;
            const auto a = active_.find(f.dataset.toLower());
            if (a != active_.end()) {
                data = const_cast<ReportData*>(a->first);
                row = a->second;
            } else if ((data = r_.dataset(f.dataset))) {
                row = data->currentRow();
            }
            const int field = data ? data->fieldIndex(f.field) : -1;
            if (field < 0) {
                r_.logOnce(
                    QStringLiteral("%1: el campo %2.\"%3\" no existe").arg(r_.fileName_, f.dataset, f.field));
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
        if (owner && parseSum(e, sum)) {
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
            const QString text = unquoteLiteral(v->value, &literal);
            if (!literal && !v->value.trimmed().isEmpty())
                r_.logOnce(QStringLiteral("%1: la variable %2 es una expresión y no se evalúa")
                               .arg(r_.fileName_, v->name));
            return text;
        }
        r_.logOnce(
            QStringLiteral("%1: la expresión [%2] no se evalúa y se imprime vacía").arg(r_.fileName_, e));
        return {};
    }

    // --- sums

    static QString aggregateKey(const ReportObject* o, const QString& expression)
    {
        return QString::number(quintptr(o), 16) + u'|' + expression.trimmed();
    }

    // The data band a sum without a band name counts: that of the footer holding it, else the first one.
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
                for (const Piece& p : splitText(o.text)) {
                    AggregateRef ref;
                    if (!p.expression || !parseSum(p.text, ref))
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

    Report& r_;
    QDateTime now_;
    std::shared_ptr<PreparedReport> out_;
    const TemplatePage* page_ = nullptr;
    const PageLayout* layout_ = nullptr;
    PreparedPage* current_ = nullptr;
    int firstPageOfSection_ = 0;
    double y_ = 0;
    double bottom_ = 0;
    bool empty_ = true;
    QHash<QString, std::pair<const ReportData*, int>> active_;
    QHash<QString, Accumulator> accumulators_;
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
    Template t = readTemplateFile(path);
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
    for (TemplatePage& p : template_.pages)
        for (Band& b : p.bands)
            for (ReportObject& o : b.objects)
                if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &o;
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

void Report::prepare()
{
    if (!loaded_)
        throw EReportError(QStringLiteral("No se ha cargado una plantilla de reporte"));
    prepared_.reset();
    prepared_ = Engine(*this).run();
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
