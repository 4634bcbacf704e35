// The RTF reader: what common writers emit, read into a QTextDocument as Rtf.h describes.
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

// Groups nested deeper than this are not pushed; push() counts them in excessDepth_ so that their
// closing braces still balance.
constexpr int kMaxDepth = 256;
// Qt marks every item of a list dirty when one is added, so one list of n items costs n^2; a stored text
// with a huge list is split into lists of this size, which look the same for bullets.
constexpr int kMaxListItems = 500;

// Where a group's content goes: Text into the paragraph, ListText into marker text held until the
// paragraph ends, FontTable and ColorTable into the tables, ListProps into the enclosing
// paragraph's list settings, Skip nowhere.
enum class Dest { Text, Skip, FontTable, ColorTable, ListText, ListProps };
// Override marks a \lsN paragraph whose kind is only decided at its end, from what its \listtext
// holds.
enum class ListKind { None, Bullet, Numbered, Override };

struct CharProps : CharFormat {
    CharProps() { font = -1; } // -1: the document's default font (\deff)
    bool operator==(const CharProps&) const = default;
};

// \pard restores these defaults, which also takes the paragraph out of any list.
struct ParaProps {
    Qt::Alignment align = Qt::AlignLeft;
    ListKind list = ListKind::None;
    QTextListFormat::Style numbering = QTextListFormat::ListDecimal;
};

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

