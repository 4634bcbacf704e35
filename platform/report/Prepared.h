#pragma once
// A prepared report: finished pages of positioned items, independent of the datasets they were read
// from, painted the same way on the preview, the printer and PDF. Text is broken into lines once, when
// preparing, so every device shows the same lines.
#include "platform/report/Template.h"
#include "platform/report/TextLayout.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

namespace zv::report {

struct PreparedItem {
    ObjectKind kind = ObjectKind::Text;
    QRectF rect; // page pixels at 96 per inch, from the paper's top-left corner

    QStringList lines;
    QList<double> widths;            // of each line as measured when preparing; measured again when missing
    std::vector<bool> paragraphEnds; // justified text stretches every other line
    std::vector<std::vector<StyleRun>> runs;              // text with HTML tags: the runs of each line
    std::shared_ptr<const std::vector<TextStyle>> styles; // and their styles
    QFont font;
    QColor fontColor = Qt::black;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    double gapX = 2, gapY = 1, lineSpacing = 2;
    double rotation = 0; // degrees, counter-clockwise
    bool clip = true;

    Fill fill;
    Frame frame;

    QImage picture;
    bool keepAspect = true;
    bool centerPicture = false;
    bool stretchPicture = true;

    ShapeKind shape = ShapeKind::Rectangle;
};

struct PreparedPage {
    double widthMm = 210;
    double heightMm = 297;
    bool landscape = false;
    double leftMm = 10, topMm = 10, rightMm = 10, bottomMm = 10;
    std::vector<PreparedItem> items;

    QSizeF sizePx() const { return {mmToPx(widthMm), mmToPx(heightMm)}; }
};

struct OutlineEntry {
    QString text;
    int page = 0; // 0-based
    double y = 0; // page pixels
};

struct PreparedReport {
    QString title; // the template's file name without folder
    std::vector<PreparedPage> pages;
    std::vector<OutlineEntry> outline;
    // What of the template did not print, one line each naming the object and what was left out.
    QStringList warnings;
};

// Paints one page with the painter's coordinates in page pixels (the caller scales to its device).
void paintPage(QPainter& painter, const PreparedPage& page);
// The page's texts, top to bottom then left to right: what the copy command puts on the clipboard.
QString pageText(const PreparedPage& page);

} // namespace zv::report
