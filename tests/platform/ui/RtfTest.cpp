/*
 * Tests the RTF writer and reader (toRtf, fromRtf, isRtf) on QTextDocument. describe() flattens a
 * document to one line per block: its alignment, its list style, and each run's effective family,
 * size, style letters and colours. Two documents can then be compared after a write and a read.
 * Round-trip tests build documents by cursor or through QTextEdit calls, write them, read them
 * into a document with the same default font, and compare descriptions. Other tests read fixed RTF
 * in word-processor styles, plain text and malformed input, check the writer's control words, and
 * hand the output to an installed office suite.
 */
#include "platform/ui/Rtf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include <functional>

using namespace zv::ui;

namespace {

// Falls back to the document's default family when the format lists none, so a run with no
// explicit font and one set to the default family describe alike.
QString familyOf(const QTextCharFormat& f, const QTextDocument& doc)
{
    // Only the first listed family counts.
    const QString family = f.property(QTextFormat::FontFamilies).toStringList().value(0);
    return family.isEmpty() ? doc.defaultFont().family() : family;
}

// One line per block: alignment, list style, then runs as [attributes]text. Attributes are the
// effective ones, so a default font and an explicit font with the same value describe alike.
std::string describe(const QTextDocument& doc)
{
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Only the horizontal bits are kept, so vertical alignment flags never change the letter.
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // The letters are J, C and R, and anything else, unset alignment included, reads "L", so
        // AlignLeft and no alignment describe alike.
        QString line = (a & Qt::AlignJustify)   ? "J"
                       : (a & Qt::AlignHCenter) ? "C"
                       : (a == Qt::AlignRight)  ? "R"
                                                : "L";
        if (b.textList())
            line += QString(" list%1").arg(int(b.textList()->format().style()));
        line += ": ";
        QString previous;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Resolving against the default font fills any attribute the run leaves unset with the
            // document's value.
            const QFont font = f.font().resolve(doc.defaultFont());
            // An explicit point size wins over the resolved font's, and QString::number keeps a
            // half size such as 10.5 as "10.5".
            const double size =
                f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : font.pointSizeF();
            QString attrs = familyOf(f, doc) + " " + QString::number(size) + " ";
            // The letters come in the fixed order b, i, u, s; a plain run gives an empty string,
            // hence the two spaces in "[Arial 9  - -]".
            attrs += QString(font.bold() ? "b" : "") + (font.italic() ? "i" : "") +
                     (font.underline() ? "u" : "") + (font.strikeOut() ? "s" : "");
            // "-" means no brush was set, so a colour that was set explicitly still shows even
            // when it matches the default.
            attrs +=
                " " + (f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : "-");
            attrs +=
                " " + (f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : "-");
            // previous starts empty for each block, so every block writes its first run's
            // attributes. After that, a bracket is written only when the look changes, so adjacent
            // fragments that look the same read as one run.
            if (attrs != previous)
                line += "[" + attrs + "]";
            previous = attrs;
            line += it.fragment().text();
        }
        lines << line;
    }
    return lines.join('\n').toStdString();
}

void setupDocument(QTextDocument& doc)
{
    // Both sides of a round trip get Arial 9, so their effective fonts can match.
    doc.setDefaultFont(QFont("Arial", 9));
}

// Starts from an empty format and applies change, so each case sets only the property it tests.
QTextCharFormat fmt(std::function<void(QTextCharFormat&)> change)
{
    QTextCharFormat f;
    change(f);
    return f;
}

// A named case and the cursor steps that build its original document.
struct RoundTrip {
    const char* name;
    std::function<void(QTextCursor&)> build;
};

