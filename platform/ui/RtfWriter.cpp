// The RTF writer: a QTextDocument as the subset of RTF that Rtf.h describes.
#include "platform/ui/Rtf.h"
#include "platform/ui/RtfCharacters.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <vector>

namespace zv::ui {
namespace {

using namespace rtf;

using RunProps = CharFormat;

// Disc, circle and square lists are written as bullets; every other list style is numbered.
bool isBulletStyle(QTextListFormat::Style s)
{
    return s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle ||
           s == QTextListFormat::ListSquare;
}

// Maps the alphabetic and roman styles to their RTF numbering words; decimal and any other style
// fall back to \pndec.
const char* numberingWord(QTextListFormat::Style s)
{
    switch (s) {
    case QTextListFormat::ListLowerAlpha:
        return "\\pnlcltr";
    case QTextListFormat::ListUpperAlpha:
        return "\\pnucltr";
    case QTextListFormat::ListLowerRoman:
        return "\\pnlcrm";
    case QTextListFormat::ListUpperRoman:
        return "\\pnucrm";
    default:
        return "\\pndec";
    }
}

// Walks the document once into body_, collecting the fonts and colours it uses, and only then
// builds the header. The font and colour tables must come before the body, yet they are complete
// only after the walk.
class Writer {
public:
    explicit Writer(const QTextDocument& doc) : doc_(doc)
    {
        const QFont def = doc.defaultFont();
        defaultFamily_ = cleanFontName(def.families().value(0, def.family()));
        // pointSizeF() is not positive for a pixel-sized font, so the size then falls back to half
        // of kDefaultHalfPoints.
        defaultPoints_ = def.pointSizeF() > 0 ? def.pointSizeF() : kDefaultHalfPoints / 2.0;
        // Registering the default family first gives it index 0, which is the font that \deff0 in
        // the header names.
        fontIndex(defaultFamily_);
    }

    QString write()
    {
        // Blocks are written first, so fonts_ and colors_ hold every entry the body refers to.
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next())
            block(b);

        QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
        for (int i = 0; i < int(fonts_.size()); ++i) {
            head += QStringLiteral("{\\f%1\\fnil\\fcharset0 ").arg(i);
            bool space = false;
            // Font names pass through appendText so that braces and backslashes in a name cannot
            // break the table; space starts false because the preceding control word already ends
            // in a space.
            appendText(head, space, fonts_[i]);
            head += QStringLiteral(";}");
        }
        // The lone ';' is the empty auto entry at index 0, which matches colorIndex numbering
        // colours from 1.
        head += QStringLiteral("}\n{\\colortbl ;");
        for (const QColor& c : colors_)
            head += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        head += QStringLiteral("}\n");
        return head + body_ + QStringLiteral("}\n");
    }

    // Escapes text for RTF; `space` says whether a control word was written last and needs a delimiter.
    static void appendText(QString& out, bool& space, QStringView text)
    {
        for (QChar qc : text) {
            const char16_t c = qc.unicode();
            if (c == u'\\' || c == u'{' || c == u'}') {
                out += u'\\';
                out += qc;
                space = false;
            } else if (c == u'\t') {
                out += QStringLiteral("\\tab");
                space = true;
            } else if (c == kLineSeparator) {
                out += QStringLiteral("\\line");
                space = true;
            } else if (c == 0xA0) {
                out += QStringLiteral("\\~");
                space = false;
            } else if (isDropped(c)) {
                continue;
            } else if (c < 0x80) {
                if (space)
                    out += u' ';
                out += qc;
                space = false;
            } else {
                out += QStringLiteral("\\u%1").arg(c > 32767 ? int(c) - 65536 : int(c));
                const int b = toCp1252(c);
                if (b >= 0x80)
                    out += QStringLiteral("\\'%1").arg(b, 2, 16, QLatin1Char('0'));
                else
                    out += u'?';
                space = false;
            }
        }
    }

private:
    // Returns the table position of a family, appending it on first use, so \fN numbers always
    // follow the order of fonts_.
    int fontIndex(const QString& family)
    {
        const auto it = fontIndex_.constFind(family);
        if (it != fontIndex_.cend())
            return *it;
        fonts_.push_back(family);
        return fontIndex_[family] = int(fonts_.size()) - 1;
    }

    // Entry 0 of the table is "auto", so the first colour is 1.
    int colorIndex(const QColor& color)
    {
        // Keyed on rgb(), which drops alpha, so colours that differ only in transparency share one
        // entry.
        const QRgb rgb = color.rgb();
        const auto it = colorIndex_.constFind(rgb);
        if (it != colorIndex_.cend())
            return *it;
        colors_.push_back(QColor(rgb));
        return colorIndex_[rgb] = int(colors_.size());
    }

