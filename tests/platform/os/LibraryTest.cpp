/*
 * Tests the dynamic-library loader against the QtCore that the test process already has mapped. It
 * loads that library by the absolute path dladdr reports and resolves an exported function. It
 * then checks the LibraryError messages for a missing file, a bare name and a missing symbol.
 * messageOf turns a thrown error into its text, so each failure is checked by content. The last
 * test checks the folder reported for this binary and the folder of the library that holds a given
 * address.
 */
#include "platform/os/Library.h"

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QtGlobal>

#include <dlfcn.h>

using zv::os::Library;
using zv::os::LibraryError;

namespace {

QString qtCorePath()
{
    Dl_info info{};
    // dladdr fills dli_fname with the path of the shared object that holds qVersion, which is the
    // QtCore this process already uses.
    dladdr(reinterpret_cast<const void*>(&qVersion), &info);
    return QString::fromLocal8Bit(info.dli_fname);
}

// Returns an empty string when f throws nothing, so a missing throw makes the callers' contains
// checks fail.
QString messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const LibraryError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(Library, LoadsByAbsolutePathAndFindsExports)
{
    const Library lib(qtCorePath());
    using Version = const char* (*)();
    // The pointer resolved by name must return the same text as the linked qVersion.
    EXPECT_STREQ(lib.function<Version>("qVersion")(), qVersion());
}

TEST(Library, FailuresNameTheLibraryAndTheSystemText)
{
    const QString missing = QDir::temp().filePath(QStringLiteral("no-existe/libNada.so"));
    QString m = messageOf([&] { Library lib(missing); });
    // The message must carry both the path asked for and the system's own reason.
    EXPECT_TRUE(m.contains(missing) && m.contains(QStringLiteral("No such file"))) << m.toStdString();

    // A bare name would go through the search path: refused before the system sees it.
    m = messageOf([] { Library lib(QStringLiteral("libQt6Core.so.6")); });
    EXPECT_TRUE(m.contains(QStringLiteral("libQt6Core.so.6"))) << m.toStdString();

    const Library lib(qtCorePath());
    // The message for a symbol that is not exported must name the library's path, the symbol and
    // the system's "undefined symbol" text.
    m = messageOf([&] { lib.symbol("NoExisteEstaFuncion"); });
    EXPECT_TRUE(m.contains(qtCorePath()) && m.contains(QStringLiteral("NoExisteEstaFuncion")) &&
                m.contains(QStringLiteral("undefined symbol")))
        << m.toStdString();
}

TEST(Library, ModuleFolderIsTheFolderOfOurBinary)
{
    // Both sides are canonical paths, so symbolic links in the build folder do not make them
    // differ.
    EXPECT_EQ(zv::os::moduleFolder(), QDir(zv::test::binDir()).canonicalPath());
    EXPECT_EQ(zv::os::moduleFolderOf(reinterpret_cast<const void*>(&qVersion)),
              QFileInfo(qtCorePath()).canonicalPath());
}
