/*
 * Paints prepared pages with QPainter and pulls their text out for the clipboard. paintPage walks
 * a page's items in order, so later items cover earlier ones, and sends each to a helper by kind:
 * text and pictures get shadow, fill, content and then frame, while lines and shapes draw with the
 * frame's pen. penOf and brushOf turn the template's line and fill settings into a QPen and
 * QBrush, and paintText places lines that were already broken when preparing, without breaking
 * them again. The painter's state is saved and restored around the page, rotation, clipping and
 * picture drawing. pageText orders a page's text items by position.
 */
#include "platform/report/Prepared.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace zv::report {

namespace {

// An invalid colour falls back to black and a negative width to 0, which Qt draws as a one-pixel
// cosmetic pen. Solid lines get square caps so adjoining sides meet at the corners; other styles
// get flat caps so dashes are not lengthened.
QPen penOf(const FrameLine& line)
{
    QPen pen(line.color.isValid() ? line.color : QColor(Qt::black));
    pen.setWidthF(std::max(line.width, 0.0));
    pen.setStyle(line.style);
    pen.setCapStyle(line.style == Qt::SolidLine ? Qt::SquareCap : Qt::FlatCap);
    return pen;
}

// Solid and Glass fill with the first colour; Pattern draws its lines in color2, and paintFill
// lays color beneath them. Gradient falls through to the second switch, where the gradient spans
// r, so r must be the rectangle being filled, in the same coordinates.
QBrush brushOf(const Fill& f, const QRectF& r)
{
    switch (f.kind) {
    case FillKind::None:
        return Qt::NoBrush;
    case FillKind::Solid:
    case FillKind::Glass:
        return QBrush(f.color);
    case FillKind::Pattern:
        return QBrush(f.color2, f.pattern);
    case FillKind::Gradient:
        break;
    }
    switch (f.gradient) {
    case GradientKind::Horizontal: {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, f.color);
        g.setColorAt(1, f.color2);
        return QBrush(g);
    }
    case GradientKind::Vertical: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, f.color);
        g.setColorAt(1, f.color2);
        return QBrush(g);
    }
    // The centre variants run color, color2, color, so the second colour peaks in the middle.
    case GradientKind::HorizontalCenter: {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, f.color);
        g.setColorAt(0.5, f.color2);
        g.setColorAt(1, f.color);
        return QBrush(g);
    }
    case GradientKind::VerticalCenter: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, f.color);
        g.setColorAt(0.5, f.color2);
        g.setColorAt(1, f.color);
        return QBrush(g);
    }
    case GradientKind::Elliptic:
    case GradientKind::Rectangle: {
        // Elliptic and Rectangle share one radial gradient whose radius is half the longer side: a
        // 200 x 100 rect gets radius 100, with color2 at the centre fading to color.
        QRadialGradient g(r.center(), std::max(r.width(), r.height()) / 2);
        g.setColorAt(0, f.color2);
        g.setColorAt(1, f.color);
        return QBrush(g);
    }
    }
    return Qt::NoBrush;
}

void paintFill(QPainter& p, const Fill& f, const QRectF& r)
{
    if (!f.visible())
        return;
    // A pattern only draws its lines; a valid first colour goes down first as the background its
    // gaps show.
    if (f.kind == FillKind::Pattern && f.color.isValid())
        p.fillRect(r, f.color);
    p.fillRect(r, brushOf(f, r));
    // Glass adds a band 25% lighter over the top half: on a 40 px tall rect the band is 20 px.
    if (f.kind == FillKind::Glass)
        p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2), f.color.lighter(125));
}

// The shadow is an L offset by w to the right and below: for r = (0,0,100,50) and w = 4, a strip
// (100,4)-(104,54) and a strip (4,50)-(100,54).
void paintShadow(QPainter& p, const Frame& f, const QRectF& r)
{
    if (!f.shadow || f.shadowWidth <= 0)
        return;
    const double w = f.shadowWidth;
    p.fillRect(QRectF(r.right(), r.top() + w, w, r.height()), f.shadowColor);
    p.fillRect(QRectF(r.left() + w, r.bottom(), r.width() - w, w), f.shadowColor);
}

