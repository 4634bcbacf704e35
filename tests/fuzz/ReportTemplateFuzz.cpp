// Any bytes as a report template file from the shared reports folder: reading either gives a template
// whose geometry the layout can use or the reader's own error, never a crash, a hang or another error.
#include "platform/report/Template.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_report: %s\n", what);
        std::abort();
    }
}

bool finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height()) && std::fabs(r.x()) <= 1e6 && std::fabs(r.y()) <= 1e6 &&
           std::fabs(r.width()) <= 1e6 && std::fabs(r.height()) <= 1e6;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts need a GUI application; nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit the font database would outlive what it needs (fonts are registered).
    static auto* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    zv::report::Template t;
    try {
        t = zv::report::readTemplate(xml, QStringLiteral("Plantilla.fr3"));
    } catch (const zv::report::EReportError& e) {
        check(e.message().contains(QStringLiteral("Plantilla.fr3")), "an error that does not name the file");
        return 0;
    }
    check(!t.pages.empty(), "a template without pages");
    for (const zv::report::TemplatePage& p : t.pages) {
        check(p.paperWidthMm >= 1 && p.paperWidthMm <= 10000 && p.paperHeightMm >= 1 &&
                  p.paperHeightMm <= 10000,
              "paper out of range");
        check(p.leftMm >= 0 && p.rightMm >= 0 && p.leftMm + p.rightMm <= p.paperWidthMm && p.topMm >= 0 &&
                  p.bottomMm >= 0 && p.topMm + p.bottomMm <= p.paperHeightMm,
              "margins outside the paper");
        double top = -1e300;
        for (const zv::report::Band& b : p.bands) {
            check(b.top >= top, "bands out of order");
            top = b.top;
            check(std::isfinite(b.height) && b.height >= 0 && b.height <= 1e6, "band height out of range");
            check(b.rowCount >= 0, "negative row count");
            for (const zv::report::ReportObject& o : b.objects) {
                check(finite(o.rect), "object geometry out of range");
                check(o.frame.sides >= 0 && o.frame.sides <= 15, "frame sides outside the mask");
                for (const zv::report::FrameLine& l : o.frame.lines)
                    check(std::isfinite(l.width) && l.width >= 0, "bad frame width");
                if (o.kind == zv::report::ObjectKind::Text)
                    check(o.font.pixelSize() >= 1 && o.font.pixelSize() <= 1000, "font size out of range");
            }
        }
    }
    return 0;
}
