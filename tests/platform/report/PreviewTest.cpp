// The modal preview driven from the keyboard: the commands each call offers, pages, zoom, outline,
// copy, page setup, printing through QPrinter and the exports, with handlers that reload the data while
// it is open.
#include "platform/report/Preview.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "tests/support/Capturas.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using namespace zv::report;
using zv::test::ModalDriver;

// Answers the preview's dialogs as a person would, and records what was asked.
class Dialogos : public ReportDialogs {
public:
    // Registers this object as the report's dialog provider for its whole lifetime. In the fixture
    // it is declared after the report, so it is unregistered before the report is destroyed.
    Dialogos() { setReportDialogs(this); }
    ~Dialogos() override { setReportDialogs(nullptr); }

    // Logs the caption and the suggested file name as one "guardar" entry, then answers with
    // whatever the test last put in saveTo. The printing test expects no export from its first
    // Ctrl+S, which runs before saveTo is assigned.
    QString saveFileName(QWidget*, const QString& caption, const QString&, const QString& suggested) override
    {
        asked << QStringLiteral("guardar ") + caption + u' ' + suggested;
        return saveTo;
    }
    // Logs the page count the preview passes, which is 3 for the fixture's data. With printTo
    // unset it returns false, as a person cancelling the print dialog would. Otherwise it sends
    // the job to a PDF file, so a later check can read what was printed.
    bool print(QPrinter& printer, int pageCount, QWidget*) override
    {
        asked << QStringLiteral("imprimir de %1").arg(pageCount);
        if (printTo.isEmpty())
            return false;
        // The system's print dialog would choose a printer; printing to a file stands in for it.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        return true;
    }
    // Always accepts and switches the layout to landscape, so a page-setup request reaches the
    // preview as a change.
    bool pageSetup(QPageLayout& layout, QWidget*) override
    {
        asked << QStringLiteral("configurar");
        layout.setOrientation(QPageLayout::Landscape);
        return true;
    }
    // Logs the request and declines, so no mail is ever sent from these tests.
    bool mail(MailMessage&, QWidget*) override
    {
        asked << QStringLiteral("correo");
        return false;
    }

    // Every dialog request in the order it arrived; the tests compare the whole list, so an extra
    // or missing dialog fails them.
    QStringList asked;
    QString saveTo;
    QString printTo;
};

// Gets a PDF's text from the pdftotext tool, written to standard output by the "-" argument. It
// waits up to a minute. If the tool is absent or fails, the result is empty, and the callers'
// "contains" checks then fail.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Waits until the window holds the keyboard focus, as it does for a person once it is shown.
bool enfocada(QWidget* w)
{
    // activateWindow only asks for activation. qWaitFor keeps processing events until the focus
    // lands inside w, and gives false if it never does within its default timeout.
    w->activateWindow();
    return QTest::qWaitFor(
        [w] { return QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()); });
}

// Keys go to the focused widget rather than to a chosen one, so shortcuts resolve exactly as they
// would for a person typing.
void tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // After a menu or a dialog closes, the focus comes back to the preview a moment later.
    if (!QApplication::focusWidget() && QApplication::activeModalWidget())
        enfocada(QApplication::activeModalWidget());
    QWidget* w = QApplication::focusWidget();
    // An ASSERT inside a helper returns only from the helper; the calling test goes on after
    // recording the failure.
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key(key), mods);
}

// Chooses an entry of the export menu by its position once the menu pops up.
void elegirDelMenu(int posicion)
{
    // The lambda gives false while no popup menu is up. The first Down selects the menu's first
    // entry, so position 0 takes one Down before Return, and position 2 takes three.
    zv::test::pollUntil([posicion] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        for (int i = 0; i <= posicion; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        return true;
    });
}

