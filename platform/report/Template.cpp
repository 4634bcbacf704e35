/*
 * Parses an XML report template whose root element is TfrxReport into a Template of pages, bands
 * and objects, and collects warnings for template features the engine will not print. readTemplate
 * checks the byte limit and then hands the bytes to a single-use Reader. The Reader walks the
 * stream once from the top down: read, then readPage, readBand, readObject, and finally readText
 * and readObjectChildren. Each step consumes its whole element, so the caller's
 * readNextStartElement loop resumes at the next sibling. A shared object counter, a script flag
 * and a list of event handlers live on the Reader and are turned into errors or leading warnings.
 * The file helpers turn zv::os::FileRefused into EReportError so callers catch only one error
 * type.
 */
#include "platform/report/Template.h"
#include "platform/os/RegularFile.h"
#include "platform/report/TemplateAttributes.h"

#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace zv::report {

namespace {

using namespace reading;

// Built once on first use. Every data-band variant maps to BandKind::Data, and dataLevel tells
// those variants apart by nesting level.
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

// Gives the nesting level for a data band. Master is 1, detail is 2 and subdetail is 3.
// TfrxDataBandN takes N from its last character, so "TfrxDataBand5" gives 5, and a non-digit gives
// toInt 0, which is clamped to 1. Non-data bands also get 1.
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

// These are the only element types readObject handles. Any other child of a page or band is
// skipped with a warning.
bool isObjectType(const QString& type)
{
    return type == QLatin1String("TfrxMemoView") || type == QLatin1String("TfrxSysMemoView") ||
           type == QLatin1String("TfrxPictureView") || type == QLatin1String("TfrxLineView") ||
           type == QLatin1String("TfrxShapeView");
}

// Meant for one read() call, because the counters, script flag and event list accumulate on the
// instance.
class Reader {
public:
    Reader(const QByteArray& xml, const QString& fileName) : xml_(xml), fileName_(fileName) {}

    Template read()
    {
        Template t;
        t.fileName = fileName_;
        // Input that is empty or has no start element fails here. fail() then reports "sin
        // contenido" when the parser gave no error text.
        if (!xml_.readNextStartElement())
            fail();
        if (xml_.name() != QLatin1String("TfrxReport"))
            throw EReportError(
                QStringLiteral("El archivo \"%1\" no es una plantilla de reporte").arg(fileName_));
        // The root element may carry the script inline in its ScriptText.Text attribute.
        const Attributes root(xml_.attributes());
        checkScript(root);
        while (xml_.readNextStartElement()) {
            const QString n = xml_.name().toString();
            if (n == QLatin1String("TfrxReportPage")) {
                t.pages.push_back(readPage(t));
            } else if (n == QLatin1String("Variables")) {
                readVariables(t);
            } else if (n == QLatin1String("ScriptText")) {
                // A ScriptText child element keeps the script in its Text attribute instead. The
                // script is only checked, never read further.
                checkScript(Attributes(xml_.attributes()), "Text");
                xml_.skipCurrentElement();
            } else {
                // Every other top-level child, such as data sources, is skipped whole. Only dialog
                // pages produce a warning.
                if (n == QLatin1String("TfrxDialogPage"))
                    t.warnings << QStringLiteral("La página de diálogo %1 no se muestra (los diálogos de la "
                                                 "plantilla no se abren)")
                                      .arg(Attributes(xml_.attributes()).text("Name"));
                xml_.skipCurrentElement();
            }
        }
        // Catches a parse error hit inside the top-level loop, which ends readNextStartElement
        // just as the end of the root element does.
        if (xml_.hasError())
            fail();
        // Anything after the root element must still be well formed.
        while (!xml_.atEnd())
            xml_.readNext();
        if (xml_.hasError())
            fail();
        // A template that parses correctly but has no TfrxReportPage is still rejected.
        if (t.pages.empty())
            throw EReportError(
                QStringLiteral("La plantilla de reporte \"%1\" no tiene páginas").arg(fileName_));
        // Both warnings are prepended. The script warning is added last, so it ends up first,
        // followed by the events warning, then the per-element warnings in document order.
        if (!events_.isEmpty())
            t.warnings.prepend(QStringLiteral("Los guiones de la plantilla no se ejecutan: %1")
                                   .arg(events_.join(QStringLiteral(", "))));
        if (script_)
            t.warnings.prepend(QStringLiteral("El guion (script) de la plantilla no se ejecuta"));
        return t;
    }

private:
    // Builds the message from the parser's error text and current line number. Always throws.
    [[noreturn]] void fail()
    {
        throw EReportError(QStringLiteral("La plantilla de reporte \"%1\" está dañada: %2 (línea %3)")
                               .arg(fileName_, xml_.errorString().isEmpty() ? QStringLiteral("sin contenido")
                                                                            : xml_.errorString())
                               .arg(xml_.lineNumber()));
    }

