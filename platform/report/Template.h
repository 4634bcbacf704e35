#pragma once
// A report template as read from the report designer's XML template files (".fr3"), in the subset the
// engine prints (the README's "Reports" paragraph lists it): pages with paper, margins, columns,
// endless height, a background picture and objects placed on the page itself; title, page header and
// footer, column header and footer, data headers and footers, data bands of six levels bound to datasets
// by their user names with filters and columns, group headers and footers, child bands, overlays,
// summary; text, picture, line and shape objects with their fill, frame, visibility and highlights.
//
// Units: object and band geometry is in the designer's pixels (96 per inch); paper and margins are in
// millimetres. Scripts are never read; anything the subset does not cover is skipped and listed in
// `warnings`, naming the object and what of it is left out, so one odd object never stops a report.
#include "platform/os/Error.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace zv::report {

ZV_DECLARE_EXCEPTION(EReportError, zv::Exception);

constexpr double PixelsPerInch = 96.0;
constexpr double MmPerInch = 25.4;
inline double mmToPx(double mm)
{
    return mm * PixelsPerInch / MmPerInch;
}
inline double pxToMm(double px)
{
    return px * MmPerInch / PixelsPerInch;
}

// What a template may hold: past these it is refused with a message, before anything is prepared.
constexpr qint64 MaxTemplateBytes = 16 * 1024 * 1024;
constexpr int MaxTemplateObjects = 20000;
// A picture file a template or the program names is read whole before it is decoded.
constexpr qint64 MaxPictureBytes = 32 * 1024 * 1024;

enum class ObjectKind { Text, Picture, Line, Shape };
enum class HAlign { Left, Right, Center, Justify };
enum class VAlign { Top, Bottom, Center };
enum class StretchMode { None, ActualHeight, MaxHeight };
// How an object moves when an object above it in its band stretches.
enum class ShiftMode { Always, WhenOverlapped, Never };
// Where an object sits when its band grows: as designed, at the bottom, or filling the band.
enum class ObjectAlign { None, Bottom, Client };
enum class ShapeKind { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, Diagonal1, Diagonal2 };
enum class FormatKind { Text, Numeric, DateTime, Boolean };

// Sides of a frame, as the template's bit mask.
enum FrameSide { FrameLeft = 1, FrameRight = 2, FrameTop = 4, FrameBottom = 8 };

struct DisplayFormat {
    FormatKind kind = FormatKind::Text;
    QString format; // "%2.2n", "#,##0.00", "dd/mm/yyyy", "Sí,No"
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
};

struct FrameLine {
    QColor color = Qt::black;
    double width = 1;
    Qt::PenStyle style = Qt::SolidLine;
    bool doubled = false;
};

struct Frame {
    int sides = 0;                  // FrameSide bits
    std::array<FrameLine, 4> lines; // left, right, top, bottom; a line or shape uses the first
    bool shadow = false;
    double shadowWidth = 4;
    QColor shadowColor = Qt::black;

    const FrameLine& line() const { return lines[0]; }
};

enum class FillKind { None, Solid, Pattern, Gradient, Glass };
enum class GradientKind { Horizontal, Vertical, Elliptic, Rectangle, VerticalCenter, HorizontalCenter };

struct Fill {
    FillKind kind = FillKind::None;
    QColor color;  // the background; a gradient's start; the glass colour
    QColor color2; // a pattern's lines; a gradient's end
    Qt::BrushStyle pattern = Qt::SolidPattern;
    GradientKind gradient = GradientKind::Horizontal;

    bool visible() const { return kind != FillKind::None; }
    static Fill solid(const QColor& c)
    {
        Fill f;
        if (c.isValid()) {
            f.kind = FillKind::Solid;
            f.color = c;
        }
        return f;
    }
};

