/*
 * Tests the screenshot comparison helpers. compareImages is checked against a table of altered
 * copies of one plain canvas. matchesReference is run through three stages: writing a reference on
 * request, matching that reference, and failing with the actual image and a diff kept. The second
 * test points the source and build folders at temporary directories through environment variables,
 * then restores the earlier values.
 */
#include "tests/support/ScreenshotCompare.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

namespace zv::test {
namespace {

// Every case starts from the same 100 by 50 canvas of one colour, which is 5,000 identical pixels.
QImage lienzo(QColor fondo = Qt::white)
{
    QImage i(100, 50, QImage::Format_ARGB32);
    i.fill(fondo);
    return i;
}

TEST(ScreenshotCompare, ToleratesSmallNoiseAndCatchesRealChanges)
{
    const QImage base = lienzo();
    QImage ruido = base.copy();
    ruido.setPixel(3, 3, qRgb(250, 250, 250)); // within the channel tolerance
    QImage punto = base.copy();
    punto.setPixel(5, 5, qRgb(0, 0, 0)); // one pixel of 5000: within the share
    QImage bloque = base.copy();
    // The rectangle changes 200 of the 5,000 pixels, far more than the single pixel the previous
    // case tolerates.
    QPainter(&bloque).fillRect(10, 10, 20, 10, Qt::black);
    const struct {
        const char* caso;
        QImage imagen;
        bool pasa;
    } casos[] = {{"igual", base, true},
                 {"ruido", ruido, true},
                 {"un punto", punto, true},
                 {"bloque", bloque, false},
                 {"otro tamaño", QImage(100, 51, QImage::Format_ARGB32), false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QImage diff;
        // Empty options are passed, and the result's bool conversion decides pass or fail. On a
        // failure, diff receives the marked image.
        EXPECT_EQ(bool(compareImages(c.imagen, base, {}, &diff)), c.pasa);
        if (std::string(c.caso) == "bloque") {
            // The rectangle spans x 10 to 29 and y 10 to 19, so (15, 15) must be marked red and
            // (50, 40), outside it, must not.
            EXPECT_EQ(diff.pixel(15, 15), qRgb(255, 0, 0));
            EXPECT_NE(diff.pixel(50, 40), qRgb(255, 0, 0));
        }
    }
}

// The whole road: written on request, passing on an equal drawing, and on a change failing with the
// drawing and its differences kept.
TEST(ScreenshotCompare, WritesOnRequestAndKeepsTheDiffOnFailure)
{
    QTemporaryDir fuente, bin;
    // These values are kept so the last two lines of the test can put them back for the tests that
    // follow.
    const QByteArray prevSrc = qgetenv("ZV_SOURCE_DIR"), prevBin = qgetenv("ZV_BIN_DIR");
    qputenv("ZV_SOURCE_DIR", fuente.path().toUtf8());
    qputenv("ZV_BIN_DIR", bin.path().toUtf8());
    QLabel l(QStringLiteral("Aceptar"));
    l.setAutoFillBackground(true);
    l.resize(120, 30);
    l.show();

    // With this flag set, the call writes the reference under the source folder instead of
    // comparing.
    qputenv("ZARVEK_UPDATE_REFERENCES", "1");
    EXPECT_TRUE(matchesReference(&l, QStringLiteral("prueba/etiqueta")));
    qunsetenv("ZARVEK_UPDATE_REFERENCES");
    EXPECT_TRUE(QFile::exists(fuente.filePath(QStringLiteral("tests/reference/prueba/etiqueta.png"))));
    // With the flag cleared, the same unchanged label must now match the file just written.
    EXPECT_TRUE(matchesReference(&l, QStringLiteral("prueba/etiqueta")));

    l.setText(QStringLiteral("Cancelar la operación"));
    // Longer text changes the drawing, so the comparison fails and leaves the actual image and the
    // diff under the build folder's screenshots.
    EXPECT_FALSE(matchesReference(&l, QStringLiteral("prueba/etiqueta")));
    EXPECT_TRUE(QFile::exists(bin.filePath(QStringLiteral("screenshots/prueba/etiqueta.actual.png"))));
    EXPECT_TRUE(QFile::exists(bin.filePath(QStringLiteral("screenshots/prueba/etiqueta.diff.png"))));
    // A name with no reference file fails as well.
    EXPECT_FALSE(matchesReference(&l, QStringLiteral("prueba/no-existe")));

    qputenv("ZV_SOURCE_DIR", prevSrc);
    qputenv("ZV_BIN_DIR", prevBin);
}

} // namespace
} // namespace zv::test
