#include "platform/report/Template.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace zv::report {

namespace {

// Objects and bands bigger than this are damaged files, not reports; keeps layout arithmetic finite.
constexpr double MaxCoordinate = 1.0e6;
constexpr double MaxPaperMm = 10000;
constexpr int MaxRowCount = 100000;

bool truthy(const QString& text, bool fallback)
{
    if (text.isEmpty())
        return fallback;
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

double clampCoordinate(double v)
{
    return std::clamp(v, -MaxCoordinate, MaxCoordinate);
}

class Attributes {
public:
    explicit Attributes(const QXmlStreamAttributes& a)
    {
        for (const auto& x : a)
            values_.insert(x.name().toString().toLower(), x.value().toString());
    }
    QString text(const char* name, const QString& fallback = {}) const
    {
        return values_.value(QString::fromLatin1(name).toLower(), fallback);
    }
    bool has(const char* name) const { return values_.contains(QString::fromLatin1(name).toLower()); }
    double number(const char* name, double fallback = 0) const
    {
        return templateNumber(text(name), fallback);
    }
    bool flag(const char* name, bool fallback) const { return truthy(text(name), fallback); }
    QColor color(const char* name, const QColor& fallback) const
    {
        return has(name) ? templateColor(text(name), fallback) : fallback;
    }
    bool hasPrefix(const QString& prefix) const
    {
        for (auto it = values_.cbegin(); it != values_.cend(); ++it)
            if (it.key().startsWith(prefix))
                return true;
        return false;
    }
    // The names of the script events the object hangs on.
    QStringList events() const
    {
        QStringList out;
        for (auto it = values_.cbegin(); it != values_.cend(); ++it)
            if (it.key().startsWith(QLatin1String("on")) && it.key().size() > 2 && !it.value().isEmpty())
                out << it.value();
        return out;
    }

private:
    QHash<QString, QString> values_;
};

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

QRectF geometry(const Attributes& a)
{
    return QRectF(clampCoordinate(a.number("Left")), clampCoordinate(a.number("Top")),
                  clampCoordinate(a.number("Width")), clampCoordinate(a.number("Height")));
}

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

Frame readFrame(const Attributes& a)
{
    Frame f;
    f.sides = maskOf(a.text("Frame.Typ"), {{"ftLeft", FrameLeft},
                                           {"ftRight", FrameRight},
                                           {"ftTop", FrameTop},
                                           {"ftBottom", FrameBottom}}) &
              0xF;
    FrameLine general;
    general.color = a.color("Frame.Color", Qt::black);
    general.width = std::clamp(a.number("Frame.Width", 1), 0.0, 100.0);
    general.style = penStyle(a.text("Frame.Style"), &general.doubled);
    static const char* const names[4][3] = {
        {"Frame.LeftLine.Color", "Frame.LeftLine.Width", "Frame.LeftLine.Style"},
        {"Frame.RightLine.Color", "Frame.RightLine.Width", "Frame.RightLine.Style"},
        {"Frame.TopLine.Color", "Frame.TopLine.Width", "Frame.TopLine.Style"},
        {"Frame.BottomLine.Color", "Frame.BottomLine.Width", "Frame.BottomLine.Style"}};
    for (int i = 0; i < 4; ++i) {
        FrameLine l = general;
        l.color = a.color(names[i][0], l.color);
        l.width = std::clamp(a.number(names[i][1], l.width), 0.0, 100.0);
        if (a.has(names[i][2]))
            l.style = penStyle(a.text(names[i][2]), &l.doubled);
        f.lines[size_t(i)] = l;
    }
    f.shadow = a.flag("Frame.DropShadow", false);
    f.shadowWidth = std::clamp(a.number("Frame.ShadowWidth", 4), 0.0, 100.0);
    f.shadowColor = a.color("Frame.ShadowColor", Qt::black);
    return f;
}

Fill readFill(const Attributes& a)
{
    Fill f;
    const QString type = a.text("FillType");
    if (type == QLatin1String("ftGradient")) {
        f.kind = FillKind::Gradient;
        f.color = a.color("Fill.StartColor", Qt::white);
        f.color2 = a.color("Fill.EndColor", Qt::black);
        if (!f.color.isValid())
            f.color = Qt::white;
        if (!f.color2.isValid())
            f.color2 = Qt::white;
        const QString g = a.text("Fill.GradientStyle");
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
        if (c.isValid()) {
            f.kind = FillKind::Glass;
            f.color = c;
        }
        return f;
    }
    // Newer designers write Fill.BackColor; older ones the object's Color.
    const QColor back =
        a.has("Fill.BackColor") ? a.color("Fill.BackColor", QColor()) : a.color("Color", QColor());
    const QString style = a.text("Fill.Style", QStringLiteral("bsSolid"));
    if (style == QLatin1String("bsClear"))
        return f;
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
    f.kind = FillKind::Pattern;
    f.color = back;
    f.color2 = a.color("Fill.ForeColor", Qt::black);
    if (!f.color2.isValid())
        f.color2 = Qt::black;
    f.pattern = patterns.value(style, Qt::SolidPattern);
    return f;
}

// A font and its colour, as a page, band or object passes it down to what it holds.
struct FontSpec {
    QFont font;
    QColor color = Qt::black;
};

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
    const bool own = !a.flag("ParentFont", true) || a.hasPrefix(QStringLiteral("font."));
    if (!own)
        return parent;
    FontSpec s = parent;
    if (a.has("Font.Name"))
        s.font.setFamily(fontFamily(a.text("Font.Name")));
    if (a.has("Font.Height")) {
        // The designer keeps the height as negative pixels at 96 per inch.
        const double height = std::clamp(std::fabs(a.number("Font.Height", -13)), 1.0, 1000.0);
        s.font.setPixelSize(int(std::lround(height)));
    } else if (a.has("Font.Size")) {
        const double points = std::clamp(std::fabs(a.number("Font.Size", 10)), 0.75, 750.0);
        s.font.setPixelSize(std::max(1, int(std::lround(points * PixelsPerInch / 72))));
    }
    if (a.has("Font.Style")) {
        const int style = maskOf(a.text("Font.Style"),
                                 {{"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}, {"fsStrikeOut", 8}});
        s.font.setBold(style & 1);
        s.font.setItalic(style & 2);
        s.font.setUnderline(style & 4);
        s.font.setStrikeOut(style & 8);
    }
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
    qsizetype start = -1;
    for (const auto& s : signatures) {
        const qsizetype at = bytes.indexOf(s);
        if (at >= 0 && (start < 0 || at < start))
            start = at;
    }
    QImage image;
    if (start >= 0)
        image.loadFromData(bytes.mid(start));
    return image;
}

DisplayFormat readFormat(const Attributes& a, const char* prefix)
{
    auto key = [&](const char* name) { return QByteArray(prefix) + name; };
    DisplayFormat f;
    const QString kind = a.text(key("Kind").constData());
    f.kind = kind == QLatin1String("fkNumeric")    ? FormatKind::Numeric
             : kind == QLatin1String("fkDateTime") ? FormatKind::DateTime
             : kind == QLatin1String("fkBoolean")  ? FormatKind::Boolean
                                                   : FormatKind::Text;
    f.format = a.text(key("FormatStr").constData());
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
    h.fontColor = a.color(key("Font.Color").constData(), QColor());
    if (a.has(key("Font.Style").constData()))
        h.fontStyle = maskOf(a.text(key("Font.Style").constData()),
                             {{"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}, {"fsStrikeOut", 8}});
    const QColor back = a.has(key("Fill.BackColor").constData())
                            ? a.color(key("Fill.BackColor").constData(), QColor())
                            : a.color(key("Color").constData(), QColor());
    h.fill = Fill::solid(back);
    h.visible = a.flag(key("Visible").constData(), true);
    return h;
}

const QHash<QString, BandKind>& bandKinds()
{
    static const QHash<QString, BandKind> kinds = {
        {QStringLiteral("TfrxReportTitle"), BandKind::ReportTitle},
        {QStringLiteral("TfrxReportSummary"), BandKind::ReportSummary},
        {QStringLiteral("TfrxPageHeader"), BandKind::PageHeader},
        {QStringLiteral("TfrxPageFooter"), BandKind::PageFooter},
        {QStringLiteral("TfrxColumnHeader"), BandKind::ColumnHeader},
        {QStringLiteral("TfrxColumnFooter"), BandKind::ColumnFooter},
        {QStringLiteral("TfrxHeader"), BandKind::Header},
        {QStringLiteral("TfrxFooter"), BandKind::Footer},
        {QStringLiteral("TfrxMasterData"), BandKind::Data},
        {QStringLiteral("TfrxDetailData"), BandKind::Data},
        {QStringLiteral("TfrxSubdetailData"), BandKind::Data},
        {QStringLiteral("TfrxDataBand4"), BandKind::Data},
        {QStringLiteral("TfrxDataBand5"), BandKind::Data},
        {QStringLiteral("TfrxDataBand6"), BandKind::Data},
        {QStringLiteral("TfrxGroupHeader"), BandKind::GroupHeader},
        {QStringLiteral("TfrxGroupFooter"), BandKind::GroupFooter},
        {QStringLiteral("TfrxChild"), BandKind::Child},
        {QStringLiteral("TfrxOverlay"), BandKind::Overlay},
    };
    return kinds;
}

int dataLevel(const QString& type)
{
    if (type == QLatin1String("TfrxDetailData"))
        return 2;
    if (type == QLatin1String("TfrxSubdetailData"))
        return 3;
    if (type.startsWith(QLatin1String("TfrxDataBand")))
        return std::clamp(type.right(1).toInt(), 1, 6);
    return 1;
}

bool isObjectType(const QString& type)
{
    return type == QLatin1String("TfrxMemoView") || type == QLatin1String("TfrxSysMemoView") ||
           type == QLatin1String("TfrxPictureView") || type == QLatin1String("TfrxLineView") ||
           type == QLatin1String("TfrxShapeView");
}

class Reader {
public:
    Reader(const QByteArray& xml, const QString& fileName) : xml_(xml), fileName_(fileName) {}

    Template read()
    {
        Template t;
        t.fileName = fileName_;
        if (!xml_.readNextStartElement())
            fail();
        if (xml_.name() != QLatin1String("TfrxReport"))
            throw EReportError(
                QStringLiteral("El archivo \"%1\" no es una plantilla de reporte").arg(fileName_));
        const Attributes root(xml_.attributes());
        checkScript(root);
        while (xml_.readNextStartElement()) {
            const QString n = xml_.name().toString();
            if (n == QLatin1String("TfrxReportPage")) {
                t.pages.push_back(readPage(t));
            } else if (n == QLatin1String("Variables")) {
                readVariables(t);
            } else if (n == QLatin1String("ScriptText")) {
                checkScript(Attributes(xml_.attributes()), "Text");
                xml_.skipCurrentElement();
            } else {
                if (n == QLatin1String("TfrxDialogPage"))
                    t.warnings << QStringLiteral("La página de diálogo %1 no se muestra (los diálogos de la "
                                                 "plantilla no se abren)")
                                      .arg(Attributes(xml_.attributes()).text("Name"));
                xml_.skipCurrentElement();
            }
        }
        if (xml_.hasError())
            fail();
        // Anything after the root element must still be well formed.
        while (!xml_.atEnd())
            xml_.readNext();
        if (xml_.hasError())
            fail();
        if (t.pages.empty())
            throw EReportError(
                QStringLiteral("La plantilla de reporte \"%1\" no tiene páginas").arg(fileName_));
        if (!events_.isEmpty())
            t.warnings.prepend(QStringLiteral("Los guiones de la plantilla no se ejecutan: %1")
                                   .arg(events_.join(QStringLiteral(", "))));
        if (script_)
            t.warnings.prepend(QStringLiteral("El guion (script) de la plantilla no se ejecuta"));
        return t;
    }

private:
    [[noreturn]] void fail()
    {
        throw EReportError(QStringLiteral("La plantilla de reporte \"%1\" está dañada: %2 (línea %3)")
                               .arg(fileName_, xml_.errorString().isEmpty() ? QStringLiteral("sin contenido")
                                                                            : xml_.errorString())
                               .arg(xml_.lineNumber()));
    }

    void count()
    {
        if (++objects_ > MaxTemplateObjects)
            throw EReportError(
                QStringLiteral("La plantilla de reporte \"%1\" tiene más de %L2 objetos y bandas, "
                               "más de los que se imprimen")
                    .arg(fileName_)
                    .arg(MaxTemplateObjects));
    }

    void checkScript(const Attributes& a, const char* key = "ScriptText.Text")
    {
        QString s = a.text(key);
        s.remove(QChar(u'\r')).remove(QChar(u'\n')).remove(QChar(u' ')).remove(QChar(u'\t'));
        script_ =
            script_ || (!s.isEmpty() && s.compare(QLatin1String("beginend."), Qt::CaseInsensitive) != 0);
    }

    void events(const QString& owner, const Attributes& a)
    {
        for (const QString& e : a.events())
            if (events_.size() < 50)
                events_ << QStringLiteral("%1 (%2)").arg(e, owner);
    }

    void readVariables(Template& t)
    {
        while (xml_.readNextStartElement()) {
            const Attributes a(xml_.attributes());
            const QString name = a.text("Name");
            // Names beginning with a space are the designer's categories, not variables.
            if (xml_.name() == QLatin1String("item") && !name.isEmpty() && !name.startsWith(u' '))
                t.variables.push_back({name, a.text("Value")});
            xml_.skipCurrentElement();
        }
    }

    TemplatePage readPage(Template& t)
    {
        const Attributes a(xml_.attributes());
        TemplatePage p;
        p.name = a.text("Name");
        events(p.name, a);
        p.visible = a.flag("Visible", true);
        p.landscape = a.text("Orientation") == QLatin1String("poLandscape");
        p.paperWidthMm = std::clamp(a.number("PaperWidth", 210), 1.0, MaxPaperMm);
        p.paperHeightMm = std::clamp(a.number("PaperHeight", 297), 1.0, MaxPaperMm);
        if (p.landscape && p.paperWidthMm < p.paperHeightMm)
            std::swap(p.paperWidthMm, p.paperHeightMm);
        p.leftMm = std::clamp(a.number("LeftMargin", 10), 0.0, p.paperWidthMm / 2);
        p.rightMm = std::clamp(a.number("RightMargin", 10), 0.0, p.paperWidthMm / 2);
        p.topMm = std::clamp(a.number("TopMargin", 10), 0.0, p.paperHeightMm / 2);
        p.bottomMm = std::clamp(a.number("BottomMargin", 10), 0.0, p.paperHeightMm / 2);
        p.endlessHeight = a.flag("EndlessHeight", false);
        p.titleBeforeHeader = a.flag("TitleBeforeHeader", true);
        p.columns = std::clamp(int(std::clamp(a.number("Columns", 1), 1.0, 100.0)), 1, 100);
        if (p.columns > 1) {
            const double printable = p.paperWidthMm - p.leftMm - p.rightMm;
            p.columnWidthMm = std::clamp(a.number("ColumnWidth", printable / p.columns), 1.0, printable);
            const QStringList positions =
                a.text("ColumnPositions.Text")
                    .split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
            for (int i = 0; i < p.columns; ++i)
                p.columnPositionsMm.push_back(
                    std::clamp(i < positions.size() ? templateNumber(positions[i], i * p.columnWidthMm)
                                                    : i * p.columnWidthMm,
                               0.0, printable));
        }
        if (a.flag("EndlessWidth", false))
            t.warnings << QStringLiteral("La página %1 tiene ancho sin fin: se imprime en su ancho de papel")
                              .arg(p.name);
        if (a.flag("PrintOnPreviousPage", false))
            t.warnings << QStringLiteral(
                              "La página %1 se imprime en una hoja nueva, no a continuación de la anterior")
                              .arg(p.name);
        if (a.flag("BackPictureVisible", true))
            p.background = embeddedPicture(a.text("BackPicture.PropData"));
        p.frame = readFrame(a);
        const FontSpec font = readFont(a, defaultFont());
        while (xml_.readNextStartElement()) {
            const QString type = xml_.name().toString();
            const auto kind = bandKinds().find(type);
            if (kind != bandKinds().end()) {
                count();
                p.bands.push_back(readBand(*kind, dataLevel(type), t, font));
            } else if (isObjectType(type)) {
                count();
                p.objects.push_back(readObject(type, t, font));
            } else {
                const QString name = Attributes(xml_.attributes()).text("Name");
                t.warnings << QStringLiteral("El objeto %1 (%2) no se imprime: el motor no imprime ese tipo")
                                  .arg(name, type);
                xml_.skipCurrentElement();
            }
        }
        std::stable_sort(p.bands.begin(), p.bands.end(),
                         [](const Band& x, const Band& y) { return x.top < y.top; });
        return p;
    }

    Band readBand(BandKind kind, int level, Template& t, const FontSpec& pageFont)
    {
        const Attributes a(xml_.attributes());
        Band b;
        b.kind = kind;
        b.level = level;
        b.name = a.text("Name");
        events(b.name, a);
        b.top = clampCoordinate(a.number("Top"));
        b.height = std::clamp(a.number("Height"), 0.0, MaxCoordinate);
        b.dataset = a.text("DataSetName", a.text("DataSet"));
        b.filter = a.text("Filter").trimmed();
        b.condition = a.text("Condition");
        b.outline = a.text("OutlineText");
        // Clamped as a double first: the template may hold any number.
        b.rowCount = int(std::clamp(a.number("RowCount"), 0.0, double(MaxRowCount)));
        b.visible = a.flag("Visible", true);
        b.startNewPage = a.flag("StartNewPage", false);
        b.printOnFirstPage = a.flag("PrintOnFirstPage", true);
        b.printOnLastPage = a.flag("PrintOnLastPage", true);
        b.reprintOnNewPage = a.flag("ReprintOnNewPage", false);
        b.printIfDetailEmpty = a.flag("PrintIfDetailEmpty", false);
        b.printChildIfInvisible = a.flag("PrintChildIfInvisible", false);
        b.printOnTop = a.flag("PrintOnTop", false);
        b.child = a.text("Child");
        if (kind == BandKind::Data) {
            b.columns = int(std::clamp(a.number("Columns", 1), 1.0, 100.0));
            b.columnWidth = std::clamp(a.number("ColumnWidth"), 0.0, MaxCoordinate);
            b.columnGap = std::clamp(a.number("ColumnGap"), 0.0, MaxCoordinate);
        }
        if (a.flag("ResetPageNumbers", false))
            t.warnings << QStringLiteral("La banda %1 no vuelve a numerar las páginas").arg(b.name);
        if (a.flag("Vertical", false))
            t.warnings << QStringLiteral("La banda vertical %1 no se imprime").arg(b.name);
        b.fill = readFill(a);
        b.frame = readFrame(a);
        const FontSpec font = readFont(a, pageFont);
        while (xml_.readNextStartElement()) {
            const QString type = xml_.name().toString();
            if (isObjectType(type)) {
                count();
                b.objects.push_back(readObject(type, t, font));
            } else {
                t.warnings << QStringLiteral(
                                  "El objeto %1 (%2) de la banda %3 no se imprime: el motor no imprime "
                                  "ese tipo")
                                  .arg(Attributes(xml_.attributes()).text("Name"), type, b.name);
                xml_.skipCurrentElement();
            }
        }
        if (b.kind == BandKind::Data && b.columns > 1 && b.columnWidth <= 0)
            b.columns = 1;
        return b;
    }

    // Reads the object's element, its own children included.
    ReportObject readObject(const QString& type, Template& t, const FontSpec& parentFont)
    {
        const Attributes a(xml_.attributes());
        ReportObject o;
        o.name = a.text("Name");
        events(o.name, a);
        o.rect = geometry(a);
        o.visible = a.flag("Visible", true);
        const QString align = a.text("Align");
        o.align = align == QLatin1String("baBottom")   ? ObjectAlign::Bottom
                  : align == QLatin1String("baClient") ? ObjectAlign::Client
                                                       : ObjectAlign::None;
        o.fill = readFill(a);
        o.frame = readFrame(a);
        const QString shift = a.text("ShiftMode");
        o.shift = shift == QLatin1String("smDontShift")        ? ShiftMode::Never
                  : shift == QLatin1String("smWhenOverlapped") ? ShiftMode::WhenOverlapped
                                                               : ShiftMode::Always;
        o.dataset = a.text("DataSetName", a.text("DataSet"));
        o.dataField = a.text("DataField");
        if (type == QLatin1String("TfrxMemoView") || type == QLatin1String("TfrxSysMemoView")) {
            readText(a, o, t, parentFont);
        } else if (type == QLatin1String("TfrxPictureView")) {
            o.kind = ObjectKind::Picture;
            o.keepAspect = a.flag("KeepAspectRatio", true);
            o.centerPicture = a.flag("Center", false);
            o.stretchPicture = a.flag("Stretched", true);
            o.picture = embeddedPicture(a.text("Picture.PropData"));
            o.fileLink = a.text("FileLink");
        } else if (type == QLatin1String("TfrxLineView")) {
            o.kind = ObjectKind::Line;
            if (a.flag("ArrowStart", false) || a.flag("ArrowEnd", false))
                t.warnings << QStringLiteral("Las flechas de la línea %1 no se dibujan").arg(o.name);
        } else {
            o.kind = ObjectKind::Shape;
            const QString s = a.text("Shape");
            o.shape = s == QLatin1String("skRoundRectangle") ? ShapeKind::RoundRectangle
                      : s == QLatin1String("skEllipse")      ? ShapeKind::Ellipse
                      : s == QLatin1String("skTriangle")     ? ShapeKind::Triangle
                      : s == QLatin1String("skDiamond")      ? ShapeKind::Diamond
                      : s == QLatin1String("skDiagonal1")    ? ShapeKind::Diagonal1
                      : s == QLatin1String("skDiagonal2")    ? ShapeKind::Diagonal2
                                                             : ShapeKind::Rectangle;
        }
        readObjectChildren(o);
        return o;
    }

    void readText(const Attributes& a, ReportObject& o, Template& t, const FontSpec& parentFont)
    {
        o.kind = ObjectKind::Text;
        for (const char* key : {"Text", "Memo.UTF8W", "Memo.UTF8", "Memo"})
            if (a.has(key)) {
                o.text = a.text(key);
                break;
            }
        o.allowExpressions = a.flag("AllowExpressions", true);
        const QStringList delimiters = a.text("ExpressionDelimiters").split(u',');
        if (delimiters.size() == 2 && !delimiters[0].isEmpty() && !delimiters[1].isEmpty()) {
            o.openBracket = delimiters[0];
            o.closeBracket = delimiters[1];
        }
        const FontSpec font = readFont(a, parentFont);
        o.font = font.font;
        o.fontColor = font.color;
        o.font.setLetterSpacing(QFont::AbsoluteSpacing, std::clamp(a.number("CharSpacing"), -100.0, 100.0));
        const QString h = a.text("HAlign");
        o.hAlign = h == QLatin1String("haRight")    ? HAlign::Right
                   : h == QLatin1String("haCenter") ? HAlign::Center
                   : h == QLatin1String("haBlock")  ? HAlign::Justify
                                                    : HAlign::Left;
        const QString v = a.text("VAlign");
        o.vAlign = v == QLatin1String("vaBottom")   ? VAlign::Bottom
                   : v == QLatin1String("vaCenter") ? VAlign::Center
                                                    : VAlign::Top;
        o.wordWrap = a.flag("WordWrap", true);
        o.allowHtml = a.flag("AllowHTMLTags", false);
        o.autoWidth = a.flag("AutoWidth", false);
        o.clipped = a.flag("Clipped", true);
        o.rotation = std::fmod(std::clamp(a.number("Rotation"), -3600.0, 3600.0), 360.0);
        const QString s = a.text("StretchMode");
        o.stretch = s == QLatin1String("smActualHeight") ? StretchMode::ActualHeight
                    : s == QLatin1String("smMaxHeight")  ? StretchMode::MaxHeight
                                                         : StretchMode::None;
        o.hideZeros = a.flag("HideZeros", false);
        const QString duplicates = a.text("Duplicates");
        o.suppressRepeated = a.flag("SuppressRepeated", false) ||
                             (!duplicates.isEmpty() && duplicates != QLatin1String("dmShow"));
        o.gapX = std::clamp(a.number("GapX", 2), 0.0, 100.0);
        o.gapY = std::clamp(a.number("GapY", 1), 0.0, 100.0);
        o.lineSpacing = std::clamp(a.number("LineSpacing", 2), 0.0, 100.0);
        o.displayFormat = readFormat(a, "DisplayFormat.");
        if (!a.text("Highlight.Condition").trimmed().isEmpty())
            o.highlights.push_back(readHighlight(a, "Highlight."));
        if (a.number("ParagraphGap") != 0)
            t.warnings << QStringLiteral("La sangría de párrafo del texto %1 no se aplica").arg(o.name);
        if (a.flag("Underlines", false))
            t.warnings
                << QStringLiteral("Las líneas bajo cada renglón del texto %1 no se dibujan").arg(o.name);
    }

    // Formats per expression and highlights are child elements in newer templates.
    void readObjectChildren(ReportObject& o)
    {
        while (xml_.readNextStartElement()) {
            const QString n = xml_.name().toString();
            if (n == QLatin1String("Formats") || n == QLatin1String("Highlights")) {
                while (xml_.readNextStartElement()) {
                    const Attributes a(xml_.attributes());
                    if (n == QLatin1String("Formats"))
                        o.formats.push_back(readFormat(a, ""));
                    else if (!a.text("Condition").trimmed().isEmpty())
                        o.highlights.push_back(readHighlight(a, ""));
                    xml_.skipCurrentElement();
                }
            } else {
                xml_.skipCurrentElement();
            }
        }
    }

    QXmlStreamReader xml_;
    QString fileName_;
    int objects_ = 0;
    bool script_ = false;
    QStringList events_;
};

} // namespace

double templateNumber(const QString& text, double fallback)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return fallback;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : fallback;
}

QColor templateColor(const QString& text, const QColor& fallback)
{
    static const QHash<QString, QColor> names = {
        {QStringLiteral("clnone"), QColor()},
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
        {QStringLiteral("clwindowtext"), QColor(0, 0, 0)},
        {QStringLiteral("clwindow"), QColor(255, 255, 255)},
        {QStringLiteral("clbtnface"), QColor(240, 240, 240)},
    };
    const QString t = text.trimmed();
    if (t.isEmpty())
        return fallback;
    const auto named = names.find(t.toLower());
    if (named != names.end())
        return *named;
    bool ok = false;
    qint64 n = t.startsWith(u'$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok);
    if (!ok)
        return fallback;
    if (n == 0x1FFFFFFF || n == 0x20000000)
        return QColor(); // none, default
    if (n < 0 || (n & 0xFF000000) == 0x80000000) {
        // System colours: the usual light scheme.
        switch (int(n & 0xFF)) {
        case 5:
            return QColor(255, 255, 255);
        case 15:
            return QColor(240, 240, 240);
        default:
            return QColor(0, 0, 0);
        }
    }
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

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
    QMutexLocker lock(&mutex);
    const auto known = resolved.constFind(key);
    if (known != resolved.constEnd())
        return *known;
    static const bool tahomaLoaded = [] {
        // Wine's Tahoma keeps Tahoma's metrics but lives outside the font folders.
        for (const char* f : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
            if (QFileInfo::exists(QString::fromLatin1(f)))
                QFontDatabase::addApplicationFont(QString::fromLatin1(f));
        return true;
    }();
    (void)tahomaLoaded;
    QString family = designerName.trimmed();
    if (!QFontDatabase::hasFamily(family))
        for (const QString& s : substitutes.value(key))
            if (QFontDatabase::hasFamily(s)) {
                family = s;
                break;
            }
    resolved.insert(key, family);
    return family;
}

Template readTemplate(const QByteArray& xml, const QString& fileName)
{
    if (xml.size() > MaxTemplateBytes)
        throw EReportError(
            QStringLiteral("La plantilla de reporte \"%1\" pasa de %L2 MB, el tamaño que se lee")
                .arg(fileName)
                .arg(MaxTemplateBytes / (1024 * 1024)));
    return Reader(xml, fileName).read();
}

Template readTemplateFile(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        throw EReportError(QStringLiteral("No se encontró la plantilla de reporte \"%1\"").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw EReportError(
            QStringLiteral("No se pudo abrir la plantilla de reporte \"%1\": %2").arg(path, f.errorString()));
    if (f.size() > MaxTemplateBytes)
        throw EReportError(
            QStringLiteral("La plantilla de reporte \"%1\" pasa de %L2 MB, el tamaño que se lee")
                .arg(path)
                .arg(MaxTemplateBytes / (1024 * 1024)));
    return readTemplate(f.read(MaxTemplateBytes + 1), path);
}

} // namespace zv::report
