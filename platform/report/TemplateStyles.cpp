/*
 * Turns a template element's attribute strings into the reader's values: geometry, frames, fills,
 * fonts, display formats and highlights, plus the designer's colours and font names. Each reader
 * takes an Attributes view whose keys are stored lowercased, so lookups ignore case. Each one
 * starts from defaults and overrides them with whatever attributes are present. Unparsable numbers
 * fall back and sizes are clamped rather than refused. templateColor and fontFamily are also
 * declared for the rest of the engine; fontFamily keeps a process-wide cache under a mutex, so
 * each designer name resolves once and keeps that family for the life of the process.
 */
#include "platform/report/TemplateAttributes.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zv::report {

namespace reading {

namespace {

// Accepts both forms the designer writes a set in. A plain integer is taken as the mask itself;
// otherwise each listed name found anywhere in the text, ignoring case, adds its bit. For example
// "ftLeft, ftTop" gives 1 | 4 = 5 and "9" gives 9 unchanged. Text with none of the names,
// including an empty string, gives 0.
int maskOf(const QString& text, std::initializer_list<std::pair<const char*, int>> names)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (ok)
        return n;
    int mask = 0;
    for (const auto& [name, bit] : names)
        if (text.contains(QLatin1String(name), Qt::CaseInsensitive))
            mask |= bit;
    return mask;
}

// Several dotted styles share Qt::DotLine. A double line returns a solid pen and reports the
// doubling through `doubled`. Any other name, including an empty one, is a solid line.
Qt::PenStyle penStyle(const QString& s, bool* doubled)
{
    *doubled = s == QLatin1String("fsDouble");
    if (s == QLatin1String("fsDash"))
        return Qt::DashLine;
    if (s == QLatin1String("fsDot") || s == QLatin1String("fsAltDot") || s == QLatin1String("fsSquare"))
        return Qt::DotLine;
    if (s == QLatin1String("fsDashDot"))
        return Qt::DashDotLine;
    if (s == QLatin1String("fsDashDotDot"))
        return Qt::DashDotDotLine;
    return Qt::SolidLine;
}

} // namespace

// Each coordinate is clamped on its own to ±MaxCoordinate. A missing or unparsable attribute reads
// as 0, so an object without Width or Height gets an empty rect.
QRectF geometry(const Attributes& a)
{
    return QRectF(clampCoordinate(a.number("Left")), clampCoordinate(a.number("Top")),
                  clampCoordinate(a.number("Width")), clampCoordinate(a.number("Height")));
}

Frame readFrame(const Attributes& a)
{
    Frame f;
    // The mask is cut to the four side bits, so a numeric value such as 31 keeps only 15, all four
    // sides.
    f.sides = maskOf(a.text("Frame.Typ"), {{"ftLeft", FrameLeft},
                                           {"ftRight", FrameRight},
                                           {"ftTop", FrameTop},
                                           {"ftBottom", FrameBottom}}) &
              0xF;
    // The general Frame.* attributes form a default line. Each side's own LeftLine, RightLine,
    // TopLine or BottomLine attributes then override it one by one. Widths are held to 0–100
    // whether they are general or per side.
    FrameLine general;
    general.color = a.color("Frame.Color", Qt::black);
    general.width = std::clamp(a.number("Frame.Width", 1), 0.0, 100.0);
    general.style = penStyle(a.text("Frame.Style"), &general.doubled);
    // Rows follow the order of Frame::lines: left, right, top, bottom.
    static const char* const names[4][3] = {
        {"Frame.LeftLine.Color", "Frame.LeftLine.Width", "Frame.LeftLine.Style"},
        {"Frame.RightLine.Color", "Frame.RightLine.Width", "Frame.RightLine.Style"},
        {"Frame.TopLine.Color", "Frame.TopLine.Width", "Frame.TopLine.Style"},
        {"Frame.BottomLine.Color", "Frame.BottomLine.Width", "Frame.BottomLine.Style"}};
    for (int i = 0; i < 4; ++i) {
        FrameLine l = general;
        l.color = a.color(names[i][0], l.color);
        l.width = std::clamp(a.number(names[i][1], l.width), 0.0, 100.0);
        // The style is replaced only when the side names one. Otherwise penStyle would turn the
        // missing style into solid and drop the general style along with its doubled flag.
        if (a.has(names[i][2]))
            l.style = penStyle(a.text(names[i][2]), &l.doubled);
        f.lines[size_t(i)] = l;
    }
    f.shadow = a.flag("Frame.DropShadow", false);
    f.shadowWidth = std::clamp(a.number("Frame.ShadowWidth", 4), 0.0, 100.0);
    f.shadowColor = a.color("Frame.ShadowColor", Qt::black);
    return f;
}