// inward is a unit vector pointing into the rectangle; only doubled lines use it.
void paintSide(QPainter& p, const FrameLine& line, QPointF a, QPointF b, QPointF inward)
{
    p.setPen(penOf(line));
    if (!line.doubled) {
        p.drawLine(a, b);
        return;
    }
    // Two thin lines, the width of the line apart.
    QPen pen = penOf(line);
    // For width 2, two 1 px lines, the second 3 px inside the first.
    pen.setWidthF(std::max(line.width / 2, 0.5));
    p.setPen(pen);
    p.drawLine(a, b);
    const QPointF d = inward * line.width * 1.5;
    p.drawLine(a + d, b + d);
}

void paintFrame(QPainter& p, const Frame& f, const QRectF& r)
{
    if (!f.sides)
        return;
    const auto& l = f.lines;
    // lines holds left, right, top and bottom in that order, matching the indices used below.
    const bool same = l[0].color == l[1].color && l[0].color == l[2].color && l[0].color == l[3].color &&
                      l[0].width == l[1].width && l[0].width == l[2].width && l[0].width == l[3].width &&
                      l[0].style == Qt::SolidLine && l[1].style == Qt::SolidLine &&
                      l[2].style == Qt::SolidLine && l[3].style == Qt::SolidLine && !l[0].doubled &&
                      !l[1].doubled && !l[2].doubled && !l[3].doubled;
    // Only four identical plain single solid sides can become one rectangle; any other frame is
    // drawn side by side so each side keeps its own pen.
    if (same && f.sides == (FrameLeft | FrameRight | FrameTop | FrameBottom)) {
        p.setPen(penOf(l[0]));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r); // one path instead of four
        return;
    }
    if (f.sides & FrameLeft)
        paintSide(p, l[0], r.topLeft(), r.bottomLeft(), QPointF(1, 0));
    if (f.sides & FrameRight)
        paintSide(p, l[1], r.topRight(), r.bottomRight(), QPointF(-1, 0));
    if (f.sides & FrameTop)
        paintSide(p, l[2], r.topLeft(), r.topRight(), QPointF(0, 1));
    if (f.sides & FrameBottom)
        paintSide(p, l[3], r.bottomLeft(), r.bottomRight(), QPointF(0, -1));
}

// One line of text from `x`; justified lines spread `gap` over each of their spaces.
void paintLine(QPainter& p, const PreparedItem& it, qsizetype i, double x, double baseline, double gap)
{
    const QString& line = it.lines[i];
    // Style runs are used only when the item has styles and a run list for this line; otherwise
    // the whole line takes the item's font and colour.
    const bool rich = it.styles && size_t(i) < it.runs.size();
    // x is captured by reference, so consecutive runs of a styled line follow each other.
    auto piece = [&](const QString& text, const QFont& font, const QColor& color) {
        p.setFont(font);
        p.setPen(color);
        const QFontMetricsF fm(font);
        if (gap <= 0) {
            p.drawText(QPointF(x, baseline), text);
            x += fm.horizontalAdvance(text);
            return;
        }
        // When justified, each word is drawn on its own and each space is widened by gap. With gap
        // 3 and a space advance of 4, "a b" puts b 7 px after a. Repeated spaces each get the gap.
        qsizetype from = 0;
        while (from <= text.size()) {
            qsizetype sp = text.indexOf(u' ', from);
            if (sp < 0)
                sp = text.size();
            const QString word = text.mid(from, sp - from);
            if (!word.isEmpty()) {
                p.drawText(QPointF(x, baseline), word);
                x += fm.horizontalAdvance(word);
            }
            if (sp < text.size())
                x += fm.horizontalAdvance(u' ') + gap;
            from = sp + 1;
        }
    };
    if (!rich) {
        piece(line, it.font, it.fontColor);
        return;
    }
    for (const StyleRun& run : it.runs[size_t(i)]) {
        // run.style indexes the shared style list; a style without a valid colour keeps the item's
        // colour.
        const TextStyle& s = (*it.styles)[size_t(run.style)];
        piece(line.mid(run.start, run.length), s.font(it.font), s.color.isValid() ? s.color : it.fontColor);
    }
}

