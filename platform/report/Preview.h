#pragma once
// The modal preview of a prepared report: one page at a time, zoom, page navigation, outline, page
// setup, print, save and exports, copy. Which commands it offers is the report's choice for each call.
// Every command has a key: Ctrl+P print, Ctrl+S save as PDF, Ctrl+E exports, Ctrl+C copy, Ctrl+O
// outline, Ctrl+Plus and Ctrl+Minus zoom, Page Up/Down, Ctrl+Home/End pages, Ctrl+I what of the
// template did not print, Esc closes.
#include "platform/report/Report.h"

#include <QDialog>
#include <QPageLayout>

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace zv::report {

class PageView;

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    PreviewDialog(Report& report, std::shared_ptr<const PreparedReport> pages, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    int currentPage() const { return page_; } // 0-based
    void showPage(int page);
    double zoom() const { return zoom_; }
    void setZoom(double zoom);

    QAction* printAction() const { return print_; }
    QAction* saveAction() const { return save_; }
    QAction* copyAction() const { return copy_; }
    QToolButton* exportButton() const { return exportButton_; }
    // The line above the page that says what of the template did not print; null when all did.
    QLabel* warningsLabel() const { return warnings_; }

private:
    void buildControls();
    void printPages();
    void savePdf();
    void runExport(ExportFilter* filter);
    void copyPage();
    void pageSetup();
    void fillOutline();
    void showWarnings();
    void updateStatus();

    Report& report_;
    std::shared_ptr<const PreparedReport> pages_;
    int page_ = 0;
    double zoom_ = 1.0;
    std::optional<QPageLayout> printLayout_;

    QToolBar* bar_ = nullptr;
    QAction* print_ = nullptr;
    QAction* save_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* outlineToggle_ = nullptr;
    QToolButton* exportButton_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageCount_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QTreeWidget* outline_ = nullptr;
    QLabel* warnings_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    PageView* view_ = nullptr;
};

// Asks the printer for the paper and orientation the report was designed on.
void setPrinterPaper(QPrinter& printer, const PreparedPage& page);
// Paints the pages on a printer set up by the print dialog, honouring its page range, at their own size
// (made smaller only when the paper cannot hold them); false when there was nothing to print or the
// printer could not start. Throws EReportCancelled, with the job aborted, when `progress` asks to stop.
bool printPages(const PreparedReport& report, QPrinter& printer, const Progress& progress = {});

} // namespace zv::report
