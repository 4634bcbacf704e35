// Breaking texts into lines: where lines break, that every line fits, that characters stay whole, that
// a megabyte without a space is broken (the old way took minutes), and the simple HTML tags.
#include "platform/report/TextLayout.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

namespace {

using namespace zv::report;

QFont arial()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Every line but a lone character fits, and the lines put together give the text back.
void fitsAndKeepsEverything(const BrokenText& b, const QString& text, double width, const QString& joiner)
{
    const QFontMetricsF fm(arial());
    ASSERT_EQ(b.lines.size(), b.widths.size());
    ASSERT_EQ(size_t(b.lines.size()), b.paragraphEnds.size());
    for (qsizetype i = 0; i < b.lines.size(); ++i) {
        EXPECT_NEAR(b.widths[i], fm.horizontalAdvance(b.lines[i]), 0.01) << i;
        if (b.lines[i].size() > 1) {
            EXPECT_LE(b.widths[i], width + 0.5) << b.lines[i].toStdString();
        }
    }
    EXPECT_EQ(b.lines.join(joiner), text);
}

TEST(TextLayout, LinesBreakAtSpacesAndCutWordsWiderThanTheObject)
{
    struct Caso {
        const char* nombre;
        QString texto;
        double ancho;
        QStringList lineas;
    };
    const QFontMetricsF fm(arial());
    const double tres = fm.horizontalAdvance(QStringLiteral("uno dos tres")) + 0.5;
    const Caso casos[] = {
        {"cabe", QStringLiteral("uno dos tres"), tres, {"uno dos tres"}},
        {"parte en el espacio", QStringLiteral("uno dos tres cuatro"), tres, {"uno dos tres", "cuatro"}},
        {"varios espacios no empiezan línea",
         QStringLiteral("uno dos tres    cuatro"),
         tres,
         {"uno dos tres", "cuatro"}},
        {"párrafos CR LF, CR y LF", QStringLiteral("a\r\nb\rc\nd"), tres, {"a", "b", "c", "d"}},
        {"párrafo vacío", QStringLiteral("a\r\n\r\nb"), tres, {"a", "", "b"}},
        {"sangría del párrafo se conserva", QStringLiteral("  uno"), tres, {"  uno"}},
        {"espacio duro no parte",
         QStringLiteral("uno\u00A0dos\u00A0tres\u00A0cuatro"),
         tres,
         {"uno\u00A0dos\u00A0tres", "\u00A0cuatro"}},
        {"palabra más ancha que el objeto",
         QStringLiteral("MMMMMMMMMM"),
         fm.horizontalAdvance(u'M') * 3.5,
         {"MMM", "MMM", "MMM", "M"}},
        {"ni un carácter cabe: uno por línea", QStringLiteral("abc"), 2, {"a", "b", "c"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const BrokenText b = breakText(c.texto, arial(), c.ancho, true);
        EXPECT_EQ(b.lines, c.lineas);
    }
    // Without word wrap, or without any room, a paragraph is one line however long.
    EXPECT_EQ(breakText(QStringLiteral("uno dos tres cuatro\r\ncinco"), arial(), 10, false).lines,
              QStringList({"uno dos tres cuatro", "cinco"}));
    EXPECT_EQ(breakText(QStringLiteral("uno dos"), arial(), 0, true).lines, QStringList({"uno dos"}));
}

TEST(TextLayout, JustifiedTextKnowsWhichLinesEndAParagraph)
{
    const QString t = QStringLiteral("uno dos tres cuatro cinco seis siete\nocho");
    const BrokenText b = breakText(
        t, arial(), QFontMetricsF(arial()).horizontalAdvance(QStringLiteral("uno dos tres")) + 1, true);
    ASSERT_EQ(b.lines, QStringList({"uno dos tres", "cuatro cinco", "seis siete", "ocho"}));
    EXPECT_EQ(b.paragraphEnds, std::vector<bool>({false, false, true, true}));
}

TEST(TextLayout, CharactersAreNeverCutInHalf)
{
    // Emoji are two code units; an accent may follow its letter as a combining mark.
    const QString pares = QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀");
    const QString marcas = QStringLiteral("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301");
    for (const QString& t : {pares, marcas}) {
        for (double ancho : {1.0, 15.0, 30.0}) {
            const BrokenText b = breakText(t, arial(), ancho, true);
            ASSERT_EQ(b.lines.join(QString()), t);
            for (const QString& l : b.lines) {
                EXPECT_FALSE(l.front().isLowSurrogate()) << ancho;
                EXPECT_FALSE(l.front().isMark()) << ancho;
                EXPECT_FALSE(l.back().isHighSurrogate()) << ancho;
            }
        }
    }
}

TEST(TextLayout, AMegabyteWithoutSpacesIsBroken)
{
    // A delivery line pasted from a catalogue without spaces, and a memo of one long word.
    QString largo;
    while (largo.size() < (1 << 20))
        largo += QStringLiteral("TORNILLOHEXAGONAL38X2GALVANIZADOÑandú0123456789");
    const BrokenText b = breakText(largo, arial(), 590, true);
    EXPECT_GT(b.lines.size(), 5000);
    fitsAndKeepsEverything(b, largo, 590, QString());
    // With spaces every so often, lines end at them.
    QString palabras = QStringLiteral("palabra ").repeated(60000).trimmed();
    const BrokenText p = breakText(palabras, arial(), 590, true);
    fitsAndKeepsEverything(p, palabras, 590, QStringLiteral(" "));
}

TEST(TextLayout, SimpleHtmlTagsGiveStyledRuns)
{
    const RichText r = parseTags(QStringLiteral(
        "Total: <b>$1,200</b> <i>IVA <u>incluido</u></i> <font color=\"#FF0000\">vencida</font>"
        " &lt;nota&gt; <x>otra</x><br>fin"));
    EXPECT_EQ(r.text, QStringLiteral("Total: $1,200 IVA incluido vencida <nota> <x>otra</x>\nfin"));
    auto estilo = [&](const QString& pedazo) {
        const qsizetype at = r.text.indexOf(pedazo);
        for (const StyleRun& run : r.runs)
            if (at >= run.start && at < run.start + run.length)
                return r.styles[size_t(run.style)];
        return TextStyle{};
    };
    EXPECT_EQ(estilo(QStringLiteral("Total")), TextStyle{});
    EXPECT_TRUE(estilo(QStringLiteral("$1,200")).bold);
    EXPECT_TRUE(estilo(QStringLiteral("IVA")).italic);
    EXPECT_FALSE(estilo(QStringLiteral("IVA")).underline);
    const TextStyle inc = estilo(QStringLiteral("incluido"));
    EXPECT_TRUE(inc.italic && inc.underline);
    EXPECT_EQ(estilo(QStringLiteral("vencida")).color, QColor(255, 0, 0));
    EXPECT_EQ(estilo(QStringLiteral("<nota>")), TextStyle{});

    // Broken into lines, each line keeps the runs that cover it and its width counts the bold.
    QFont f = arial();
    const BrokenText b = breakText(r, f, 10000, true);
    ASSERT_EQ(b.lines.size(), 2);
    ASSERT_EQ(b.runs.size(), 2u);
    double suma = 0;
    for (const StyleRun& run : b.runs[0])
        suma += QFontMetricsF(r.styles[size_t(run.style)].font(f))
                    .horizontalAdvance(b.lines[0].mid(run.start, run.length));
    EXPECT_NEAR(b.widths[0], suma, 0.01);
    EXPECT_GT(b.widths[0], QFontMetricsF(f).horizontalAdvance(b.lines[0]));
}

} // namespace
