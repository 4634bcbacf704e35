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

// Every filter and condition is read before anything prints: one outside the subset stops the
// report, naming them all, instead of printing rows it should not.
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
        auto objects = [&](const std::vector<ReportObject>& list) {
            for (const ReportObject& o : list)
                for (const Highlight& h : o.highlights) {
                    if (auto e = compile(h.condition, o.name, QStringLiteral("la condición de resaltado de"),
                                         false))
                        highlights_[&o].push_back({&h, std::move(*e)});
                }
        };
        objects(page.objects);
        for (const Band& b : page.bands) {
            if (!b.filter.isEmpty() && b.kind == BandKind::Data)
                if (auto e = compile(b.filter, b.name, QStringLiteral("el filtro de la banda"), false))
                    filters_.insert(&b, std::move(*e));
            if (b.kind == BandKind::GroupHeader)
                if (auto e = compile(b.condition, b.name, QStringLiteral("la condición del grupo"), true))
                    groups_.insert(&b, std::move(*e));
            objects(b.objects);
        }
    }
    if (!problems.isEmpty()) {
        const QString text =
            QStringLiteral(
                "La plantilla de reporte \"%1\" tiene filtros o condiciones que el motor no evalúa, "
                "así que no se imprime (imprimiría filas o textos que no van):\n%2")
                .arg(r_.fileName_, problems.join(u'\n'));
        zv::log::warning(text);
        throw EReportError(text);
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

void Engine::printBlock(const Block& block, ReportData* master, int masterRow)
{
    const Band& band = *block.data;
    ReportData* data = nullptr;
    const int rows = rowsOf(band, master, masterRow, &data);
    if (rows <= 0)
        return;
    const QString key = band.dataset.toLower();
    const auto saved = active_.value(key, {nullptr, -1});
    const size_t reprintBase = reprint_.size();
    std::vector<QString> groupValues(block.groups.size());
    std::vector<const Band*> openGroups(block.groups.size(), nullptr);
    bool anyPrinted = false;
    int previous = -1;
    line_.push_back(0);
    int column = 0;
    double columnLineTop = 0, columnLineHeight = 0;
    auto flushColumns = [&] {
        if (column > 0) {
            y_ = columnLineTop + columnLineHeight;
            column = 0;
            columnLineHeight = 0;
        }
    };
    for (int row = 0; row < rows; ++row) {
        countRow();
        if (data)
            active_.insert(key, {data, row});
        if (!passes(band, data, row))
            continue;
        if (!band.printIfDetailEmpty && !block.details.empty() && !detailsHaveRows(block, data, row))
            continue;
        if (data)
            active_.insert(key, {data, row});
        ++line_.back();
        size_t changed = block.groups.size();
        for (size_t g = 0; g < block.groups.size(); ++g) {
            const QString v = groupValue(*block.groups[g].header);
            if (!anyPrinted || v != groupValues[g])
                changed = std::min(changed, g);
            groupValues[g] = v;
        }
        if (anyPrinted && changed < block.groups.size()) {
            flushColumns();
            // The footers belong to the rows before this one.
            if (data)
                active_.insert(key, {data, previous});
            for (size_t g = block.groups.size(); g-- > changed;)
                if (block.groups[g].footer)
                    printBand(*block.groups[g].footer);
            if (data)
                active_.insert(key, {data, row});
        }
        if (!anyPrinted && block.header) {
            printBand(*block.header);
            if (block.header->reprintOnNewPage)
                reprint_.push_back(block.header);
        }
        for (size_t g = changed; g < block.groups.size(); ++g) {
            flushColumns();
            const Band& header = *block.groups[g].header;
            printBand(header);
            openGroups[g] = header.reprintOnNewPage ? &header : nullptr;
        }
        if (changed < block.groups.size()) {
            reprint_.resize(reprintBase + (block.header && block.header->reprintOnNewPage ? 1 : 0));
            for (const Band* h : openGroups)
                if (h)
                    reprint_.push_back(h);
        }
        if (band.columns > 1) {
            printInColumn(band, column, columnLineTop, columnLineHeight);
            if (++column >= band.columns)
                flushColumns();
        } else {
            printBand(band, anyPrinted || !empty_);
        }
        anyPrinted = true;
        previous = row;
        accumulate(band, data, row);
        if (!block.details.empty())
            flushColumns();
        for (const Block& detail : block.details)
            printBlock(detail, data, row);
    }
    flushColumns();
    line_.pop_back();
    if (anyPrinted) {
        if (data && previous >= 0)
            active_.insert(key, {data, previous});
        for (size_t g = block.groups.size(); g-- > 0;)
            if (block.groups[g].footer)
                printBand(*block.groups[g].footer);
        reprint_.resize(reprintBase);
        if (block.footer)
            printBand(*block.footer);
    }
    reprint_.resize(reprintBase);
    if (saved.first)
        active_.insert(key, saved);
    else
        active_.remove(key);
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
