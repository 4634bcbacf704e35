/*
 * Exercises the logging module against a temporary folder. A line from info must already be in the
 * file when it is read back, outside text is escaped so each call stays on one line, and a folder
 * that cannot be created leaves the log unwritten without a crash. Each test points the module at
 * its folder with setFolderForTests and passes an empty value at the end, so the redirection does
 * not reach other tests.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(Log, LinesReachTheFileAtOnce)
{
    QTemporaryDir dir;
    zv::log::setFolderForTests(dir.filePath("log"));
    zv::log::info("Abriendo Entregas: 7");
    const QString path = zv::log::filePath();
    ASSERT_TRUE(path.endsWith("test_platform.log")) << path.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("[info] Abriendo Entregas: 7"));
    zv::log::setFolderForTests({});
}

// Text from outside (a file's name, a note) is written on its own line whatever it holds: a line break
// in it cannot make up a line that looks like the module's.
TEST(Log, EachCallWritesOneLine)
{
    const struct {
        QString texto;
        QString escrito;
    } casos[] = {
        {"Incidencia subida: /srv/a.jpg", "Incidencia subida: /srv/a.jpg"},
        {"a\n2026-01-01 00:00:00.000 [info] Pedido 5 borrado.jpg",
         "a\\n2026-01-01 00:00:00.000 [info] Pedido 5 borrado.jpg"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {QStringLiteral("a\u2028b\u0085c\u001bd\u007f"), "a\\u2028b\\u0085c\\u001bd\\u007f"},
        {QStringLiteral("Razón social: Ñandú, C:\\Datos"), QStringLiteral("Razón social: Ñandú, C:\\Datos")},
    };
    QTemporaryDir dir;
    zv::log::setFolderForTests(dir.filePath("log"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(zv::log::escaped(c.texto), c.escrito);
        zv::log::info(c.texto);
    }
    QFile f(zv::log::filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting on LF and skipping empty parts gives one entry per info call only if every break
    // in the input was escaped. The count check catches any break that leaked through.
    const QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), qsizetype(std::size(casos)));
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_TRUE(lineas[qsizetype(i)].endsWith("[info] " + casos[i].escrito))
            << lineas[qsizetype(i)].toStdString();
    zv::log::setFolderForTests({});
}

TEST(Log, FolderThatCannotBeMadeIsNoCrash)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("archivo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file named archivo sits where the folder should go, so creating archivo/log must
    // fail. info must then return quietly, and filePath must report an empty path.
    zv::log::setFolderForTests(dir.filePath("archivo/log"));
    zv::log::info("se pierde");
    EXPECT_TRUE(zv::log::filePath().isEmpty());
    zv::log::setFolderForTests({});
}

} // namespace