TEST(Rtf, RoundTripKeepsEveryAttribute)
{
    // Puts the formatted "dos" between plain words, so the attribute must both start and end at
    // the right places.
    const auto plainRun = [](QTextCursor& c, const QTextCharFormat& f) {
        c.insertText("uno ");
        c.insertText("dos", f);
        c.insertText(" tres");
    };
    // Builds two blocks and aligns only the second, so the first block shows what unset alignment
    // reads back as.
    const auto aligned = [](Qt::Alignment a) {
        return [a](QTextCursor& c) {
            c.insertText("primero");
            QTextBlockFormat bf;
            bf.setAlignment(a);
            c.insertBlock(bf);
            c.insertText("alineado");
        };
    };
    const RoundTrip cases[] = {
        {"bold", [&](QTextCursor& c) { plainRun(c, fmt([](auto& f) { f.setFontWeight(QFont::Bold); })); }},
        {"italic", [&](QTextCursor& c) { plainRun(c, fmt([](auto& f) { f.setFontItalic(true); })); }},
        {"underline", [&](QTextCursor& c) { plainRun(c, fmt([](auto& f) { f.setFontUnderline(true); })); }},
        {"strike", [&](QTextCursor& c) { plainRun(c, fmt([](auto& f) { f.setFontStrikeOut(true); })); }},
        {"family",
         [&](QTextCursor& c) { plainRun(c, fmt([](auto& f) { f.setFontFamilies({"Courier New"}); })); }},
        {"size", [&](QTextCursor& c) { plainRun(c, fmt([](auto& f) { f.setFontPointSize(14); })); }},
        {"half size", [&](QTextCursor& c) { plainRun(c, fmt([](auto& f) { f.setFontPointSize(10.5); })); }},
        {"colour",
         [&](QTextCursor& c) { plainRun(c, fmt([](auto& f) { f.setForeground(QColor("#c00010")); })); }},
        {"highlight",
         [&](QTextCursor& c) { plainRun(c, fmt([](auto& f) { f.setBackground(QColor("#ffff00")); })); }},
        {"all at once",
         [&](QTextCursor& c) {
             // Every character attribute at once except the background.
             plainRun(c, fmt([](auto& f) {
                          f.setFontWeight(QFont::Bold);
                          f.setFontItalic(true);
                          f.setFontUnderline(true);
                          f.setFontStrikeOut(true);
                          f.setFontFamilies({"Times New Roman"});
                          f.setFontPointSize(20);
                          f.setForeground(QColor("#0000ff"));
                      }));
             // A following run shares only the colour, so the reader must end bold, italic, size
             // and family while keeping the foreground.
             c.insertText(" y ", fmt([](auto& f) { f.setForeground(QColor("#0000ff")); }));
         }},
        {"left", aligned(Qt::AlignLeft)},
        {"centre", aligned(Qt::AlignHCenter)},
        {"right", aligned(Qt::AlignRight)},
        {"justify", aligned(Qt::AlignJustify)},
        {"bullets",
         [](QTextCursor& c) {
             c.insertText("antes");
             // "antes" stays outside the list; createList turns the new block into the first item.
             c.insertBlock();
             QTextListFormat lf;
             lf.setStyle(QTextListFormat::ListDisc);
             c.createList(lf);
             c.insertText("uno");
             c.insertBlock();
             c.insertText("dos");
             c.insertBlock();
             c.insertText("tres");
             // A block with a fresh, empty format belongs to no list, so "después" is a plain
             // paragraph.
             c.insertBlock(QTextBlockFormat());
             c.insertText("después");
         }},
        {"numbered",
         [](QTextCursor& c) {
             QTextListFormat lf;
             lf.setStyle(QTextListFormat::ListDecimal);
             c.createList(lf);
             c.insertText("uno");
             c.insertBlock();
             c.insertText("dos");
         }},
        {"paragraphs with empty ones",
         [](QTextCursor& c) {
             c.insertText("uno");
             c.insertBlock();
             // Two consecutive insertBlock calls leave an empty paragraph, and the last one leaves
             // an empty final block.
             c.insertBlock();
             c.insertText("tres");
             c.insertBlock();
         }},
        {"empty document", [](QTextCursor&) {}},
        {"line break and tab",
         [](QTextCursor& c) { c.insertText(QString("a") + QChar::LineSeparator + "b\tc"); }},
        {"accents and symbols", [](QTextCursor& c) { c.insertText("áéíóú ÁÉÍÓÚ üÜ ñÑ ¿¡ € ºª ·«»"); }},
        {"outside cp1252", [](QTextCursor& c) { c.insertText("Ω ≠ Ж ☎ 日本 😀 fin"); }},
        {"escapes", [](QTextCursor& c) { c.insertText("a\\b{c}d \\par {\\b no}"); }},
        {"no-break space and digits after words",
         [](QTextCursor& c) {
             // A digit right after a change of format, and digits around a no-break space, must
             // come back as text. In RTF a digit written straight after a control word would read
             // as its parameter.
             c.insertText("1", fmt([](auto& f) { f.setFontWeight(QFont::Bold); }));
             c.insertText(QString("2") + QChar(0xA0) + "3");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument original;
        setupDocument(original);
        QTextCursor cursor(&original);
        c.build(cursor);

        const QString rtf = toRtf(original);
        // Whatever the writer produces must be recognised by isRtf.
        EXPECT_TRUE(isRtf(rtf));
        QTextDocument read;
        setupDocument(read);
        fromRtf(rtf, read);
        // The written RTF is printed on a mismatch so it can be inspected.
        EXPECT_EQ(describe(read), describe(original)) << rtf.toStdString();
        EXPECT_EQ(read.toPlainText(), original.toPlainText());
    }
}

// The formats an editor's own calls produce, as a formatting toolbar applies them to a selection.
TEST(Rtf, RoundTripOfWhatAnEditorApplies)
{
    QTextEdit edit;
    edit.document()->setDefaultFont(QFont("Arial", 9));
    edit.setPlainText("uno dos tres\ncuatro\ncinco");
    // Puts the edit's cursor on the span from-to, so the next QTextEdit calls apply to it; equal
    // positions place the cursor without a selection. In "uno dos tres\ncuatro\ncinco", 0-3 is
    // "uno", 4-7 "dos", 8-12 "tres", 13 starts "cuatro" and 20 starts "cinco".
    const auto select = [&](int from, int to) {
        QTextCursor c(edit.document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
    };
    select(0, 3);
    edit.setFontWeight(QFont::Bold);
    edit.setFontItalic(true);
    select(4, 7);
    edit.setFontUnderline(true);
    edit.setTextColor(QColor(0, 128, 0));
    QTextCharFormat strike;
    strike.setFontStrikeOut(true);
    // Merging adds strikeout on top of the underline and colour already set, so "dos" ends up as
    // "us #008000".
    edit.mergeCurrentCharFormat(strike);
    select(8, 12);
    edit.setFontFamily("Courier New");
    edit.setFontPointSize(16);
    // Alignment applies to the whole block, so the first line describes as "R".
    edit.setAlignment(Qt::AlignRight);
    select(13, 13);
    edit.setAlignment(Qt::AlignHCenter);
    // Each paragraph gets its own disc list; both show as "list-1".
    edit.textCursor().createList(QTextListFormat::ListDisc);
    select(20, 20);
    edit.textCursor().createList(QTextListFormat::ListDisc);

    const QString rtf = toRtf(*edit.document());
    QTextEdit other;
    other.document()->setDefaultFont(QFont("Arial", 9));
    fromRtf(rtf, *other.document());
    EXPECT_EQ(describe(*other.document()), describe(*edit.document())) << rtf.toStdString();
    // A fixed expectation keeps the round trip from passing when both sides lose the same
    // attribute.
    EXPECT_EQ(describe(*other.document()), "R: [Arial 9 bi - -]uno[Arial 9  - -] [Arial 9 us #008000 "
                                           "-]dos[Arial 9  - -] [Courier New 16  - -]tres\n"
                                           "C list-1: [Arial 9  - -]cuatro\n"
                                           "L list-1: [Arial 9  - -]cinco");
}

TEST(Rtf, WritesTablesAndEscapesAsWordProcessorsExpect)
{
    QTextDocument doc;
    setupDocument(doc);
    QTextCursor c(&doc);
    // Characters beyond ASCII and RTF's special characters, followed by a run with its own colour
    // and font.
    c.insertText("ñ € Ω {x} \\ ");
    c.insertText("rojo", fmt([](auto& f) {
                     f.setForeground(QColor(255, 0, 0));
                     f.setFontFamilies({"Courier New"});
                 }));
    const QString rtf = toRtf(doc);
    for (const char* expected :
         {"{\\rtf1\\ansi\\ansicpg1252\\deff0", "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}",
          "{\\f1\\fnil\\fcharset0 Courier New;}", "{\\colortbl ;\\red255\\green0\\blue0;}", "\\fs18",
          "\\u241\\'f1", "\\u8364\\'80", "\\u937?", "\\{x\\}", "\\\\", "\\cf1", "\\par"})
        EXPECT_TRUE(rtf.contains(QString::fromUtf8(expected))) << expected << "\n" << rtf.toStdString();
    // The output ends with the document's closing brace and a newline.
    EXPECT_TRUE(rtf.endsWith("}\n"));
    // Only ASCII leaves the writer, so any code page reads it.
    for (QChar ch : rtf)
        ASSERT_LT(ch.unicode(), 0x80);
}

// A header as a full word processor writes it: style sheet, list tables, document information,
// section and header destinations, theme data, fields, a list in the list-table form and a
// paragraph in a Cyrillic font.
const char* const kWordLike =
    R"({\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff0\deff0\stshfdbch0\stshfloch31506\deflang3082\deflangfe3082
{\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}
{\f3\fbidi \froman\fcharset2\fprq2{\*\panose 05050102010706020507}Symbol;}
{\f37\fbidi \fswiss\fcharset0\fprq2{\*\panose 020f0502020204030204}Calibri;}{\f38\fswiss\fcharset204\fprq2 Arial Cyr;}}
{\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red255\green0\blue0;}
{\*\defchp \f31506\fs22\lang3082\langfe1033 }{\*\defpap \ql \li0\ri0\sa200\sl276\slmult1\widctlpar }
{\stylesheet{\ql \li0\ri0\sa200\sl276\slmult1\widctlpar\wrapdefault \f37\fs22\lang3082 \snext0 \sqformat \spriority0 Normal;}
{\*\cs10 \additive \ssemihidden \sunhideused \spriority1 Default Paragraph Font;}}
{\*\listtable{\list\listtemplateid-1\listhybrid{\listlevel\levelnfc23\levelnfcn23\leveljc0\levelfollow0\levelstartat1
{\leveltext\leveltemplateid201981953\'01\u-3913 ?;}{\levelnumbers;}\f3\fbias0 \fi-360\li720\lin720 }{\listname ;}\listid1}}
{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}}
{\*\rsidtbl \rsid1\rsid2}{\mmathPr\mmathFont34\mbrkBin0}{\info{\title Garant\'eda oculta}{\author Ana}{\operator Ana}
{\creatim\yr2024\mo3\dy5\hr10\min2}{\version2}}{\*\xmlnstbl {\xmlns1 http://example.org/ml}}
\paperw11906\paperh16838\margl1701\margr1701\margt1417\margb1417\gutter0\ltrsect
\widowctrl\ftnbj\aenddoc\trackmoves0\trackformatting1\donotembedsysfont1\noxlattoyen
{\*\generator Procesador 15.0.5023;}{\*\ftnsep \ltrpar \pard\plain \chftnsep \par }
\sectd \ltrsect\linex0\headery708\footery708\colsx708\endnhere\sectlinegrid360\sectdefaultcl\sftnbj
{\header \pard\plain \ql Encabezado oculto\par}
{\*\pnseclvl1\pnucrm\pnstart1\pnindent720\pnhang {\pntxta .}}
\pard\plain \ltrpar\qc \li0\ri0\sa200\sl276\slmult1\widctlpar\wrapdefault\itap0\pararsid1 \rtlch\fcs1 \af0\afs22 \ltrch\fcs0 \f37\fs22\lang3082\langfe1033 {\rtlch\fcs1 \af0 \ltrch\fcs0 \b\insrsid1 Garant\'eda}{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1  de }{\i\cf3\insrsid1 \u8364\'80 12}{\insrsid1 
\par }\pard \ltrpar\ql \fi-360\li720\ri0\sa200\sl276\slmult1\widctlpar\ls1\adjustright\rin0\lin720\itap0\pararsid1 {\listtext\pard\plain\ltrpar \rtlch\fcs1 \af0\afs22 \ltrch\fcs0 \f3\fs22\insrsid1 \loch\af3\dbch\af0\hich\f3 \'b7\tab}{\insrsid1 Primera}{\insrsid1 
\par }{\listtext\pard\plain\ltrpar \f3\fs22\insrsid1 \loch\af3\dbch\af0\hich\f3 \'b7\tab}{\ul\insrsid1 Segunda}{\insrsid1 
\par }\pard \ltrpar\qj \li0\ri0\sa200\sl276\slmult1\widctlpar\itap0\pararsid1 {\f38\insrsid1 \'cf\'f0\'e8\'e2\'e5\'f2}{\insrsid1  {\field{\*\fldinst {\insrsid1  HYPERLINK "http://example.org/" }}{\fldrslt {\insrsid1 enlace}}}}{\insrsid1 
\par }{\*\themedata 504b030414000600080000002100e9de0fbfff0000001c020000130000005b436f6e74656e745f54797065735d2e786d6cac91cb4ec3301045f748fc83e52d4a}
{\*\datastore 010500000200000018000000}})";

// As a simple system editor writes it: old paragraph numbering for bullets, \'hh accents.
const char* const kWordPadLike =
    R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang3082{\fonttbl{\f0\fnil\fcharset0 Calibri;}{\f1\fnil\fcharset2 Symbol;}}
{\colortbl ;\red0\green77\blue187;}
{\*\generator Editor 10.0.19041}\viewkind4\uc1 
\pard\sa200\sl276\slmult1\f0\fs22\lang10 Pedido n\'ba 5: \b se\'f1al\b0  pagada\par

\pard{\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}\fi-360\li720\sa200\sl276\slmult1\cf1\strike Uno\strike0\cf0\par
{\pntext\f1\'B7\tab}\i Dos\i0\par

\pard\sa200\sl276\slmult1\qr\fs28 \'bfFin?\line ok\tab x\par
}
)";

// Each case is read into a fresh document without setupDocument and compared through its
// description.
TEST(Rtf, ReadsWhatWordProcessorsWrite)
{
    struct Case {
        const char* name;
        const char* rtf;
        const char* expected;
    };
    // Sizes come from \fs half-points: 22 reads as 11 and 28 as 14. In the word-like case, the
    // header, info, style sheet, field instruction and theme data stay hidden, and the field
    // result "enlace" is kept. \cf3 picks red, and the f38 font's charset turns its bytes into
    // Cyrillic text. In the pictures case, \bin3 skips the three raw bytes "{}x" after its space,
    // leaving "ab". \deff1 makes Georgia the font before any \f appears.
    const Case cases[] = {
        {"word-like", kWordLike,
         "C: [Calibri 11 b - -]Garantía[Calibri 11  - -] de [Calibri 11 i #ff0000 -]€ 12\n"
         "L list-1: [Calibri 11  - -]Primera\n"
         "L list-1: [Calibri 11 u - -]Segunda\n"
         "J: [Arial Cyr 11  - -]Привет[Calibri 11  - -] enlace"},
        {"wordpad-like", kWordPadLike,
         "L: [Calibri 11  - -]Pedido nº 5: [Calibri 11 b - -]señal[Calibri 11  - -] pagada\n"
         "L list-1: [Calibri 11 s #004dbb -]Uno\n"
         "L list-1: [Calibri 11 i - -]Dos\n"
         "R: [Calibri 14  - -]¿Fin?\u2028ok\tx"},
        {"unicode skips",
         R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\uc1\u-10179?\u-8704? \uc2\u26085\'93\'fa\uc0\u241 x\par})",
         "L: [Arial 12  - -]😀 日ñx"},
        {"highlight by cb and chcbpat, underline kinds",
         R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green255\blue0;}\cb1 a\chcbpat0 b\uldb c\ulnone d\ulw e\ul0 f})",
         "L: [Arial 12  - #ffff00]a[Arial 12  - -]b[Arial 12 u - -]c[Arial 12  - -]d[Arial 12 u - -]e[Arial "
         "12  - -]f"},
        {"typographic words and symbols",
         R"({\rtf1{\fonttbl{\f0 Arial;}}\lquote a\rquote  \ldblquote b\rdblquote  c\emdash d\endash e\bullet f\~g\_h\-i\\\{\}})",
         "L: [Arial 12  - -]‘a’ “b” c—d–e•f\u00a0g\u2011hi\\{}"},
        {"numbered pn list and other list text kept",
         R"({\rtf1{\fonttbl{\f0 Arial;}}\pard{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec{\pntxta.}}uno\par
{\pntext 2.\tab}dos\par\pard{\listtext a)\tab}\ls2 tres\par})",
         "L list-4: [Arial 12  - -]uno\nL list-4: [Arial 12  - -]dos\nL: [Arial 12  - -]a)\ttres"},
        {"plain resets character formatting, groups restore it",
         R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Verdana;}}\f1\fs30\b\i a{\plain b}c\plain d})",
         "L: [Verdana 15 bi - -]a[Arial 12  - -]b[Verdana 15 bi - -]c[Arial 12  - -]d"},
        {"font table without inner groups, deff",
         R"({\rtf1\deff1{\fonttbl\f0\fswiss Helvetica;\f1\froman Georgia;}x\f0 y})",
         "L: [Georgia 12  - -]x[Helvetica 12  - -]y"},
        {"text after the document's group is ignored", R"({\rtf1{\fonttbl{\f0 Arial;}}dentro} fuera)",
         "L: [Arial 12  - -]dentro"},
        {"pictures, objects and bin data skipped",
         R"({\rtf1{\fonttbl{\f0 Arial;}}a{\pict\pngblip 89504e47}{\object{\*\objdata 0102}{\result r}}\bin3 {}xb})",
         "L: [Arial 12  - -]ab"},
        {"last paragraph without \\par", R"({\rtf1{\fonttbl{\f0 Arial;}}\qc uno\par\qr dos})",
         "C: [Arial 12  - -]uno\nR: [Arial 12  - -]dos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        fromRtf(QString::fromUtf8(c.rtf), doc);
        EXPECT_EQ(describe(doc), std::string(c.expected));
    }
}