// FillType chooses one of three readings: a gradient with start colour, end colour and style;
// glass with one colour; or otherwise the brush style applied to the back colour.
Fill readFill(const Attributes& a)
{
    Fill f;
    const QString type = a.text("FillType");
    if (type == QLatin1String("ftGradient")) {
        f.kind = FillKind::Gradient;
        f.color = a.color("Fill.StartColor", Qt::white);
        f.color2 = a.color("Fill.EndColor", Qt::black);
        // clNone and clDefault read as invalid colours. A gradient needs two real colours, so an
        // invalid one becomes white.
        if (!f.color.isValid())
            f.color = Qt::white;
        if (!f.color2.isValid())
            f.color2 = Qt::white;
        const QString g = a.text("Fill.GradientStyle");
        // A missing or unknown gradient style reads as horizontal.
        f.gradient = g == QLatin1String("gsVertical")      ? GradientKind::Vertical
                     : g == QLatin1String("gsElliptic")    ? GradientKind::Elliptic
                     : g == QLatin1String("gsRectangle")   ? GradientKind::Rectangle
                     : g == QLatin1String("gsVertCenter")  ? GradientKind::VerticalCenter
                     : g == QLatin1String("gsHorizCenter") ? GradientKind::HorizontalCenter
                                                           : GradientKind::Horizontal;
        return f;
    }
    if (type == QLatin1String("ftGlass")) {
        const QColor c = a.color("Fill.Color", QColor());
        // A glass fill whose colour is missing or none becomes no fill at all.
        if (c.isValid()) {
            f.kind = FillKind::Glass;
            f.color = c;
        }
        return f;
    }
    // Newer designers write Fill.BackColor; older ones the object's Color.
    const QColor back =
        a.has("Fill.BackColor") ? a.color("Fill.BackColor", QColor()) : a.color("Color", QColor());
    // A missing Fill.Style counts as solid, so an object with only a Color still fills. bsClear
    // gives no fill whatever the colour.
    const QString style = a.text("Fill.Style", QStringLiteral("bsSolid"));
    if (style == QLatin1String("bsClear"))
        return f;
    // Fill::solid yields no fill when the colour is invalid, so a solid style with a none colour
    // prints nothing.
    if (style == QLatin1String("bsSolid"))
        return Fill::solid(back);
    static const QHash<QString, Qt::BrushStyle> patterns = {
        {QStringLiteral("bsHorizontal"), Qt::HorPattern},
        {QStringLiteral("bsVertical"), Qt::VerPattern},
        {QStringLiteral("bsFDiagonal"), Qt::FDiagPattern},
        {QStringLiteral("bsBDiagonal"), Qt::BDiagPattern},
        {QStringLiteral("bsCross"), Qt::CrossPattern},
        {QStringLiteral("bsDiagCross"), Qt::DiagCrossPattern},
    };
    // Any other style becomes a pattern: the back colour lies under pattern lines in
    // Fill.ForeColor, which is black when absent or none. A style not in the table keeps
    // FillKind::Pattern with Qt::SolidPattern.
    f.kind = FillKind::Pattern;
    f.color = back;
    f.color2 = a.color("Fill.ForeColor", Qt::black);
    if (!f.color2.isValid())
        f.color2 = Qt::black;
    f.pattern = patterns.value(style, Qt::SolidPattern);
    return f;
}

