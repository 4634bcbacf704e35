/*
 * Holds one report's template, variables, datasets and last prepared pages. Both load paths end in
 * install(), which clears the report, takes the template and seeds variables from it, and logs the
 * template's warnings once each. Variables and template objects are found by a linear,
 * case-insensitive scan. prepare() needs a loaded template and hands the report to Engine,
 * dropping the previous pages first.
 */
#include "platform/report/Report.h"

#include "platform/log/Log.h"
#include "platform/report/Export.h"
#include "platform/report/ReportEngine.h"

#include <algorithm>

namespace zv::report {

Report::Report(QObject* parent) : QObject(parent) {}

Report::~Report() = default;

void Report::clear()
{
    fileName_.clear();
    loaded_ = false;
    template_ = Template();
    variables_.clear();
    prepared_.reset();
}

void Report::loadFromFile(const QString& path)
{
    install(readTemplateFile(path), path);
}

void Report::load(const QByteArray& xml, const QString& fileName)
{
    install(readTemplate(xml, fileName), fileName);
}

void Report::install(Template t, const QString& path)
{
    // clear() also drops the variables and prepared pages of any earlier template, but keeps
    // datasets, exports and logged messages.
    clear();
    template_ = std::move(t);
    fileName_ = path;
    loaded_ = true;
    // Template variables start untyped; only setVariable() marks one typed.
    for (const TemplateVariable& v : template_.variables)
        variables_.push_back({v.name, v.value, false});
    for (const QString& w : template_.warnings)
        logOnce(QStringLiteral("%1: %2").arg(path, w));
}

QStringList Report::variableNames() const
{
    QStringList names;
    for (const Variable& v : variables_)
        names << v.name;
    return names;
}

Report::Variable* Report::findVariable(const QString& name)
{
    for (Variable& v : variables_)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

const Report::Variable* Report::findVariable(const QString& name) const
{
    // Shares the single scan of the non-const overload, which only reads.
    return const_cast<Report*>(this)->findVariable(name);
}

bool Report::hasVariable(const QString& name) const
{
    return findVariable(name) != nullptr;
}

QString Report::variable(const QString& name) const
{
    const Variable* v = findVariable(name);
    return v ? v->value : QString();
}

void Report::setVariable(const QString& name, const QString& text)
{
    // Matching ignores case, so setting "empresa" overwrites a template's "Empresa" and keeps the
    // template's spelling; an unknown name is appended instead.
    if (Variable* v = findVariable(name)) {
        v->value = text;
        v->typed = true;
    } else {
        variables_.push_back({name, text, true});
    }
}

ReportObject* Report::findObject(const QString& name)
{
    // Page-level objects are searched before band objects, page by page; the first name match
    // wins.
    for (TemplatePage& p : template_.pages) {
        for (ReportObject& o : p.objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
        for (Band& b : p.bands)
            for (ReportObject& o : b.objects)
                if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &o;
    }
    return nullptr;
}

void Report::loadPicture(ReportObject& picture, const QString& path)
{
    if (picture.kind != ObjectKind::Picture)
        throw EReportError(QStringLiteral("El objeto %1 del reporte no es una imagen").arg(picture.name));
    picture.picture = readPictureFile(path);
    // The program's picture wins over a file or field the template names.
    picture.fileLink.clear();
    picture.dataField.clear();
}

void Report::setDataset(const QString& userName, ReportData* data)
{
    // Keys are lower-cased so "Entregas" and "entregas" share one slot; passing null removes the
    // entry.
    if (data)
        datasets_.insert(userName.toLower(), data);
    else
        datasets_.remove(userName.toLower());
}

ReportData* Report::dataset(const QString& userName) const
{
    return datasets_.value(userName.toLower());
}

void Report::setClock(std::function<QDateTime()> clock)
{
    clock_ = std::move(clock);
}

void Report::setPathResolver(std::function<QString(const QString&)> resolver)
{
    pathResolver_ = std::move(resolver);
}

void Report::prepare(const Progress& progress)
{
    if (!loaded_)
        throw EReportError(QStringLiteral("No se ha cargado una plantilla de reporte"));
    // Reset before running so a throw from Engine leaves no prepared pages.
    prepared_.reset();
    prepared_ = Engine(*this, progress).run();
}

void Report::addExport(ExportFilter* filter)
{
    // Null and already added filters are ignored, so the order of first addition is kept.
    if (filter && std::find(exports_.begin(), exports_.end(), filter) == exports_.end())
        exports_.push_back(filter);
}

void Report::logOnce(const QString& text)
{
    // logged_ is never emptied, so each distinct text is logged at most once for the Report's
    // lifetime.
    if (!logged_.contains(text)) {
        logged_.insert(text);
        zv::log::warning(text);
    }
}

} // namespace zv::report
