/*
 * Converts between a QTextDocument and a subset of RTF in both directions. The Writer walks every
 * block and fragment, writing control words only where properties change, and collects fonts and
 * colours into tables it puts in the header once the body is done. The Reader scans the source
 * once with a stack of per-group states, buffers \'hh bytes until a codepage decoder turns them
 * into text, and writes each finished paragraph as a block through one QTextCursor. fromRtf reads
 * anything not starting like RTF as plain text.
 */
#include "platform/ui/Rtf.h"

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

// cp1252 from 0x80 to 0x9F; the rest of the code page is Latin-1. Unassigned bytes read as U+FFFD.
constexpr char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Only bytes 0x80 to 0x9F go through the table; any other byte is its own code point, so 0x41
// gives U+0041 and 0xE9 gives U+00E9.
char16_t fromCp1252(unsigned char b)
{
    return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b);
}

// The cp1252 byte of a character, or -1 when the code page has none.
int toCp1252(char16_t c)
{
    // ASCII and 0xA0 to 0xFF map to themselves; anything else is searched in the table, and U+FFFD
    // is excluded so an unassigned slot never matches.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c && c != 0xFFFD)
            return 0x80 + i;
    return -1;
}

constexpr char16_t kLineSeparator = 0x2028;

// Control characters, block separators and object or frame marks carry no text a note can show; the
// reader drops them so they cannot split the document behind its back, and the writer never sees them.
bool isDropped(char16_t c)
{
    // Tab is the one control character kept, since the writer turns it into \tab and the reader
    // makes it from \tab, \cell and \nestcell.
    return (c < 0x20 && c != u'\t') || c == 0x2029 || c == 0xFFFC || c == 0xFDD0 || c == 0xFDD1;
}
// A family name as the font table can hold it: no ';' (the entry's end) and no control characters.
QString cleanFontName(const QString& name)
{
    QString clean = name;
    // The name is also trimmed, so one made only of spaces or dropped characters comes back empty;
    // the writer then uses the default family and the reader discards the entry.
    clean.removeIf([](QChar c) { return c == u';' || c.unicode() < 0x20 || isDropped(c.unicode()); });
    return clean.trimmed();
}

constexpr int kDefaultHalfPoints = 24; // RTF's default size when a text gives no \fs
constexpr int kMaxHalfPoints = 3276;
// Groups nested deeper than this are counted instead of stacked, so the reader's state stack never
// exceeds kMaxDepth + 1 entries.
constexpr int kMaxDepth = 256;
// Qt marks every item of a list dirty when one is added, so one list of n items costs n^2; a stored text
// with a huge list is split into lists of this size, which look the same for bullets.
constexpr int kMaxListItems = 500;
constexpr int kCp1252 = 1252;

// ---------------------------------------------------------------------------------------------------
// Writer

struct RunProps {
    // Font and colour fields are table indices, colour 0 being the auto entry; the defaults equal
    // the state the header sets up, so switchTo writes nothing for a plain run.
    int font = 0;
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;
    int highlight = 0;
};

bool isBulletStyle(QTextListFormat::Style s)
{
    return s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle ||
           s == QTextListFormat::ListSquare;
}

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

class Writer {
public:
    explicit Writer(const QTextDocument& doc) : doc_(doc)
    {
        const QFont def = doc.defaultFont();
        // The default family is registered first so it takes index 0, which the header names as
        // \deff0.
        defaultFamily_ = cleanFontName(def.families().value(0, def.family()));
        // A font sized in pixels reports no point size; 12 points, the RTF default, is used
        // instead.
        defaultPoints_ = def.pointSizeF() > 0 ? def.pointSizeF() : kDefaultHalfPoints / 2.0;
        fontIndex(defaultFamily_);
    }

    QString write()
    {
        // The body is produced first because writing it fills the font and colour tables the
        // header needs.
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next())
            block(b);

        QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
        for (int i = 0; i < int(fonts_.size()); ++i) {
            // Each name goes through appendText with its own delimiter flag, so braces and
            // backslashes in a family are escaped.
            head += QStringLiteral("{\\f%1\\fnil\\fcharset0 ").arg(i);
            bool space = false;
            appendText(head, space, fonts_[i]);
            head += QStringLiteral(";}");
        }
        // The lone ';' is the auto entry 0, so colors_[0] is written as entry 1.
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
                // \tab and \line are control words, so a letter right after them needs a
                // separating space.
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
    int fontIndex(const QString& family)
    {
        // Families get indices in order of first use; a family seen again reuses its index.
        const auto it = fontIndex_.constFind(family);
        if (it != fontIndex_.cend())
            return *it;
        fonts_.push_back(family);
        return fontIndex_[family] = int(fonts_.size()) - 1;
    }

    // Entry 0 of the table is "auto", so the first colour is 1.
    int colorIndex(const QColor& color)
    {
        // Colours are keyed by RGB without alpha, so colours differing only in transparency share
        // one entry and are written opaque.
        const QRgb rgb = color.rgb();
        const auto it = colorIndex_.constFind(rgb);
        if (it != colorIndex_.cend())
            return *it;
        colors_.push_back(QColor(rgb));
        return colorIndex_[rgb] = int(colors_.size());
    }

    RunProps propsOf(const QTextCharFormat& f)
    {
        RunProps p;
        // The families list wins over the single-family property; when neither names a usable
        // family the document's default is used.
        QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
        if (families.isEmpty() && f.hasProperty(QTextFormat::FontFamily))
            families << f.stringProperty(QTextFormat::FontFamily);
        const QString named = cleanFontName(families.value(0));
        const QString family = named.isEmpty() ? defaultFamily_ : named;
        p.font = fontIndex(family);

        // Resolving against the document font fills in weight, italic, underline and strike-out
        // that the fragment leaves unset.
        const QFont font = f.font().resolve(doc_.defaultFont());
        const double points = f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0
                                  ? f.fontPointSize()
                                  : defaultPoints_;
        // Rounded and clamped: 10.3 points gives int(21.1) = 21, and 0.2 points gives 0, raised to
        // 1.
        p.halfPoints = std::clamp(int(points * 2 + 0.5), 1, kMaxHalfPoints);
        // Any weight above Medium, such as DemiBold, counts as bold, since RTF only has on or off.
        p.bold = font.weight() > QFont::Medium;
        p.italic = font.italic();
        p.underline = font.underline();
        p.strike = font.strikeOut();
        // A foreground without a brush stays on the auto colour; a background is written only when
        // it has a brush and some opacity.
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            p.color = colorIndex(f.foreground().color());
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush &&
            f.background().color().alpha() > 0)
            p.highlight = colorIndex(f.background().color());
        return p;
    }

    void word(const QString& w)
    {
        body_ += w;
        space_ = true;
    }

    void switchTo(const RunProps& p)
    {
        auto flag = [&](bool now, bool was, const char* on, const char* off) {
            if (now != was)
                word(QString::fromLatin1(now ? on : off));
        };
        // Only what differs from the last run is written, then cur_ records the new state; a
        // fragment matching the one before writes nothing.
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
        // Each block restarts paragraph properties with \pard, so alignment and list words never
        // leak into the next block; character properties carry over, which is why cur_ is not
        // reset.
        word(QStringLiteral("\\pard"));
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // Justify is tested first, then centre, and right only when left is not also set, so left
        // plus right falls back to \ql.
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
                // Any of the three bullet styles gets a fixed \pntext fallback and a \pn group
                // with \pnlvlblt, which the reader turns back into a disc list.
                body_ += QStringLiteral(
                    "{\\pntext\\f0\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'95}}");
            } else {
                // Numbered items write the number Qt shows for this block, such as 3., as \pntext;
                // the reader discards that text because the \pn group marks the paragraph
                // numbered.
                body_ += QStringLiteral("{\\pntext\\f0");
                space_ = true;
                appendText(body_, space_, list->itemText(b));
                body_ += QStringLiteral("\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1") +
                         QString::fromLatin1(numberingWord(style)) + QStringLiteral("{\\pntxta.}}");
            }
            // Hanging indent for the item marker; the reader ignores both words.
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
    RunProps cur_;
    bool space_ = false;
};

