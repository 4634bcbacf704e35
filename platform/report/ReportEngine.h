#pragma once
// The engine behind Report::prepare(), which turns a template and the datasets into pages. Its parts:
//   ReportRows.cpp     filters and conditions, and the rows of data bands with their groups and details
//   ReportPages.cpp    which band prints where, pages with their headers and footers, bands carried over
//   ReportObjects.cpp  the objects of a printed band: texts broken into lines, pictures, stretching
//   ReportTexts.cpp    what a text says: fields, variables, display formats and aggregates
// Only those files include this header; everyone else uses Report.h.
#include "platform/data/Currency.h"
#include "platform/report/Expression.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QStringList>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace zv::report {

// Stands for [TotalPages#] until the number of pages is known.
inline const QChar TotalPagesMark(0xE000);

struct FieldRef {
    QString dataset;
    QString field;
};

enum class AggregateKind { Sum, Count, Avg, Min, Max };

// The designer's third argument of an aggregate, a bit set.
enum AggregateFlag { CountInvisibleBands = 1, RunningTotal = 2 };

struct AggregateRef {
    AggregateKind kind = AggregateKind::Sum;
    FieldRef field; // empty for COUNT(band)
    QString band;
    QString flagsText; // as written; empty when not given
    int flags = 0;     // -1 when `flagsText` is not a number
};

// An aggregate over the rows a band printed since the band holding it last printed (or, as a running
// total, since the report began).
struct Accumulator {
    AggregateRef ref;
    const Band* resetBand = nullptr;
    Currency exact;
    double approx = 0;
    bool inexact = false;
    qint64 count = 0;
    QVariant best; // MIN and MAX

    void add(const QVariant& v)
    {
        if (ref.kind == AggregateKind::Count) {
            ++count;
            return;
        }
        if (v.isNull() || !v.isValid())
            return;
        ++count;
        if (ref.kind == AggregateKind::Min || ref.kind == AggregateKind::Max) {
            const int c = best.isValid() ? compareValues(v, best) : 0;
            if (!best.isValid() || (ref.kind == AggregateKind::Min ? c < 0 : c > 0))
                best = v;
            return;
        }
        if (v.metaType() == QMetaType::fromType<Currency>()) {
            exact += v.value<Currency>();
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float ||
                   v.typeId() == QMetaType::QString) {
            inexact = true;
            approx += v.toDouble();
        } else {
            exact += Currency::fromInt(v.toLongLong());
        }
    }
    QVariant value() const
    {
        switch (ref.kind) {
        case AggregateKind::Count:
            return count;
        case AggregateKind::Min:
        case AggregateKind::Max:
            return best;
        case AggregateKind::Avg:
            if (count == 0)
                return QVariant::fromValue(Currency());
            return (approx + exact.toDouble()) / double(count);
        case AggregateKind::Sum:
            break;
        }
        if (count == 0)
            return QVariant::fromValue(Currency());
        if (inexact)
            return approx + exact.toDouble();
        return QVariant::fromValue(exact);
    }
    void reset()
    {
        exact = Currency();
        approx = 0;
        inexact = false;
        count = 0;
        best = QVariant();
    }
};

struct Group {
    const Band* header = nullptr;
    const Band* footer = nullptr;
};

struct Block {
    const Band* data = nullptr;
    const Band* header = nullptr;
    const Band* footer = nullptr;
    std::vector<Group> groups;
    std::deque<Block> details;
};

struct PageLayout {
    const Band* title = nullptr;
    const Band* summary = nullptr;
    const Band* pageHeader = nullptr;
    const Band* pageFooter = nullptr;
    const Band* columnHeader = nullptr;
    const Band* columnFooter = nullptr;
    std::vector<const Band*> overlays;
    std::deque<Block> blocks;
    // The child band printed after each band that names one; a link that would close a circle is left out.
    QHash<const Band*, const Band*> childOf;
};

// The bands of a page by role, data bands with their headers, footers, groups and details.
PageLayout layoutOf(const TemplatePage& page, QStringList& warnings);

// Where the rows of one data band stand while they print: the values that open its groups, the group
// headers to print again on a new page and the row of its bands side by side.
struct BlockRun {
    explicit BlockRun(const Block& b) : block(b) {}
    const Block& block;
    ReportData* data = nullptr;
    QString key; // the dataset's lower-case name
    size_t reprintBase = 0;
    std::vector<QString> groupValues;
    std::vector<const Band*> openGroups;
    bool anyPrinted = false;
    int previous = -1; // the last row printed
    int column = 0;
    double columnLineTop = 0;
    double columnLineHeight = 0;
};

// Turns a template and the datasets into pages.
class Engine {
public:
    Engine(Report& report, const Progress& progress);
    std::shared_ptr<PreparedReport> run();

private:
    // --- filters and conditions
    void compileConditions();
    void compileHighlights(const std::vector<ReportObject>& objects);
    void checkAggregates(const TemplatePage& page, QStringList& problems) const;
    QString checkOperands(const Expression& e) const;
    static bool isSystemVariable(const QString& name);
    static QVariant variableValue(const Report::Variable& v, bool* ok);
    QVariant operandValue(const Operand& op);
    bool test(const Expression& e);
    const ReportData* rowOf(const QString& dataset, int* row);

