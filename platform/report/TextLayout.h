#pragma once
// Breaking a text object's text into the lines that fit its width, once, when preparing: in time linear
// in the text's length, so a memo of a megabyte or a description without spaces costs what reading it
// costs. Lines break at spaces; a word wider than the object is cut where it reaches the edge (never
// inside a character made of two code units or before a combining mark).
//
// Texts of objects that allow HTML tags keep, per line, the runs of one style: bold, italic,
// underline, strike-out and a colour, from <b>, <i>, <u>, <s> and <font color="...">; <br> breaks the
// line. Any other tag prints as it is written.
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace zv::report {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color; // invalid: the object's own colour

    // Written out: this header is also built as C++17 (beside qpdf's headers, in the fuzz target).
    bool operator==(const TextStyle& o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline && strikeOut == o.strikeOut &&
               color == o.color;
    }
    // The object's font with this style over it.
    QFont font(const QFont& base) const;
};

// A piece of text in one style: offsets into the whole text, or into one line once broken.
struct StyleRun {
    qsizetype start = 0;
    qsizetype length = 0;
    int style = 0;
};

struct RichText {
    QString text;
    std::vector<StyleRun> runs; // cover the text in order
    std::vector<TextStyle> styles;
};

// The text with the tags read out; entities (&lt; &gt; &amp; &quot; &nbsp;) become their characters.
RichText parseTags(const QString& html);

struct BrokenText {
    QStringList lines;
    QList<double> widths;                    // of each line as measured
    std::vector<bool> paragraphEnds;         // the line ends its paragraph: justified text leaves it as it is
    std::vector<std::vector<StyleRun>> runs; // styled texts only: the runs of each line
};

// `width` is the room for the text; without `wrap`, or with no room, every paragraph is one line.
BrokenText breakText(const QString& text, const QFont& font, double width, bool wrap);
BrokenText breakText(const RichText& text, const QFont& font, double width, bool wrap);

} // namespace zv::report
