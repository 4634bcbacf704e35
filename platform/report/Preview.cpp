/*
 * Shows a prepared report in a modal preview dialog and prints prepared pages. PreviewDialog keeps
 * a shared pointer to the pages and a reference to the Report, and builds its toolbar from the
 * report's preview buttons. Every navigation and zoom change goes through showPage or setZoom,
 * which clamp the value and hand the current page to PageView. Printing runs Report::print into
 * printPages, which paints each page of the chosen range with paintPage scaled to the printer.
 * Saving and exporting hand the pages to export filters, and Report::showReport prepares the
 * report behind a progress window before showing it.
 */
#include "platform/report/Preview.h"

#include "platform/report/Export.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/ModalShow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace zv::report {

namespace {

// Ascending. Zoom-out and zoom-in step to the nearest value below or above the current zoom, and
// the zoom box lists the values as percentages.
constexpr double ZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

void showError(const QString& text)
{
    zv::ui::messagePresenter().show({zv::ui::mb::IconError, QString(), text});
}

} // namespace

// One page on white paper with a shadow, at the preview's zoom.
class PageView : public QWidget {
public:
    // paintEvent fills the whole widget first, so Qt need not clear it.
    explicit PageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    // Only the pointer is kept, so the page must outlive the view or be replaced by the next call;
    // a null page gives a blank 100 x 100 widget.
    void show(const PreparedPage* page, double zoom)
    {
        page_ = page;
        zoom_ = zoom;
        const QSizeF s = page ? page->sizePx() * screenScale() : QSizeF(100, 100);
        // When the screen's logical DPI equals PixelsPerInch, the scale is the zoom: a page 800 px
        // wide at zoom 1.5 makes the widget 1200 + 24 = 1224 px wide.
        setFixedSize(QSize(int(std::ceil(s.width())) + 2 * Margin, int(std::ceil(s.height())) + 2 * Margin));
        update();
    }
    // Page pixels to screen pixels: the zoom times the screen's logical DPI over PixelsPerInch.
    double screenScale() const { return zoom_ * logicalDpiX() / PixelsPerInch; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        if (!page_)
            return;
        const QSizeF s = page_->sizePx() * screenScale();
        const QRectF paper(Margin, Margin, s.width(), s.height());
        // A translucent black shadow 3 px down and right, then the paper over it.
        p.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 80));
        p.fillRect(paper, Qt::white);
        p.translate(paper.topLeft());
        // From here the painter works in page pixels, as paintPage expects.
        p.scale(screenScale(), screenScale());
        paintPage(p, *page_);
    }

private:
    static constexpr int Margin = 12;
    const PreparedPage* page_ = nullptr;
    double zoom_ = 1;
};

// zoom_ starts from the report's stored preview zoom; a value not above 0 falls back to 100%.
PreviewDialog::PreviewDialog(Report& report, std::shared_ptr<const PreparedReport> pages, QWidget* parent)
    : QDialog(parent), report_(report), pages_(std::move(pages)), zoom_(report.previewZoom())
{
    setObjectName(QStringLiteral("frmVistaPrevia"));
    setWindowTitle(QStringLiteral("Vista previa - %1").arg(pages_->title));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // buildControls must come before setZoom and showPage, which use view_ and scroll_.
    buildControls();
    // Its frame and title bar within the screen's free area: at 1366 x 768 the bottom stays in sight.
    const QScreen* pantalla =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect libre = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1000, 800);
    constexpr int kMarco = 40;
    // At most 1000 x 760: a free area of 1366 x 728 gives min(1000, 1346) x min(760, 688) = 1000 x
    // 688.
    resize(std::min(1000, libre.width() - kMarco / 2), std::min(760, libre.height() - kMarco));
    setZoom(zoom_ > 0 ? zoom_ : 1.0);
    showPage(0);
}

PreviewDialog::~PreviewDialog()
{
    // The zoom box's edit loses the focus while the children are destroyed, and the box then reports a
    // choice to a dialog that is no longer there.
    if (zoomBox_)
        zoomBox_->disconnect(this);
    if (zoomBox_ && zoomBox_->lineEdit())
        zoomBox_->lineEdit()->disconnect(this);
}

