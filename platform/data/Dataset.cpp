// A dataset's statement and parameters, its fields by name, its state and notifications, and its master link.
#include "platform/data/Dataset.h"
#include "platform/data/DatasetInternal.h"

#include <QRegularExpression>
#include <algorithm>

namespace zv::data {

using detail::Group;
using detail::placeholders;
using detail::Row;
using detail::RowStatus;

namespace {

// The empty list rows() returns a reference to when there is no current group.
const std::vector<Row*> kNoRows;

} // namespace

namespace detail {

// Named placeholders of a statement, outside its quoted literals, in order of first use.
QStringList placeholders(const QString& sql)
{
    QStringList out;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside a quoted literal everything is skipped until the same quote character returns; a
        // doubled quote closes and reopens, so the literal stays skipped.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        // A colon counts only before a letter or underscore and not after another colon, so a "::"
        // pair yields no name. Example: "a = :id or b = :ID and c::int" gives just ["id"], since
        // names already seen are matched case-insensitively.
        if (c == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_') &&
            (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString n = sql.mid(i + 1, j - i - 1);
            bool seen = false;
            for (const auto& o : out)
                seen |= o.compare(n, Qt::CaseInsensitive) == 0;
            if (!seen)
                out << n;
            // Jumps to the name's last character so the loop's increment resumes right after it.
            i = j - 1;
        }
    }
    return out;
}

} // namespace detail

// -------------------------------------------------------------------------------------------- Dataset

Dataset::Dataset(const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
}

Dataset::~Dataset()
{
    // Unlinks both ways, so neither the master nor any detail keeps a pointer to this object.
    if (master_) {
        auto& d = master_->details_;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    for (Dataset* d : details_)
        d->master_ = nullptr;
}

void Dataset::setSql(const QStringList& lines)
{
    sql_ = lines;
}

void Dataset::addSqlLine(const QString& line)
{
    sql_ << line;
}

Param& Dataset::addParam(const QString& name, ParamType type, int size)
{
    // Declaring a name again, in any letter case, changes its type and size but keeps its value.
    if (Param* p = findParam(name)) {
        p->type = type;
        p->size = size;
        return *p;
    }
    params_.push_back(Param{name, type, size, {}});
    return params_.back();
}

Param* Dataset::findParam(const QString& name)
{
    for (auto& p : params_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param& Dataset::param(const QString& name)
{
    if (Param* p = findParam(name))
        return *p;
    // A placeholder present in the SQL but never declared is created on demand as Int64.
    for (const QString& n : placeholders(sqlText()))
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return addParam(n, ParamType::Int64);
    throw EDatasetError(QStringLiteral("No se encontró el parámetro %1 en %2").arg(name, this->name()));
}

Param& Dataset::paramAt(int index)
{
    const QStringList names = placeholders(sqlText());
    // Positions follow the placeholders' first use in the current SQL; the message gives the
    // number 1-based.
    if (index < 0 || index >= names.size())
        throw EDatasetError(QStringLiteral("%1 no tiene el parámetro número %2").arg(name()).arg(index + 1));
    return param(names[index]);
}

Field& Dataset::addField(const QString& name, FieldType type, int size)
{
    // Fields can only be declared while closed, and names are unique regardless of case.
    if (active())
        throw EDatasetError(
            QStringLiteral("No se pueden declarar campos en %1 mientras está abierto").arg(this->name()));
    if (findField(name))
        throw EDatasetError(QStringLiteral("El campo %1 ya existe en %2").arg(name, this->name()));
    fieldsDeclared_ = true;
    // A field's index is its position in fields_, and the lower-case name map points to that
    // position.
    fields_.push_back(std::make_unique<Field>(*this, int(fields_.size()), name, type, size));
    fieldIndex_.insert(name.toLower(), int(fields_.size()) - 1);
    return *fields_.back();
}

Field* Dataset::findField(const QString& name) const
{
    const auto it = fieldIndex_.constFind(name.toLower());
    return it == fieldIndex_.cend() ? nullptr : fields_[*it].get();
}

Field& Dataset::field(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    throw EDatasetError(QStringLiteral("No se encontró el campo %1 en %2").arg(name, this->name()));
}

Field* Dataset::keyField() const
{
    // A declared key wins; failing that, the first auto-increment field; otherwise null.
    for (const auto& f : fields_)
        if (f->isKey())
            return f.get();
    for (const auto& f : fields_)
        if (f->autoIncrement())
            return f.get();
    return nullptr;
}

QString Dataset::updateTable() const
{
    if (!updateTable_.isEmpty())
        return updateTable_;
    // The table after the first FROM.
    static const QRegularExpression from(QStringLiteral(R"(\bfrom\s+([A-Za-z0-9_\.\[\]"]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(sqlText());
    return m.hasMatch() ? m.captured(1) : QString();
}

const std::vector<Row*>& Dataset::rows() const
{
    return view_ ? view_->visible : kNoRows;
}

void Dataset::requireActive() const
{
    if (!active())
        throw EDatasetError(QStringLiteral("El conjunto de datos %1 no está abierto").arg(name()));
}

void Dataset::requireEditing(const Field& f) const
{
    // Needs both an editing state and a current row.
    if (!isEditing() || !currentRow())
        throw EDatasetError(
            QStringLiteral("El conjunto de datos %1 no está en edición; no se puede asignar %2")
                .arg(name(), f.displayLabel()));
}

void Dataset::fieldChanged(Field& f)
{
    notifyRow(cur_);
    if (f.onChange) {
        // Calls a copy, so a handler that assigns onChange while running does not destroy itself
        // mid-call.
        auto h = f.onChange; // the handler may detach itself
        h(f);
    }
}

void Dataset::setState(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    // While controls are disabled the change is only recorded; enableControls later emits
    // stateChanged with the reset.
    if (controlsDisabled_ == 0)
        emit stateChanged();
    else
        resetWhileDisabled_ = true;
}

void Dataset::notifyReset()
{
    // Every notify helper only marks a pending reset while disabled, so the separate signals are
    // collapsed into one full reset.
    if (controlsDisabled_ > 0) {
        resetWhileDisabled_ = true;
        return;
    }
    emit dataReset();
    emit currentChanged(currentIndex());
}

void Dataset::notifyRow(int index)
{
    if (controlsDisabled_ > 0)
        resetWhileDisabled_ = true;
    else
        emit rowChanged(index);
}

void Dataset::notifyCurrent()
{
    if (controlsDisabled_ > 0)
        resetWhileDisabled_ = true;
    else
        emit currentChanged(currentIndex());
}

void Dataset::enableControls()
{
    // Disables nest as a count. Only the enable that brings it to zero emits, and only if
    // something was suppressed; an enable at zero does nothing.
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0 && resetWhileDisabled_) {
        resetWhileDisabled_ = false;
        emit dataReset();
        emit stateChanged();
        emit currentChanged(currentIndex());
    }
}

void Dataset::resetStore()
{
    // groups_ and view_ point into groupStore_, and rows into store_, so all of them are cleared
    // together.
    groups_.clear();
    groupStore_.clear();
    store_.clear();
    view_ = nullptr;
    cur_ = 0;
    editRow_ = nullptr;
    editBackup_.clear();
}

QString Dataset::groupKeyOf(const std::vector<QVariant>& values) const
{
    if (values.size() == 1) {
        const QVariant& v = values[0];
        // A single integer key is its number text; a null becomes a fixed marker instead of its
        // text.
        if (v.typeId() == QMetaType::LongLong)
            return QString::number(v.toLongLong());
        return v.isNull() ? QStringLiteral("\x1e") : v.toString();
    }
    QString k;
    // Each value is followed by a separator, so ("a", "bc") and ("ab", "c") give different keys.
    for (const auto& v : values) {
        k += v.isNull() ? QStringLiteral("\x1e") : v.toString();
        k += u'\x1f';
    }
    return k;
}

std::vector<QVariant> Dataset::masterValues() const
{
    std::vector<QVariant> out;
    out.reserve(links_.size());
    // Needs a master; field() throws when the master lacks a linked field.
    for (const auto& l : links_)
        out.push_back(master_->field(l.masterField).value());
    return out;
}

void Dataset::setMaster(Dataset* master, const std::vector<MasterLink>& links)
{
    // Leaves the old master's detail list before joining the new one, so a dataset is never listed
    // twice.
    if (master_) {
        auto& d = master_->details_;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    master_ = master;
    links_ = links;
    for (auto& l : links_) {
        if (l.masterField.isEmpty())
            l.masterField = l.param;
        if (l.detailField.isEmpty())
            l.detailField = l.param;
    }
    linkDetailFields_.clear();
    // Detail field indexes are resolved now, so the detail's fields must already be declared; a
    // missing one is stored as -1 and reads as null when groups are rekeyed.
    for (const auto& l : links_)
        linkDetailFields_.push_back(findField(l.detailField) ? field(l.detailField).index() : -1);
    if (master_)
        master_->details_.push_back(this);
}

void Dataset::rebuildGroups()
{
    if (!master_)
        return;
    QHash<QString, Group*> rebuilt;
    rebuilt.reserve(groups_.size());
    for (auto it = groups_.cbegin(); it != groups_.cend(); ++it) {
        Group* g = it.value();
        QString key = it.key();
        // A group is rekeyed from its first row's current link values and every row's groupKey
        // follows. Example: a link field edited from 7 to 9 moves the group under key "9". An
        // empty group keeps its old key.
        if (!g->all.empty()) {
            std::vector<QVariant> vals;
            for (int fi : linkDetailFields_)
                vals.push_back(fi >= 0 ? g->all.front()->values[fi] : QVariant());
            key = groupKeyOf(vals);
            if (key != it.key())
                for (Row* r : g->all)
                    r->groupKey = key;
        }
        rebuilt.insert(key, g);
    }
    groups_ = std::move(rebuilt);
}

} // namespace zv::data
