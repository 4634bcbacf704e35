// Qt's standard dialogs inside the module speak Spanish (Mexico) whatever the workstation's locale:
// texts, file types and dates.
#include "platform/ui/Translations.h"
#include "platform/ui/ModuleUi.h"
#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

using zv::ui::SpanishTranslator;

// Each test gets Qt's own Spanish catalogue loaded into a SpanishTranslator and installed
// application-wide; TearDown removes it so later tests see untranslated texts.
class Traduccion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test before its body runs when qtbase_es.qm is missing from
        // Qt's translations path.
        ASSERT_TRUE(espanol.loadQtTranslation(
            QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath("qtbase_es.qm")))
            << "qt6-translations-l10n is not installed";
        QCoreApplication::installTranslator(&espanol);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&espanol); }
    // A member, so the installed translator lives until TearDown removes it.
    SpanishTranslator espanol;
};

// What Qt's own Spanish file leaves out, and Spain's words, come out in Mexico's Spanish.
TEST_F(Traduccion, TextsQtLeftOutAndSpainsWordsComeOutAsMexicoWritesThem)
{
    // The disambiguation is nullptr where the text has none; the expected text is UTF-8.
    const struct {
        const char* contexto;
        const char* texto;
        const char* aclaracion;
        const char* esperado;
    } casos[] = {
        {"QAbstractFileIconProvider", "Folder", "All other platforms", "Carpeta"},
        {"QAbstractFileIconProvider", "Drive", nullptr, "Unidad"},
        {"QPrintSettingsOutput", "Double Sided Printing", nullptr, "Impresión a doble cara"},
        {"QPrintSettingsOutput", "Pages", nullptr, "Páginas"},
        {"QFileDialog", "File &name:", nullptr, "&Nombre de archivo:"},
        {"QFileDialog", "Files of type:", nullptr, "Archivos de tipo:"},
    };
    // Every case is checked even after a failure; the message names the context and text that
    // failed.
    for (const auto& c : casos)
        EXPECT_EQ(QCoreApplication::translate(c.contexto, c.texto, c.aclaracion),
                  QString::fromUtf8(c.esperado))
            << c.contexto << " " << c.texto;
}

// A save dialog while the module runs (Spanish (Mexico) as the default locale) on a workstation whose own
// locale may be any (C in the test environment): its labels, the kind of a folder and every date in
// Spanish.
TEST_F(Traduccion, FileDialogShowsSpanishTextsTypesAndDates)
{
    // The workstation's default locale, kept so it can be restored before any assertion can return
    // early.
    const QLocale estacion;
    // The dialog's dates follow the default locale, not the workstation's.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    zv::ui::ModuleUi reglas;
    QTemporaryDir carpeta;
    ASSERT_TRUE(QDir(carpeta.path()).mkdir("Reportes"));
    QFile archivo(carpeta.filePath("lista.xlsx"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write("x");
    archivo.close();
    // setFileTime works only on an open file.
    ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
    // A fixed time, so the expected text is exact: 17 Dec 2026 17:10 shows as "17-dic-2026 05:10
    // p.m.".
    ASSERT_TRUE(archivo.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(17, 10)),
                                    QFileDevice::FileModificationTime));
    archivo.close();

    QStringList etiquetas;
    QStringList filas;
    // Runs against the modal dialog while exec() blocks; Escape at the end closes it so exec()
    // returns.
    zv::test::ModalDriver driver([&](QWidget* w) {
        for (auto* l : w->findChildren<QLabel*>())
            if (l->isVisible())
                etiquetas << l->text();
        auto* vista = w->findChild<QTreeView*>("treeView");
        ASSERT_NE(vista, nullptr);
        QAbstractItemModel* m = vista->model();
        const QModelIndex raiz = vista->rootIndex();
        // The file system model fills in asynchronously, so wait until both the folder and the
        // file are listed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m->rowCount(raiz) == 2; }));
        for (int r = 0; r < m->rowCount(raiz); ++r)
            filas << m->index(r, 0, raiz).data().toString() + " | " + m->index(r, 2, raiz).data().toString() +
                         " | " + m->index(r, 3, raiz).data().toString();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QFileDialog dialogo(nullptr, "Exportar a Microsoft Excel", carpeta.path());
    // Only Qt's own dialog has the treeView child and uses Qt's translations.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // Detail mode shows the type and date columns read above.
    dialogo.setViewMode(QFileDialog::Detail);
    dialogo.exec();
    QLocale::setDefault(estacion);
    EXPECT_TRUE(driver.ran());
    EXPECT_TRUE(etiquetas.contains("&Nombre de archivo:")) << etiquetas.join(" / ").toStdString();
    ASSERT_EQ(filas.size(), 2);
    // Row order in the model is not relied on; a case-insensitive sort puts "lista.xlsx" before
    // "Reportes".
    filas.sort(Qt::CaseInsensitive);
    EXPECT_EQ(filas[0], "lista.xlsx | Hoja de cálculo de Microsoft Excel | 17-dic-2026 05:10 p.m.");
    EXPECT_TRUE(filas[1].startsWith("Reportes | Carpeta | ")) << filas[1].toStdString();
    // The folder's date must not use the English month name.
    EXPECT_FALSE(filas[1].contains("Dec")) << filas[1].toStdString();
}

} // namespace