    // Bands and objects across all pages share one counter. The throw happens on item
    // MaxTemplateObjects + 1, so exactly MaxTemplateObjects items are accepted.
    void count()
    {
        if (++objects_ > MaxTemplateObjects)
            throw EReportError(
                QStringLiteral("La plantilla de reporte \"%1\" tiene más de %L2 objetos y bandas, "
                               "más de los que se imprimen")
                    .arg(fileName_)
                    .arg(MaxTemplateObjects));
    }

    // Strips CR, LF, spaces and tabs first. A script then counts only if it is non-empty and
    // differs from an empty block, so "begin\r\n end." becomes "beginend." and is ignored. The
    // flag is sticky: once true it stays true across later calls.
    void checkScript(const Attributes& a, const char* key = "ScriptText.Text")
    {
        QString s = a.text(key);
        s.remove(QChar(u'\r')).remove(QChar(u'\n')).remove(QChar(u' ')).remove(QChar(u'\t'));
        script_ =
            script_ || (!s.isEmpty() && s.compare(QLatin1String("beginend."), Qt::CaseInsensitive) != 0);
    }

    // Records each event handler as "event (owner)". After 50 entries further handlers are dropped
    // silently, which bounds the warning text.
    void events(const QString& owner, const Attributes& a)
    {
        for (const QString& e : a.events())
            if (events_.size() < 50)
                events_ << QStringLiteral("%1 (%2)").arg(e, owner);
    }

    // Every child is skipped after its attributes are read. Only "item" elements with a usable
    // name are kept, and their Value is stored as raw text.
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

    // Reads a page's layout, then its bands and loose objects. Paper sizes are clamped to
    // 1..MaxPaperMm, and each margin to half of its paper dimension, so opposite margins together
    // never exceed the paper.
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
        // A landscape page given in portrait size is turned, so 210x297 becomes 297x210. A page
        // that is already wider is left as is.
        if (p.landscape && p.paperWidthMm < p.paperHeightMm)
            std::swap(p.paperWidthMm, p.paperHeightMm);
        p.leftMm = std::clamp(a.number("LeftMargin", 10), 0.0, p.paperWidthMm / 2);
        p.rightMm = std::clamp(a.number("RightMargin", 10), 0.0, p.paperWidthMm / 2);
        p.topMm = std::clamp(a.number("TopMargin", 10), 0.0, p.paperHeightMm / 2);
        p.bottomMm = std::clamp(a.number("BottomMargin", 10), 0.0, p.paperHeightMm / 2);
        p.endlessHeight = a.flag("EndlessHeight", false);
        p.titleBeforeHeader = a.flag("TitleBeforeHeader", true);
        // Clamped as a double before the int conversion so that a huge value cannot overflow it.
        // For example, 2.7 columns becomes 2.
        p.columns = std::clamp(int(std::clamp(a.number("Columns", 1), 1.0, 100.0)), 1, 100);
        if (p.columns > 1) {
            const double printable = p.paperWidthMm - p.leftMm - p.rightMm;
            // The default width splits the printable width evenly. For example, a 210 mm page with
            // 10 mm margins has 190 mm printable, and 3 columns gives 63.33 mm each.
            p.columnWidthMm = std::clamp(a.number("ColumnWidth", printable / p.columns), 1.0, printable);
            const QStringList positions =
                a.text("ColumnPositions.Text")
                    .split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
            // Positions come one per line from ColumnPositions.Text. Missing or unparseable lines
            // fall back to i times the width, giving 0, 63.33 and 126.67 in the example above.
            // Every position is clamped into the printable width.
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
        // The background picture is only decoded when it is marked visible.
        if (a.flag("BackPictureVisible", true))
            p.background = embeddedPicture(a.text("BackPicture.PropData"));
        p.frame = readFrame(a);
        // The page font becomes the inherited default for its bands, and each band passes its own
        // font on to its objects.
        const FontSpec font = readFont(a, defaultFont());
        // Each branch must consume its whole element, either through the read functions or through
        // skipCurrentElement, so that this loop stays on the page's direct children.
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
        // The sort is stable, so bands with the same top keep their document order.
        std::stable_sort(p.bands.begin(), p.bands.end(),
                         [](const Band& x, const Band& y) { return x.top < y.top; });
        return p;
    }

