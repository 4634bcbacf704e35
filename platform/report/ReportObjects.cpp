/*
 * Turns a band's template objects into prepared items placed relative to the band's top-left, and
 * works out how tall the band prints. build drives the flow: an optional item for the band's own
 * fill and frame, then one item per visible object from buildObject, then shiftBelowStretched
 * pushes objects down under ones that grew, and last the band height is settled and items aligned
 * to it. buildObject evaluates text or picture sources, applies highlight conditions, and lays
 * text out into lines. The engine's repeated_ and images_ maps keep per-object last texts and
 * loaded pictures between calls.
 */
#include "platform/report/ReportEngine.h"

#include "platform/report/TextLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>

#include <cmath>

namespace zv::report {

namespace {

// A picture's file name as the template or a field wrote it: "C:\Logos\logo.bmp", "logos/logo.png".
bool isWindowsPath(const QString& p)
{
    // Two backslashes or a letter plus colon count as Windows paths, so "C:\Logos\logo.bmp"
    // matches and "logos/logo.png" does not.
    return p.startsWith(QLatin1String("\\\\")) || (p.size() >= 2 && p[1] == u':' && p[0].isLetter());
}

} // namespace

std::vector<PreparedItem> Engine::build(const Band& band, const std::vector<ReportObject>& objects,
                                        double& height)
{
    std::vector<PreparedItem> items;
    // Parallel to items; a null entry marks the band's own fill-and-frame item.
    std::vector<const ReportObject*> sources;
    // One extra slot for that band item.
    items.reserve(objects.size() + 1);
    sources.reserve(objects.size() + 1);
    height = band.height;
    // The band item is added only when something of it shows; its height is set once the final
    // band height is known.
    if (band.fill.visible() || band.frame.sides || band.frame.shadow) {
        PreparedItem it;
        it.rect = QRectF(0, 0, bandWidth(band), band.height);
        it.fill = band.fill;
        it.frame = band.frame;
        items.push_back(std::move(it));
        sources.push_back(nullptr);
    }
    for (const ReportObject& o : objects) {
        if (!o.visible)
            continue;
        PreparedItem it;
        if (!buildObject(band, o, it))
            continue;
        items.push_back(std::move(it));
        sources.push_back(&o);
    }
    // Must run before the height is taken, so moved objects also grow the band.
    shiftBelowStretched(sources, items);
    // The band grows to hold every object that stretched or moved.
    for (size_t i = 0; i < items.size(); ++i)
        if (sources[i] && items[i].rect != sources[i]->rect)
            height = std::max(height, items[i].rect.bottom());
    // A second pass, since alignment to the bottom needs the final height.
    for (size_t i = 0; i < items.size(); ++i) {
        const ReportObject* o = sources[i];
        if (!o) {
            items[i].rect.setHeight(height);
            continue;
        }
        // A MaxHeight text reaches the band's bottom: band 40 grown to 60, text bottom 30 becomes
        // 60.
        if (o->kind == ObjectKind::Text && o->stretch == StretchMode::MaxHeight)
            items[i].rect.setBottom(std::max(items[i].rect.bottom(), height));
        // Bottom-aligned objects keep their gap to the bottom: designed bottom 35 in a 40 band,
        // band grown to 60, bottom moves to 55.
        if (o->align == ObjectAlign::Bottom && height > band.height)
            items[i].rect.moveBottom(height - (band.height - o->rect.bottom()));
        else if (o->align == ObjectAlign::Client && band.height > 0)
            items[i].rect.setBottom(height);
    }
    return items;
}

// False when the object prints nothing here (hidden by a highlight).
bool Engine::buildObject(const Band& band, const ReportObject& o, PreparedItem& it)
{
    // The looks are copied first, as a highlight may replace the fill on the item.
    it.kind = o.kind;
    it.rect = o.rect;
    it.fill = o.fill;
    it.frame = o.frame;
    QColor fontColor = o.fontColor;
    QFont font = o.font;
    QString text;
    QVariant value;
    if (o.kind == ObjectKind::Text)
        text = textOf(band, o, value);
    // Stored before the highlights are tested; non-text objects leave it an empty QVariant.
    objectValue_ = value;
    if (!applyHighlights(o, font, fontColor, it.fill))
        return false;
    // Lines carry only their rect, fill and frame.
    switch (o.kind) {
    case ObjectKind::Text:
        layOutText(o, std::move(text), font, fontColor, it);
        break;
    case ObjectKind::Picture:
        it.picture = pictureOf(o);
        it.keepAspect = o.keepAspect;
        it.centerPicture = o.centerPicture;
        it.stretchPicture = o.stretchPicture;
        break;
    case ObjectKind::Line:
        break;
    case ObjectKind::Shape:
        it.shape = o.shape;
        break;
    }
    return true;
}

// The looks of the highlights whose condition holds; false when one hides the object. One that cannot
// be worked out here is left out and said, as the object still prints.
bool Engine::applyHighlights(const ReportObject& o, QFont& font, QColor& fontColor, Fill& fill)
{
    // Highlights are keyed by the object's address; an object without any keeps its looks.
    const auto hl = highlights_.constFind(&o);
    if (hl == highlights_.constEnd())
        return true;
    // Holding highlights apply in stored order, so a later one overrides an earlier one's colour,
    // style or fill; a hiding one ends the loop at once.
    for (const auto& [h, e] : *hl) {
        QString problem;
        const bool holds = e.test([this](const Operand& op) { return operandValue(op); }, &problem);
        if (!problem.isEmpty()) {
            warn(QStringLiteral("El texto %1 se imprime sin su resaltado «%2» donde no se puede calcular: %3")
                     .arg(o.name, h->condition, problem));
            continue;
        }
        if (!holds)
            continue;
        if (!h->visible)
            return false;
        if (h->applyFont) {
            if (h->fontColor.isValid())
                fontColor = h->fontColor;
            // fontStyle is a bit mask: 1 bold, 2 italic, 4 underline, 8 strike-out; 5 gives bold
            // and underline and clears the other two. A negative value leaves the font alone.
            if (h->fontStyle >= 0) {
                font.setBold(h->fontStyle & 1);
                font.setItalic(h->fontStyle & 2);
                font.setUnderline(h->fontStyle & 4);
                font.setStrikeOut(h->fontStyle & 8);
            }
        }
        if (h->applyFill && h->fill.visible())
            fill = h->fill;
    }
    return true;
}

// What a text says, and its value: that of its field, or of the last expression in it.
QString Engine::textOf(const Band& band, const ReportObject& o, QVariant& value)
{
    // A field is read only when the text is empty and both dataset and field are set; dataset
    // Orders and field Total give the reference Orders."Total".
    if (o.text.isEmpty() && !o.dataField.isEmpty() && !o.dataset.isEmpty()) {
        QString ref = QStringLiteral("%1.\"%2\"").arg(o.dataset, o.dataField);
        return evaluateExpression(ref, &o, o.displayFormat, band.name, &value);
    }
    // Without expressions the text prints as written and value stays empty.
    return o.allowExpressions ? evaluateText(o, band, &value) : o.text;
}

void Engine::layOutText(const ReportObject& o, QString text, const QFont& font, const QColor& color,
                        PreparedItem& it)
{
    it.font = font;
    it.fontColor = color;
    it.hAlign = o.hAlign;
    it.vAlign = o.vAlign;
    it.gapX = o.gapX;
    it.gapY = o.gapY;
    it.lineSpacing = o.lineSpacing;
    it.rotation = o.rotation;
    it.clip = o.clipped;
    // Keeps each object's last printed text; an equal non-empty text prints blank, and an empty
    // text leaves the remembered one as it was.
    if (o.suppressRepeated) {
        QString& last = repeated_[&o];
        if (text == last && !text.isEmpty()) {
            text.clear();
        } else {
            last = text;
        }
    }
    // An empty text gets no lines and keeps its designed size.
    if (text.isEmpty())
        return;
    // Sideways means within 45 degrees of 90 modulo 180: 270 gives 90, so it is sideways and the
    // room is measured on the height; 30 gives 60, so it is not.
    const bool sideways = std::fabs(std::fmod(std::fabs(o.rotation), 180.0) - 90) < 45;
    // Any turn beyond 0.01 degree modulo 360 stops auto-width and stretching below.
    const bool rotated = std::fmod(std::fabs(o.rotation), 360.0) > 0.01;
    const double room = (sideways ? o.rect.height() : o.rect.width()) - 2 * o.gapX;
    // An auto-width text does not wrap, as its width follows its lines.
    const bool wrap = o.wordWrap && !o.autoWidth;
    BrokenText broken;
    if (o.allowHtml) {
        RichText rich = parseTags(text);
        broken = breakText(rich, font, room, wrap);
        it.styles = std::make_shared<const std::vector<TextStyle>>(std::move(rich.styles));
        it.runs = std::move(broken.runs);
    } else {
        broken = breakText(text, font, room, wrap);
    }
    it.lines = std::move(broken.lines);
    it.widths = std::move(broken.widths);
    it.paragraphEnds = std::move(broken.paragraphEnds);
    if (o.autoWidth && !rotated) {
        double widest = 0;
        for (double w : it.widths)
            widest = std::max(widest, w);
        const double width = widest + 2 * o.gapX + 1;
        if (o.hAlign == HAlign::Right)
            it.rect.setLeft(it.rect.right() - width);
        else
            it.rect.setWidth(width);
    }
    if (o.stretch != StretchMode::None && !rotated) {
        const QFontMetricsF fm(font);
        // Three lines of height 12 with spacing 2 and gapY 1 need 3*14-2+2 = 42; the rect only
        // grows, never shrinks.
        const double needed = it.lines.size() * (fm.height() + o.lineSpacing) - o.lineSpacing + 2 * o.gapY;
        if (needed > o.rect.height())
            it.rect.setHeight(needed);
    }
}

QImage Engine::pictureOf(const ReportObject& o)
{
    // A bound field wins over the file link; a field that cannot be found falls back to the
    // designed picture.
    if (!o.dataField.isEmpty() && !o.dataset.isEmpty()) {
        int row = -1;
        const ReportData* data = rowOf(o.dataset, &row);
        const int field = data ? data->fieldIndex(o.dataField) : -1;
        if (field < 0) {
            warn(QStringLiteral("La imagen %1 lee el campo %2.\"%3\", que no existe")
                     .arg(o.name, o.dataset, o.dataField));
            return o.picture;
        }
        // With no current row the value is empty, which yields an empty path and a null image.
        const QVariant v = row >= 0 ? data->value(row, field) : QVariant();
        // Bytes are decoded as an image; empty bytes give a null image with no warning, and bytes
        // that fail to decode warn and give a null image.
        if (v.typeId() == QMetaType::QByteArray) {
            QImage img;
            if (!v.toByteArray().isEmpty() && !img.loadFromData(v.toByteArray()))
                warn(QStringLiteral("La imagen del campo %1.\"%2\" (objeto %3) no se pudo leer")
                         .arg(o.dataset, o.dataField, o.name));
            return img;
        }
        const QString path = v.toString().trimmed();
        return path.isEmpty() ? QImage() : imageFile(path, o);
    }
    if (!o.fileLink.isEmpty()) {
        // The link is evaluated as text on a copy with an empty band; an empty result falls back
        // to the designed picture.
        ReportObject link = o;
        link.text = o.fileLink;
        const QString path = evaluateText(link, Band()).trimmed();
        return path.isEmpty() ? o.picture : imageFile(path, o);
    }
    return o.picture;
}

QImage Engine::imageFile(const QString& name, const ReportObject& o)
{
    // The cache is keyed by the name as written, before resolving, and failures are stored as null
    // images, so each name warns once.
    const auto cached = images_.constFind(name);
    if (cached != images_.constEnd())
        return *cached;
    QString path = name;
    try {
        // A path resolver takes precedence; without one, Windows paths are refused, and relative
        // paths resolve against the report file's folder.
        if (r_.pathResolver_)
            path = r_.pathResolver_(name);
        else if (isWindowsPath(name))
            throw EReportError(QStringLiteral("la ruta de Windows no tiene una carpeta local"));
        if (QFileInfo(path).isRelative())
            path = QFileInfo(r_.fileName_).dir().filePath(path);
    } catch (const zv::Exception& e) {
        warn(QStringLiteral("La imagen \"%1\" del objeto %2 no se imprime: %3")
                 .arg(name, o.name, e.message()));
        images_.insert(name, QImage());
        return {};
    }
    QImage img;
    try {
        img = readPictureFile(path);
    } catch (const zv::Exception& e) {
        warn(QStringLiteral("La imagen del objeto %1 no se imprime: %2").arg(o.name, e.message()));
    }
    images_.insert(name, img);
    return img;
}

// Objects under a stretched one move down with it, as far as it grew (or, when they shift only
// when overlapped, as far as it now covers them); moves pass on to what lies under the moved ones.
void Engine::shiftBelowStretched(const std::vector<const ReportObject*>& sources,
                                 std::vector<PreparedItem>& items)
{
    // Nothing moves unless some object grew past its designed height.
    const size_t n = items.size();
    bool any = false;
    for (size_t i = 0; i < n && !any; ++i)
        any = sources[i] && items[i].rect.height() > sources[i]->rect.height();
    if (!any)
        return;
    std::vector<size_t> order;
    for (size_t i = 0; i < n; ++i)
        if (sources[i])
            order.push_back(i);
    // Sorted by designed top, ties keeping template order, so every object above is settled before
    // the ones under it.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sources[a]->rect.top() < sources[b]->rect.top(); });
    std::vector<double> moved(n, 0.0);
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        const ReportObject& o = *sources[i];
        if (o.shift == ShiftMode::Never)
            continue;
        double by = 0;
        for (size_t m = 0; m < k; ++m) {
            const size_t j = order[m];
            const QRectF& above = sources[j]->rect;
            // An object counts as above when its designed bottom is no more than half a pixel
            // below this top and the two overlap sideways; edges that only touch do not count.
            if (above.bottom() > o.rect.top() + 0.5 || above.right() <= o.rect.left() ||
                o.rect.right() <= above.left())
                continue;
            const double grown = items[j].rect.height() - above.height();
            // Above at top 10, height 20 grown to 50, this object at 35: Always moves it by 30,
            // otherwise by 10+50-35 = 25.
            if (o.shift == ShiftMode::Always)
                by = std::max(by, moved[j] + grown);
            else
                by = std::max(by, moved[j] + above.top() + items[j].rect.height() - o.rect.top());
        }
        // Objects that never shift keep moved at 0, so they pass no move on.
        if (by > 0) {
            moved[i] = by;
            items[i].rect.translate(0, by);
        }
    }
}

} // namespace zv::report
