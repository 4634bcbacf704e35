#include "tests/support/Interaccion.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

// The folders a program may write for its user: the home, the XDG folders and the module's configuration
// folder.
void pointUserFoldersAt(const QString& root)
{
    const QDir dir(root);
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {{"HOME", "home"},
                   {"XDG_CONFIG_HOME", "home/.config"},
                   {"XDG_DATA_HOME", "home/.local/share"},
                   {"XDG_CACHE_HOME", "home/.cache"},
                   {"XDG_STATE_HOME", "home/.local/state"},
                   {"XDG_RUNTIME_DIR", "runtime"},
                   {"ZARVEK_CONFIG_DIR", "zarvek"}};
    for (const auto& f : folders) {
        const QString path = dir.filePath(QString::fromLatin1(f.folder));
        dir.mkpath(path);
        qputenv(f.variable, QFile::encodeName(path));
    }
    QFile::setPermissions(dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // QSettings reads the XDG folder once per process.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("home/.config"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("home/.config"));
}

// Every test gets fresh folders of its own, so no test reads what another left and none touches the user's
// own configuration, data or log (the suite once rewrote a user's grid layouts).
class OwnFoldersPerTest : public ::testing::EmptyTestEventListener {
public:
    explicit OwnFoldersPerTest(QString base) : base_(std::move(base)) {}

    void OnTestStart(const ::testing::TestInfo&) override
    {
        current_ = std::make_unique<QTemporaryDir>(QDir(base_).filePath("prueba-XXXXXX"));
        pointUserFoldersAt(current_->path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        pointUserFoldersAt(base_);
        current_.reset();
    }

private:
    QString base_;
    std::unique_ptr<QTemporaryDir> current_;
};

} // namespace

// Every test program runs with a real QApplication on the offscreen platform, so widgets can be built
// and driven without a display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Before the application object exists: Qt reads some of these folders when it starts.
    QTemporaryDir base(QDir::temp().filePath("zarvek-pruebas-XXXXXX"));
    if (!base.isValid()) {
        fprintf(stderr, "No se pudo crear la carpeta temporal de las pruebas\n");
        return 2;
    }
    pointUserFoldersAt(base.path());
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Zarvek pruebas"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnFoldersPerTest(base.path()));
    ::testing::UnitTest::GetInstance()->listeners().Append(zv::test::vigilanteDeEsperas());
    return RUN_ALL_TESTS();
}