    Band readBand(BandKind kind, int level, Template& t, const FontSpec& pageFont)
    {
        // Coordinates are clamped to 0..MaxCoordinate. The top goes through clampCoordinate
        // instead.
        const Attributes a(xml_.attributes());
        Band b;
        b.kind = kind;
        b.level = level;
        b.name = a.text("Name");
        events(b.name, a);
        b.top = clampCoordinate(a.number("Top"));
        b.height = std::clamp(a.number("Height"), 0.0, MaxCoordinate);
        // DataSetName is preferred, and DataSet is used only when DataSetName is missing.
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
        // FooterAfterEach and PrintAtBottom only apply to data and summary bands respectively. For
        // every other kind they are forced to false.
        b.footerAfterEach = kind == BandKind::Data && a.flag("FooterAfterEach", false);
        b.printAtBottom = kind == BandKind::ReportSummary && a.flag("PrintAtBottom", false);
        b.child = a.text("Child");
        // Column settings are read only for data bands. Other kinds keep the Band defaults.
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
        // A data band with several columns but no positive column width cannot be laid out, so it
        // falls back to a single column.
        if (b.kind == BandKind::Data && b.columns > 1 && b.columnWidth <= 0)
            b.columns = 1;
        return b;
    }

    // Reads the object's element, its own children included.
    ReportObject readObject(const QString& type, Template& t, const FontSpec& parentFont)
    {
        // Reads the attributes shared by all object types, then the type-specific ones, and
        // finally the child elements.
        const Attributes a(xml_.attributes());
        ReportObject o;
        o.name = a.text("Name");
        events(o.name, a);
        o.rect = geometry(a);
        o.visible = a.flag("Visible", true);
        const QString align = a.text("Align");
        // Any Align value other than baBottom or baClient, including a missing one, means no
        // alignment.
        o.align = align == QLatin1String("baBottom")   ? ObjectAlign::Bottom
                  : align == QLatin1String("baClient") ? ObjectAlign::Client
                                                       : ObjectAlign::None;
        o.fill = readFill(a);
        o.frame = readFrame(a);
        const QString shift = a.text("ShiftMode");
        // Objects shift by default. Only smDontShift and smWhenOverlapped change that.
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
        // Always called, whatever the object type, so the rest of the element is consumed and the
        // caller's loop sees the next sibling.
        readObjectChildren(o);
        return o;
    }

