#pragma once
// Compares what a shown widget draws with a reference picture kept in the tree, so a change in layout,
// captions, formats or widths shows up as a failing test with a picture of the difference.
//
//   EXPECT_TRUE(zv::test::matchesReference(&editor, "sales/fEditarPedido/demo"));
//
// References live in tests/reference/<name>.png and are taken under the offscreen platform. Run the test
// with ZARVEK_UPDATE_REFERENCES=1 to write them afresh (then look at them before committing). A failed
// comparison keeps <name>.actual.png and <name>.diff.png under build/bin/screenshots/ (differing pixels
// in red over a faded copy of the reference).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

class QWidget;

namespace zv::test {

struct ScreenshotTolerance {
    // A pixel differs when one of its channels is further than this from the reference.
    int channel = 32;
    // The comparison passes while at most this share of the pixels differs.
    double pixels = 0.002;
};

// Where references are read and written, and where failures are kept.
QString referenceDir();
QString screenshotOutputDir();

// Compares two pictures; `diff` receives the picture of the differences when sizes match.
::testing::AssertionResult compareImages(const QImage& actual, const QImage& reference,
                                         const ScreenshotTolerance& tolerance, QImage* diff = nullptr);

// Grabs `widget` (shown, after pending events) and compares it with the reference `name`; with
// ZARVEK_UPDATE_REFERENCES set the reference is written instead and the check passes.
::testing::AssertionResult matchesReference(QWidget* widget, const QString& name,
                                            const ScreenshotTolerance& tolerance = {});

} // namespace zv::test
