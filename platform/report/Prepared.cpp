#include "platform/report/Prepared.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVarLengthArray>

#include <algorithm>

namespace zv::report {

namespace {

QPen penOf(const QColor& color, double width)
{
    QPen pen(color.isValid() ? color : QColor(Qt::black));
    pen.setWidthF(std::max(width, 0.0));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

void paintFrame(QPainter& p, const PreparedItem& it)
{
    if (!it.frameSides || !it.frameColor.isValid())
        return;
    p.setPen(penOf(it.frameColor, it.frameWidth));
    const QRectF r = it.rect;
    if (it.frameSides == (FrameLeft | FrameRight | FrameTop | FrameBottom)) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(r); // one path instead of four
        return;
    }
    if (it.frameSides & FrameLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (it.frameSides & FrameRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (it.frameSides & FrameTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (it.frameSides & FrameBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

void paintText(QPainter& p, const PreparedItem& it)
{
    if (it.lines.isEmpty())
        return;
    p.setFont(it.font);
    p.setPen(it.fontColor);
    const QFontMetricsF fm(it.font);
    const double lineHeight = fm.height() + it.lineSpacing;
    const double textHeight = lineHeight * it.lines.size() - it.lineSpacing;
    const QRectF inner = it.rect.adjusted(it.gapX, it.gapY, -it.gapX, -it.gapY);
    double y = inner.top();
    if (it.vAlign == VAlign::Bottom)
        y = inner.bottom() - textHeight;
    else if (it.vAlign == VAlign::Center)
        y = inner.top() + (inner.height() - textHeight) / 2;
    QVarLengthArray<double, 8> widths;
    bool overflows = textHeight > inner.height() + it.gapY + 1;
    for (qsizetype i = 0; i < it.lines.size(); ++i) {
        widths.append(i < it.widths.size() ? it.widths[i] : fm.horizontalAdvance(it.lines[i]));
        overflows = overflows || widths.back() > inner.width() + it.gapX + 1;
    }
    // Clipping costs every device a state change; only text that spills over its object needs it.
    if (overflows) {
        p.save();
        p.setClipRect(it.rect.adjusted(-1, -1, 1, 1));
    }
    for (qsizetype i = 0; i < it.lines.size(); ++i) {
        const double w = widths[i];
        double x = inner.left();
        if (it.hAlign == HAlign::Right)
            x = inner.right() - w;
        else if (it.hAlign == HAlign::Center)
            x = inner.left() + (inner.width() - w) / 2;
        p.drawText(QPointF(x, y + fm.ascent()), it.lines[i]);
        y += lineHeight;
    }
    if (overflows)
        p.restore();
}

void paintPicture(QPainter& p, const PreparedItem& it)
{
    if (it.picture.isNull())
        return;
    QRectF target = it.rect;
    const QSizeF natural = it.picture.size();
    if (!it.stretchPicture) {
        target.setSize(natural);
    } else if (it.keepAspect) {
        const QSizeF scaled = natural.scaled(it.rect.size(), Qt::KeepAspectRatio);
        target.setSize(scaled);
    }
    if (it.centerPicture)
        target.moveCenter(it.rect.center());
    p.save();
    p.setClipRect(it.rect);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, it.picture);
    p.restore();
}

void paintShape(QPainter& p, const PreparedItem& it)
{
    p.setPen(penOf(it.frameColor, it.frameWidth));
    p.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
    const QRectF r = it.rect;
    switch (it.shape) {
    case ShapeKind::Rectangle:
        p.drawRect(r);
        break;
    case ShapeKind::RoundRectangle: {
        const double radius = std::min(r.width(), r.height()) / 8;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    case ShapeKind::Ellipse:
        p.drawEllipse(r);
        break;
    case ShapeKind::Triangle:
        p.drawPolygon(QPolygonF{QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()});
        break;
    case ShapeKind::Diamond:
        p.drawPolygon(QPolygonF{QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())});
        break;
    }
    p.setBrush(Qt::NoBrush);
}

} // namespace

void paintPage(QPainter& p, const PreparedPage& page)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const PreparedItem& it : page.items) {
        switch (it.kind) {
        case ObjectKind::Text:
            if (it.fill.isValid())
                p.fillRect(it.rect, it.fill);
            paintText(p, it);
            paintFrame(p, it);
            break;
        case ObjectKind::Picture:
            if (it.fill.isValid())
                p.fillRect(it.rect, it.fill);
            paintPicture(p, it);
            paintFrame(p, it);
            break;
        case ObjectKind::Line:
            p.setPen(penOf(it.frameColor, it.frameWidth));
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
    std::vector<const PreparedItem*> texts;
    for (const PreparedItem& it : page.items)
        if (it.kind == ObjectKind::Text && !it.lines.isEmpty())
            texts.push_back(&it);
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
