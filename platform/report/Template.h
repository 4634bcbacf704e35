#pragma once
// A report template as read from the report designer's XML template files (".fr3"), in the subset the
// module's reports use: pages with paper size, orientation and margins; title, page header and footer,
// data headers and footers, master and detail data bands bound to datasets by their user names, group
// headers and footers, summary; text, picture, line and shape objects.
//
// Units: object and band geometry is in the designer's pixels (96 per inch); paper and margins are in
// millimetres. Scripts are never read; anything the subset does not cover is skipped and listed in
// `warnings`, so one odd object never stops a report.
#include "platform/os/Error.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace zv::report {

ZV_DECLARE_EXCEPTION(EReportError, zv::Exception);

constexpr double PixelsPerInch = 96.0;
constexpr double MmPerInch = 25.4;
inline double mmToPx(double mm)
{
    return mm * PixelsPerInch / MmPerInch;
}

enum class ObjectKind { Text, Picture, Line, Shape };
enum class HAlign { Left, Right, Center, Justify };
enum class VAlign { Top, Bottom, Center };
enum class StretchMode { None, ActualHeight, MaxHeight };
// How an object moves when an object above it in its band stretches.
enum class ShiftMode { Always, WhenOverlapped, Never };
enum class ShapeKind { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond };
enum class FormatKind { Text, Numeric, DateTime, Boolean };

// Sides of a frame, as the template's bit mask.
enum FrameSide { FrameLeft = 1, FrameRight = 2, FrameTop = 4, FrameBottom = 8 };

struct DisplayFormat {
    FormatKind kind = FormatKind::Text;
    QString format; // "%2.2n", "dd/mm/yyyy", "Sí,No"
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
};

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect; // relative to its band

    // Text.
    QString text;
    bool allowExpressions = true;
    QFont font;
    QColor fontColor = Qt::black;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    StretchMode stretch = StretchMode::None;
    DisplayFormat displayFormat;
    bool hideZeros = false;
    double gapX = 2, gapY = 1, lineSpacing = 2; // inner padding and extra space between lines

    // Every kind.
    ShiftMode shift = ShiftMode::Always;
    QColor fill; // invalid: none
    int frameSides = 0;
    double frameWidth = 1;
    QColor frameColor = Qt::black;

    // Picture.
    QImage picture;
    bool keepAspect = true;
    bool centerPicture = false;
    bool stretchPicture = true;

    // Shape.
    ShapeKind shape = ShapeKind::Rectangle;
};

enum class BandKind {
    ReportTitle,
    ReportSummary,
    PageHeader,
    PageFooter,
    Header,
    Footer,
    MasterData,
    DetailData,
    GroupHeader,
    GroupFooter
};

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double top = 0;
    double height = 0;
    QString dataset;   // data bands: the dataset's user name
    QString condition; // group headers: the text whose change starts a group
    QString outline;   // the preview's outline entry, an expression
    int rowCount = 0;  // data bands without a dataset print this many times
    bool startNewPage = false;
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    std::vector<ReportObject> objects;
};

struct TemplatePage {
    QString name;
    double paperWidthMm = 210;
    double paperHeightMm = 297;
    bool landscape = false;
    double leftMm = 10, topMm = 10, rightMm = 10, bottomMm = 10;
    std::vector<Band> bands; // in the order of their designed position
};

struct TemplateVariable {
    QString name;
    QString value; // the template's own text for it
};

struct Template {
    QString fileName;
    std::vector<TemplatePage> pages;
    std::vector<TemplateVariable> variables;
    QStringList warnings; // what was skipped, one line each
};

// Reads a template; throws EReportError naming the file when it is not such a template or is malformed.
Template readTemplate(const QByteArray& xml, const QString& fileName);
Template readTemplateFile(const QString& path);

// Numbers as the designer saved them, with a decimal point or, on a Spanish workstation, a decimal comma.
double templateNumber(const QString& text, double fallback = 0);
// A designer colour: a number ($BBGGRR, system colours mapped to their usual values) or a colour name.
// Invalid for "none".
QColor templateColor(const QString& text, const QColor& fallback);

} // namespace zv::report