// A text's look while its condition holds.
struct Highlight {
    QString condition;
    bool applyFont = true;
    bool applyFill = true;
    QColor fontColor;   // invalid: unchanged
    int fontStyle = -1; // bold 1, italic 2, underline 4, strike-out 8; -1: unchanged
    Fill fill;
    bool visible = true;
};

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect; // relative to its band (to the page's printable area for objects on the page)
    bool visible = true;
    ObjectAlign align = ObjectAlign::None;

    // Text.
    QString text;
    bool allowExpressions = true;
    QString openBracket = QStringLiteral("[");
    QString closeBracket = QStringLiteral("]");
    QFont font;
    QColor fontColor = Qt::black;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool allowHtml = false;
    bool autoWidth = false;
    bool clipped = true;
    double rotation = 0; // degrees, counter-clockwise
    StretchMode stretch = StretchMode::None;
    DisplayFormat displayFormat;
    std::vector<DisplayFormat> formats; // one per expression of the text, when the template gives them
    bool hideZeros = false;
    bool suppressRepeated = false;
    double gapX = 2, gapY = 1, lineSpacing = 2; // inner padding and extra space between lines
    std::vector<Highlight> highlights;

    // Text and picture: the field they show.
    QString dataset;
    QString dataField;

    // Every kind.
    ShiftMode shift = ShiftMode::Always;
    Fill fill;
    Frame frame;

    // Picture.
    QImage picture;
    QString fileLink; // a file name, or an expression giving one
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
    ColumnHeader,
    ColumnFooter,
    Header,
    Footer,
    Data, // master, detail, sub-detail and deeper: `level` 1 to 6
    GroupHeader,
    GroupFooter,
    Child,
    Overlay
};

struct Band {
    BandKind kind = BandKind::Data;
    QString name;
    double top = 0;
    double height = 0;
    int level = 1;     // data bands
    QString dataset;   // data bands: the dataset's user name
    QString filter;    // data bands: rows for which it is false do not print
    QString condition; // group headers: the value whose change starts a group
    QString outline;   // the preview's outline entry, an expression
    int rowCount = 0;  // data bands without a dataset print this many times
    bool visible = true;
    bool startNewPage = false;
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    bool reprintOnNewPage = false; // headers and group headers: again at the top of each new page
    bool printIfDetailEmpty = false;
    bool printChildIfInvisible = false;
    bool printOnTop = false;      // overlays: over the page's content instead of under it
    bool footerAfterEach = false; // data bands: their footer prints after each row
    bool printAtBottom = false;   // summary: at the foot of the last page
    QString child;                // the child band printed right after this one
    int columns = 1;              // data bands printed side by side
    double columnWidth = 0;       // pixels
    double columnGap = 0;
    Fill fill;
    Frame frame;
    std::vector<ReportObject> objects;
};

struct TemplatePage {
    QString name;
    bool visible = true;
    double paperWidthMm = 210;
    double paperHeightMm = 297;
    bool landscape = false;
    double leftMm = 10, topMm = 10, rightMm = 10, bottomMm = 10;
    bool endlessHeight = false;
    bool titleBeforeHeader = true;
    int columns = 1;
    double columnWidthMm = 0;
    std::vector<double> columnPositionsMm;
    QImage background;
    Frame frame;
    std::vector<Band> bands;           // in the order of their designed position
    std::vector<ReportObject> objects; // placed on the page itself: printed on every page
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

// Reads a template; throws EReportError naming the file when it is not such a template, is malformed or
// passes the limits.
Template readTemplate(const QByteArray& xml, const QString& fileName);
Template readTemplateFile(const QString& path);
// A picture file; throws EReportError naming the file when it is not a regular file within
// MaxPictureBytes or does not decode.
QImage readPictureFile(const QString& path);

// Numbers as the designer saved them, with a decimal point or, on a Spanish workstation, a decimal comma.
double templateNumber(const QString& text, double fallback = 0);
// A designer colour: a number ($BBGGRR; system colours, negative or over $80000000, as Windows 10 paints
// them by default) or a colour name (clCream, clInfoBk). Invalid for "none"; `fallback` for one unknown.
QColor templateColor(const QString& text, const QColor& fallback);
// The family the designer's font name prints in here: a metric-compatible one where the named font is
// missing and Debian has one, so lines break where the designer saw them.
QString fontFamily(const QString& designerName);

} // namespace zv::report
