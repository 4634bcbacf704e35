#include "platform/report/ReportEngine.h"

#include "platform/data/Formats.h"
#include "platform/log/Log.h"

#include <QFileInfo>
#include <QFontMetricsF>

namespace zv::report {

Engine::Engine(Report& report, const Progress& progress)
    : r_(report), progress_(progress), now_(report.clock_ ? report.clock_() : QDateTime::currentDateTime()),
      limits_(report.limits_)
{
}

std::shared_ptr<PreparedReport> Engine::run()
{
    out_ = std::make_shared<PreparedReport>();
    out_->title = QFileInfo(r_.fileName_).completeBaseName();
    compileConditions();
    for (const TemplatePage& page : r_.template_.pages) {
        if (!page.visible)
            continue;
        QStringList placing;
        const PageLayout layout = layoutOf(page, placing);
        for (const QString& w : placing)
            warn(w);
        runPage(page, layout);
    }
    const QString total = QString::number(out_->pages.size());
    for (PreparedPage& p : out_->pages)
        for (PreparedItem& it : p.items)
            for (qsizetype i = 0; i < it.lines.size(); ++i)
                if (it.lines[i].contains(TotalPagesMark)) {
                    it.lines[i].replace(TotalPagesMark, total);
                    if (i < it.widths.size())
                        it.widths[i] = QFontMetricsF(it.font).horizontalAdvance(it.lines[i]);
                }
    QStringList all = r_.template_.warnings;
    all << warnings_;
    all.removeDuplicates();
    out_->warnings = all;
    return out_;
}

// Every filter, condition and aggregate is read before anything prints: one outside the subset stops
// the report, naming them all, instead of printing rows or figures it should not. Highlights only change
// looks: one that cannot be read is left out and listed.
void Engine::compileConditions()
{
    QStringList problems;
    auto compile = [&](const QString& text, const QString& owner, const QString& kind,
                       bool operandOnly) -> std::optional<Expression> {
        QString why;
        std::optional<Expression> e = Expression::parse(text, &why);
        if (e && operandOnly && !e->single())
            why = QStringLiteral("un grupo cambia con un campo o una variable, no con una comparación");
        if (e && why.isEmpty())
            why = checkOperands(*e);
        if (!why.isEmpty()) {
            problems << QStringLiteral("%1 %2: «%3» (%4)").arg(kind, owner, text, why);
            return std::nullopt;
        }
        return e;
    };
    for (const TemplatePage& page : r_.template_.pages) {
        if (!page.visible)
            continue;
        compileHighlights(page.objects);
        for (const Band& b : page.bands) {
            if (!b.filter.isEmpty() && b.kind == BandKind::Data)
                if (auto e = compile(b.filter, b.name, QStringLiteral("el filtro de la banda"), false))
                    filters_.insert(&b, std::move(*e));
            if (b.kind == BandKind::GroupHeader)
                if (auto e = compile(b.condition, b.name, QStringLiteral("la condición del grupo"), true))
                    groups_.insert(&b, std::move(*e));
            compileHighlights(b.objects);
        }
        checkAggregates(page, problems);
    }
    if (!problems.isEmpty()) {
        const QString text =
            QStringLiteral(
                "La plantilla de reporte \"%1\" tiene filtros, condiciones o totales que el motor no "
                "evalúa, así que no se imprime (imprimiría filas, textos o cifras que no van):\n%2")
                .arg(r_.fileName_, problems.join(u'\n'));
        zv::log::warning(text);
        throw EReportError(text);
    }
}

void Engine::compileHighlights(const std::vector<ReportObject>& objects)
{
    for (const ReportObject& o : objects)
        for (const Highlight& h : o.highlights) {
            QString why;
            std::optional<Expression> e = Expression::parse(h.condition, &why, Dialect::Highlight);
            if (e)
                why = checkOperands(*e);
            if (why.isEmpty())
                highlights_[&o].push_back({&h, std::move(*e)});
            else
                warn(QStringLiteral("El texto %1 se imprime sin su resaltado «%2», porque %3")
                         .arg(o.name, h.condition, why));
        }
}

QString Engine::checkOperands(const Expression& e) const
{
    for (const Operand& op : e.operands()) {
        if (op.kind == Operand::Kind::Field) {
            const ReportData* data = r_.dataset(op.dataset);
            if (!data)
                return QStringLiteral("el conjunto de datos \"%1\" no existe").arg(op.dataset);
            if (data->fieldIndex(op.name) < 0)
                return QStringLiteral("el campo %1.\"%2\" no existe").arg(op.dataset, op.name);
        } else if (op.kind == Operand::Kind::Variable && !isSystemVariable(op.name)) {
            const Report::Variable* v = r_.findVariable(op.name);
            if (!v)
                return QStringLiteral("la variable %1 no existe").arg(op.name);
            bool ok = true;
            variableValue(*v, &ok);
            if (!ok)
                return QStringLiteral("la variable %1 es una expresión, y las variables no se evalúan")
                    .arg(op.name);
        }
    }
    return {};
}

bool Engine::isSystemVariable(const QString& name)
{
    for (const char* s : {"Page", "Page#", "Line", "Line#"})
        if (name.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A variable's value: as the program typed it, or the template's own literal.
QVariant Engine::variableValue(const Report::Variable& v, bool* ok)
{
    *ok = true;
    if (v.typed)
        return v.value;
    if (v.value.trimmed().isEmpty())
        return QString();
    const std::optional<Expression> e = Expression::parse(v.value, nullptr);
    const Operand* single = e ? e->single() : nullptr;
    if (single && single->kind == Operand::Kind::Literal)
        return single->value;
    *ok = false;
    return {};
}

QVariant Engine::operandValue(const Operand& op)
{
    switch (op.kind) {
    case Operand::Kind::Literal:
        return op.value;
    case Operand::Kind::Field: {
        int row = -1;
        const ReportData* data = rowOf(op.dataset, &row);
        const int field = data ? data->fieldIndex(op.name) : -1;
        return field >= 0 && row >= 0 ? data->value(row, field) : QVariant();
    }
    case Operand::Kind::Value:
        return objectValue_;
    case Operand::Kind::Variable:
        break;
    }
    if (op.name.startsWith(QLatin1String("Page"), Qt::CaseInsensitive))
        return qint64(out_->pages.size());
    if (op.name.startsWith(QLatin1String("Line"), Qt::CaseInsensitive))
        return qint64(line_.empty() ? 0 : line_.back());
    bool ok = false;
    const Report::Variable* v = r_.findVariable(op.name);
    return v ? variableValue(*v, &ok) : QVariant();
}

bool Engine::test(const Expression& e)
{
    return e.test([this](const Operand& op) { return operandValue(op); });
}

// The dataset read by a field reference and the row it reads now.
const ReportData* Engine::rowOf(const QString& dataset, int* row)
{
    const auto a = active_.find(dataset.toLower());
    if (a != active_.end()) {
        *row = a->second;
        return a->first;
    }
    const ReportData* data = r_.dataset(dataset);
    *row = data ? data->currentRow() : -1;
    return data;
}

// Rows of `band` under the current row of its master.
int Engine::rowsOf(const Band& band, const ReportData* master, int masterRow, ReportData** data)
{
    *data = nullptr;
    if (band.dataset.isEmpty())
        return band.rowCount;
    *data = r_.dataset(band.dataset);
    if (!*data) {
        warn(QStringLiteral("La banda %1 usa el conjunto de datos \"%2\", que no existe")
                 .arg(band.name, band.dataset));
        return 0;
    }
    return master ? (*data)->rowsUnder(master, masterRow) : (*data)->rowCount();
}

// Every row read counts, printed or not: rows that print nothing must not run for ever either.
void Engine::countRow()
{
    if (++rows_ > limits_.maxRows)
        throw EReportError(
            QStringLiteral("El reporte \"%1\" pasa de %L2 filas leídas, el límite de un reporte: "
                           "revise la plantilla o los datos")
                .arg(out_->title)
                .arg(limits_.maxRows));
    if ((rows_ & 255) == 0)
        reportProgress(progress_, QStringLiteral("Preparando la página %L1…").arg(out_->pages.size()),
                       qint64(out_->pages.size()), 0);
}

bool Engine::passes(const Band& band, ReportData* data, int row)
{
    const auto f = filters_.constFind(&band);
    if (f == filters_.constEnd())
        return true;
    const QString key = band.dataset.toLower();
    const auto saved = active_.value(key, {nullptr, -1});
    if (data)
        active_.insert(key, {data, row});
    const bool ok = test(*f);
    if (saved.first)
        active_.insert(key, saved);
    else if (data)
        active_.remove(key);
    return ok;
}

// Whether any detail of the row has a row to print: a master row without prints only when its band
// asks to.
bool Engine::detailsHaveRows(const Block& block, ReportData* data, int row)
{
    const QString key = block.data->dataset.toLower();
    if (data)
        active_.insert(key, {data, row});
    bool any = false;
    for (const Block& d : block.details) {
        ReportData* dd = nullptr;
        const int n = rowsOf(*d.data, data, row, &dd);
        for (int i = 0; i < n && !any; ++i) {
            countRow();
            any = passes(*d.data, dd, i);
        }
        if (any)
            break;
    }
    if (data)
        active_.remove(key);
    return any;
}

// The rows of a data band under its master's row, with its header, groups, details and footer.
void Engine::printBlock(const Block& block, ReportData* master, int masterRow)
{
    ReportData* data = nullptr;
    const int rows = rowsOf(*block.data, master, masterRow, &data);
    if (rows <= 0)
        return;
    BlockRun run(block);
    run.data = data;
    run.key = block.data->dataset.toLower();
    run.reprintBase = reprint_.size();
    run.groupValues.resize(block.groups.size());
    run.openGroups.resize(block.groups.size(), nullptr);
    const auto saved = active_.value(run.key, {nullptr, -1});
    line_.push_back(0);
    for (int row = 0; row < rows; ++row) {
        if (!rowPrints(run, row))
            continue;
        ++line_.back();
        const size_t changed = firstChangedGroup(run);
        if (run.anyPrinted)
            closeGroups(run, changed, row);
        if (!run.anyPrinted && block.header) {
            printBand(*block.header);
            if (block.header->reprintOnNewPage)
                reprint_.push_back(block.header);
        }
        openGroups(run, changed);
        printRow(run, row);
    }
    line_.pop_back();
    closeBlock(run);
    if (saved.first)
        active_.insert(run.key, saved);
    else
        active_.remove(run.key);
}

// Whether the row passes the band's filter and, for a master, has details to print; it is the current
// row of its dataset from here on.
bool Engine::rowPrints(BlockRun& run, int row)
{
    const Band& band = *run.block.data;
    countRow();
    readRow(run, row);
    if (!passes(band, run.data, row))
        return false;
    if (!band.printIfDetailEmpty && !run.block.details.empty() && !detailsHaveRows(run.block, run.data, row))
        return false;
    readRow(run, row);
    return true;
}

void Engine::readRow(const BlockRun& run, int row)
{
    if (run.data)
        active_.insert(run.key, {run.data, row});
}

// The outermost group whose value this row changes (all of them on the first row); the number of groups
// when none changes.
size_t Engine::firstChangedGroup(BlockRun& run)
{
    const std::vector<Group>& groups = run.block.groups;
    size_t changed = groups.size();
    for (size_t g = 0; g < groups.size(); ++g) {
        const QString v = groupValue(*groups[g].header);
        if (!run.anyPrinted || v != run.groupValues[g])
            changed = std::min(changed, g);
        run.groupValues[g] = v;
    }
    return changed;
}

// The footers of the groups from `from` inwards, innermost first; they read the row before `row`.
void Engine::closeGroups(BlockRun& run, size_t from, int row)
{
    const std::vector<Group>& groups = run.block.groups;
    if (from >= groups.size())
        return;
    flushColumns(run);
    readRow(run, run.previous);
    for (size_t g = groups.size(); g-- > from;)
        if (groups[g].footer)
            printBand(*groups[g].footer);
    readRow(run, row);
}

// The headers of the groups from `from` inwards, and the ones to print again at the top of a new page.
void Engine::openGroups(BlockRun& run, size_t from)
{
    const std::vector<Group>& groups = run.block.groups;
    if (from >= groups.size())
        return;
    for (size_t g = from; g < groups.size(); ++g) {
        flushColumns(run);
        const Band& header = *groups[g].header;
        printBand(header);
        run.openGroups[g] = header.reprintOnNewPage ? &header : nullptr;
    }
    const Band* dataHeader = run.block.header;
    reprint_.resize(run.reprintBase + (dataHeader && dataHeader->reprintOnNewPage ? 1 : 0));
    for (const Band* h : run.openGroups)
        if (h)
            reprint_.push_back(h);
}

// The row itself, side by side with the next ones when the band has columns, then its details, then the
// footer when it follows each row.
void Engine::printRow(BlockRun& run, int row)
{
    const Band& band = *run.block.data;
    if (band.columns > 1) {
        printInColumn(band, run.column, run.columnLineTop, run.columnLineHeight);
        if (++run.column >= band.columns)
            flushColumns(run);
    } else {
        printBand(band, run.anyPrinted || !empty_);
    }
    run.anyPrinted = true;
    run.previous = row;
    accumulate(band, run.data, row);
    if (!run.block.details.empty())
        flushColumns(run);
    for (const Block& detail : run.block.details)
        printBlock(detail, run.data, row);
    if (band.footerAfterEach && run.block.footer) {
        flushColumns(run);
        printBand(*run.block.footer);
    }
}

// Ends a row of bands side by side: what follows goes under its tallest.
void Engine::flushColumns(BlockRun& run)
{
    if (run.column == 0)
        return;
    y_ = run.columnLineTop + run.columnLineHeight;
    run.column = 0;
    run.columnLineHeight = 0;
}

// After the last row: the open groups' footers and the band's footer, reading the last row printed.
void Engine::closeBlock(BlockRun& run)
{
    flushColumns(run);
    if (run.anyPrinted) {
        if (run.previous >= 0)
            readRow(run, run.previous);
        const std::vector<Group>& groups = run.block.groups;
        for (size_t g = groups.size(); g-- > 0;)
            if (groups[g].footer)
                printBand(*groups[g].footer);
        reprint_.resize(run.reprintBase);
        if (run.block.footer && !run.block.data->footerAfterEach)
            printBand(*run.block.footer);
    }
    reprint_.resize(run.reprintBase);
}

QString Engine::groupValue(const Band& header)
{
    const auto e = groups_.constFind(&header);
    if (e == groups_.constEnd())
        return {};
    return zv::data::Formats::plainText(operandValue(*e->single()));
}

// One row of a band printed side by side: rows go across, then down.
void Engine::printInColumn(const Band& band, int column, double& lineTop, double& lineHeight)
{
    if (!band.visible)
        return;
    double height = 0;
    std::vector<PreparedItem> items = build(band, band.objects, height);
    if (column == 0) {
        if (!empty_ && y_ + height > bottom_ + 0.01) {
            nextColumnOrPage();
            items = build(band, band.objects, height);
        }
        lineTop = y_;
    }
    const double x = left() + columnX() + column * (band.columnWidth + band.columnGap);
    for (PreparedItem& it : items) {
        it.rect.translate(x, lineTop);
        push(std::move(it));
    }
    lineHeight = std::max(lineHeight, height);
    empty_ = false;
    resetAfter(band);
}

} // namespace zv::report