// Arial, or the family fontFamily picks for it, at 13 pixels. That is 10 points at 96 pixels per
// inch: 10 × 96 / 72 = 13.3, truncated by the int conversion.
FontSpec defaultFont()
{
    FontSpec s;
    s.font = QFont(fontFamily(QStringLiteral("Arial")));
    s.font.setPixelSize(13);
    // Layout is measured once and painted on any device; hinting would make the two disagree.
    s.font.setHintingPreference(QFont::PreferNoHinting);
    return s;
}

// The object's own font where it has one, else its parent's.
FontSpec readFont(const Attributes& a, const FontSpec& parent)
{
    // ParentFont defaults to true, so an object inherits unless it says otherwise or carries any
    // Font.* attribute. The prefix is lowercase because Attributes stores its keys lowercased.
    const bool own = !a.flag("ParentFont", true) || a.hasPrefix(QStringLiteral("font."));
    if (!own)
        return parent;
    // Starts from the parent, so each absent Font.* attribute keeps the inherited value.
    FontSpec s = parent;
    if (a.has("Font.Name"))
        s.font.setFamily(fontFamily(a.text("Font.Name")));
    // Font.Height wins when both it and Font.Size are given. In both cases the sign is dropped and
    // the value is clamped before rounding. For example, Font.Size 10 becomes lround(10 × 96 / 72)
    // = 13 pixels.
    if (a.has("Font.Height")) {
        // The designer keeps the height as negative pixels at 96 per inch.
        const double height = std::clamp(std::fabs(a.number("Font.Height", -13)), 1.0, 1000.0);
        s.font.setPixelSize(int(std::lround(height)));
    } else if (a.has("Font.Size")) {
        const double points = std::clamp(std::fabs(a.number("Font.Size", 10)), 0.75, 750.0);
        s.font.setPixelSize(std::max(1, int(std::lround(points * PixelsPerInch / 72))));
    }
    // All four attributes are set at once, so a style naming only fsBold also turns off an
    // inherited italic.
    if (a.has("Font.Style")) {
        const int style = maskOf(a.text("Font.Style"),
                                 {{"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}, {"fsStrikeOut", 8}});
        s.font.setBold(style & 1);
        s.font.setItalic(style & 2);
        s.font.setUnderline(style & 4);
        s.font.setStrikeOut(style & 8);
    }
    // An invalid colour such as clNone falls back to black, so the text keeps a drawable colour.
    if (a.has("Font.Color")) {
        s.color = a.color("Font.Color", Qt::black);
        if (!s.color.isValid())
            s.color = Qt::black;
    }
    return s;
}

// Pictures kept inside the template: hexadecimal bytes with a short header before the image itself.
QImage embeddedPicture(const QString& hex)
{
    if (hex.isEmpty())
        return {};
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    static const QByteArray signatures[] = {QByteArray("\x89PNG", 4), QByteArray("\xFF\xD8\xFF", 3),
                                            QByteArray("BM", 2), QByteArray("GIF8", 4)};
    // The header is not parsed. Decoding starts at the earliest offset where any of the listed
    // signatures occurs.
    qsizetype start = -1;
    for (const auto& s : signatures) {
        const qsizetype at = bytes.indexOf(s);
        if (at >= 0 && (start < 0 || at < start))
            start = at;
    }
    QImage image;
    // With no signature found, or bytes that do not decode, the result is a null QImage.
    if (start >= 0)
        image.loadFromData(bytes.mid(start));
    return image;
}

DisplayFormat readFormat(const Attributes& a, const char* prefix)
{
    // Keys are the prefix joined to the attribute name, so the same reader serves any prefixed
    // group of attributes.
    auto key = [&](const char* name) { return QByteArray(prefix) + name; };
    DisplayFormat f;
    const QString kind = a.text(key("Kind").constData());
    // A missing or unknown kind reads as FormatKind::Text.
    f.kind = kind == QLatin1String("fkNumeric")    ? FormatKind::Numeric
             : kind == QLatin1String("fkDateTime") ? FormatKind::DateTime
             : kind == QLatin1String("fkBoolean")  ? FormatKind::Boolean
                                                   : FormatKind::Text;
    f.format = a.text(key("FormatStr").constData());
    // Only the first character of each separator is kept. An empty attribute leaves the '.' and
    // ',' defaults in place.
    const QString ds = a.text(key("DecimalSeparator").constData());
    if (!ds.isEmpty())
        f.decimalSeparator = ds.front();
    const QString ts = a.text(key("ThousandSeparator").constData());
    if (!ts.isEmpty())
        f.thousandSeparator = ts.front();
    return f;
}

Highlight readHighlight(const Attributes& a, const char* prefix)
{
    auto key = [&](const char* name) { return QByteArray(prefix) + name; };
    Highlight h;
    h.condition = a.text(key("Condition").constData());
    h.applyFont = a.flag(key("ApplyFont").constData(), true);
    h.applyFill = a.flag(key("ApplyFill").constData(), true);
    // A missing colour stays invalid and a missing style leaves fontStyle at -1, both meaning the
    // text's own value is kept.
    h.fontColor = a.color(key("Font.Color").constData(), QColor());
    if (a.has(key("Font.Style").constData()))
        h.fontStyle = maskOf(a.text(key("Font.Style").constData()),
                             {{"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}, {"fsStrikeOut", 8}});
    // As in readFill, Fill.BackColor is preferred over Color. Only a solid fill is taken, and an
    // absent or none colour gives no fill.
    const QColor back = a.has(key("Fill.BackColor").constData())
                            ? a.color(key("Fill.BackColor").constData(), QColor())
                            : a.color(key("Color").constData(), QColor());
    h.fill = Fill::solid(back);
    h.visible = a.flag(key("Visible").constData(), true);
    return h;
}

} // namespace reading

namespace {

// The system colours by their index (the designer writes the index over the high byte $FF or $80), as
// Windows 10 paints them by default: the printout cannot ask the workstation that designed it.
constexpr int SystemColours = 31;
// Built once on first use. Indices match the names table in templateColor, where slot 25 has no
// name.
const std::array<QRgb, SystemColours>& systemColours()
{
    static const std::array<QRgb, SystemColours> rgb = {
        qRgb(200, 200, 200), // 0  scroll bar
        qRgb(0, 0, 0),       // 1  desktop
        qRgb(153, 180, 209), // 2  active caption
        qRgb(191, 205, 219), // 3  inactive caption
        qRgb(240, 240, 240), // 4  menu
        qRgb(255, 255, 255), // 5  window
        qRgb(100, 100, 100), // 6  window frame
        qRgb(0, 0, 0),       // 7  menu text
        qRgb(0, 0, 0),       // 8  window text
        qRgb(0, 0, 0),       // 9  caption text
        qRgb(180, 180, 180), // 10 active border
        qRgb(244, 247, 252), // 11 inactive border
        qRgb(171, 171, 171), // 12 application work space
        qRgb(0, 120, 215),   // 13 highlight
        qRgb(255, 255, 255), // 14 highlight text
        qRgb(240, 240, 240), // 15 button face
        qRgb(160, 160, 160), // 16 button shadow
        qRgb(109, 109, 109), // 17 grey text
        qRgb(0, 0, 0),       // 18 button text
        qRgb(0, 0, 0),       // 19 inactive caption text
        qRgb(255, 255, 255), // 20 button highlight
        qRgb(105, 105, 105), // 21 3-D dark shadow
        qRgb(227, 227, 227), // 22 3-D light
        qRgb(0, 0, 0),       // 23 tooltip text
        qRgb(255, 255, 225), // 24 tooltip background
        qRgb(0, 0, 0),       // 25 (none)
        qRgb(0, 102, 204),   // 26 hot-track
        qRgb(185, 209, 234), // 27 active caption gradient
        qRgb(215, 228, 242), // 28 inactive caption gradient
        qRgb(0, 120, 215),   // 29 menu highlight
        qRgb(240, 240, 240), // 30 menu bar
    };
    return rgb;
}

// Callers keep the index below SystemColours: templateColor checks a numeric index before calling,
// and the names table only passes 0 to 30.
QColor systemColour(int index)
{
    return QColor(systemColours()[size_t(index)]);
}

} // namespace

// Tries the text first as a colour name, then as a number.
QColor templateColor(const QString& text, const QColor& fallback)
{
    // Built once, on the first call, from the fixed colours and the system colour names. Lookups
    // use the lowercased text, so clCream and CLCREAM both match.
    static const QHash<QString, QColor> names = [] {
        QHash<QString, QColor> n = {
            {QStringLiteral("clnone"), QColor()},
            {QStringLiteral("cldefault"), QColor()},
            {QStringLiteral("clblack"), QColor(0, 0, 0)},
            {QStringLiteral("clmaroon"), QColor(128, 0, 0)},
            {QStringLiteral("clgreen"), QColor(0, 128, 0)},
            {QStringLiteral("clolive"), QColor(128, 128, 0)},
            {QStringLiteral("clnavy"), QColor(0, 0, 128)},
            {QStringLiteral("clpurple"), QColor(128, 0, 128)},
            {QStringLiteral("clteal"), QColor(0, 128, 128)},
            {QStringLiteral("clgray"), QColor(128, 128, 128)},
            {QStringLiteral("clsilver"), QColor(192, 192, 192)},
            {QStringLiteral("clred"), QColor(255, 0, 0)},
            {QStringLiteral("cllime"), QColor(0, 255, 0)},
            {QStringLiteral("clyellow"), QColor(255, 255, 0)},
            {QStringLiteral("clblue"), QColor(0, 0, 255)},
            {QStringLiteral("clfuchsia"), QColor(255, 0, 255)},
            {QStringLiteral("claqua"), QColor(0, 255, 255)},
            {QStringLiteral("clwhite"), QColor(255, 255, 255)},
            {QStringLiteral("clltgray"), QColor(192, 192, 192)},
            {QStringLiteral("cldkgray"), QColor(128, 128, 128)},
            {QStringLiteral("clmoneygreen"), QColor(192, 220, 192)},
            {QStringLiteral("clskyblue"), QColor(166, 202, 240)},
            {QStringLiteral("clcream"), QColor(255, 251, 240)},
            {QStringLiteral("clmedgray"), QColor(160, 160, 164)},
        };
        // Slot 25 has no name, so it can only be reached by number.
        const char* const system[SystemColours] = {"clscrollbar",
                                                   "clbackground",
                                                   "clactivecaption",
                                                   "clinactivecaption",
                                                   "clmenu",
                                                   "clwindow",
                                                   "clwindowframe",
                                                   "clmenutext",
                                                   "clwindowtext",
                                                   "clcaptiontext",
                                                   "clactiveborder",
                                                   "clinactiveborder",
                                                   "clappworkspace",
                                                   "clhighlight",
                                                   "clhighlighttext",
                                                   "clbtnface",
                                                   "clbtnshadow",
                                                   "clgraytext",
                                                   "clbtntext",
                                                   "clinactivecaptiontext",
                                                   "clbtnhighlight",
                                                   "cl3ddkshadow",
                                                   "cl3dlight",
                                                   "clinfotext",
                                                   "clinfobk",
                                                   nullptr,
                                                   "clhotlight",
                                                   "clgradientactivecaption",
                                                   "clgradientinactivecaption",
                                                   "clmenuhighlight",
                                                   "clmenubar"};
        for (int i = 0; i < SystemColours; ++i)
            if (system[i])
                n.insert(QString::fromLatin1(system[i]), systemColour(i));
        return n;
    }();
    const QString t = text.trimmed();
    // Blank text gives the fallback, not an invalid colour.
    if (t.isEmpty())
        return fallback;
    const auto named = names.find(t.toLower());
    if (named != names.end())
        return *named;
    bool ok = false;
    // A leading $ means hexadecimal. The accepted range covers both signed and unsigned 32-bit
    // values, so a system colour written as a negative decimal such as -16777201 is accepted and
    // becomes 0xFF00000F once cast below.
    const qint64 n = t.startsWith(u'$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<quint32>::max())
        return fallback;
    const quint32 bits = quint32(n);
    if (bits == 0x1FFFFFFF || bits == 0x20000000)
        return QColor(); // none, default
    const quint32 high = bits & 0xFF000000;
    // A high byte of $FF or $80 marks a system colour whose index is the low 24 bits. For
    // -16777201 that index is 15, button face (240, 240, 240). An index past the table gives the
    // fallback.
    if (high == 0xFF000000 || high == 0x80000000) {
        const quint32 index = bits & 0x00FFFFFF;
        return index < SystemColours ? systemColour(int(index)) : fallback;
    }
    // Otherwise the low three bytes are blue, green and red from high to low: $0000FF is
    // QColor(255, 0, 0) and $FF0000 is QColor(0, 0, 255). Other bits in the high byte are ignored.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

// Keeps the designer's family when it is installed, otherwise the first installed substitute from
// the table, otherwise the designer's name as given.
QString fontFamily(const QString& designerName)
{
    // Metric-compatible families from Debian's font packages; the last two have none, so the closest
    // widths print instead.
    static const QHash<QString, QStringList> substitutes = {
        {QStringLiteral("arial"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("helvetica"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("ms sans serif"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("times new roman"), {QStringLiteral("Liberation Serif")}},
        {QStringLiteral("courier new"), {QStringLiteral("Liberation Mono")}},
        {QStringLiteral("calibri"), {QStringLiteral("Carlito")}},
        {QStringLiteral("cambria"), {QStringLiteral("Caladea")}},
        {QStringLiteral("tahoma"), {QStringLiteral("Tahoma")}},
        {QStringLiteral("verdana"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("segoe ui"), {QStringLiteral("Liberation Sans")}},
    };
    static QMutex mutex;
    static QHash<QString, QString> resolved;
    const QString key = designerName.trimmed().toLower();
    // The lock covers the cache lookup, the one-time font registration and the insert, so
    // concurrent first calls for a name agree.
    QMutexLocker lock(&mutex);
    const auto known = resolved.constFind(key);
    if (known != resolved.constEnd())
        return *known;
    // Runs once, inside the lock, on the first call that misses the cache, so the extra Tahoma
    // files are registered before any family is looked up. A file that does not exist is passed
    // over.
    static const bool tahomaLoaded = [] {
        // Wine's Tahoma keeps Tahoma's metrics but lives outside the font folders.
        for (const char* f : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
            if (QFileInfo::exists(QString::fromLatin1(f)))
                QFontDatabase::addApplicationFont(QString::fromLatin1(f));
        return true;
    }();
    (void)tahomaLoaded;
    QString family = designerName.trimmed();
    // A name with no table entry and no installed family is returned unchanged apart from
    // trimming.
    if (!QFontDatabase::hasFamily(family))
        for (const QString& s : substitutes.value(key))
            if (QFontDatabase::hasFamily(s)) {
                family = s;
                break;
            }
    // The result is stored whether or not a substitute was found, so fonts that become available
    // later do not change a name already resolved.
    resolved.insert(key, family);
    return family;
}

} // namespace zv::report
