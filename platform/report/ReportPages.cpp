#include "platform/report/ReportEngine.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace zv::report {

namespace {

// An endless page grows as far as this and then goes on over another one: PDF pages end at 200 inches.
constexpr double MaxEndlessMm = 5000;
// Child bands may name each other; a chain this long is a loop.
constexpr int MaxChildChain = 16;

} // namespace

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
    if (layout.summary)
        printBand(*layout.summary);
    finishPage(true);
    accumulators_.clear();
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
    double h = 0;
    if (const Band* f = layout_->pageFooter; f && f->visible)
        h += f->height;
    if (const Band* f = layout_->columnFooter; f && f->visible)
        h += f->height;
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

void Engine::overlay(const Band& band)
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

void Engine::placeHeaders()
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

void Engine::finishPage(bool last)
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

double Engine::columnX() const
{
    if (page_->columns <= 1 || column_ >= int(page_->columnPositionsMm.size()))
        return 0;
    return mmToPx(page_->columnPositionsMm[size_t(column_)]);
}

void Engine::printBand(const Band& band, bool mayBreak, int chain)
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

void Engine::printChild(const Band& band, int chain)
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
std::vector<PreparedItem> Engine::splitAt(std::vector<PreparedItem>& items, double room)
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
void Engine::place(const Band& band)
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