// Long lists are loaded in pieces (one Qt list of n items costs n^2); every item must stay a bullet.
TEST(Rtf, LongBulletListKeepsEveryItem)
{
    // The list is declared once with \pn, and each item starts with a \pntext bullet.
    QString rtf = "{\\rtf1\\pard{\\*\\pn\\pnlvlblt}";
    for (int i = 0; i < 1200; ++i)
        rtf += QString("{\\pntext\\'95\\tab}item %1\\par\n").arg(i);
    rtf += "}";
    QTextDocument doc;
    fromRtf(rtf, doc);
    // One block per item, with no extra block after the last \par.
    ASSERT_EQ(doc.blockCount(), 1200);
    int i = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++i) {
        ASSERT_TRUE(b.textList()) << i;
        EXPECT_EQ(b.textList()->format().style(), QTextListFormat::ListDisc);
        EXPECT_EQ(b.text(), QString("item %1").arg(i));
    }
    QTextDocument again;
    // Writing and reading the long list again keeps every item a bullet.
    fromRtf(toRtf(doc), again);
    EXPECT_EQ(describe(again), describe(doc));
}

TEST(Rtf, WordLikeHidesHeaderInformationAndTables)
{
    QTextDocument doc;
    fromRtf(QString::fromUtf8(kWordLike), doc);
    const QString text = doc.toPlainText();
    // Each word appears only in parts of kWordLike that must not show: the header, the info title,
    // the style sheet, the field instruction, the generator, the theme data and the font table.
    for (const char* hidden : {"Encabezado", "oculta", "Normal", "HYPERLINK", "Procesador", "504b", "Times"})
        EXPECT_FALSE(text.contains(hidden)) << hidden;
}