// ---------------------------------------------------------------------------------------------------
// Reader

enum class Dest { Text, Skip, FontTable, ColorTable, ListText, ListProps };
// Override: the paragraph named a list with \ls but no \pn group said which kind; endParagraph
// decides from the list text.
enum class ListKind { None, Bullet, Numbered, Override };

struct CharProps {
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;
    int highlight = 0;
    bool operator==(const CharProps&) const = default;
};

struct ParaProps {
    Qt::Alignment align = Qt::AlignLeft;
    ListKind list = ListKind::None;
    QTextListFormat::Style numbering = QTextListFormat::ListDecimal;
};

// One state per open group: push copies the enclosing state, so a group inherits everything and
// pop restores what was there before.
struct State {
    CharProps chr;
    ParaProps para;
    Dest dest = Dest::Text;
    int uc = 1;
    int listOwner = -1; // in a \pn group: the stack entry whose paragraph the numbering words set
};

struct Run {
    CharProps props;
    QString text;
};

struct FontEntry {
    QString name;
    int codepage = 0; // 0: the document's
};

int codepageOfCharset(int charset)
{
    switch (charset) {
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

const char* codecName(int codepage)
{
    switch (codepage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

bool isDestinationToSkip(const QString& w)
{
    // Destinations whose whole group is ignored; pntxta and pntxtb are here so the text a \pn
    // group carries, such as the writer's bullet, is not read as paragraph text.
    static const QStringList words = {"stylesheet",   "info",
                                      "pict",         "object",
                                      "header",       "headerl",
                                      "headerr",      "headerf",
                                      "footer",       "footerl",
                                      "footerr",      "footerf",
                                      "footnote",     "annotation",
                                      "atnid",        "atnauthor",
                                      "xe",           "tc",
                                      "txe",          "rxe",
                                      "listtable",    "listoverridetable",
                                      "revtbl",       "rsidtbl",
                                      "filetbl",      "themedata",
                                      "latentstyles", "colorschememapping",
                                      "datastore",    "xmlnstbl",
                                      "generator",    "fldinst",
                                      "bkmkstart",    "bkmkend",
                                      "pgdsctbl",     "nonshppict",
                                      "shpinst",      "template",
                                      "userprops",    "docvar",
                                      "protusertbl",  "mmathPr",
                                      "fchars",       "lchars",
                                      "pnseclvl",     "falt",
                                      "panose",       "objdata",
                                      "picprop",      "blipuid",
                                      "pntxta",       "pntxtb"};
    return words.contains(w);
}

char16_t specialCharacter(const QString& w)
{
    // Words that stand for one character; 0 means the word is not one of them. \cell and \nestcell
    // become tabs, so table cells read as tab-separated text.
    static const QHash<QString, char16_t> chars = {
        {"emdash", 0x2014},  {"endash", 0x2013},      {"bullet", 0x2022},    {"lquote", 0x2018},
        {"rquote", 0x2019},  {"ldblquote", 0x201C},   {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005},     {"zwj", 0x200D},       {"zwnj", 0x200C},
        {"ltrmark", 0x200E}, {"rtlmark", 0x200F},     {"tab", u'\t'},        {"cell", u'\t'},
        {"nestcell", u'\t'}, {"line", kLineSeparator}};
    return chars.value(w, 0);
}

bool isUnderlineWord(const QString& w)
{
    static const QSet<QString> words = {"ul",       "uld",       "uldash",     "uldashd",   "uldashdd",
                                        "uldb",     "ulhwave",   "ulldash",    "ulth",      "ulthd",
                                        "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave",
                                        "ulw",      "ulwave"};
    return words.contains(w);
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c)
{
    if (isAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

class Reader {
public:
    Reader(const QString& src, QTextDocument& doc) : src_(src), cursor_(&doc)
    {
        // The stack never reallocates, since push stops at kMaxDepth + 1 entries, so a State&
        // taken from top() stays valid while groups open.
        stack_.reserve(kMaxDepth + 1);
        // The base state sits under the document's own group, which pushes the second entry.
        stack_.push_back(State{});
    }

    void read()
    {
        // One edit block: an editor showing the document lays it out once, not once per run.
        cursor_.beginEditBlock();
        readAll();
        cursor_.endEditBlock();
    }

private:
    void readAll()
    {
        const qsizetype n = src_.size();
        qsizetype i = 0;
        while (i < n && !ended_) {
            const QChar c = src_[i];
            if (c == u'\\') {
                i = control(i);
                continue;
            }
            // Any character other than a backslash clears a pending \*, which applies only to the
            // word right after it.
            starred_ = false;
            if (c == u'{') {
                flushBytes();
                ucSkip_ = 0;
                push();
                ++i;
            } else if (c == u'}') {
                flushBytes();
                ucSkip_ = 0;
                pop();
                ++i;
            } else if (c == u'\r' || c == u'\n') {
                ++i;
            } else if (ucSkip_ > 0) {
                --ucSkip_;
                ++i;
            } else {
                flushBytes();
                // Plain text up to the next special character goes out in slices of at most 4096
                // characters.
                qsizetype j = i;
                while (j < n && j - i < 4096) {
                    const QChar d = src_[j];
                    if (d == u'\\' || d == u'{' || d == u'}' || d == u'\r' || d == u'\n')
                        break;
                    ++j;
                }
                emitText(QStringView(src_).mid(i, j - i));
                i = j;
            }
        }
        // Input that stops before the document group closes still writes its last paragraph.
        if (!ended_)
            endDocument();
    }

    State& top() { return stack_.back(); }

    void push()
    {
        // Groups beyond the limit are counted and not stacked; pop consumes the count first, so
        // the matching braces stay balanced.
        if (int(stack_.size()) > kMaxDepth) {
            ++excessDepth_;
            return;
        }
        stack_.push_back(stack_.back());
    }

    void pop()
    {
        if (excessDepth_ > 0) {
            --excessDepth_;
            return;
        }
        if (stack_.size() <= 2) { // the document's own group closes: what follows is not RTF
            endDocument();
            return;
        }
        const Dest was = top().dest;
        stack_.pop_back();
        // Leaving the font table commits an entry that had no closing ';'; closing an entry group
        // inside the table commits nothing, since the table is still on top.
        if (was == Dest::FontTable && top().dest != Dest::FontTable)
            commitFont();
    }

    // A destination word outside any inner group is malformed; turning the document group into a
    // destination would lose all the text after it, so it is ignored there.
    bool enterGroup(Dest d)
    {
        if (stack_.size() <= 2)
            return false;
        top().dest = d;
        return true;
    }
    void skipGroup() { enterGroup(Dest::Skip); }

    // Reads a control word or symbol at i (a backslash); returns the index after it.
    qsizetype control(qsizetype i)
    {
        const qsizetype n = src_.size();
        if (i + 1 >= n)
            return n;
        const QChar c = src_[i + 1];
        if (c == u'\'') {
            starred_ = false;
            // \'hh needs two hex digits; when either is missing only the backslash and quote are
            // consumed and what follows reads as text.
            const int hi = i + 2 < n ? hexValue(src_[i + 2]) : -1;
            const int lo = i + 3 < n ? hexValue(src_[i + 3]) : -1;
            if (hi < 0 || lo < 0)
                return i + 2;
            if (ucSkip_ > 0)
                --ucSkip_;
            else
                addByte(char(hi * 16 + lo));
            return i + 4;
        }
        flushBytes();
        if (!isAsciiLetter(c)) {
            symbol(c);
            return i + 2;
        }

        // Letters, a minus only when a digit follows, digits clamped to INT_MAX, one delimiting
        // space: \fs24 x gives word fs, parameter 24, and reading resumes at x.
        qsizetype j = i + 1;
        while (j < n && isAsciiLetter(src_[j]))
            ++j;
        const QString word = src_.mid(i + 1, j - i - 1);
        bool negative = false;
        if (j + 1 < n && src_[j] == u'-' && isAsciiDigit(src_[j + 1])) {
            negative = true;
            ++j;
        }
        bool hasParam = false;
        long long value = 0;
        while (j < n && isAsciiDigit(src_[j])) {
            hasParam = true;
            value = std::min<long long>(value * 10 + (src_[j].unicode() - u'0'), INT_MAX);
            ++j;
        }
        if (j < n && src_[j] == u' ')
            ++j;
        const int param = int(negative ? -value : value);

        // \bin N skips N characters of raw data without looking at them; without a positive N
        // nothing is skipped.
        if (word == u"bin") {
            starred_ = false;
            return hasParam && param > 0 ? std::min<qsizetype>(n, j + param) : j;
        }
        const bool starred = starred_;
        starred_ = false;
        // A word after \* starts an optional destination and its group is skipped whether the word
        // is known or not, except \pn, whose group carries the list kind.
        if (starred && word != u"pn") {
            skipGroup();
            return j;
        }
        controlWord(word, hasParam, param);
        return j;
    }

    void symbol(QChar c)
    {
        if (c == u'*') {
            starred_ = true;
            return;
        }
        starred_ = false;
        // A backslash followed by a raw line break ends the paragraph like \par.
        if (c == u'\r' || c == u'\n') {
            ucSkip_ = 0;
            if (top().dest == Dest::Text)
                endParagraph();
            return;
        }
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        switch (c.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            emitText(QStringView(&c, 1));
            break;
        case u'~':
            emitChar(0xA0);
            break;
        case u'_':
            emitChar(0x2011);
            break;
        default: // \- optional hyphen, \| \: index marks and anything unknown
            break;
        }
    }

    void controlWord(const QString& w, bool hasParam, int param)
    {
        State& s = top();
        switch (s.dest) {
        case Dest::Skip:
            return;
        case Dest::ListProps:
            listWord(w, hasParam, param);
            return;
        case Dest::FontTable:
            // In the font table \f starts a new entry, committing the one before it.
            if (w == u"f" && hasParam) {
                commitFont();
                fontNumber_ = param;
            } else if (w == u"fcharset") {
                fontCodepage_ = codepageOfCharset(param);
            } else if (w == u"cpg") {
                fontCodepage_ = param;
            } else if (isDestinationToSkip(w)) {
                s.dest = Dest::Skip;
            }
            if (w != u"u") // a font name may hold \uN
                return;
            break;
        case Dest::ColorTable:
            if (w == u"red" || w == u"green" || w == u"blue") {
                // Components are clamped to 0 to 255 and held until the ';' that ends the entry.
                const int v = std::clamp(param, 0, 255);
                (w == u"red" ? red_ : w == u"green" ? green_ : blue_) = v;
                colorGiven_ = true;
            }
            return;
        case Dest::Text:
        case Dest::ListText:
            break;
        }

        // A toggle is on with no parameter or a nonzero one, so \b turns bold on and \b0 turns it
        // off.
        const bool on = !hasParam || param != 0;
        // Structural words end a \uN fallback instead of being swallowed by it.
        const bool structural =
            w == u"par" || w == u"sect" || w == u"row" || specialCharacter(w) == u'\t' || w == u"line";
        if (ucSkip_ > 0 && !structural && w != u"u") {
            --ucSkip_;
            return;
        }
        ucSkip_ = 0;

        if (w == u"u") {
            if (!hasParam)
                return;
            const int code = param < 0 ? param + 65536 : param;
            if (code > 0 && code <= 0xFFFF)
                emitChar(char16_t(code));
            ucSkip_ = s.uc;
        } else if (const char16_t special = specialCharacter(w)) {
            emitChar(special);
        } else if (w == u"par" || w == u"sect" || w == u"row") {
            if (s.dest == Dest::Text)
                endParagraph();
        } else if (isDestinationToSkip(w)) {
            skipGroup();
        } else if (w == u"fonttbl") {
            enterGroup(Dest::FontTable);
        } else if (w == u"colortbl") {
            if (enterGroup(Dest::ColorTable))
                colors_.clear();
        } else if (w == u"pntext" || w == u"listtext") {
            enterGroup(Dest::ListText);
        } else if (w == u"pn") {
            if (enterGroup(Dest::ListProps))
                s.listOwner = int(stack_.size()) - 2;
        } else if (w == u"plain") {
            s.chr = CharProps{};
        } else if (w == u"b") {
            s.chr.bold = on;
        } else if (w == u"i") {
            s.chr.italic = on;
        } else if (isUnderlineWord(w)) {
            s.chr.underline = on;
        } else if (w == u"ulnone") {
            s.chr.underline = false;
        } else if (w == u"strike" || w == u"striked") {
            s.chr.strike = on;
        } else if (w == u"f" && hasParam) {
            s.chr.font = param;
        } else if (w == u"fs" && hasParam && param > 0) {
            s.chr.halfPoints = std::min(param, kMaxHalfPoints);
        } else if (w == u"cf") {
            s.chr.color = param;
        } else if (w == u"highlight" || w == u"cb" || w == u"chcbpat") {
            s.chr.highlight = param;
        } else if (w == u"pard") {
            s.para = ParaProps{};
        } else if (w == u"ql") {
            s.para.align = Qt::AlignLeft;
        } else if (w == u"qc") {
            s.para.align = Qt::AlignHCenter;
        } else if (w == u"qr") {
            s.para.align = Qt::AlignRight;
        } else if (w == u"qj") {
            s.para.align = Qt::AlignJustify;
        } else if (w == u"ls") {
            // \ls only marks a possible list, and only when no \pn group already named the kind.
            if (param > 0 && s.para.list == ListKind::None)
                s.para.list = ListKind::Override;
        } else if (w == u"uc") {
            s.uc = std::clamp(param, 0, 16);
        } else if (w == u"deff") {
            defaultFont_ = param;
        } else if (w == u"ansicpg") {
            codepage_ = param;
        } else if (w == u"ansi") {
            codepage_ = kCp1252;
        } else if (w == u"mac") {
            codepage_ = 10000;
        } else if (w == u"pc") {
            codepage_ = 437;
        } else if (w == u"pca") {
            codepage_ = 850;
        }
    }

    void listWord(const QString& w, bool hasParam, int param)
    {
        if (isDestinationToSkip(w)) {
            top().dest = Dest::Skip;
            return;
        }
        const int owner = std::clamp(top().listOwner, 0, int(stack_.size()) - 1);
        ParaProps& p = stack_[owner].para;
        if (w == u"pnlvlblt") {
            p.list = ListKind::Bullet;
        } else if (w == u"pnlvlbody" || (w == u"pnlvl" && hasParam && param >= 1 && param <= 9)) {
            p.list = ListKind::Numbered;
        } else if (w == u"pndec") {
            p.numbering = QTextListFormat::ListDecimal;
        } else if (w == u"pnlcltr") {
            p.numbering = QTextListFormat::ListLowerAlpha;
        } else if (w == u"pnucltr") {
            p.numbering = QTextListFormat::ListUpperAlpha;
        } else if (w == u"pnlcrm") {
            p.numbering = QTextListFormat::ListLowerRoman;
        } else if (w == u"pnucrm") {
            p.numbering = QTextListFormat::ListUpperRoman;
        }
    }

    int currentCodepage() const
    {
        const State& s = stack_.back();
        int cp = 0;
        // In the font table bytes decode with the codepage of the entry being read; elsewhere with
        // the current font's, text without \f using the \deff font; 0 means the document codepage.
        if (s.dest == Dest::FontTable) {
            cp = fontCodepage_;
        } else {
            const auto it = fonts_.find(s.chr.font < 0 ? defaultFont_ : s.chr.font);
            if (it != fonts_.end())
                cp = it->second.codepage;
        }
        return cp > 0 ? cp : codepage_;
    }

    void addByte(char b)
    {
        const Dest d = top().dest;
        if (d != Dest::Text && d != Dest::ListText && d != Dest::FontTable)
            return;
        const int cp = currentCodepage();
        // A codepage change flushes first, so each batch goes through one decoder.
        if (!bytes_.isEmpty() && cp != bytesCodepage_)
            flushBytes();
        bytesCodepage_ = cp;
        bytes_ += b;
    }

    void flushBytes()
    {
        if (bytes_.isEmpty())
            return;
        QString text;
        QStringDecoder* decoder = decoderFor(bytesCodepage_);
        if (decoder) {
            text = decoder->decode(bytes_);
        } else {
            text.reserve(bytes_.size());
            for (char b : std::as_const(bytes_))
                text += QChar(fromCp1252(static_cast<unsigned char>(b)));
        }
        bytes_.clear();
        emitText(text);
    }

    QStringDecoder* decoderFor(int codepage)
    {
        const char* name = codecName(codepage);
        if (!name)
            return nullptr;
        auto it = decoders_.find(codepage);
        if (it == decoders_.end()) {
            // Each batch is decoded on its own; a decoder that fails to open is cached as null, so
            // the name is tried once and the table is used from then on.
            auto d = std::make_unique<QStringDecoder>(name, QStringDecoder::Flag::Stateless);
            if (!d->isValid())
                d.reset();
            it = decoders_.emplace(codepage, std::move(d)).first;
        }
        return it->second.get();
    }

    void emitChar(char16_t c) { emitText(QStringView(&c, 1)); }

    void emitText(QStringView text)
    {
        State& s = top();
        switch (s.dest) {
        case Dest::Text:
        case Dest::ListText: {
            QString clean;
            clean.reserve(text.size());
            for (QChar c : text)
                if (!isDropped(c.unicode()))
                    clean += c;
            if (clean.isEmpty())
                return;
            std::vector<Run>& runs = s.dest == Dest::Text ? para_.runs : para_.listText;
            // Text whose properties match the last run is appended to it, so a paragraph holds one
            // run per change of formatting.
            if (!runs.empty() && runs.back().props == s.chr)
                runs.back().text += clean;
            else
                runs.push_back(Run{s.chr, clean});
            break;
        }
        case Dest::FontTable:
            for (QChar c : text) {
                // ';' ends a font entry; a name longer than 256 characters is cut.
                if (c == u';')
                    commitFont();
                else if (fontName_.size() < 256)
                    fontName_ += c;
            }
            break;
        case Dest::ColorTable:
            for (QChar c : text) {
                if (c != u';')
                    continue;
                // Each ';' ends a colour; one with no component words is an invalid QColor, which
                // format treats as auto, as it does the table's leading ';'.
                colors_.push_back(colorGiven_ ? QColor(red_, green_, blue_) : QColor());
                red_ = green_ = blue_ = 0;
                colorGiven_ = false;
            }
            break;
        case Dest::Skip:
        case Dest::ListProps:
            break;
        }
    }

    void commitFont()
    {
        const QString name = cleanFontName(fontName_);
        // An entry without a number or with an empty name is discarded; a later entry with the
        // same number replaces an earlier one.
        if (fontNumber_ >= 0 && !name.isEmpty())
            fonts_[fontNumber_] = FontEntry{name, fontCodepage_};
        fontName_.clear();
        fontNumber_ = -1;
        fontCodepage_ = 0;
    }

    QTextCharFormat format(const CharProps& p) const
    {
        QTextCharFormat f;
        // An unknown font leaves the family unset, so the document's default font shows.
        const auto font = fonts_.find(p.font < 0 ? defaultFont_ : p.font);
        if (font != fonts_.end())
            f.setFontFamilies({font->second.name});
        f.setFontPointSize(p.halfPoints / 2.0);
        f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(p.italic);
        f.setFontUnderline(p.underline);
        f.setFontStrikeOut(p.strike);
        // Colour indices must fall inside the table and name a valid colour; index 0 and anything
        // else leave the colour unset.
        if (p.color > 0 && p.color < int(colors_.size()) && colors_[p.color].isValid())
            f.setForeground(colors_[p.color]);
        if (p.highlight > 0 && p.highlight < int(colors_.size()) && colors_[p.highlight].isValid())
            f.setBackground(colors_[p.highlight]);
        return f;
    }

    static bool looksLikeBullet(const std::vector<Run>& listText)
    {
        // List text with no letters or digits, or no list text at all, is taken for a bullet; 1.
        // or a) is not.
        for (const Run& r : listText)
            for (QChar c : r.text)
                if (c.isLetterOrNumber())
                    return false;
        return true;
    }

    void endParagraph()
    {
        const ParaProps& pp = top().para;
        ListKind kind = pp.list;
        // An \ls paragraph becomes a bullet item when its list text looks like one and ordinary
        // text otherwise.
        if (kind == ListKind::Override)
            kind = looksLikeBullet(para_.listText) ? ListKind::Bullet : ListKind::None;
        if (kind == ListKind::None)
            para_.runs.insert(para_.runs.begin(), para_.listText.begin(), para_.listText.end());

        QTextBlockFormat bf;
        bf.setAlignment(pp.align);
        // The first paragraph reuses the empty block a cleared document already has instead of
        // adding one before it.
        if (firstBlock_)
            cursor_.setBlockFormat(bf);
        else
            cursor_.insertBlock(bf);
        firstBlock_ = false;
        // The block's character format comes from the first run, or the current properties when it
        // has none, so an empty line keeps the size it was written with.
        cursor_.setBlockCharFormat(format(para_.runs.empty() ? top().chr : para_.runs.front().props));

        if (kind == ListKind::None) {
            list_ = nullptr;
        } else {
            const QTextListFormat::Style style =
                kind == ListKind::Bullet ? QTextListFormat::ListDisc : pp.numbering;
            // A paragraph joins the open list when the style matches and the list holds fewer than
            // kMaxListItems items, else a new list starts; any non-list paragraph closes the open
            // list.
            if (list_ && list_->format().style() == style && list_->count() < kMaxListItems) {
                list_->add(cursor_.block());
            } else {
                QTextListFormat lf;
                lf.setStyle(style);
                list_ = cursor_.createList(lf);
            }
        }
        for (const Run& r : para_.runs)
            cursor_.insertText(r.text, format(r.props));
        para_ = Paragraph{};
    }

    void endDocument()
    {
        flushBytes();
        // A last paragraph without \par is still written; an empty trailing one is not.
        if (!para_.runs.empty() || !para_.listText.empty())
            endParagraph();
        ended_ = true;
    }

    struct Paragraph {
        std::vector<Run> runs;
        std::vector<Run> listText;
    };

    const QString& src_;
    QTextCursor cursor_;
    std::vector<State> stack_;
    int excessDepth_ = 0;
    bool ended_ = false;
    bool starred_ = false;
    int ucSkip_ = 0;

    int codepage_ = kCp1252;
    int defaultFont_ = 0;
    std::map<int, FontEntry> fonts_;
    int fontNumber_ = -1;
    int fontCodepage_ = 0;
    QString fontName_;
    std::vector<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;

    QByteArray bytes_;
    int bytesCodepage_ = kCp1252;
    std::map<int, std::unique_ptr<QStringDecoder>> decoders_;

    Paragraph para_;
    bool firstBlock_ = true;
    QTextList* list_ = nullptr;
};

qsizetype rtfStart(const QString& text)
{
    qsizetype i = 0;
    // Leading whitespace and a byte-order mark are skipped; {\rtf must then follow, in exactly
    // that case.
    while (i < text.size() && (text[i].isSpace() || text[i] == QChar(0xFEFF)))
        ++i;
    return text.mid(i, 5) == u"{\\rtf" ? i : -1;
}

} // namespace

bool isRtf(const QString& text)
{
    return rtfStart(text) >= 0;
}

QString toRtf(const QTextDocument& doc)
{
    return Writer(doc).write();
}

void fromRtf(const QString& text, QTextDocument& doc)
{
    // Undo is off during the load, so loading records no undo steps; the old setting is restored
    // after.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    if (isRtf(text)) {
        Reader(text, doc).read();
    } else {
        QString plain = text;
        // CRLF and lone CR become LF, then every dropped character except LF is removed, so only
        // line breaks split the plain text into blocks.
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        plain.removeIf([](QChar c) { return c != u'\n' && isDropped(c.unicode()); });
        doc.setPlainText(plain);
    }
    doc.setUndoRedoEnabled(undo);
}

} // namespace zv::ui
