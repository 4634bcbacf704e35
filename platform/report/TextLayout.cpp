/*
 * Breaks report text into lines that fit an object's width, and turns the small HTML subset a text
 * may use into plain text with style runs. parseTags produces a RichText: the text, its distinct
 * styles, and runs that give a style to each range. breakText hands that, or plain text, to
 * Breaker, which splits paragraphs at line ends and wraps each at spaces or, for an overlong word,
 * at the edge. The result holds each line's text, its measured width and whether it ends a
 * paragraph. For rich text it also holds the line's style runs, with offsets relative to the
 * line's start.
 */
#include "platform/report/TextLayout.h"

#include "platform/report/Template.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <memory>

namespace zv::report {

namespace {

// A paragraph this short is measured whole first: most texts fit their object and need nothing more.
constexpr qsizetype MeasureWholeUpTo = 512;

// Only spaces and tabs are break points. Any other text, hyphens included, wraps only by cutting a
// word at the edge.
bool breaksAfter(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The advance of each character in one font, asked of the font once per character met.
class Advances {
public:
    // -1 marks a slot not yet measured.
    explicit Advances(const QFont& font) : fm_(font) { latin_.fill(-1); }

    // Characters below 256 are cached in a flat array, others in a hash keyed by code point. A
    // surrogate pair is measured whole on its high half and its low half counts 0, so summing
    // advances over a pair gives the pair's width once.
    double of(const QString& s, qsizetype i)
    {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        if (u < latin_.size()) {
            double& a = latin_[u];
            if (a < 0)
                a = fm_.horizontalAdvance(c);
            return a;
        }
        if (c.isLowSurrogate() && i > 0 && s[i - 1].isHighSurrogate())
            return 0; // counted with its high half
        char32_t key = u;
        const bool pair = c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
        if (pair)
            key = QChar::surrogateToUcs4(c, s[i + 1]);
        const auto found = other_.constFind(key);
        if (found != other_.constEnd())
            return *found;
        const double a = pair ? fm_.horizontalAdvance(s.mid(i, 2)) : fm_.horizontalAdvance(c);
        other_.insert(key, a);
        return a;
    }
    // Measured by the font as one string rather than summed from cached advances.
    double width(const QString& s) const { return fm_.horizontalAdvance(s); }

private:
    QFontMetricsF fm_;
    std::array<double, 256> latin_;
    QHash<char32_t, double> other_;
};

class Breaker {
public:
    // Wrapping is off for widths of 1 pixel or less, so each paragraph then becomes a single line.
    // `fonts` is indexed by style number. The text and runs are held by reference and must outlive
    // the Breaker.
    Breaker(const QString& text, const std::vector<StyleRun>* runs, const std::vector<QFont>& fonts,
            double width, bool wrap)
        : text_(text), runs_(runs), width_(width), wrap_(wrap && width > 1)
    {
        for (const QFont& f : fonts)
            fonts_.push_back(std::make_unique<Advances>(f));
        if (runs_)
            out_.runs.reserve(8);
    }

    BrokenText run()
    {
        const qsizetype n = text_.size();
        qsizetype p = 0;
        // A paragraph ends at \n, \r or \r\n, and \r\n counts as a single break. A text ending in
        // a line break gives a final empty line, and an empty text gives one empty line.
        while (true) {
            qsizetype end = p;
            while (end < n && text_[end] != u'\n' && text_[end] != u'\r')
                ++end;
            paragraph(p, end);
            if (end >= n)
                break;
            p = end + (text_[end] == u'\r' && end + 1 < n && text_[end + 1] == u'\n' ? 2 : 1);
        }
        return std::move(out_);
    }

private:
    void paragraph(qsizetype p0, qsizetype p1)
    {
        // A short paragraph that fits is taken whole after one measurement. Longer ones go
        // straight to the character walk.
        if (!wrap_ || (p1 - p0 <= MeasureWholeUpTo && measure(p0, p1, false) <= width_)) {
            addLine(p0, p1, true);
            return;
        }
        qsizetype lineStart = p0;
        qsizetype breakAt = -1; // the last space after a word on this line
        bool word = false;      // this line holds something other than spaces
        // x is the line's width so far, and sinceBreak is the width added since the last space.
        double x = 0, sinceBreak = 0;
        size_t run = runIndex(p0);
        for (qsizetype i = p0; i < p1; ++i) {
            // The run index only moves forward, following the run that holds i.
            if (runs_)
                while (run + 1 < runs_->size() && i >= (*runs_)[run].start + (*runs_)[run].length)
                    ++run;
            const QChar c = text_[i];
            const double a = advance(i, run);
            if (breaksAfter(c)) {
                if (word)
                    breakAt = i;
                x += a;
                sinceBreak = 0;
                continue;
            }
            // Spaces never trigger a break and may hang past the edge. Example with 10-pixel
            // characters and width 50: in "ab cd ef", the e finds x at 60 after the second space
            // (breakAt 5). "ab cd" becomes a line, the next line starts at 6, and x restarts at
            // sinceBreak, here 0.
            if (x + a > width_ && i > lineStart) {
                if (breakAt >= lineStart) {
                    qsizetype end = breakAt;
                    // Trailing spaces before the break are kept out of the line and out of its
                    // width.
                    while (end > lineStart && breaksAfter(text_[end - 1]))
                        --end;
                    addLine(lineStart, end, false);
                    lineStart = breakAt + 1;
                    // The word already begun after the space moves down whole, so the new line
                    // starts with its width.
                    x = sinceBreak;
                    word = lineStart < i;
                } else {
                    // A word wider than the object: cut it at the edge, keeping characters whole.
                    qsizetype cut = i;
                    // The cut backs off low surrogates and combining marks so they stay with their
                    // base character. It never goes below lineStart + 1, so each cut line takes at
                    // least one character.
                    while (cut > lineStart + 1 && (text_[cut].isLowSurrogate() || text_[cut].isMark()))
                        --cut;
                    addLine(lineStart, cut, false);
                    x = 0;
                    // The characters between the cut and i move to the next line, so x is rebuilt
                    // from their advances.
                    for (qsizetype k = cut; k < i; ++k)
                        x += advance(k, runIndex(k));
                    lineStart = cut;
                    word = cut < i;
                }
                breakAt = -1;
                sinceBreak = x;
            }
            x += a;
            sinceBreak += a;
            word = true;
        }
        addLine(lineStart, p1, true);
    }

    // Binary search for the first run that ends after i. A position past the last run maps to the
    // last run, and with no runs the index is 0.
    size_t runIndex(qsizetype i) const
    {
        if (!runs_ || runs_->empty())
            return 0;
        const auto it = std::upper_bound(runs_->begin(), runs_->end(), i, [](qsizetype v, const StyleRun& r) {
            return v < r.start + r.length;
        });
        return size_t(std::min<ptrdiff_t>(it - runs_->begin(), ptrdiff_t(runs_->size()) - 1));
    }

    double advance(qsizetype i, size_t run)
    {
        // Plain text has no runs and uses font 0.
        const int style = runs_ && !runs_->empty() ? (*runs_)[run].style : 0;
        return fonts_[size_t(style)]->of(text_, i);
    }

    // The width of text_[s, e); with `keep`, the style runs of that line are kept for it.
    double measure(qsizetype s, qsizetype e, bool keep)
    {
        // Plain text is measured as one string and records no run list, so out_.runs stays empty
        // for it.
        if (!runs_ || runs_->empty())
            return fonts_.front()->width(text_.mid(s, e - s));
        std::vector<StyleRun> pieces;
        double w = 0;
        // Each piece is measured alone in its style's font and the widths are summed. Kept pieces
        // carry offsets relative to s, so they index into the line's own text.
        for (size_t r = runIndex(s); r < runs_->size() && (*runs_)[r].start < e; ++r) {
            const StyleRun& run = (*runs_)[r];
            const qsizetype from = std::max(run.start, s);
            const qsizetype to = std::min(run.start + run.length, e);
            if (to <= from)
                continue;
            w += fonts_[size_t(run.style)]->width(text_.mid(from, to - from));
            if (keep)
                pieces.push_back({from - s, to - from, run.style});
        }
        // addLine is the only caller that keeps, so out_.runs gets exactly one entry per line, in
        // line order.
        if (keep)
            out_.runs.push_back(std::move(pieces));
        return w;
    }

    // The three lists of BrokenText grow together, one entry per line.
    void addLine(qsizetype s, qsizetype e, bool paragraphEnd)
    {
        out_.widths << measure(s, e, true);
        out_.lines << text_.mid(s, e - s);
        out_.paragraphEnds.push_back(paragraphEnd);
    }

    const QString& text_;
    const std::vector<StyleRun>* runs_;
    std::vector<std::unique_ptr<Advances>> fonts_;
    double width_;
    bool wrap_;
    BrokenText out_;
};

// Only these six names are known. Any other name gives an empty string, which parseTags treats as
// a literal ampersand.
QString entity(const QString& name)
{
    static const QHash<QString, QString> entities = {
        {QStringLiteral("lt"), QStringLiteral("<")},   {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QString(QChar(0xA0))},
    };
    return entities.value(name.toLower());
}

// Takes the first color= value in the tag, quoted or not. Qt's own colour forms are tried first,
// then the designer's, such as $0000FF or clRed. No match gives an invalid colour.
QColor tagColor(const QString& tag)
{
    static const QRegularExpression re(QStringLiteral(R"x(color\s*=\s*["']?([^"'\s>]+))x"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(tag);
    if (!m.hasMatch())
        return {};
    const QString v = m.captured(1);
    QColor c = QColor::fromString(v);
    if (!c.isValid())
        c = templateColor(v, QColor());
    return c;
}

} // namespace

// Attributes are only ever switched on, so a bold base font stays bold even under a style that is
// not bold.
QFont TextStyle::font(const QFont& base) const
{
    QFont f = base;
    if (bold)
        f.setBold(true);
    if (italic)
        f.setItalic(true);
    if (underline)
        f.setUnderline(true);
    if (strikeOut)
        f.setStrikeOut(true);
    return f;
}

// Recognises b, i, u, s or strike, font colour and br. Other tags stay in the text literally, as
// do stray ampersands and an unclosed '<'. For "<b>a</b>b" the text is "ab", with runs (0, 1,
// style 1, bold) and (1, 1, style 0).
RichText parseTags(const QString& html)
{
    RichText out;
    // Style 0 is the default-constructed style, pushed first so it exists even for text with no
    // tags.
    out.styles.push_back({});
    // Counters rather than flags, so in "<b><b>x</b>y</b>" the y stays bold until the outer close.
    int bold = 0, italic = 0, underline = 0, strike = 0;
    std::vector<QColor> colors;
    // Each distinct combination is stored once, and runs refer to it by index.
    auto current = [&] {
        const TextStyle s{bold > 0, italic > 0, underline > 0, strike > 0,
                          colors.empty() ? QColor() : colors.back()};
        const auto found = std::find(out.styles.begin(), out.styles.end(), s);
        if (found != out.styles.end())
            return int(found - out.styles.begin());
        out.styles.push_back(s);
        return int(out.styles.size()) - 1;
    };
    auto append = [&](QStringView piece) {
        if (piece.isEmpty())
            return;
        const int style = current();
        // Adjacent text in an unchanged style extends the previous run, so tags that change
        // nothing do not split runs.
        if (!out.runs.empty() && out.runs.back().style == style)
            out.runs.back().length += piece.size();
        else
            out.runs.push_back({out.text.size(), piece.size(), style});
        out.text += piece;
    };
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype next = i;
        while (next < n && html[next] != u'<' && html[next] != u'&')
            ++next;
        append(QStringView(html).mid(i, next - i));
        if (next >= n)
            break;
        i = next;
        if (html[i] == u'&') {
            const qsizetype semi = html.indexOf(u';', i + 1);
            // An entity name must end within 8 characters of the ampersand. Otherwise, or for an
            // unknown name, the ampersand prints as itself and the scan resumes right after it.
            const QString ch = semi > i && semi - i <= 8 ? entity(html.mid(i + 1, semi - i - 1)) : QString();
            if (ch.isEmpty()) {
                append(QStringView(html).mid(i, 1));
                ++i;
            } else {
                append(ch);
                i = semi + 1;
            }
            continue;
        }
        const qsizetype close = html.indexOf(u'>', i + 1);
        if (close < 0) {
            append(QStringView(html).mid(i));
            break;
        }
        const QString tag = html.mid(i + 1, close - i - 1).trimmed();
        const bool ending = tag.startsWith(u'/');
        static const QRegularExpression nameRe(QStringLiteral(R"(^/?\s*([A-Za-z]+))"));
        const QString name = nameRe.match(tag).captured(1).toLower();
        int* counter = name == u"b"                        ? &bold
                       : name == u"i"                      ? &italic
                       : name == u"u"                      ? &underline
                       : name == u"s" || name == u"strike" ? &strike
                                                           : nullptr;
        if (counter) {
            *counter = std::max(0, *counter + (ending ? -1 : 1));
        } else if (name == u"font") {
            if (ending) {
                if (!colors.empty())
                    colors.pop_back();
            } else {
                const QColor c = tagColor(tag);
                // A font tag without a usable colour repeats the current one, so its closing tag
                // still pops exactly its own entry.
                colors.push_back(c.isValid() ? c : colors.empty() ? QColor() : colors.back());
            }
        } else if (name == u"br") {
            append(u"\n");
        } else {
            // Unknown tags, brackets included, stay in the text.
            append(QStringView(html).mid(i, close - i + 1));
        }
        i = close + 1;
    }
    return out;
}

BrokenText breakText(const QString& text, const QFont& font, double width, bool wrap)
{
    // Plain text uses a single font and no runs, so the result carries no style runs.
    return Breaker(text, nullptr, {font}, width, wrap).run();
}

BrokenText breakText(const RichText& text, const QFont& font, double width, bool wrap)
{
    std::vector<QFont> fonts;
    fonts.reserve(text.styles.size());
    for (const TextStyle& s : text.styles)
        fonts.push_back(s.font(font));
    // A RichText with no styles still gets the base font, so style 0 always has a font.
    if (fonts.empty())
        fonts.push_back(font);
    return Breaker(text.text, &text.runs, fonts, width, wrap).run();
}

} // namespace zv::report
