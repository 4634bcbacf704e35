#pragma once
// One report: a template loaded from a file, its variables, the datasets it reads by their user names,
// and the pages it prepares to. The preview, the printer and the exports paint the prepared pages,
// which stay valid while the datasets underneath are reloaded.
//
//   Report rep;
//   rep.setDataset("Entregas", &entregas);            // ReportData, not owned
//   rep.loadFromFile(folder + "/Entregas.fr3");
//   rep.setVariable("Empresa", empresa);              // typed text, printed as written
//   if (ReportObject* logo = rep.findObject("Picture1"))
//       Report::loadPicture(*logo, logoFile);
//   rep.showReport();                                 // prepares and opens the modal preview
//
// Template scripts never run and variables are never evaluated. A text calling anything else than a
// field, a variable, a page or row number, the date or time, or SUM, COUNT, AVG, MIN and MAX prints
// empty; filters and conditions outside the subset of Expression.h, and aggregates whose flags or band
// the engine does not honour, stop the report with a message naming them. A highlight outside it
// prints the object without it. Whatever does not print is logged once and listed in the prepared
// report's warnings, which the preview shows.
#include "platform/report/Prepared.h"
#include "platform/report/Progress.h"
#include "platform/report/ReportData.h"
#include "platform/report/Template.h"

#include <QDateTime>
#include <QFlags>
#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QWidget;

namespace zv::report {

class ExportFilter;

// How big a prepared report may grow; past a limit preparing stops with a message.
struct ReportLimits {
    int maxPages = 2000;
    qint64 maxItems = 400000; // texts, lines, pictures and frames over all pages
    qint64 maxRows = 1000000; // rows of data bands read, printed or not
};

enum class PreviewButton {
    Print = 0x1,
    Export = 0x2,
    Save = 0x4,
    Zoom = 0x8,
    Outline = 0x10,
    PageSetup = 0x20,
    Tools = 0x40,
    Navigator = 0x80,
    QuickExport = 0x100,
    Copy = 0x200,
    Selection = 0x400,
};
Q_DECLARE_FLAGS(PreviewButtons, PreviewButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(PreviewButtons)

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    // Forgets the file name, the template and the prepared pages; datasets and exports stay.
    void clear();
    // Throws EReportError naming the file when it is missing, unreadable or not a template.
    void loadFromFile(const QString& path);
    // The same from the template's bytes; `fileName` names it in messages.
    void load(const QByteArray& xml, const QString& fileName);
    QString fileName() const { return fileName_; }
    bool isLoaded() const { return loaded_; }
    const Template& currentTemplate() const { return template_; }

    // Variables by name (without case).
    QStringList variableNames() const;
    bool hasVariable(const QString& name) const;
    QString variable(const QString& name) const;
    // Sets a variable to the text as written, creating it when the template lacks it.
    void setVariable(const QString& name, const QString& text);

    // An object of the loaded template by name, or null.
    ReportObject* findObject(const QString& name);
    // Loads a JPEG, PNG or BMP file into a picture object; throws EReportError when it cannot be read.
    static void loadPicture(ReportObject& picture, const QString& path);

    void setDataset(const QString& userName, ReportData* data);
    ReportData* dataset(const QString& userName) const;

    // Where [Date] and [Time] read "now"; an empty function puts the system clock back.
    void setClock(std::function<QDateTime()> clock);
    // Turns a picture's file name as the template or a field gives it into a local path (shared
    // folders written as Windows sees them); it throws EReportError for one it refuses. Relative
    // names are taken from the template's folder first.
    void setPathResolver(std::function<QString(const QString&)> resolver);

    ReportLimits limits() const { return limits_; }
    void setLimits(const ReportLimits& limits) { limits_ = limits; }

    // Builds the pages from the template and the datasets' current rows; clears the last ones first.
    // Throws EReportError (a filter outside the subset, a limit passed) and EReportCancelled when
    // `progress` asked to stop; the last pages are gone either way.
    void prepare(const Progress& progress = {});
    std::shared_ptr<const PreparedReport> prepared() const { return prepared_; }

    PreviewButtons previewButtons() const { return buttons_; }
    void setPreviewButtons(PreviewButtons b) { buttons_ = b; }
    double previewZoom() const { return zoom_; }
    void setPreviewZoom(double zoom) { zoom_ = zoom; }

    // The exports the preview offers; not owned.
    void addExport(ExportFilter* filter);
    const std::vector<ExportFilter*>& exports() const { return exports_; }

    // Prepares, with a progress window, and shows the modal preview; returns when it is closed, or
    // false at once when the user cancelled preparing.
    bool showReport(QWidget* parent = nullptr);
    // Shows the pages prepared last.
    void showPrepared(QWidget* parent = nullptr);

    // Paints the prepared pages on a printer the print dialog has set up (page range and copies);
    // emits printed() once the job went to it. Returns false when nothing could be printed.
    bool print(QPrinter& printer);
    bool print(const PreparedReport& pages, QPrinter& printer, const Progress& progress = {});

signals:
    // A print job of this report went to a printer.
    void printed();

private:
    friend class Engine;
    struct Variable {
        QString name;
        QString value;
        bool typed = false; // set by the program: printed as written
    };
    void install(Template t, const QString& path);
    Variable* findVariable(const QString& name);
    const Variable* findVariable(const QString& name) const;
    void logOnce(const QString& text);

    QString fileName_;
    bool loaded_ = false;
    Template template_;
    std::vector<Variable> variables_;
    QHash<QString, ReportData*> datasets_; // lower-case user name
    std::function<QDateTime()> clock_;
    std::function<QString(const QString&)> pathResolver_;
    ReportLimits limits_;
    std::shared_ptr<const PreparedReport> prepared_;
    PreviewButtons buttons_;
    double zoom_ = 1.0;
    std::vector<ExportFilter*> exports_;
    QSet<QString> logged_;
};

// Formats a value as a text object's display format asks; `plain` is the value's own text.
QString formatValue(const QVariant& value, const DisplayFormat& format, const QString& plain);

} // namespace zv::report
