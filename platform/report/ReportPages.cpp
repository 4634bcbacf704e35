#include "platform/report/ReportEngine.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace zv::report {

namespace {

// An endless page grows as far as this and then goes on over another one: PDF pages end at 200 inches.
constexpr double MaxEndlessMm = 5000;

// The child band each band names. A missing one is said; a link back to a band earlier in its own chain
// (a band naming itself, two naming each other) is left out and said, so every chain ends.
QHash<const Band*, const Band*> childLinks(const TemplatePage& page, QStringList& warnings)
{
    QHash<QString, const Band*> children; // lower-case name
    for (const Band& b : page.bands)
        if (b.kind == BandKind::Child)
            children.insert(b.name.toLower(), &b);
    QHash<const Band*, const Band*> links;
    for (const Band& b : page.bands) {
        if (b.child.isEmpty())
            continue;
        if (const Band* c = children.value(b.child.toLower()))
            links.insert(&b, c);
        else
            warnings << QStringLiteral("La banda hija %1 de la banda %2 no existe").arg(b.child, b.name);
    }
    enum { OnPath = 1, Done = 2 };
    QHash<const Band*, int> state;
    for (const Band& b : page.bands) {
        std::vector<const Band*> path;
        for (const Band* at = &b; at && !state.contains(at);) {
            state.insert(at, OnPath);
            path.push_back(at);
            const Band* next = links.value(at);
            if (next && state.value(next) == OnPath) {
                warnings << QStringLiteral(
                                "La banda %1 nombra como hija a %2, que ya se imprimió antes en la "
                                "misma cadena de bandas hijas: la cadena se imprime una sola vez")
                                .arg(at->name, next->name);
                links.remove(at);
                break;
            }
            at = next;
        }
        for (const Band* p : path)
            state.insert(p, Done);
    }
    return links;
}

// A data footer closes the innermost data band still open, so a master's footer placed after its
// detail's belongs to the master; the bands inside it are closed with it.
bool closeInnermost(Block* byLevel[7], const Band& footer)
{
    for (int level = 6; level >= 1; --level) {
        Block* open = byLevel[level];
        if (!open || open->footer)
            continue;
        open->footer = &footer;
        for (int deeper = level + 1; deeper <= 6; ++deeper)
            byLevel[deeper] = nullptr;
        return true;
    }
    return false;
}

// A group footer closes the innermost group still open.
bool closeInnermostGroup(Block* byLevel[7], const Band& footer)
{
    for (int level = 6; level >= 1; --level) {
        if (!byLevel[level])
            continue;
        std::vector<Group>& groups = byLevel[level]->groups;
        for (auto g = groups.rbegin(); g != groups.rend(); ++g)
            if (!g->footer) {
                g->footer = &footer;
                return true;
            }
    }
    return false;
}

} // namespace

PageLayout layoutOf(const TemplatePage& page, QStringList& warnings)
{
    PageLayout l;
    std::vector<Group> pendingGroups;
    const Band* pendingHeader = nullptr;
    Block* byLevel[7] = {};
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
            break;
        }
        case BandKind::Footer:
            if (!closeInnermost(byLevel, b))
                unplaced(b);
            break;
        case BandKind::GroupFooter:
            if (!closeInnermostGroup(byLevel, b))
                unplaced(b);
            break;
        }
    }
    for (const Group& g : pendingGroups)
        unplaced(*g.header);
    if (pendingHeader)
        unplaced(*pendingHeader);
    l.childOf = childLinks(page, warnings);
    return l;
}

void Engine::runPage(const TemplatePage& page, const PageLayout& layout)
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
    printSummary();
    finishPage(true);
    accumulators_.clear();
}