void paintText(QPainter& p, const PreparedItem& it)
{
    if (it.lines.isEmpty())
        return;
    const QFontMetricsF fm(it.font);
    const double lineHeight = fm.height() + it.lineSpacing;
    // The spacing after the last line is left out: three lines of height 15 with spacing 2 give 17
    // * 3 - 2 = 49.
    const double textHeight = lineHeight * it.lines.size() - it.lineSpacing;
    QRectF box = it.rect;
    // A whole number of turns counts as no rotation. Otherwise the text is drawn about the
    // object's centre, in a box centred on the origin.
    const bool rotated = std::fmod(std::fabs(it.rotation), 360.0) > 0.01;
    if (rotated) {
        p.save();
        p.translate(box.center());
        p.rotate(-it.rotation);
        // A quarter turn lays the lines along the object's height.
        const bool sideways = std::fabs(std::fmod(std::fabs(it.rotation), 180.0) - 90) < 45;
        const QSizeF s = sideways ? QSizeF(box.height(), box.width()) : box.size();
        box = QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height());
    }
    const QRectF inner = box.adjusted(it.gapX, it.gapY, -it.gapX, -it.gapY);
    double y = inner.top();
    if (it.vAlign == VAlign::Bottom)
        y = inner.bottom() - textHeight;
    else if (it.vAlign == VAlign::Center)
        y = inner.top() + (inner.height() - textHeight) / 2;
    QVarLengthArray<double, 8> widths;
    // Text may run into the gap plus one pixel before it counts as overflowing.
    bool overflows = textHeight > inner.height() + it.gapY + 1;
    for (qsizetype i = 0; i < it.lines.size(); ++i) {
        // The widths measured when preparing keep every device aligned alike. A missing width is
        // measured in the item's font, without its style runs.
        widths.append(i < it.widths.size() ? it.widths[i] : fm.horizontalAdvance(it.lines[i]));
        overflows = overflows || widths.back() > inner.width() + it.gapX + 1;
    }
    // Clipping costs every device a state change; only text that spills over its object needs it.
    const bool clip = overflows && it.clip;
    if (clip) {
        p.save();
        p.setClipRect(box.adjusted(-1, -1, 1, 1));
    }
    for (qsizetype i = 0; i < it.lines.size(); ++i) {
        const double w = widths[i];
        double x = inner.left();
        double gap = 0;
        if (it.hAlign == HAlign::Right) {
            x = inner.right() - w;
        } else if (it.hAlign == HAlign::Center) {
            x = inner.left() + (inner.width() - w) / 2;
        } else if (it.hAlign == HAlign::Justify && size_t(i) < it.paragraphEnds.size() &&
                   !it.paragraphEnds[size_t(i)]) {
            const qsizetype spaces = it.lines[i].count(u' ');
            if (spaces > 0 && inner.width() > w)
                gap = (inner.width() - w) / double(spaces);
        }
        // The baseline sits one ascent below the line's top.
        paintLine(p, it, i, x, y + fm.ascent(), gap);
        y += lineHeight;
    }
    if (clip)
        p.restore();
    if (rotated)
        p.restore();
}

