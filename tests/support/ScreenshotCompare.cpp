/*
 * Compares a widget's rendering with a PNG reference kept under the source folder.
 * matchesReference grabs the widget; when ZARVEK_UPDATE_REFERENCES is set to anything but 0 it
 * writes the reference instead of comparing. Otherwise it loads the reference and compares it with
 * compareImages. On failure it keeps the drawn image and a diff under the build's screenshots
 * folder. compareImages counts the pixels whose largest channel difference exceeds the tolerance,
 * and fails when their share exceeds the allowed fraction.
 */
#include "tests/support/ScreenshotCompare.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace zv::test {

namespace {

bool updating()
{
    const QByteArray v = qgetenv("ZARVEK_UPDATE_REFERENCES");
    return !v.isEmpty() && v != "0";
}

bool save(const QImage& image, const QString& path)
{
    // mkpath creates any missing folders, so a first run or a new reference name can be saved.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

} // namespace

QString referenceDir()
{
    const QString source = qEnvironmentVariable("ZV_SOURCE_DIR", QStringLiteral(ZV_SOURCE_DIR));
    return QDir(source).filePath(QStringLiteral("tests/reference"));
}

QString screenshotOutputDir()
{
    const QString bin = qEnvironmentVariable("ZV_BIN_DIR", QStringLiteral(ZV_BIN_DIR));
    return QDir(bin).filePath(QStringLiteral("screenshots"));
}

::testing::AssertionResult compareImages(const QImage& actualIn, const QImage& referenceIn,
                                         const ScreenshotTolerance& tolerance, QImage* diff)
{
    // Both images are converted to ARGB32 so each scan line reads as QRgb values, whatever format
    // the file or the grab had.
    const QImage actual = actualIn.convertToFormat(QImage::Format_ARGB32);
    const QImage reference = referenceIn.convertToFormat(QImage::Format_ARGB32);
    // Differing sizes fail at once, before any diff is drawn, so *diff is left as it was.
    if (actual.size() != reference.size())
        return ::testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height() << ", reference " << reference.width()
               << "x" << reference.height();
    QImage out;
    if (diff) {
        // The reference faded, so the red of the differences stands out.
        out = reference.copy();
        QPainter p(&out);
        p.fillRect(out.rect(), QColor(255, 255, 255, 190));
    }
    qint64 differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            // Example: actual (100,100,100,255) against reference (103,98,100,255) gives d = 3,
            // which counts as differing with a channel tolerance of 2 but not of 3.
            const int d =
                std::max({std::abs(qRed(a[x]) - qRed(r[x])), std::abs(qGreen(a[x]) - qGreen(r[x])),
                          std::abs(qBlue(a[x]) - qBlue(r[x])), std::abs(qAlpha(a[x]) - qAlpha(r[x]))});
            if (d > tolerance.channel) {
                ++differing;
                if (diff)
                    out.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    }
    if (diff)
        *diff = out;
    const qint64 total = qint64(actual.width()) * actual.height();
    // tolerance.pixels is a fraction: 500 of 480000 pixels is about 0.00104 (0.104 %), which fails
    // against 0.001 and passes against 0.002. An image with no pixels passes.
    const double share = total ? double(differing) / double(total) : 0.0;
    if (share > tolerance.pixels)
        return ::testing::AssertionFailure()
               << differing << " of " << total << " pixels differ (" << share * 100 << " %, allowed "
               << tolerance.pixels * 100 << " %)";
    return ::testing::AssertionSuccess() << differing << " pixels differ";
}

::testing::AssertionResult matchesReference(QWidget* widget, const QString& name,
                                            const ScreenshotTolerance& tolerance)
{
    if (!widget || !widget->isVisible())
        return ::testing::AssertionFailure() << "the widget for " << name.toStdString() << " is not shown";
    // Pending paint and layout events run first, so the grab shows the widget's current state.
    QApplication::processEvents();
    const QImage actual = widget->grab().toImage();
    const QString referencePath = QDir(referenceDir()).filePath(name + QStringLiteral(".png"));
    if (updating()) {
        if (!save(actual, referencePath))
            return ::testing::AssertionFailure() << "cannot write " << referencePath.toStdString();
        return ::testing::AssertionSuccess() << "reference written: " << referencePath.toStdString();
    }
    const QString actualPath = QDir(screenshotOutputDir()).filePath(name + QStringLiteral(".actual.png"));
    const QString diffPath = QDir(screenshotOutputDir()).filePath(name + QStringLiteral(".diff.png"));
    QImage reference;
    if (!reference.load(referencePath)) {
        save(actual, actualPath);
        return ::testing::AssertionFailure() << "no reference " << referencePath.toStdString()
                                             << " (what was drawn: " << actualPath.toStdString()
                                             << "; ZARVEK_UPDATE_REFERENCES=1 writes it)";
    }
    QImage diff;
    ::testing::AssertionResult r = compareImages(actual, reference, tolerance, &diff);
    if (!r) {
        save(actual, actualPath);
        // The diff is null when the sizes differed, because compareImages returned before drawing
        // it.
        if (!diff.isNull())
            save(diff, diffPath);
        return ::testing::AssertionFailure()
               << name.toStdString() << ": " << r.message() << "; kept " << actualPath.toStdString()
               << (diff.isNull() ? std::string() : " and " + diffPath.toStdString());
    }
    // On success, files left by an earlier failing run are removed, so the screenshots folder
    // holds only current failures.
    QFile::remove(actualPath);
    QFile::remove(diffPath);
    return r;
}

} // namespace zv::test