    // --- pages
    void runPage(const TemplatePage& page, const PageLayout& layout);
    double left() const { return mmToPx(page_->leftMm); }
    double printableWidth() const { return mmToPx(page_->paperWidthMm - page_->leftMm - page_->rightMm); }
    bool firstOfSection() const { return int(out_->pages.size()) - 1 == sectionFirstPage_; }
    void newPage(bool deferHeaders = false);
    double footerHeight() const;
    double chainHeight(const Band* band) const;
    void background();
    void overlay(const Band& band);
    void placeHeaders();
    void placeInEachColumn(const Band& band);
    void finishPage(bool last);
    void printSummary();
    void nextColumnOrPage();
    double columnX(int column) const;
    double columnX() const { return columnX(column_); }
    double bandWidth(const Band& band) const;

    // --- data bands
    int rowsOf(const Band& band, const ReportData* master, int masterRow, ReportData** data);
    void countRow();
    bool passes(const Band& band, ReportData* data, int row);
    bool detailsHaveRows(const Block& block, ReportData* data, int row);
    void printBlock(const Block& block, ReportData* master, int masterRow);
    bool rowPrints(BlockRun& run, int row);
    size_t firstChangedGroup(BlockRun& run);
    void closeGroups(BlockRun& run, size_t from, int row);
    void openGroups(BlockRun& run, size_t from);
    void printRow(BlockRun& run, int row);
    void flushColumns(BlockRun& run);
    void closeBlock(BlockRun& run);
    void readRow(const BlockRun& run, int row);
    QString groupValue(const Band& header);
    void printInColumn(const Band& band, int column, double& lineTop, double& lineHeight);

    // --- bands
    // A piece of an object carried over to the next page: its lines from `from` on still to print.
    struct Carried {
        PreparedItem item;
        qsizetype from = 0;
    };
    const Band* childOf(const Band& band) const;
    void printBand(const Band& band, bool mayBreak = true);
    void printOneBand(const Band& band, bool mayBreak);
    void putAcrossPages(std::vector<PreparedItem>& items, double height);
    static std::vector<PreparedItem> cutAt(std::vector<Carried>& pieces, double room, double& height);
    static PreparedItem linesOf(const PreparedItem& whole, qsizetype from, qsizetype count);
    void place(const Band& band, double x = 0);
    void put(std::vector<PreparedItem>& items, double height);
    void push(PreparedItem&& it);

    // --- the objects of a band
    std::vector<PreparedItem> build(const Band& band, const std::vector<ReportObject>& objects,
                                    double& height);
    bool buildObject(const Band& band, const ReportObject& o, PreparedItem& it);
    bool applyHighlights(const ReportObject& o, QFont& font, QColor& fontColor, Fill& fill);
    QString textOf(const Band& band, const ReportObject& o, QVariant& value);
    void layOutText(const ReportObject& o, QString text, const QFont& font, const QColor& color,
                    PreparedItem& it);
    QImage pictureOf(const ReportObject& o);
    QImage imageFile(const QString& name, const ReportObject& o);
    static void shiftBelowStretched(const std::vector<const ReportObject*>& sources,
                                    std::vector<PreparedItem>& items);

    // --- texts
    QString evaluateText(const ReportObject& o, const Band& band, QVariant* value = nullptr);
    QString evaluateExpression(QString e, const ReportObject* owner, const DisplayFormat& objectFormat,
                               const QString& where, QVariant* value = nullptr);

    // --- aggregates
    static QString aggregateKey(const ReportObject* o, const QString& expression);
    const Band* defaultDataBand(const Band& holder, const PageLayout& l) const;
    void registerAggregates(const PageLayout& l);
    void accumulate(const Band& band, const ReportData* data, int row);
    void resetAfter(const Band& band);
    void warn(const QString& text);

    Report& r_;
    const Progress& progress_;
    QDateTime now_;
    ReportLimits limits_;
    std::shared_ptr<PreparedReport> out_;
    const TemplatePage* page_ = nullptr;
    const PageLayout* layout_ = nullptr;
    PreparedPage* current_ = nullptr;
    int sectionFirstPage_ = 0;
    int column_ = 0;
    double columnTop_ = 0;
    double y_ = 0;
    double bottom_ = 0;
    bool empty_ = true;
    bool reprinting_ = false;
    qint64 items_ = 0;
    qint64 rows_ = 0;
    std::vector<const Band*> reprint_;
    std::vector<int> line_;
    QHash<QString, std::pair<const ReportData*, int>> active_;
    QHash<QString, Accumulator> accumulators_;
    QHash<const Band*, Expression> filters_;
    QHash<const Band*, Expression> groups_;
    QHash<const ReportObject*, std::vector<std::pair<const Highlight*, Expression>>> highlights_;
    QVariant objectValue_; // what `Value` reads in a highlight: the value of the object being built
    QHash<const ReportObject*, QString> repeated_;
    QHash<QString, QImage> images_;
    QStringList warnings_;
    QSet<QString> warned_;
};

} // namespace zv::report