void PreviewDialog::buildControls()
{
    // Each optional control is created only when its button flag is set; setZoom and updateStatus
    // test zoomBox_ and pageBox_ before using them.
    const PreviewButtons b = report_.previewButtons();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new QToolBar(this);
    bar_->setObjectName(QStringLiteral("barVistaPrevia"));
    bar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar_);

    // slot may be a member function or a lambda, since connect takes either. The shortcut works
    // anywhere in the window, and the tooltip shows the key in the platform's notation.
    auto command = [&](const QString& name, const QString& text, const QKeySequence& key, auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        connect(a, &QAction::triggered, this, slot);
        bar_->addAction(a);
        return a;
    };

    if (b & PreviewButton::Print)
        print_ = command(QStringLiteral("actImprimir"), QStringLiteral("Imprimir"), QKeySequence::Print,
                         &PreviewDialog::printPages);
    if (b & PreviewButton::Save)
        save_ = command(QStringLiteral("actGuardar"), QStringLiteral("Guardar"), QKeySequence::Save,
                        &PreviewDialog::savePdf);
    // The export button appears only when the report has export filters.
    if ((b & PreviewButton::Export) && !report_.exports().empty()) {
        exportButton_ = new QToolButton(this);
        exportButton_->setObjectName(QStringLiteral("btnExportar"));
        exportButton_->setText(QStringLiteral("Exportar"));
        exportButton_->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(exportButton_);
        for (ExportFilter* f : report_.exports()) {
            QAction* a = menu->addAction(f->caption());
            // Each menu entry keeps its own filter pointer taken from report_.exports().
            connect(a, &QAction::triggered, this, [this, f] { runExport(f); });
        }
        exportButton_->setMenu(menu);
        bar_->addWidget(exportButton_);
        // Ctrl+E pops up the export menu through a separate action added to the dialog.
        auto* key = new QAction(this);
        key->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
        connect(key, &QAction::triggered, exportButton_, &QToolButton::showMenu);
        addAction(key);
    }
    if (b & PreviewButton::Copy)
        copy_ = command(QStringLiteral("actCopiar"), QStringLiteral("Copiar"), QKeySequence::Copy,
                        &PreviewDialog::copyPage);
    if (b & PreviewButton::PageSetup)
        command(QStringLiteral("actConfigurarPagina"), QStringLiteral("Configurar página"),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &PreviewDialog::pageSetup);
    bar_->addSeparator();

    if (b & PreviewButton::Zoom) {
        // Walks the steps from the largest down to the first one below the current zoom by more
        // than 0.001: 110% goes to 100%. At 25% or below nothing happens.
        command(QStringLiteral("actAlejar"), QStringLiteral("-"), QKeySequence::ZoomOut, [this] {
            for (auto s = std::rbegin(ZoomSteps); s != std::rend(ZoomSteps); ++s)
                if (*s < zoom_ - 0.001)
                    return setZoom(*s);
        });
        zoomBox_ = new QComboBox(this);
        zoomBox_->setObjectName(QStringLiteral("cmbZoom"));
        zoomBox_->setEditable(true);
        zoomBox_->setInsertPolicy(QComboBox::NoInsert);
        // Each item's data is its zoom factor; -1 and -2 mark fit-to-width and fit-whole-page.
        for (double s : ZoomSteps)
            zoomBox_->addItem(QStringLiteral("%1%").arg(int(s * 100)), s);
        zoomBox_->addItem(QStringLiteral("Ancho de página"), -1.0);
        zoomBox_->addItem(QStringLiteral("Página completa"), -2.0);
        connect(zoomBox_, &QComboBox::activated, this, [this](int i) {
            const double v = zoomBox_->itemData(i).toDouble();
            // The fit modes divide the viewport, less 30 px, by the page's screen size at zoom 1.
            // A width of 800 against a 794 px page at a DPI ratio of 1 gives about 1.008.
            const QSizeF page = pages_->pages.empty() ? QSizeF(1, 1) : pages_->pages[page_].sizePx();
            const QSize area = scroll_->viewport()->size() - QSize(30, 30);
            const double dpi = view_->logicalDpiX() / PixelsPerInch;
            if (v == -1.0)
                setZoom(area.width() / (page.width() * dpi));
            else if (v == -2.0)
                setZoom(std::min(area.width() / (page.width() * dpi), area.height() / (page.height() * dpi)));
            else
                setZoom(v);
        });
        connect(zoomBox_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
            bool ok = false;
            // Typed text loses its '%': "150 %" gives 1.5. Text that does not parse puts back the
            // current zoom.
            const double pct = zoomBox_->currentText().remove(u'%').trimmed().toDouble(&ok);
            if (ok)
                setZoom(pct / 100);
            else
                setZoom(zoom_);
        });
        bar_->addWidget(zoomBox_);
        // Mirrors zoom-out: the first step above the current zoom; at 400% or above nothing
        // happens.
        command(QStringLiteral("actAcercar"), QStringLiteral("+"), QKeySequence::ZoomIn, [this] {
            for (double s : ZoomSteps)
                if (s > zoom_ + 0.001)
                    return setZoom(s);
        });
        bar_->addSeparator();
    }

    if (b & PreviewButton::Navigator) {
        command(QStringLiteral("actPrimera"), QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home),
                [this] { showPage(0); });
        command(QStringLiteral("actAnterior"), QStringLiteral("<"), QKeySequence(Qt::Key_PageUp),
                [this] { showPage(page_ - 1); });
        pageBox_ = new QSpinBox(this);
        pageBox_->setObjectName(QStringLiteral("spnPagina"));
        // The range is at least 1 even with no pages.
        pageBox_->setRange(1, std::max<int>(1, int(pages_->pages.size())));
        // With tracking off, a typed number changes the page only on Enter or when focus leaves.
        pageBox_->setKeyboardTracking(false);
        pageBox_->setAccessibleName(QStringLiteral("Página"));
        // The box counts from 1 and showPage from 0.
        connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
        bar_->addWidget(pageBox_);
        pageCount_ = new QLabel(this);
        pageCount_->setObjectName(QStringLiteral("lblPaginas"));
        pageCount_->setContentsMargins(4, 0, 4, 0);
        bar_->addWidget(pageCount_);
        command(QStringLiteral("actSiguiente"), QStringLiteral(">"), QKeySequence(Qt::Key_PageDown),
                [this] { showPage(page_ + 1); });
        command(QStringLiteral("actUltima"), QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End),
                [this] { showPage(int(pages_->pages.size()) - 1); });
        bar_->addSeparator();
    }

    if (!pages_->warnings.isEmpty()) {
        // Nothing of the template is dropped without a word: the preview says what did not print.
        warnings_ = new QLabel(this);
        warnings_->setObjectName(QStringLiteral("lblAvisos"));
        warnings_->setWordWrap(true);
        warnings_->setTextFormat(Qt::PlainText);
        warnings_->setContentsMargins(8, 4, 8, 4);
        warnings_->setStyleSheet(QStringLiteral("QLabel { background: #fff4ce; color: #3b2f00; }"));
        // The wording is singular or plural by the number of warnings; the tooltip lists them all.
        warnings_->setText(
            QStringLiteral("%1 de la plantilla no se imprime%2 como se diseñó. Ctrl+I muestra la "
                           "lista.")
                .arg(pages_->warnings.size() == 1 ? QStringLiteral("Una parte")
                                                  : QStringLiteral("%1 partes").arg(pages_->warnings.size()),
                     pages_->warnings.size() == 1 ? QString() : QStringLiteral("n")));
        warnings_->setToolTip(pages_->warnings.join(u'\n'));
        layout->addWidget(warnings_);
        command(QStringLiteral("actAvisos"), QStringLiteral("Avisos"), QKeySequence(Qt::CTRL | Qt::Key_I),
                &PreviewDialog::showWarnings);
    }

    auto* splitter = new QSplitter(this);
    outline_ = new QTreeWidget(splitter);
    outline_->setObjectName(QStringLiteral("treEsquema"));
    outline_->setHeaderHidden(true);
    outline_->setAccessibleName(QStringLiteral("Esquema"));
    // Each item's data holds a 0-based page index.
    connect(outline_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { showPage(item->data(0, Qt::UserRole).toInt()); });
    // The outline is filled even without its button, and stays hidden until the toggle is checked.
    fillOutline();
    outline_->setVisible(false);
    if (b & PreviewButton::Outline) {
        outlineToggle_ = command(QStringLiteral("actEsquema"), QStringLiteral("Esquema"),
                                 QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
                                     outline_->setVisible(outlineToggle_->isChecked());
                                     if (outline_->isVisible())
                                         outline_->setFocus();
                                 });
        outlineToggle_->setCheckable(true);
    }
    scroll_ = new QScrollArea(splitter);
    scroll_->setObjectName(QStringLiteral("scrPagina"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setFocusPolicy(Qt::StrongFocus);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(scroll_);
    scroll_->setWidget(view_);
    // The page area takes any extra width when the dialog grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 800});
    layout->addWidget(splitter, 1);

    // Escape closes the dialog through reject. The action is added last, so it ends the toolbar.
    auto* close = new QAction(QStringLiteral("Cerrar"), this);
    close->setObjectName(QStringLiteral("actCerrar"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    bar_->addAction(close);
    scroll_->setFocus();
}

void PreviewDialog::fillOutline()
{
    outline_->clear();
    // Without outline entries, one item per page is listed, numbered from 1.
    if (pages_->outline.empty()) {
        for (size_t i = 0; i < pages_->pages.size(); ++i) {
            auto* item = new QTreeWidgetItem(outline_, {QStringLiteral("Página %1").arg(i + 1)});
            item->setData(0, Qt::UserRole, int(i));
        }
    } else {
        for (const OutlineEntry& e : pages_->outline) {
            auto* item = new QTreeWidgetItem(outline_, {e.text});
            item->setData(0, Qt::UserRole, e.page);
        }
    }
}

void PreviewDialog::showWarnings()
{
    zv::ui::messagePresenter().show(
        {zv::ui::mb::IconWarning, QStringLiteral("Partes que no se imprimen"),
         QStringLiteral("De la plantilla \"%1\" no se imprime lo siguiente:\n\n%2")
             .arg(pages_->title, pages_->warnings.join(u'\n'))});
}

void PreviewDialog::showPage(int page)
{
    const int count = int(pages_->pages.size());
    // Clamping keeps previous and next at the ends on the same page; with no pages page_ is 0 and
    // the view gets null.
    page_ = std::clamp(page, 0, std::max(0, count - 1));
    view_->show(count ? &pages_->pages[page_] : nullptr, zoom_);
    // A new page opens at its top; setZoom, unlike this call, keeps the scroll position.
    scroll_->verticalScrollBar()->setValue(0);
    updateStatus();
}

void PreviewDialog::setZoom(double zoom)
{
    // Limited to 10% to 800%: a typed 1000% becomes 8.0 and the box shows 800%.
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    view_->show(pages_->pages.empty() ? nullptr : &pages_->pages[page_], zoom_);
    if (zoomBox_)
        zoomBox_->setEditText(QStringLiteral("%1%").arg(int(std::lround(zoom_ * 100))));
}

void PreviewDialog::updateStatus()
{
    if (pageBox_) {
        // Blocking stops the box's valueChanged from calling showPage again.
        const QSignalBlocker block(pageBox_);
        pageBox_->setValue(page_ + 1);
        pageCount_->setText(QStringLiteral("de %1").arg(pages_->pages.size()));
    }
}

void PreviewDialog::printPages()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(pages_->title);
    // A layout chosen in page setup wins; otherwise the printer takes the first page's paper.
    if (printLayout_)
        printer.setPageLayout(*printLayout_);
    else if (!pages_->pages.empty())
        setPrinterPaper(printer, pages_->pages.front());
    // The print dialog may narrow the range; a cancelled dialog prints nothing.
    if (!reportDialogs().print(printer, int(pages_->pages.size()), this))
        return;
    ProgressWindow progress(this, QStringLiteral("Imprimiendo"));
    try {
        // A false result or a report exception shows an error; a cancel stays silent.
        if (!report_.print(*pages_, printer, progress.callback()))
            showError(QStringLiteral("No se pudo imprimir el reporte en \"%1\"").arg(printer.printerName()));
    } catch (const EReportCancelled&) {
        // The job was aborted; nothing counts as printed.
    } catch (const zv::Exception& e) {
        showError(e.message());
    }
}

void PreviewDialog::savePdf()
{
    // A PdfExport among the report's filters is used when there is one; otherwise a default one
    // lives only for this call.
    for (ExportFilter* f : report_.exports())
        if (dynamic_cast<PdfExport*>(f))
            return runExport(f);
    PdfExport pdf;
    runExport(&pdf);
}

void PreviewDialog::runExport(ExportFilter* filter)
{
    try {
        filter->run(*pages_, this);
    } catch (const zv::Exception& e) {
        showError(e.message());
    }
}

void PreviewDialog::copyPage()
{
    if (!pages_->pages.empty())
        QApplication::clipboard()->setText(pageText(pages_->pages[page_]));
}

void PreviewDialog::pageSetup()
{
    // The dialog starts from the last accepted layout, or from the first page's size and
    // orientation with zero margins. Only an accepted dialog stores the result.
    QPageLayout layout = printLayout_.value_or(
        QPageLayout(QPageSize(pages_->pages.empty()
                                  ? QSizeF(210, 297)
                                  : QSizeF(pages_->pages.front().widthMm, pages_->pages.front().heightMm),
                              QPageSize::Millimeter),
                    !pages_->pages.empty() && pages_->pages.front().landscape ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait,
                    QMarginsF()));
    if (reportDialogs().pageSetup(layout, this))
        printLayout_ = layout;
}

namespace {

QPageLayout paperOf(const PreparedPage& page)
{
    // The paper as a printer knows it (Letter, A4...) in its orientation, so the printer takes the
    // right sheet instead of shrinking the page onto another.
    const bool landscape = page.widthMm > page.heightMm;
    // Orientation comes from the dimensions, not page.landscape: 297 x 210 becomes a 210 x 297
    // size printed landscape. FuzzyMatch snaps near sizes to the standard paper.
    const QSizeF portrait =
        landscape ? QSizeF(page.heightMm, page.widthMm) : QSizeF(page.widthMm, page.heightMm);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

void setPrinterPaper(QPrinter& printer, const PreparedPage& page)
{
    // Full page puts the origin at the paper's corner, where item positions are measured from.
    printer.setFullPage(true);
    printer.setPageLayout(paperOf(page));
}

bool printPages(const PreparedReport& report, QPrinter& printer, const Progress& progress)
{
    if (report.pages.empty())
        return false;
    printer.setFullPage(true);
    int from = printer.fromPage();
    int to = printer.toPage();
    // With no range, or a mode other than a page range, everything prints. Clamping then turns 3
    // to 99 on five pages into 3 to 5, and 4 to 2 into 4 to 4.
    if (from <= 0 || printer.printRange() != QPrinter::PageRange) {
        from = 1;
        to = int(report.pages.size());
    }
    from = std::clamp(from, 1, int(report.pages.size()));
    to = std::clamp(to, from, int(report.pages.size()));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    try {
        for (int i = from; i <= to; ++i) {
            reportProgress(progress, QStringLiteral("Imprimiendo la página %L1 de %L2…").arg(i).arg(to),
                           i - from, to - from + 1);
            const PreparedPage& page = report.pages[size_t(i - 1)];
            // Every page but the first starts a new sheet. The layout is set before newPage so
            // that it applies to the sheet newPage starts.
            if (i > from) {
                // A page of another size asks for its own paper.
                const PreparedPage& before = report.pages[size_t(i - 2)];
                if (std::abs(before.widthMm - page.widthMm) > 0.5 ||
                    std::abs(before.heightMm - page.heightMm) > 0.5)
                    printer.setPageLayout(paperOf(page));
                printer.newPage();
            }
            // At the page's own size; smaller only when the paper cannot hold it.
            const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
            const QSizeF size = page.sizePx();
            const double own = printer.resolution() / PixelsPerInch;
            const double fit = std::min(paper.width() / size.width(), paper.height() / size.height());
            // own is device pixels per page pixel. If own is 12.5, a 794 x 1123 page needs 9925 x
            // 14037.5 device pixels; paper smaller than that by more than 1 px takes fit, the
            // smaller of the two ratios.
            const double s =
                size.width() * own <= paper.width() + 1 && size.height() * own <= paper.height() + 1 ? own
                                                                                                     : fit;
            painter.save();
            painter.scale(s, s);
            paintPage(painter, page);
            painter.restore();
        }
    } catch (const EReportCancelled&) {
        printer.abort();
        painter.end();
        throw;
    }
    // The result of end tells whether the job was finished.
    return painter.end();
}

bool Report::print(QPrinter& printer)
{
    // Without a prepared report nothing prints and the result is false.
    return prepared_ && print(*prepared_, printer);
}

bool Report::print(const PreparedReport& pages, QPrinter& printer, const Progress& progress)
{
    // Only a job the printer took counts as printed.
    if (!printPages(pages, printer, progress) || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted)
        return false;
    emit printed();
    return true;
}

bool Report::showReport(QWidget* parent)
{
    {
        // The inner scope closes the progress window before the preview opens; a cancel returns
        // false and shows no preview.
        ProgressWindow progress(parent, QStringLiteral("Preparando el reporte"));
        try {
            prepare(progress.callback());
        } catch (const EReportCancelled&) {
            return false;
        }
    }
    showPrepared(parent);
    return true;
}

void Report::showPrepared(QWidget* parent)
{
    // With nothing prepared yet, the report is prepared here without a progress window; the dialog
    // shares prepared_.
    if (!prepared_)
        prepare();
    PreviewDialog dialog(*this, prepared_, parent);
    zv::ui::showModal(dialog);
}

} // namespace zv::report