// Destinations whose whole group is ignored. \fldinst is listed but \fldrslt is not, so a field
// shows its result text; \pntxta and \pntxtb keep the bullet glyph inside \pn out of the text.
bool isDestinationToSkip(const QString& w)
{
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

// Reads the source in one forward pass with an explicit stack of group states, so nesting costs no
// recursion. Text is gathered into runs and written through one cursor when its paragraph ends;
// \'hh bytes are held back so that multi-byte code pages decode whole characters.
class Reader {
public:
    Reader(const QString& src, QTextDocument& doc) : src_(src), cursor_(&doc)
    {
        stack_.reserve(kMaxDepth + 1);
        // Entry 0 is the state before any brace and entry 1 the document's {\rtf group; reserving
        // up front means the stack never reallocates, since push() stops at kMaxDepth + 1 entries.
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
        // ended_ turns true at the document's closing brace, so nothing after it is read.
        while (i < n && !ended_) {
            const QChar c = src_[i];
            if (c == u'\\') {
                i = control(i);
                continue;
            }
            // \* applies only when the next token is a control word; any other character cancels
            // it.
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
        // Unbalanced input reaches the end without the closing brace; the last paragraph is still
        // written.
        if (!ended_)
            endDocument();
    }

    State& top() { return stack_.back(); }

    void push()
    {
        // Words inside an uncounted group change the deepest kept state, which is not restored
        // when that group closes.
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
        // Closing the font table's own group commits its last entry, which need not end with ';'.
        // Nested entry groups such as {\f1 ...} do not commit here, since their parent is still
        // the font table.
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
            const int hi = i + 2 < n ? hexValue(src_[i + 2]) : -1;
            const int lo = i + 3 < n ? hexValue(src_[i + 3]) : -1;
            // Without two hex digits only the backslash and the quote are consumed; the characters
            // after them read as text.
            if (hi < 0 || lo < 0)
                return i + 2;
            if (ucSkip_ > 0)
                --ucSkip_;
            else
                addByte(char(hi * 16 + lo));
            return i + 4;
        }
        // Bytes before a word are decoded now, in the font current when they came, before a word
        // such as \fN changes it.
        flushBytes();
        if (!isAsciiLetter(c)) {
            symbol(c);
            return i + 2;
        }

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
            // The value saturates at INT_MAX, so an overlong number cannot overflow;
            // \fs99999999999 gives INT_MAX here, which controlWord then clamps to kMaxHalfPoints.
            value = std::min<long long>(value * 10 + (src_[j].unicode() - u'0'), INT_MAX);
            ++j;
        }
        if (j < n && src_[j] == u' ')
            ++j;
        const int param = int(negative ? -value : value);

        if (word == u"bin") {
            starred_ = false;
            // \binN is followed by N raw characters, skipped unread; a count past the end stops at
            // the end.
            return hasParam && param > 0 ? std::min<qsizetype>(n, j + param) : j;
        }
        const bool starred = starred_;
        starred_ = false;
        // \* before any word but \pn skips the group, whether or not the word is known.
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
        // A backslash before a raw line end ends a paragraph and, like the other structural marks,
        // ends a pending fallback.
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
            // A new \fN commits the entry before it, so entries without a ';' still reach the
            // table.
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
                // Each component is clamped to 0..255 and kept until the ';' that ends the entry
                // (see emitText).
                const int v = std::clamp(param, 0, 255);
                (w == u"red" ? red_ : w == u"green" ? green_ : blue_) = v;
                colorGiven_ = true;
            }
            return;
        case Dest::Text:
        case Dest::ListText:
            break;
        }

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
            // The \pn group's own state is dropped at its closing brace, so listOwner records the
            // enclosing group whose paragraph properties the numbering words change.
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
            // \lsN marks the paragraph only when no \pn kind is set yet; whether it becomes a
            // bullet is decided in endParagraph.
            if (param > 0 && s.para.list == ListKind::None)
                s.para.list = ListKind::Override;
        } else if (w == u"uc") {
            s.uc = std::clamp(param, 0, 16);
        } else if (w == u"deff") {
            defaultFont_ = param;
        } else if (w == u"ansicpg") {
            // Whichever of these words comes last sets the document's code page, which fonts
            // without a charset decode with.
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

    // Inside the font table the pending entry's charset applies, elsewhere the current font's (the
    // \deff one when no \f was given); 0 falls back to the document's code page.
    int currentCodepage() const
    {
        const State& s = stack_.back();
        int cp = 0;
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
        // A batch holds bytes of one code page only; a change decodes what came before it.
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
        // Code pages without a codec name, cp1252 among them, and codecs Qt cannot load decode
        // byte by byte through the cp1252 table.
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
            // Stateless, so each batch decodes on its own. A decoder Qt cannot create is cached as
            // null, so the lookup is not retried for that code page.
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
            // Dropped characters go before runs are built, so no block separator can enter the
            // text and no run holds only them.
            for (QChar c : text)
                if (!isDropped(c.unicode()))
                    clean += c;
            if (clean.isEmpty())
                return;
            // Marker text is kept apart so endParagraph can leave it out for a real list or
            // prepend it as plain text.
            std::vector<Run>& runs = s.dest == Dest::Text ? para_.runs : para_.listText;
            if (!runs.empty() && runs.back().props == s.chr)
                runs.back().text += clean;
            else
                runs.push_back(Run{s.chr, clean});
            break;
        }
        case Dest::FontTable:
            for (QChar c : text) {
                // A ';' ends a font entry; a name is capped at 256 characters.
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
                // Each ';' appends one entry, so an entry's index is the number \cfN and
                // \highlightN use; an entry without components, like the leading one for auto, is
                // an invalid colour. For {\colortbl;\red255\green0\blue0;} entry 1 is red.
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
        // An entry needs a number and a non-empty cleaned name; a repeated number replaces the
        // earlier entry.
        if (fontNumber_ >= 0 && !name.isEmpty())
            fonts_[fontNumber_] = FontEntry{name, fontCodepage_};
        fontName_.clear();
        fontNumber_ = -1;
        fontCodepage_ = 0;
    }

    QTextCharFormat format(const CharProps& p) const
    {
        QTextCharFormat f;
        const auto font = fonts_.find(p.font < 0 ? defaultFont_ : p.font);
        if (font != fonts_.end())
            f.setFontFamilies({font->second.name});
        // RTF sizes are half points: \fs24 gives 12 pt.
        f.setFontPointSize(p.halfPoints / 2.0);
        f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(p.italic);
        f.setFontUnderline(p.underline);
        f.setFontStrikeOut(p.strike);
        // Index 0, indexes outside the table and invalid (auto) entries leave the colour unset.
        if (p.color > 0 && p.color < int(colors_.size()) && colors_[p.color].isValid())
            f.setForeground(colors_[p.color]);
        if (p.highlight > 0 && p.highlight < int(colors_.size()) && colors_[p.highlight].isValid())
            f.setBackground(colors_[p.highlight]);
        return f;
    }

    static bool looksLikeBullet(const std::vector<Run>& listText)
    {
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
        // A \lsN paragraph whose \listtext is empty or holds only symbols becomes a bullet; one
        // whose marker shows a letter or digit stays plain, with its marker kept as text below.
        if (kind == ListKind::Override)
            kind = looksLikeBullet(para_.listText) ? ListKind::Bullet : ListKind::None;
        if (kind == ListKind::None)
            para_.runs.insert(para_.runs.begin(), para_.listText.begin(), para_.listText.end());

        QTextBlockFormat bf;
        bf.setAlignment(pp.align);
        // The cleared document already has one empty block, which the first paragraph reuses
        // instead of adding a second.
        if (firstBlock_)
            cursor_.setBlockFormat(bf);
        else
            cursor_.insertBlock(bf);
        firstBlock_ = false;
        // An empty paragraph takes the group's current formatting, so its line keeps the size and
        // font it was written with.
        cursor_.setBlockCharFormat(format(para_.runs.empty() ? top().chr : para_.runs.front().props));

        if (kind == ListKind::None) {
            list_ = nullptr;
        } else {
            const QTextListFormat::Style style =
                kind == ListKind::Bullet ? QTextListFormat::ListDisc : pp.numbering;
            // Consecutive paragraphs of one style join one list until it holds kMaxListItems; a
            // paragraph outside any list sets list_ to null, so a list after it starts anew.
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
        // A last paragraph is written only when it holds text, so a source ending in \par gains no
        // empty last block.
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
    // Set by \* and consumed by the very next control word.
    bool starred_ = false;
    int ucSkip_ = 0;

    int codepage_ = kCp1252;
    int defaultFont_ = 0;
    std::map<int, FontEntry> fonts_;
    int fontNumber_ = -1;
    int fontCodepage_ = 0;
    QString fontName_;
    // Indexed by the numbers in \cfN and \highlightN; emptied each time a \colortbl group starts.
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
    // Leading white space and byte order marks are skipped; the text must then start with exactly
    // "{\rtf".
    while (i < text.size() && (text[i].isSpace() || text[i] == QChar(0xFEFF)))
        ++i;
    return text.mid(i, 5) == u"{\\rtf" ? i : -1;
}

} // namespace

bool isRtf(const QString& text)
{
    return rtfStart(text) >= 0;
}

void fromRtf(const QString& text, QTextDocument& doc)
{
    // Undo is switched off while loading so the inserts are not recorded; the previous setting is
    // restored at the end.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    if (isRtf(text)) {
        Reader(text, doc).read();
    } else {
        QString plain = text;
        // \r\n and lone \r become \n before dropping, since \r is a control character that would
        // otherwise be removed along with its line break.
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        plain.removeIf([](QChar c) { return c != u'\n' && isDropped(c.unicode()); });
        doc.setPlainText(plain);
    }
    doc.setUndoRedoEnabled(undo);
}

} // namespace zv::ui