    // Fills in the text-specific fields. The font is resolved against the parent band or page
    // font.
    void readText(const Attributes& a, ReportObject& o, Template& t, const FontSpec& parentFont)
    {
        o.kind = ObjectKind::Text;
        // The first key present wins, in this order: Text, Memo.UTF8W, Memo.UTF8, Memo.
        for (const char* key : {"Text", "Memo.UTF8W", "Memo.UTF8", "Memo"})
            if (a.has(key)) {
                o.text = a.text(key);
                break;
            }
        o.allowExpressions = a.flag("AllowExpressions", true);
        // A value such as "[,]" gives "[" and "]". Anything that does not split into exactly two
        // non-empty parts, such as "<,>,x", keeps the default brackets.
        const QStringList delimiters = a.text("ExpressionDelimiters").split(u',');
        if (delimiters.size() == 2 && !delimiters[0].isEmpty() && !delimiters[1].isEmpty()) {
            o.openBracket = delimiters[0];
            o.closeBracket = delimiters[1];
        }
        const FontSpec font = readFont(a, parentFont);
        o.font = font.font;
        o.fontColor = font.color;
        // Letter spacing is absolute, in the font's units, and limited to ±100.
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
        // The rotation is clamped, then reduced with fmod, which keeps the sign. For example, 450
        // becomes 90, and -450 becomes -90.
        o.rotation = std::fmod(std::clamp(a.number("Rotation"), -3600.0, 3600.0), 360.0);
        const QString s = a.text("StretchMode");
        o.stretch = s == QLatin1String("smActualHeight") ? StretchMode::ActualHeight
                    : s == QLatin1String("smMaxHeight")  ? StretchMode::MaxHeight
                                                         : StretchMode::None;
        o.hideZeros = a.flag("HideZeros", false);
        const QString duplicates = a.text("Duplicates");
        // Repeats are suppressed when the SuppressRepeated flag is set or when Duplicates holds
        // any value other than dmShow.
        o.suppressRepeated = a.flag("SuppressRepeated", false) ||
                             (!duplicates.isEmpty() && duplicates != QLatin1String("dmShow"));
        o.gapX = std::clamp(a.number("GapX", 2), 0.0, 100.0);
        o.gapY = std::clamp(a.number("GapY", 1), 0.0, 100.0);
        o.lineSpacing = std::clamp(a.number("LineSpacing", 2), 0.0, 100.0);
        o.displayFormat = readFormat(a, "DisplayFormat.");
        // A single highlight stored as flat attributes is used only when its condition is not
        // blank.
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
        // Only Formats and Highlights children are read, and all others are skipped whole. Formats
        // items are always kept. Highlights items with a blank Condition are dropped. Each item is
        // skipped after its attributes are read.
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

    // Fed the whole template byte array at construction.
    QXmlStreamReader xml_;
    QString fileName_;
    // Running total of bands and objects, checked by count().
    int objects_ = 0;
    // Set once any non-trivial script is found, and turned into a warning by read().
    bool script_ = false;
    // At most 50 "event (owner)" entries.
    QStringList events_;
};

} // namespace

// Accepts a comma as the decimal mark, so " 12,5 " gives 12.5. Blank, unparseable, infinite or NaN
// input returns the fallback. "1,234.5" becomes "1.234.5", which does not parse, so it also falls
// back.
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

Template readTemplate(const QByteArray& xml, const QString& fileName)
{
    // The size is checked before any parsing. The message shows the limit in whole megabytes,
    // because the division is an integer division.
    if (xml.size() > MaxTemplateBytes)
        throw EReportError(
            QStringLiteral("La plantilla de reporte \"%1\" pasa de %L2 MB, el tamaño que se lee")
                .arg(fileName)
                .arg(MaxTemplateBytes / (1024 * 1024)));
    return Reader(xml, fileName).read();
}

// The file is read under the same size limit as readTemplate. Its path becomes the file name shown
// in messages.
Template readTemplateFile(const QString& path)
{
    QByteArray xml;
    try {
        xml = zv::os::readRegularFile(path, {QStringLiteral("la plantilla de reporte"), MaxTemplateBytes});
    } catch (const zv::os::FileRefused& e) {
        throw EReportError(e.message());
    }
    return readTemplate(xml, path);
}

// Decodes the image through the RegularFile device under MaxPictureBytes. A null result is
// reported with the reader's own error text.
QImage readPictureFile(const QString& path)
{
    try {
        zv::os::RegularFile f(path, {QStringLiteral("la imagen"), MaxPictureBytes});
        QImageReader reader(&f.device());
        QImage image = reader.read();
        if (image.isNull())
            throw EReportError(
                QStringLiteral("No se pudo cargar la imagen \"%1\": %2").arg(path, reader.errorString()));
        return image;
    } catch (const zv::os::FileRefused& e) {
        throw EReportError(e.message());
    }
}

} // namespace zv::report
