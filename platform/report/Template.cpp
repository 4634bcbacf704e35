#include "platform/report/Template.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace zv::report {

namespace {

// Objects and bands bigger than this are damaged files, not reports; keeps layout arithmetic finite.
constexpr double MaxCoordinate = 1.0e6;
constexpr double MaxPaperMm = 10000;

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

void readFrame(const Attributes& a, ReportObject& o)
{
    o.frameSides = maskOf(a.text("Frame.Typ"), {{"ftLeft", FrameLeft},
                                                {"ftRight", FrameRight},
                                                {"ftTop", FrameTop},
                                                {"ftBottom", FrameBottom}}) &
                   0xF;
    o.frameWidth = std::clamp(a.number("Frame.Width", 1), 0.0, 100.0);
    o.frameColor = a.color("Frame.Color", Qt::black);
    o.fill = a.color("Color", QColor());
}

QFont readFont(const Attributes& a)
{
    QFont f(a.text("Font.Name", QStringLiteral("Arial")));
    // The designer keeps the height as negative pixels at 96 per inch.
    const double height = std::fabs(a.number("Font.Height", -13));
    f.setPixelSize(std::clamp(int(std::lround(height)), 1, 1000));
    const int style = maskOf(a.text("Font.Style"),
                             {{"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}, {"fsStrikeOut", 8}});
    f.setBold(style & 1);
    f.setItalic(style & 2);
    f.setUnderline(style & 4);
    f.setStrikeOut(style & 8);
    // Layout is measured once and painted on any device; hinting would make the two disagree.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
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

ReportObject readObject(const QString& type, const Attributes& a)
{
    ReportObject o;
    o.name = a.text("Name");
    o.rect = geometry(a);
    readFrame(a, o);
    const QString shift = a.text("ShiftMode");
    o.shift = shift == QLatin1String("smDontShift")        ? ShiftMode::Never
              : shift == QLatin1String("smWhenOverlapped") ? ShiftMode::WhenOverlapped
                                                           : ShiftMode::Always;
    if (type == QLatin1String("TfrxMemoView") || type == QLatin1String("TfrxSysMemoView")) {
        o.kind = ObjectKind::Text;
        for (const char* key : {"Text", "Memo.UTF8W", "Memo.UTF8", "Memo"})
            if (a.has(key)) {
                o.text = a.text(key);
                break;
            }
        o.allowExpressions = a.flag("AllowExpressions", true);
        o.font = readFont(a);
        o.fontColor = a.color("Font.Color", Qt::black);
        if (!o.fontColor.isValid())
            o.fontColor = Qt::black;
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
        const QString s = a.text("StretchMode");
        o.stretch = s == QLatin1String("smActualHeight") ? StretchMode::ActualHeight
                    : s == QLatin1String("smMaxHeight")  ? StretchMode::MaxHeight
                                                         : StretchMode::None;
        o.hideZeros = a.flag("HideZeros", false);
        o.gapX = std::clamp(a.number("GapX", 2), 0.0, 100.0);
        o.gapY = std::clamp(a.number("GapY", 1), 0.0, 100.0);
        o.lineSpacing = std::clamp(a.number("LineSpacing", 2), 0.0, 100.0);
        const QString kind = a.text("DisplayFormat.Kind");
        o.displayFormat.kind = kind == QLatin1String("fkNumeric")    ? FormatKind::Numeric
                               : kind == QLatin1String("fkDateTime") ? FormatKind::DateTime
                               : kind == QLatin1String("fkBoolean")  ? FormatKind::Boolean
                                                                     : FormatKind::Text;
        o.displayFormat.format = a.text("DisplayFormat.FormatStr");
        const QString ds = a.text("DisplayFormat.DecimalSeparator");
        if (!ds.isEmpty())
            o.displayFormat.decimalSeparator = ds.front();
        const QString ts = a.text("DisplayFormat.ThousandSeparator");
        if (!ts.isEmpty())
            o.displayFormat.thousandSeparator = ts.front();
    } else if (type == QLatin1String("TfrxPictureView")) {
        o.kind = ObjectKind::Picture;
        o.keepAspect = a.flag("KeepAspectRatio", true);
        o.centerPicture = a.flag("Center", false);
        o.stretchPicture = a.flag("Stretched", true);
        o.picture = embeddedPicture(a.text("Picture.PropData"));
    } else if (type == QLatin1String("TfrxLineView")) {
        o.kind = ObjectKind::Line;
    } else {
        o.kind = ObjectKind::Shape;
        const QString s = a.text("Shape");
        o.shape = s == QLatin1String("skRoundRectangle") ? ShapeKind::RoundRectangle
                  : s == QLatin1String("skEllipse")      ? ShapeKind::Ellipse
                  : s == QLatin1String("skTriangle")     ? ShapeKind::Triangle
                  : s == QLatin1String("skDiamond")      ? ShapeKind::Diamond
                                                         : ShapeKind::Rectangle;
    }
    return o;
}

const QHash<QString, BandKind>& bandKinds()
{
    static const QHash<QString, BandKind> kinds = {
        {QStringLiteral("TfrxReportTitle"), BandKind::ReportTitle},
        {QStringLiteral("TfrxReportSummary"), BandKind::ReportSummary},
        {QStringLiteral("TfrxPageHeader"), BandKind::PageHeader},
        {QStringLiteral("TfrxPageFooter"), BandKind::PageFooter},
        {QStringLiteral("TfrxHeader"), BandKind::Header},
        {QStringLiteral("TfrxFooter"), BandKind::Footer},
        {QStringLiteral("TfrxMasterData"), BandKind::MasterData},
        {QStringLiteral("TfrxDetailData"), BandKind::DetailData},
        {QStringLiteral("TfrxGroupHeader"), BandKind::GroupHeader},
        {QStringLiteral("TfrxGroupFooter"), BandKind::GroupFooter},
    };
    return kinds;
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
        while (xml_.readNextStartElement()) {
            const QString n = xml_.name().toString();
            if (n == QLatin1String("TfrxReportPage"))
                t.pages.push_back(readPage(t));
            else if (n == QLatin1String("Variables"))
                readVariables(t);
            else
                xml_.skipCurrentElement();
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
        p.landscape = a.text("Orientation") == QLatin1String("poLandscape");
        p.paperWidthMm = std::clamp(a.number("PaperWidth", 210), 1.0, MaxPaperMm);
        p.paperHeightMm = std::clamp(a.number("PaperHeight", 297), 1.0, MaxPaperMm);
        if (p.landscape && p.paperWidthMm < p.paperHeightMm)
            std::swap(p.paperWidthMm, p.paperHeightMm);
        p.leftMm = std::clamp(a.number("LeftMargin", 10), 0.0, p.paperWidthMm / 2);
        p.rightMm = std::clamp(a.number("RightMargin", 10), 0.0, p.paperWidthMm / 2);
        p.topMm = std::clamp(a.number("TopMargin", 10), 0.0, p.paperHeightMm / 2);
        p.bottomMm = std::clamp(a.number("BottomMargin", 10), 0.0, p.paperHeightMm / 2);
        while (xml_.readNextStartElement()) {
            const QString type = xml_.name().toString();
            const auto kind = bandKinds().find(type);
            if (kind != bandKinds().end()) {
                p.bands.push_back(readBand(*kind, t));
            } else {
                t.warnings << QStringLiteral("Banda no soportada (%1 %2) omitida")
                                  .arg(type, Attributes(xml_.attributes()).text("Name"));
                xml_.skipCurrentElement();
            }
        }
        std::stable_sort(p.bands.begin(), p.bands.end(),
                         [](const Band& x, const Band& y) { return x.top < y.top; });
        return p;
    }

    Band readBand(BandKind kind, Template& t)
    {
        const Attributes a(xml_.attributes());
        Band b;
        b.kind = kind;
        b.name = a.text("Name");
        b.top = clampCoordinate(a.number("Top"));
        b.height = std::clamp(a.number("Height"), 0.0, MaxCoordinate);
        b.dataset = a.text("DataSetName");
        b.condition = a.text("Condition");
        b.outline = a.text("OutlineText");
        b.rowCount = std::clamp(int(a.number("RowCount")), 0, 100000);
        b.startNewPage = a.flag("StartNewPage", false);
        b.printOnFirstPage = a.flag("PrintOnFirstPage", true);
        b.printOnLastPage = a.flag("PrintOnLastPage", true);
        while (xml_.readNextStartElement()) {
            const QString type = xml_.name().toString();
            if (isObjectType(type)) {
                b.objects.push_back(readObject(type, Attributes(xml_.attributes())));
            } else {
                t.warnings << QStringLiteral("Objeto no soportado (%1 %2) omitido")
                                  .arg(type, Attributes(xml_.attributes()).text("Name"));
            }
            xml_.skipCurrentElement();
        }
        return b;
    }

    QXmlStreamReader xml_;
    QString fileName_;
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

Template readTemplate(const QByteArray& xml, const QString& fileName)
{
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
    return readTemplate(f.readAll(), path);
}

} // namespace zv::report
