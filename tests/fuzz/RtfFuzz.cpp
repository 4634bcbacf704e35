// Any text as a stored rich-text field: reading never crashes or hangs, and what was read writes out as RTF
// that reads back to the same text and writes out the same again.
#include "platform/ui/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_rtf: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts need a GUI application; nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    zv::ui::fromRtf(text, doc);

    const QString rtf = zv::ui::toRtf(doc);
    check(zv::ui::isRtf(rtf), "the writer's output is not RTF");
    QTextDocument again;
    zv::ui::fromRtf(rtf, again);
    check(again.toPlainText() == doc.toPlainText(), "the written text does not read back");
    check(zv::ui::toRtf(again) == rtf, "what was read back writes out differently");
    return 0;
}