    // Turns a fragment format into the properties that switchTo compares; unset properties resolve
    // against the document defaults rather than staying unset.
    RunProps propsOf(const QTextCharFormat& f)
    {
        RunProps p;
        // The FontFamilies list is preferred; the single FontFamily property is read only when the
        // list is empty, and an empty name means the default family.
        QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
        if (families.isEmpty() && f.hasProperty(QTextFormat::FontFamily))
            families << f.stringProperty(QTextFormat::FontFamily);
        const QString named = cleanFontName(families.value(0));
        const QString family = named.isEmpty() ? defaultFamily_ : named;
        p.font = fontIndex(family);

        const QFont font = f.font().resolve(doc_.defaultFont());
        const double points = f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0
                                  ? f.fontPointSize()
                                  : defaultPoints_;
        // Rounded to half points and clamped: 10.5 pt gives 21, and 0.2 pt would give 0, which is
        // raised to 1.
        p.halfPoints = std::clamp(int(points * 2 + 0.5), 1, kMaxHalfPoints);
        // Anything heavier than Medium, from DemiBold up, counts as bold.
        p.bold = font.weight() > QFont::Medium;
        p.italic = font.italic();
        p.underline = font.underline();
        p.strike = font.strikeOut();
        // Without a set, non-empty brush, the colour and highlight stay at CharFormat's defaults;
        // a fully transparent background is not a highlight.
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            p.color = colorIndex(f.foreground().color());
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush &&
            f.background().color().alpha() > 0)
            p.highlight = colorIndex(f.background().color());
        return p;
    }

    // Every control word sets space_, so the next plain text is separated from it.
    void word(const QString& w)
    {
        body_ += w;
        space_ = true;
    }

    // Emits only the properties that differ from cur_, the last ones written, so consecutive runs
    // with the same format add no control words. cur_ carries over across paragraphs because \pard
    // resets paragraph formatting, not character formatting.
    void switchTo(const RunProps& p)
    {
        auto flag = [&](bool now, bool was, const char* on, const char* off) {
            if (now != was)
                word(QString::fromLatin1(now ? on : off));
        };
        if (p.font != cur_.font)
            word(QStringLiteral("\\f%1").arg(p.font));
        if (p.halfPoints != cur_.halfPoints)
            word(QStringLiteral("\\fs%1").arg(p.halfPoints));
        flag(p.bold, cur_.bold, "\\b", "\\b0");
        flag(p.italic, cur_.italic, "\\i", "\\i0");
        flag(p.underline, cur_.underline, "\\ul", "\\ulnone");
        flag(p.strike, cur_.strike, "\\strike", "\\strike0");
        if (p.color != cur_.color)
            word(QStringLiteral("\\cf%1").arg(p.color));
        if (p.highlight != cur_.highlight)
            word(QStringLiteral("\\highlight%1").arg(p.highlight));
        cur_ = p;
    }

    void block(const QTextBlock& b)
    {
        // Each paragraph restates its formatting from scratch, so a list indent or alignment does
        // not leak into the next paragraph.
        word(QStringLiteral("\\pard"));
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // Justify wins over center, and right is used only when left is not also set; anything
        // else, including no alignment, is written as left.
        if (a & Qt::AlignJustify)
            word(QStringLiteral("\\qj"));
        else if (a & Qt::AlignHCenter)
            word(QStringLiteral("\\qc"));
        else if ((a & Qt::AlignRight) && !(a & Qt::AlignLeft))
            word(QStringLiteral("\\qr"));
        else
            word(QStringLiteral("\\ql"));

        if (const QTextList* list = b.textList()) {
            const QTextListFormat::Style style = list->format().style();
            if (isBulletStyle(style)) {
                // Bullet paragraphs carry a fixed marker both in \pntext, for readers that only
                // show text, and in the \pn destination that describes the list.
                body_ += QStringLiteral(
                    "{\\pntext\\f0\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'95}}");
            } else {
                body_ += QStringLiteral("{\\pntext\\f0");
                space_ = true;
                // For numbered lists, the label Qt renders for this item goes into \pntext,
                // escaped like body text; space_ is set first because \f0 needs a delimiter.
                appendText(body_, space_, list->itemText(b));
                body_ += QStringLiteral("\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1") +
                         QString::fromLatin1(numberingWord(style)) + QStringLiteral("{\\pntxta.}}");
            }
            // Hanging indent: the text sits at 720 twips and the first line is pulled back 360, so
            // the marker lands to its left.
            word(QStringLiteral("\\fi-360\\li720"));
        }

        bool any = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            switchTo(propsOf(frag.charFormat()));
            appendText(body_, space_, frag.text());
            any = true;
        }
        if (!any)
            switchTo(propsOf(b.charFormat())); // an empty line keeps its height
        body_ += QStringLiteral("\\par\n");
        // The newline after \par already delimits it.
        space_ = false;
    }

    const QTextDocument& doc_;
    QString defaultFamily_;
    double defaultPoints_ = 12;
    std::vector<QString> fonts_;
    QHash<QString, int> fontIndex_;
    std::vector<QColor> colors_;
    QHash<QRgb, int> colorIndex_;
    QString body_;
    // Starts at CharFormat's defaults, so a property equal to them is not written until it first
    // changes.
    RunProps cur_;
    bool space_ = false;
};
} // namespace

QString toRtf(const QTextDocument& doc)
{
    // A fresh Writer is made per call, since it accumulates tables and body text.
    return Writer(doc).write();
}

} // namespace zv::ui