TEST(Rtf, TextThatIsNotRtfLoadsAsPlainText)
{
    struct Case {
        const char* text;
        bool rtf;
    };
    // isRtf allows leading whitespace and accepts "{\rtf" even without the 1. It rejects a partial
    // prefix, text before the brace, upper case, or a missing brace.
    const Case cases[] = {
        {"{\\rtf1 x}", true}, {"  \r\n{\\rtf1 x}", true}, {"{\\rtf", true},      {"{\\rt", false},
        {"", false},          {"Hola {\\rtf1 x}", false}, {"{\\RTF1 x}", false}, {"\\rtf1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isRtf(QString::fromUtf8(c.text)), c.rtf) << c.text;

    QTextDocument doc;
    // \r\n and a lone \r each end a line, giving 3 blocks, and braces, backslashes and "\b" stay
    // literal text without bold.
    fromRtf("Línea {1}\r\n\\b no es negrita\rfin", doc);
    EXPECT_EQ(doc.blockCount(), 3);
    EXPECT_EQ(doc.toPlainText(), QString("Línea {1}\n\\b no es negrita\nfin"));
    EXPECT_FALSE(doc.begin().begin().fragment().charFormat().hasProperty(QTextFormat::FontWeight));

    // Control characters cannot be stored as RTF text, so plain text drops them as RTF does.
    fromRtf(QString("a") + QChar(0x1f) + "b\tc" + QChar(0) + QChar(0xfffc) + "d", doc);
    EXPECT_EQ(doc.toPlainText(), QString("ab\tcd"));

    // Empty input replaces the earlier content and leaves the document empty.
    fromRtf("", doc);
    EXPECT_TRUE(doc.isEmpty());
}

TEST(Rtf, LoadingReplacesContentAndClearsUndo)
{
    QTextDocument doc;
    QTextCursor(&doc).insertText("viejo");
    ASSERT_TRUE(doc.isUndoAvailable());
    fromRtf("{\\rtf1 nuevo}", doc);
    EXPECT_EQ(doc.toPlainText(), QString("nuevo"));
    EXPECT_FALSE(doc.isUndoAvailable());
    // Undo stays enabled; only the history is emptied.
    EXPECT_TRUE(doc.isUndoRedoEnabled());
}

TEST(Rtf, MalformedInputKeepsWhatCanBeRead)
{
    // 100000 nested braces test depth without the reader giving up on the text inside.
    const QString deep = QString("{").repeated(100000);
    const QString deepClose = QString("}").repeated(100000);
    struct Case {
        const char* name;
        QString rtf;
        QString expected; // the whole plain text read
    };
    // Each case expects the plain text that can still be read. "\'4" and "\'zz" keep their
    // characters, "\fs-" keeps the "-", and unclosed groups keep the space before "hola". With
    // "huge uc", exactly the 16 letters a to p are skipped after ñ.
    const Case cases[] = {
        {"unterminated", "{\\rtf1 hola", "hola"},
        {"too many closing braces", "{\\rtf1 hola}}} adios", "hola"},
        {"unclosed groups", "{\\rtf1 {{{{ hola", " hola"},
        {"truncated backslash", "{\\rtf1 abc\\", "abc"},
        {"truncated hex", "{\\rtf1 abc\\'4", "abc4"},
        {"bad hex", "{\\rtf1 abc\\'zz def}", "abczz def"},
        {"truncated word", "{\\rtf1 abc\\pa", "abc"},
        {"truncated number", "{\\rtf1 abc\\fs-", "abc-"},
        {"huge size", "{\\rtf1 \\fs999999999999999999999 grande}", "grande"},
        {"huge negative", "{\\rtf1 \\f-999999999999999999999 x\\cf-5 y\\highlight99 z}", "xyz"},
        {"huge unicode", "{\\rtf1 \\u99999999999?x\\u-99999?y}", "xy"},
        {"huge bin", "{\\rtf1 a\\bin999999999 x}", "a"},
        {"huge uc", "{\\rtf1 \\uc99999 \\u241 abcdefghijklmnopqrstuvwxyz}", "ñqrstuvwxyz"},
        {"deep nesting", "{\\rtf1 " + deep + "profundo" + deepClose + " fin}", "profundo fin"},
        {"deep unclosed", "{\\rtf1 " + deep + "profundo", "profundo"},
        {"long word", "{\\rtf1 \\" + QString("a").repeated(100000) + " texto}", "texto"},
        {"truncated font table", "{\\rtf1 {\\fonttbl{\\f0 Arial", ""},
        {"bad colour table", "{\\rtf1 {\\colortbl;\\red300\\green-5\\blue;} \\cf99 texto}", " texto"},
        {"stray star at document level", "{\\rtf1 \\*\\desconocido hola}", "hola"},
        {"starred group hidden", "{\\rtf1 {\\*\\desconocido oculto} visible}", " visible"},
        {"control characters dropped", QString("{\\rtf1 a") + QChar(0) + "b\\'00c\\'0ad\\u8233?e}", "abcde"},
        {"pn outside any group", "{\\rtf1 \\pn\\pnlvlblt x\\par}", "x"},
        {"empty", "{\\rtf", ""},
        {"control characters in font names", "{\\rtf1{\\fonttbl{\\f1 \x0e;}{\\f2 ab\tcd;}}\\f1 x\\f2 y}",
         "xy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        fromRtf(c.rtf, doc);
        // Only plain text is compared, since formatting after malformed input is not pinned.
        EXPECT_EQ(doc.toPlainText(), c.expected);
        // What was read can always be written and read again.
        QTextDocument again;
        fromRtf(toRtf(doc), again);
        EXPECT_EQ(again.toPlainText(), doc.toPlainText());
        // Writing the re-read document gives the same RTF, so a second pass changes nothing.
        EXPECT_EQ(toRtf(again), toRtf(doc));
    }
}

// Checks that a real word processor opens what we write; scripts/setup installs one.
TEST(Rtf, OfficeSuiteConvertsWhatWeWriteToText)
{
    // libreoffice is looked for first, then soffice, on the executable path.
    QString office = QStandardPaths::findExecutable("libreoffice");
    if (office.isEmpty())
        office = QStandardPaths::findExecutable("soffice");
    // A missing suite fails the test instead of skipping it.
    ASSERT_FALSE(office.isEmpty()) << "libreoffice is not installed: run scripts/setup";

    QTextDocument doc;
    setupDocument(doc);
    QTextCursor c(&doc);
    c.insertText("Garantía de ");
    c.insertText("12 meses", fmt([](auto& f) { f.setFontWeight(QFont::Bold); }));
    c.insertBlock();
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.createList(lf);
    c.insertText("Piezas ñ €");
    c.insertBlock(QTextBlockFormat());
    c.insertText("Ω fin");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("nota.rtf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // toLatin1 loses nothing here because the writer emits only ASCII, as the tables-and-escapes
    // test checks.
    file.write(toRtf(doc).toLatin1());
    file.close();

    QProcess p;
    // A profile inside the temporary directory keeps the headless run away from any user profile,
    // and the UTF-8 text output lands in the same directory.
    p.start(office, {"-env:UserInstallation=file://" + dir.filePath("perfil"), "--headless", "--convert-to",
                     "txt:Text (encoded):UTF8", "--outdir", dir.path(), file.fileName()});
    // The conversion gets up to 180 seconds.
    ASSERT_TRUE(p.waitForFinished(180000)) << "the conversion did not finish";
    QFile txt(dir.filePath("nota.txt"));
    // If no text file appeared, the suite's error output is printed.
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly)) << p.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(txt.readAll());
    // The bold run, the bullet item and the paragraph after the list must each survive as text,
    // including ñ, € and Ω.
    for (const char* expected : {"Garantía de 12 meses", "Piezas ñ €", "Ω fin"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

} // namespace