// The summary after the last rows, or at the foot of the last page when it asks to print at the bottom.
void Engine::printSummary()
{
    const Band* summary = layout_->summary;
    if (!summary)
        return;
    if (summary->printAtBottom && summary->visible) {
        double height = 0;
        build(*summary, summary->objects, height);
        height += chainHeight(childOf(*summary));
        if (!empty_ && y_ + height > bottom_ + 0.01)
            nextColumnOrPage();
        y_ = std::max(y_, bottom_ - height);
    }
    printBand(*summary);
}

void Engine::newPage(bool deferHeaders)
{
    if (current_)
        finishPage(false);
    if (int(out_->pages.size()) >= limits_.maxPages)
        throw EReportError(QStringLiteral("El reporte \"%1\" pasa de %L2 páginas, el límite de un reporte: "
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

double Engine::footerHeight() const
{
    return chainHeight(layout_->pageFooter) + chainHeight(layout_->columnFooter);
}

// The designed height of a band and the child bands printed after it.
double Engine::chainHeight(const Band* band) const
{
    double h = 0;
    for (; band; band = band->visible || band->printChildIfInvisible ? childOf(*band) : nullptr)
        if (band->visible)
            h += band->height;
    return h;
}

// What every page has under its bands: the background picture, the frame, the objects placed on the
// page itself and the overlays.
void Engine::background()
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

// An overlay and its child bands, from the top of the printable area, wherever the page's bands stand.
void Engine::overlay(const Band& band)
{
    const double y = y_;
    y_ = mmToPx(page_->topMm);
    place(band);
    y_ = y;
}

void Engine::placeHeaders()
{
    const bool first = firstOfSection();
    if (const Band* h = layout_->pageHeader; h && (!first || h->printOnFirstPage))
        place(*h);
    if (const Band* h = layout_->columnHeader)
        placeInEachColumn(*h);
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

// A column header or footer: over every column of the page.
void Engine::placeInEachColumn(const Band& band)
{
    const double top = y_;
    double bottom = top;
    for (int c = 0; c < std::max(1, page_->columns); ++c) {
        y_ = top;
        place(band, columnX(c));
        bottom = std::max(bottom, y_);
    }
    y_ = bottom;
}

void Engine::finishPage(bool last)
{
    const bool first = firstOfSection();
    const double pageBottom = page_->endlessHeight ? y_ + footerHeight() : bottom_ + footerHeight();
    if (page_->endlessHeight) {
        const double heightPx =
            std::max(pageBottom + mmToPx(page_->bottomMm), mmToPx(page_->topMm + page_->bottomMm) + 1);
        current_->heightMm = std::min(pxToMm(heightPx), MaxEndlessMm);
    }
    const double at = pageBottom - chainHeight(layout_->pageFooter);
    if (const Band* f = layout_->columnFooter) {
        y_ = at - chainHeight(f);
        placeInEachColumn(*f);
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
void Engine::nextColumnOrPage()
{
    if (page_->columns > 1 && column_ + 1 < page_->columns) {
        ++column_;
        y_ = columnTop_;
        empty_ = true;
        return;
    }
    newPage();
}

double Engine::columnX(int column) const
{
    if (page_->columns <= 1 || column >= int(page_->columnPositionsMm.size()))
        return 0;
    return mmToPx(page_->columnPositionsMm[size_t(column)]);
}

// How wide a band's fill and frame are: a column's width for what prints in the columns of a page.
double Engine::bandWidth(const Band& band) const
{
    if (page_->columns <= 1)
        return printableWidth();
    switch (band.kind) {
    case BandKind::ReportTitle:
    case BandKind::ReportSummary:
    case BandKind::PageHeader:
    case BandKind::PageFooter:
    case BandKind::Overlay:
        return printableWidth();
    default:
        return std::min(printableWidth(), mmToPx(page_->columnWidthMm));
    }
}

const Band* Engine::childOf(const Band& band) const
{
    return layout_->childOf.value(&band);
}

// A band and the child bands printed after it.
void Engine::printBand(const Band& band, bool mayBreak)
{
    for (const Band* b = &band; b;) {
        if (b->visible)
            printOneBand(*b, mayBreak);
        else if (!b->printChildIfInvisible)
            break;
        b = childOf(*b);
        mayBreak = true;
    }
}

void Engine::printOneBand(const Band& band, bool mayBreak)
{
    double height = 0;
    std::vector<PreparedItem> items = build(band, band.objects, height);
    if (!empty_ && ((band.startNewPage && mayBreak) || y_ + height > bottom_ + 0.01)) {
        nextColumnOrPage();
        items = build(band, band.objects, height); // page numbers may have changed
    }
    const int firstPage = int(out_->pages.size()) - 1;
    const double firstY = y_;
    putAcrossPages(items, height);
    if (!band.outline.isEmpty()) {
        QString text = band.outline;
        DisplayFormat none;
        out_->outline.push_back({evaluateExpression(text, nullptr, none, band.name), firstPage, firstY});
    }
    empty_ = false;
    resetAfter(band);
}

// Puts a band's items here, and when it is taller than the room left on a fresh page, goes on over as
// many pages as it needs. Each page takes the lines that fit; what is carried over keeps its lines and
// where the next page starts in them, so no page copies the lines after it.
void Engine::putAcrossPages(std::vector<PreparedItem>& items, double height)
{
    if (y_ + height <= bottom_ + 0.01 || bottom_ - y_ < 1) {
        put(items, height);
        return;
    }
    std::vector<Carried> pieces;
    pieces.reserve(items.size());
    for (PreparedItem& it : items)
        pieces.push_back({std::move(it), 0});
    items.clear();
    while (y_ + height > bottom_ + 0.01 && bottom_ - y_ >= 1) {
        const double room = bottom_ - y_;
        double rest = height;
        std::vector<PreparedItem> here = cutAt(pieces, room, rest);
        if (pieces.empty()) { // only empty space goes over: no blank page for it
            put(here, height);
            return;
        }
        put(here, room);
        nextColumnOrPage();
        height = rest;
    }
    std::vector<PreparedItem> last;
    last.reserve(pieces.size());
    for (Carried& c : pieces)
        last.push_back(c.from == 0 ? std::move(c.item)
                                   : linesOf(c.item, c.from, c.item.lines.size() - c.from));
    put(last, height);
}

// Returns what of `pieces` fits above `room` and keeps in `pieces` the rest, moved up to the next page's
// top; `height` becomes the rest's height. Texts break between lines; other objects crossing the cut stay
// whole on this page. At least one line always stays, so a page always takes something. Objects that
// reached the band's bottom still reach it on the next page when a text carried over needs more room
// there than the band had left.
std::vector<PreparedItem> Engine::cutAt(std::vector<Carried>& pieces, double room, double& height)
{
    std::vector<PreparedItem> here;
    std::vector<Carried> rest;
    const double bandBottom = height - room;
    std::vector<bool> reachedBottom;
    for (Carried& c : pieces) {
        PreparedItem& it = c.item;
        if (it.rect.top() >= room - 0.01) {
            it.rect.translate(0, -room);
            reachedBottom.push_back(it.rect.bottom() >= bandBottom - 0.5);
            rest.push_back(std::move(c));
            continue;
        }
        const qsizetype left = it.lines.size() - c.from;
        if (it.rect.bottom() <= room + 0.01 || it.kind != ObjectKind::Text || it.rotation != 0) {
            here.push_back(c.from == 0 ? std::move(it) : linesOf(it, c.from, left));
            continue;
        }
        const double bottom = it.rect.bottom() - room;
        qsizetype fit = 0;
        if (left > 0) {
            const double lineHeight = QFontMetricsF(it.font).height() + it.lineSpacing;
            const double usable = room - it.rect.top() - 2 * it.gapY + it.lineSpacing;
            fit = std::clamp<qsizetype>(qsizetype(std::floor(usable / lineHeight)), 1, left);
        }
        PreparedItem kept = linesOf(it, c.from, fit);
        kept.rect.setBottom(room);
        if (fit > 0)
            kept.vAlign = VAlign::Top;
        here.push_back(std::move(kept));
        const qsizetype after = left - fit;
        if (after == 0 && bottom <= 0.5)
            continue;
        it.rect = QRectF(it.rect.left(), 0, it.rect.width(), bottom);
        if (after > 0) {
            const double lineHeight = QFontMetricsF(it.font).height() + it.lineSpacing;
            const double needed = double(after) * lineHeight - it.lineSpacing + 2 * it.gapY;
            if (it.rect.height() < needed)
                it.rect.setHeight(needed);
            it.vAlign = VAlign::Top;
        }
        reachedBottom.push_back(bottom >= bandBottom - 0.5);
        rest.push_back({std::move(it), c.from + fit});
    }
    height = bandBottom;
    for (const Carried& c : rest)
        height = std::max(height, c.item.rect.bottom());
    for (size_t i = 0; i < rest.size(); ++i)
        if (reachedBottom[i])
            rest[i].item.rect.setBottom(height);
    pieces = std::move(rest);
    return here;
}

// The object with only `count` of its lines from `from` on.
PreparedItem Engine::linesOf(const PreparedItem& whole, qsizetype from, qsizetype count)
{
    PreparedItem out;
    out.kind = whole.kind;
    out.rect = whole.rect;
    out.lines = whole.lines.mid(from, count);
    if (from < whole.widths.size())
        out.widths = whole.widths.mid(from, count);
    auto slice = [&](const auto& all, auto& part) {
        const size_t begin = std::min(all.size(), size_t(from));
        const size_t end = std::min(all.size(), size_t(from + count));
        part.assign(all.begin() + qsizetype(begin), all.begin() + qsizetype(end));
    };
    slice(whole.paragraphEnds, out.paragraphEnds);
    slice(whole.runs, out.runs);
    out.styles = whole.styles;
    out.font = whole.font;
    out.fontColor = whole.fontColor;
    out.hAlign = whole.hAlign;
    out.vAlign = whole.vAlign;
    out.gapX = whole.gapX;
    out.gapY = whole.gapY;
    out.lineSpacing = whole.lineSpacing;
    out.rotation = whole.rotation;
    out.clip = whole.clip;
    out.fill = whole.fill;
    out.frame = whole.frame;
    out.picture = whole.picture;
    out.keepAspect = whole.keepAspect;
    out.centerPicture = whole.centerPicture;
    out.stretchPicture = whole.stretchPicture;
    out.shape = whole.shape;
    return out;
}

// Bands that never break and never count as content (page and column headers and footers, overlays),
// with their child bands under them.
void Engine::place(const Band& band, double x)
{
    for (const Band* b = &band; b;) {
        if (b->visible) {
            double height = 0;
            std::vector<PreparedItem> items = build(*b, b->objects, height);
            for (PreparedItem& it : items) {
                it.rect.translate(left() + x, y_);
                push(std::move(it));
            }
            y_ += height;
            resetAfter(*b);
        } else if (!b->printChildIfInvisible) {
            break;
        }
        b = childOf(*b);
    }
}

void Engine::put(std::vector<PreparedItem>& items, double height)
{
    const double x = left() + columnX();
    for (PreparedItem& it : items) {
        it.rect.translate(x, y_);
        push(std::move(it));
    }
    y_ += height;
}

void Engine::push(PreparedItem&& it)
{
    if (++items_ > limits_.maxItems)
        throw EReportError(QStringLiteral("El reporte \"%1\" pasa de %L2 objetos impresos, el límite de un "
                                          "reporte: revise la plantilla o los datos")
                               .arg(out_->title)
                               .arg(limits_.maxItems));
    current_->items.push_back(std::move(it));
}

} // namespace zv::report