void paintPicture(QPainter& p, const PreparedItem& it)
{
    if (it.picture.isNull())
        return;
    QRectF target = it.rect;
    const QSizeF natural = it.picture.size();
    // Unstretched pictures keep their own size from the rect's top-left. Stretched pictures fill
    // the rect, or fit inside it with keepAspect: 400 x 200 into 100 x 100 becomes 100 x 50.
    if (!it.stretchPicture) {
        target.setSize(natural);
    } else if (it.keepAspect) {
        const QSizeF scaled = natural.scaled(it.rect.size(), Qt::KeepAspectRatio);
        target.setSize(scaled);
    }
    if (it.centerPicture)
        target.moveCenter(it.rect.center());
    p.save();
    // A picture larger than its object is cut at the object's edges.
    p.setClipRect(it.rect);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, it.picture);
    p.restore();
}

void paintShape(QPainter& p, const PreparedItem& it)
{
    const QRectF r = it.rect;
    QPainterPath path;
    // Closed shapes build one path so fill and outline follow the same edge; the two diagonals are
    // bare lines that return early with no fill.
    switch (it.shape) {
    case ShapeKind::Rectangle:
        path.addRect(r);
        break;
    case ShapeKind::RoundRectangle: {
        // For 80 x 40 the corners round with radius 5.
        const double radius = std::min(r.width(), r.height()) / 8;
        path.addRoundedRect(r, radius, radius);
        break;
    }
    case ShapeKind::Ellipse:
        path.addEllipse(r);
        break;
    case ShapeKind::Triangle:
        path.addPolygon(QPolygonF{QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()});
        path.closeSubpath();
        break;
    case ShapeKind::Diamond:
        path.addPolygon(QPolygonF{QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                  QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())});
        path.closeSubpath();
        break;
    case ShapeKind::Diagonal1:
        p.setPen(penOf(it.frame.line()));
        p.drawLine(r.bottomLeft(), r.topRight());
        return;
    case ShapeKind::Diagonal2:
        p.setPen(penOf(it.frame.line()));
        p.drawLine(r.topLeft(), r.bottomRight());
        return;
    }
    // As in paintFill, a valid first colour lies under a pattern.
    if (it.fill.kind == FillKind::Pattern && it.fill.color.isValid())
        p.fillPath(path, it.fill.color);
    if (it.fill.visible())
        p.fillPath(path, brushOf(it.fill, r));
    // The outline is drawn with the frame's line whatever the frame's sides are set to.
    p.setPen(penOf(it.frame.line()));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

} // namespace

void paintPage(QPainter& p, const PreparedPage& page)
{
    // Restoring at the end keeps the antialiasing hints off the caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const PreparedItem& it : page.items) {
        switch (it.kind) {
        case ObjectKind::Text:
            paintShadow(p, it.frame, it.rect);
            paintFill(p, it.fill, it.rect);
            paintText(p, it);
            paintFrame(p, it.frame, it.rect);
            break;
        case ObjectKind::Picture:
            paintShadow(p, it.frame, it.rect);
            paintFill(p, it.fill, it.rect);
            paintPicture(p, it);
            paintFrame(p, it.frame, it.rect);
            break;
        case ObjectKind::Line:
            p.setPen(penOf(it.frame.line()));
            // Horizontal, vertical or diagonal alike: from the top-left corner across the extent.
            p.drawLine(it.rect.topLeft(), it.rect.bottomRight());
            break;
        case ObjectKind::Shape:
            paintShape(p, it);
            break;
        }
    }
    p.restore();
}

QString pageText(const PreparedPage& page)
{
    // Only text items with lines; the pointers are valid while page lives.
    std::vector<const PreparedItem*> texts;
    for (const PreparedItem& it : page.items)
        if (it.kind == ObjectKind::Text && !it.lines.isEmpty())
            texts.push_back(&it);
    // Tops within half a pixel count as one row and sort left to right: tops 10.0 and 10.3 are one
    // row. stable_sort keeps the page order for ties.
    std::stable_sort(texts.begin(), texts.end(), [](const PreparedItem* a, const PreparedItem* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PreparedItem* it : texts)
        out << it->lines.join(u'\n');
    return out.join(u'\n');
}

} // namespace zv::report
