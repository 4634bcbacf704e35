#pragma once
// Exports of prepared reports, offered by the preview, and the dialogs they and the preview open.
// The dialogs go through a replaceable service so tests never block on a real one.
#include "platform/report/Prepared.h"
#include "platform/report/Progress.h"

#include <QObject>
#include <QPageLayout>
#include <QString>

class QPrinter;
class QWidget;

namespace zv::report {

class ExportFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The preview's menu text.
    virtual QString caption() const = 0;
    // Asks what it needs and writes; false when the user cancelled. Errors throw EReportError.
    virtual bool run(const PreparedReport& report, QWidget* parent) = 0;

signals:
    // The user has confirmed and the export is about to write.
    void beginExport();
};

struct PdfSettings {
    QString author = QStringLiteral("Tessaro System");
    QString creator = QStringLiteral("Desarrollado por Kavro");
    QString subject = QStringLiteral("Exportación PDF");
    QString version = QStringLiteral("1.7");
};

// Writes the pages to a PDF file with the settings' metadata and a file identifier of its own; throws
// EReportError (EReportCancelled when `progress` asked to stop). The file appears whole or not at all.
void writePdf(const PreparedReport& report, const QString& path, const PdfSettings& settings = {},
              const Progress& progress = {});
// The same, into memory.
QByteArray pdfBytes(const PreparedReport& report, const PdfSettings& settings = {},
                    const Progress& progress = {});

// PDF through the save dialog only: no options dialog, no overwrite prompt of its own, the file is not
// opened afterwards. A long report shows its progress while it is written, and can be cancelled.
class PdfExport : public ExportFilter {
    Q_OBJECT
public:
    using ExportFilter::ExportFilter;
    QString caption() const override { return QStringLiteral("Archivo PDF"); }
    bool run(const PreparedReport& report, QWidget* parent) override;
    PdfSettings settings;
};

struct MailMessage {
    QString to;
    QString subject;
    QString body;
};

// The modal dialogs of the preview and the exports. Tests install their own.
class ReportDialogs {
public:
    virtual ~ReportDialogs() = default;
    // A file to write; empty when cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                 const QString& suggested);
    // The print dialog over the printer; false when cancelled.
    virtual bool print(QPrinter& printer, int pageCount, QWidget* parent);
    // The page setup dialog; false when cancelled.
    virtual bool pageSetup(QPageLayout& layout, QWidget* parent);
    // Recipient, subject and text of an e-mail; false when cancelled.
    virtual bool mail(MailMessage& message, QWidget* parent);
};

ReportDialogs& reportDialogs();
// Null puts the real dialogs back.
void setReportDialogs(ReportDialogs* dialogs);

} // namespace zv::report