// Three pages of rows, with an outline entry per row group.
class PreviewTest : public ::testing::Test {
protected:
    // Builds an A4 template with 10 mm margins: a group header on Grupo that also feeds the
    // outline, a data band over dataset L, and a page footer with the page number and the page
    // count. The template is written to the temporary folder, and the data and the PDF export are
    // attached to the report.
    void SetUp() override
    {
        const QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport><TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
<TfrxGroupHeader Name="G" Top="0" Width="740" Height="20" Condition="L.&quot;Grupo&quot;" OutlineText="L.&quot;Grupo&quot;">
<TfrxMemoView Name="g" Left="0" Top="0" Width="300" Height="20" Font.Height="-13" Text="Grupo [L.&quot;Grupo&quot;]"/></TfrxGroupHeader>
<TfrxMasterData Name="M" Top="30" Width="740" Height="20" DataSetName="L">
<TfrxMemoView Name="d" Left="0" Top="0" Width="300" Height="20" Font.Height="-13" Text="[L.&quot;Texto&quot;]"/></TfrxMasterData>
<TfrxPageFooter Name="PF" Top="90" Width="740" Height="20">
<TfrxMemoView Name="f" Left="0" Top="0" Width="300" Height="20" Font.Height="-13" Text="Página [Page#] de [TotalPages#]"/></TfrxPageFooter>
</TfrxReportPage></TfrxReport>)";
        path = dir.filePath(QStringLiteral("Filas.fr3"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        f.close();
        llenar(QStringLiteral("Fila"));
        report.setDataset(QStringLiteral("L"), &datos);
        report.addExport(&pdf);
        report.loadFromFile(path);
    }
    void llenar(const QString& texto)
    {
        // Clearing first makes a reload replace the rows instead of appending to them.
        datos.clear();
        // A group header and its 50 rows fill one page exactly.
        for (int i = 1; i <= 150; ++i)
            datos.addRow(
                {QStringLiteral("%1").arg((i - 1) / 50 + 1), QStringLiteral("%1 %2").arg(texto).arg(i)});
    }
    // Shows the preview and runs `action` on it; fails when it did not open.
    void mostrar(PreviewButtons buttons, std::function<void(PreviewDialog*)> action)
    {
        // The buttons are set before showReport, so the preview is built with exactly this set of
        // commands.
        report.setPreviewButtons(buttons);
        // A slow build shows the preparation's progress window first.
        const auto esVista = [](QWidget* w) { return qobject_cast<PreviewDialog*>(w) != nullptr; };
        ModalDriver driver(esVista, [action](QWidget* w) {
            auto* preview = qobject_cast<PreviewDialog*>(w);
            ASSERT_NE(preview, nullptr);
            ASSERT_TRUE(enfocada(preview));
            action(preview);
            // An action may close the preview itself. Otherwise Escape closes it here, letting the
            // modal preview end and showReport return.
            if (preview->isVisible())
                tecla(Qt::Key_Escape);
        });
        report.showReport();
        EXPECT_TRUE(driver.ran());
        EXPECT_FALSE(driver.failed());
    }

    QTemporaryDir dir;
    QString path;
    // Declared before the report, so the dataset outlives the report that holds its address.
    TableReportData datos{{QStringLiteral("Grupo"), QStringLiteral("Texto")}};
    Report report;
    PdfExport pdf;
    Dialogos dialogos;
    // The tests read its shown list to see the message boxes the preview raised.
    zv::test::RecordingPresenter cajas;
};

// SinImprimir has no Print, Save or Export. ParaImprimir adds exactly those three, so the two
// tests differ only in them.
const PreviewButtons SinImprimir = PreviewButton::Zoom | PreviewButton::Outline | PreviewButton::PageSetup |
                                   PreviewButton::Navigator | PreviewButton::Copy;
const PreviewButtons ParaImprimir =
    SinImprimir | PreviewButton::Print | PreviewButton::Save | PreviewButton::Export;

TEST_F(PreviewTest, ViewingFromTheKeyboardWithoutPrintSaveOrExport)
{
    // Counts the printed signal to prove that merely viewing and copying never emits it.
    int impresos = 0;
    QObject::connect(&report, &Report::printed, [&] { ++impresos; });
    mostrar(SinImprimir, [&](PreviewDialog* v) {
        // Absent buttons leave no action behind at all: the accessors give null, and no child
        // action named actImprimir exists.
        EXPECT_EQ(v->printAction(), nullptr);
        EXPECT_EQ(v->saveAction(), nullptr);
        EXPECT_EQ(v->exportButton(), nullptr);
        ASSERT_NE(v->copyAction(), nullptr);
        EXPECT_EQ(v->findChild<QAction*>(QStringLiteral("actImprimir")), nullptr);

        // Pages.
        EXPECT_EQ(v->currentPage(), 0);
        tecla(Qt::Key_PageDown);
        EXPECT_EQ(v->currentPage(), 1);
        tecla(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(v->currentPage(), 2);
        // PageDown on the last page (index 2) stays there instead of wrapping or overrunning.
        tecla(Qt::Key_PageDown);
        EXPECT_EQ(v->currentPage(), 2);
        tecla(Qt::Key_PageUp);
        EXPECT_EQ(v->currentPage(), 1);
        tecla(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(v->currentPage(), 0);

        // Zoom steps.
        EXPECT_DOUBLE_EQ(v->zoom(), 1.0);
        // Zoom moves in steps of 0.25: 1.0 to 1.25 with Ctrl+Plus, then back through 1.0 to 0.75
        // with two Ctrl+Minus.
        tecla(Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(v->zoom(), 1.25);
        tecla(Qt::Key_Minus, Qt::ControlModifier);
        tecla(Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(v->zoom(), 0.75);

        // The outline: one entry per group, Enter goes to its page.
        tecla(Qt::Key_O, Qt::ControlModifier);
        auto* esquema = v->findChild<QTreeWidget*>(QStringLiteral("treEsquema"));
        ASSERT_TRUE(esquema->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), esquema);
        ASSERT_EQ(esquema->topLevelItemCount(), 3);
        tecla(Qt::Key_Down);
        // End selects the last of the three group entries, which carries the group value "3";
        // Return then moves the preview to page index 2.
        tecla(Qt::Key_End);
        tecla(Qt::Key_Return);
        EXPECT_EQ(esquema->currentItem()->text(0), QStringLiteral("3"));
        EXPECT_EQ(v->currentPage(), 2);
        zv::test::capturar(v, QStringLiteral("vista-previa-esquema"));

        // Copy puts the page's texts on the clipboard.
        tecla(Qt::Key_C, Qt::ControlModifier);
        const QString copiado = QApplication::clipboard()->text();
        // The copied text follows the order of the bands on the page: group header, then the rows,
        // then the footer last.
        EXPECT_TRUE(copiado.startsWith(QStringLiteral("Grupo 3\nFila 101\n"))) << copiado.toStdString();
        EXPECT_TRUE(copiado.endsWith(QStringLiteral("Página 3 de 3")));

        // Page setup asks; print, save and export are not there to be asked.
        tecla(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        tecla(Qt::Key_P, Qt::ControlModifier);
        tecla(Qt::Key_S, Qt::ControlModifier);
        tecla(Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(dialogos.asked, QStringList{QStringLiteral("configurar")});
    });
    EXPECT_EQ(impresos, 0);
}

TEST_F(PreviewTest, PrintingAndExportingWhileHandlersReloadTheData)
{
    // The handlers change the data under an open preview. printed reloads every row with new text,
    // and beginExport empties the dataset.
    int impresos = 0, exportaciones = 0;
    // What the printing screens hang on the events: reload the datasets underneath.
    QObject::connect(&report, &Report::printed, [&] {
        ++impresos;
        llenar(QStringLiteral("Recargada"));
    });
    QObject::connect(&pdf, &ExportFilter::beginExport, [&] {
        ++exportaciones;
        datos.clear();
    });
    const QString impreso1 = dir.filePath(QStringLiteral("impreso1.pdf"));
    const QString impreso2 = dir.filePath(QStringLiteral("impreso2.pdf"));
    const QString guardado = dir.filePath(QStringLiteral("guardado.pdf"));
    const QString exportado = dir.filePath(QStringLiteral("exportado.pdf"));
    mostrar(ParaImprimir, [&](PreviewDialog* v) {
        ASSERT_NE(v->printAction(), nullptr);
        ASSERT_NE(v->exportButton(), nullptr);
        zv::test::capturar(v, QStringLiteral("vista-previa-imprimir"));

        // Cancelled print dialog: nothing printed.
        tecla(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(impresos, 0);

        dialogos.printTo = impreso1;
        tecla(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(impresos, 1);
        // The printer could not take the job: no "printed", an error box.
        dialogos.printTo = dir.filePath(QStringLiteral("no/hay/carpeta.pdf"));
        tecla(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(impresos, 1);
        ASSERT_EQ(cajas.shown.size(), 1u);
        EXPECT_TRUE(cajas.shown[0].text.startsWith(QStringLiteral("No se pudo imprimir el reporte")));
        dialogos.printTo = impreso2;
        tecla(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(impresos, 2);

        // Save cancelled, then saved; then the export menu's PDF entry.
        tecla(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(exportaciones, 0);
        dialogos.saveTo = guardado;
        tecla(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(exportaciones, 1);
        dialogos.saveTo = exportado;
        // The choice is set up before Ctrl+E opens the menu, so it can answer the menu while that
        // key is still being handled.
        elegirDelMenu(0);
        tecla(Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(exportaciones, 2);

        // The preview still shows the pages it was opened with.
        tecla(Qt::Key_End, Qt::ControlModifier);
        tecla(Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Grupo 3\nFila 101\n")));
    });
    // All four print attempts ask the dialog, including the cancelled and the failed one. All
    // three saves share one caption, and their suggested name comes from the template's file name,
    // Filas.fr3 becoming Filas.pdf.
    EXPECT_EQ(dialogos.asked,
              QStringList({"imprimir de 3", "imprimir de 3", "imprimir de 3", "imprimir de 3",
                           "guardar Exportar a PDF Filas.pdf", "guardar Exportar a PDF Filas.pdf",
                           "guardar Exportar a PDF Filas.pdf"}));
    // Each file, including the ones written after the first reload, holds the last original row
    // and the full page count. None holds the reloaded text.
    for (const QString& f : {impreso1, impreso2, guardado, exportado}) {
        SCOPED_TRACE(f.toStdString());
        const QString t = pdfText(f);
        EXPECT_TRUE(t.contains(QStringLiteral("Fila 150"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("Recargada")));
        EXPECT_TRUE(t.contains(QStringLiteral("Página 3 de 3")));
    }
}

TEST_F(PreviewTest, PrintingARangeOfPagesFromThePrintDialog)
{
    // Prepares the pages and prints them straight to a printer, with no preview and no dialog.
    report.prepare();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("rango.pdf")));
    // From 2 to 2 selects only the second page, so only its footer may appear in the output.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    int impresos = 0;
    QObject::connect(&report, &Report::printed, [&] { ++impresos; });
    ASSERT_TRUE(report.print(printer));
    EXPECT_EQ(impresos, 1);
    const QString t = pdfText(printer.outputFileName());
    EXPECT_TRUE(t.contains(QStringLiteral("Página 2 de 3")));
    EXPECT_FALSE(t.contains(QStringLiteral("Página 1 de 3")));
    EXPECT_FALSE(t.contains(QStringLiteral("Página 3 de 3")));
}

TEST_F(PreviewTest, ALongReportShowsItsProgressAndEscCancelsIt)
{
    // Rows enough for preparing to last past the moment before the progress window shows.
    datos.clear();
    // i / 5000 puts rows 1–4999 in group 0 and row 90000 in group 18, so there are 19 groups and a
    // long build.
    for (int i = 1; i <= 90000; ++i)
        datos.addRow({QStringLiteral("%1").arg(i / 5000), QStringLiteral("Fila %1").arg(i)});
    report.setPreviewButtons(SinImprimir);
    QString titulo, etiqueta;
    // This driver has no filter, so it acts on the first modal window it is given, and that must
    // be the progress dialog.
    ModalDriver driver([&](QWidget* w) {
        auto* progreso = qobject_cast<QProgressDialog*>(w);
        ASSERT_NE(progreso, nullptr) << "the preview opened without a progress window";
        titulo = progreso->windowTitle();
        etiqueta = progreso->labelText();
        zv::test::capturar(progreso, QStringLiteral("reporte-progreso"));
        ASSERT_TRUE(enfocada(progreso));
        tecla(Qt::Key_Escape);
    });
    // Escape on the progress window cancels the build. showReport gives false, nothing stays
    // prepared, and no error box appears.
    EXPECT_FALSE(report.showReport());
    EXPECT_TRUE(driver.ran());
    EXPECT_FALSE(driver.failed());
    EXPECT_EQ(titulo, QStringLiteral("Preparando el reporte"));
    EXPECT_TRUE(etiqueta.startsWith(QStringLiteral("Preparando la página"))) << etiqueta.toStdString();
    EXPECT_EQ(report.prepared(), nullptr);
    EXPECT_TRUE(cajas.shown.empty()) << "cancelling is no error";
}

TEST_F(PreviewTest, WhatDoesNotPrintIsSaidAboveThePageAndListedWithCtrlI)
{
    const QString otra = dir.filePath(QStringLiteral("Codigos.fr3"));
    QFile f(otra);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The template has one memo with an IIF expression and one barcode view, and the preview
    // reports both as not printing as designed.
    f.write(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport><TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297">
<TfrxReportTitle Name="T" Top="0" Width="740" Height="40">
<TfrxMemoView Name="memTotal" Left="0" Top="0" Width="300" Height="20" Text="Total [IIF(1 = 1, 'a', 'b')]"/>
<TfrxBarCodeView Name="BarCode1" Left="400" Top="0" Width="200" Height="30" Text="75691"/>
</TfrxReportTitle></TfrxReportPage></TfrxReport>)");
    f.close();
    report.loadFromFile(otra);
    mostrar(SinImprimir, [&](PreviewDialog* v) {
        ASSERT_NE(v->warningsLabel(), nullptr);
        EXPECT_TRUE(v->warningsLabel()->isVisible());
        EXPECT_EQ(v->warningsLabel()->text(),
                  QStringLiteral(
                      "2 partes de la plantilla no se imprimen como se diseñó. Ctrl+I muestra la lista."));
        zv::test::capturar(v, QStringLiteral("vista-previa-avisos"));
        tecla(Qt::Key_I, Qt::ControlModifier);
        ASSERT_EQ(cajas.shown.size(), 1u);
        EXPECT_TRUE(cajas.shown[0].text.contains(QStringLiteral("BarCode1 (TfrxBarCodeView)")));
        EXPECT_TRUE(
            cajas.shown[0].text.contains(QStringLiteral("memTotal: la expresión [IIF(1 = 1, 'a', 'b')]")));
    });
    // A template that prints whole has no such line.
    report.loadFromFile(path);
    // When the template has nothing to warn about, the label is not created at all, not merely
    // hidden.
    mostrar(SinImprimir, [](PreviewDialog* v) { EXPECT_EQ(v->warningsLabel(), nullptr); });
}

// A Letter report goes to the printer on Letter paper at its own size, whatever paper the printer had.
TEST(PreviewPrinting, TheTemplatesPaperIsAskedOfThePrinter)
{
    QTemporaryDir dir;
    const QString carta = dir.filePath(QStringLiteral("Carta.fr3"));
    QFile f(carta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The sizes use a comma as the decimal separator (215,9 × 279,4 mm), and the page also states
    // a paper size code.
    f.write(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport><TfrxReportPage Name="Page1" PaperWidth="215,9" PaperHeight="279,4" PaperSize="1" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
<TfrxReportTitle Name="T" Top="0" Width="740" Height="40">
<TfrxMemoView Name="m" Left="0" Top="0" Width="300" Height="20" Font.Name="Arial" Font.Height="-13" Text="Carta"/>
</TfrxReportTitle></TfrxReportPage></TfrxReport>)");
    f.close();
    Report report;
    report.loadFromFile(carta);
    report.setPreviewButtons(PreviewButton::Print);
    Dialogos dialogos;
    dialogos.printTo = dir.filePath(QStringLiteral("impreso.pdf"));
    // Prints once with Ctrl+P, then closes the preview with Escape.
    ModalDriver driver([](QWidget* w) {
        ASSERT_TRUE(enfocada(w));
        tecla(Qt::Key_P, Qt::ControlModifier);
        tecla(Qt::Key_Escape);
    });
    report.showReport();
    ASSERT_TRUE(driver.ran());
    QProcess info;
    // pdfinfo has to report 612 × 792 points, the letter size, whatever paper the printer started
    // with.
    info.start(QStringLiteral("pdfinfo"), {dialogos.printTo});
    info.waitForFinished(60000);
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("612 x 792 pts (letter)")));
    QProcess cajas;
    cajas.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), dialogos.printTo, QStringLiteral("-")});
    cajas.waitForFinished(60000);
    // The -bbox output gives each word's box. The pattern captures the position of the word
    // "Carta".
    const auto m = QRegularExpression(QStringLiteral(R"x(xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>Carta<)x"))
                       .match(QString::fromUtf8(cajas.readAllStandardOutput()));
    ASSERT_TRUE(m.hasMatch());
    // 10 mm of margin and the text's 2-pixel gap, in points, unscaled.
    EXPECT_NEAR(m.captured(1).toDouble(), 10 * 72 / 25.4 + 2 * 0.75, 0.3);
}

// The preview with its title bar fits the screen's free area, whatever the screen's size.
TEST_F(PreviewTest, FitsTheScreen)
{
    QRect libre, ventana;
    mostrar(SinImprimir, [&](PreviewDialog* v) {
        libre = v->screen()->availableGeometry();
        // geometry() leaves out the frame, so 32 pixels are added above it for a title bar before
        // the window is compared with the screen's free area.
        ventana = v->geometry().adjusted(0, -32, 0, 0); // room for a title bar over it
    });
    EXPECT_LE(ventana.height(), libre.height());
    EXPECT_LE(ventana.width(), libre.width());
}

} // namespace
