/*
 * Turns a prepared report into PDF bytes in two passes: QPdfWriter paints every page into memory,
 * then qpdf reads that output back, rewrites the document information, gives the file a fresh
 * random identifier and forces the requested PDF version. writePdf stores the result through
 * QSaveFile. PdfExport::run asks for a path through reportDialogs() and reports a cancelled dialog
 * or a cancelled export as false. ReportDialogs also wraps the print and page-setup dialogs, and
 * setReportDialogs can put another set in place of the real ones.
 */
#include "platform/report/Export.h"

#include "platform/report/Template.h"

// The smart-pointer interface of qpdf 11; without it the headers warn.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <QBuffer>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRandomGenerator>
#include <QSaveFile>

#include <stdexcept>

namespace zv::report {

namespace {

QPageLayout layoutOf(const PreparedPage& page)
{
    // Always portrait with the true width and height: the page is painted as it was prepared.
    return QPageLayout(QPageSize(QSizeF(page.widthMm, page.heightMm), QPageSize::Millimeter),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString xmlEscaped(const QString& text)
{
    // Escapes &, <, > and double quotes but not single quotes; the template quotes its attributes
    // with single quotes, so the values are only ever put into element text.
    return text.toHtmlEscaped();
}

QByteArray xmp(const QString& title, const PdfSettings& s)
{
    const QString x = QStringLiteral(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
        "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
        " xmlns:xmp='http://ns.adobe.com/xap/1.0/'>"
        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>"
        "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>"
        "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%3</rdf:li></rdf:Alt></dc:description>"
        "<xmp:CreatorTool>%4</xmp:CreatorTool>"
        "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>");
    // Title, author, subject and creator fill %1 to %4 in that order, each escaped so that a '<'
    // in a name stays text.
    return x.arg(xmlEscaped(title), xmlEscaped(s.author), xmlEscaped(s.subject), xmlEscaped(s.creator))
        .toUtf8();
}

QByteArray rawPdf(const PreparedReport& report, const PdfSettings& s, const Progress& progress)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(int(PixelsPerInch));
    writer.setTitle(report.title);
    writer.setCreator(s.creator);
    writer.setDocumentXmpMetadata(xmp(report.title, s));
    // The first page's layout has to be set before the painter begins, because begin opens the
    // first page; each later page changes its layout just before newPage.
    if (!report.pages.empty())
        writer.setPageLayout(layoutOf(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw EReportError(QStringLiteral("No se pudo iniciar el documento PDF"));
    const qint64 total = qint64(report.pages.size());
    for (size_t i = 0; i < report.pages.size(); ++i) {
        // Progress is reported before each page is painted, so the count runs from 0 to total-1
        // while the text shows i+1; for example, page 1 of 3 reports 0 of 3.
        reportProgress(progress, QStringLiteral("Escribiendo la página %L1 de %L2…").arg(i + 1).arg(total),
                       qint64(i), total);
        if (i > 0) {
            writer.setPageLayout(layoutOf(report.pages[i]));
            writer.newPage();
        }
        paintPage(painter, report.pages[i]);
    }
    painter.end();
    // Once the painter has ended, the whole document is in bytes.
    return bytes;
}

// Two documents written in the same second must not share an identifier: viewers and archives take
// them for one.
QPDFObjectHandle newFileId()
{
    auto part = [] {
        std::string bytes(16, '\0');
        for (char& c : bytes)
            c = char(QRandomGenerator::system()->bounded(256));
        return QPDFObjectHandle::newString(bytes);
    };
    // The trailer /ID array holds two such strings, and both are random here.
    QPDFObjectHandle id = QPDFObjectHandle::newArray();
    id.appendItem(part());
    id.appendItem(part());
    return id;
}

} // namespace

QByteArray pdfBytes(const PreparedReport& report, const PdfSettings& settings, const Progress& progress)
{
    const QByteArray raw = rawPdf(report, settings, progress);
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // Reads the Qt output back; the name only labels qpdf's messages, and its warnings were
        // silenced just before.
        pdf.processMemoryFile("reporte.pdf", raw.constData(), size_t(raw.size()));
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        // When Qt wrote no information dictionary, a new indirect one is made and linked from the
        // trailer, so the four keys below always have a dictionary to go into.
        if (!info.isDictionary()) {
            info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        auto put = [&](const char* key, const QString& value) {
            // toStdString passes UTF-8, and newUnicodeString lets qpdf choose the PDF string
            // encoding for text that is not ASCII.
            info.replaceKey(key, QPDFObjectHandle::newUnicodeString(value.toStdString()));
        };
        put("/Title", report.title);
        put("/Author", settings.author);
        put("/Subject", settings.subject);
        put("/Creator", settings.creator);
        // Replaces whatever identifier Qt wrote.
        trailer.replaceKey("/ID", newFileId());
        QPDFWriter w(pdf);
        w.setOutputMemory();
        // Only the document information changes: the page streams go through as Qt compressed them.
        w.setDecodeLevel(qpdf_dl_none);
        // Streams are not compressed anew either, so qpdf copies them as they are.
        w.setCompressStreams(false);
        // settings.version, for example "1.7", becomes the version in the header qpdf writes.
        w.forcePDFVersion(settings.version.toStdString());
        w.write();
        auto buffer = w.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception& e) {
        throw EReportError(
            QStringLiteral("No se pudo escribir el documento PDF: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

void writePdf(const PreparedReport& report, const QString& path, const PdfSettings& settings,
              const Progress& progress)
{
    const QByteArray bytes = pdfBytes(report, settings, progress);
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed export leaves any earlier file as
    // it was; the byte count is checked because a write may come up short.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EReportError(
            QStringLiteral("No se pudo guardar el archivo \"%1\": %2").arg(path, file.errorString()));
}

bool PdfExport::run(const PreparedReport& report, QWidget* parent)
{
    const QString path = reportDialogs().saveFileName(parent, QStringLiteral("Exportar a PDF"),
                                                      QStringLiteral("Archivo PDF (*.pdf)"),
                                                      report.title + QStringLiteral(".pdf"));
    // An empty path means the dialog was cancelled: nothing is written and beginExport is not
    // emitted.
    if (path.isEmpty())
        return false;
    emit beginExport();
    ProgressWindow progress(parent, QStringLiteral("Exportando a PDF"));
    // Only cancellation becomes false; an EReportError from writing goes on to the caller.
    try {
        writePdf(report, path, settings, progress.callback());
    } catch (const EReportCancelled&) {
        return false;
    }
    return true;
}

// ------------------------------------------------------------------------------------------ dialogs

QString ReportDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                    const QString& suggested)
{
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Adds ".pdf" when the typed name has no suffix, whatever filter the caller passed.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

bool ReportDialogs::print(QPrinter& printer, int pageCount, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    // The range is at least 1 to 1, so a report with no pages still gives the dialog a valid
    // range.
    dialog.setMinMax(1, std::max(1, pageCount));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

bool ReportDialogs::pageSetup(QPageLayout& layout, QWidget* parent)
{
    QPrinter printer;
    printer.setPageLayout(layout);
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog edits a scratch printer; its layout is copied back into the caller's only on
    // accept.
    layout = printer.pageLayout();
    return true;
}

namespace {
ReportDialogs* installed = nullptr;
}

ReportDialogs& reportDialogs()
{
    static ReportDialogs real;
    // Uses the installed set when there is one, else a real set made on first use.
    return installed ? *installed : real;
}

void setReportDialogs(ReportDialogs* dialogs)
{
    // The object is not owned: the caller keeps it alive while it is installed, and null brings
    // back the real dialogs.
    installed = dialogs;
}

} // namespace zv::report
