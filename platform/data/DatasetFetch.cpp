// A dataset's rows read from the server (open, refresh, a detail following its master) and its cursor over
// them.
#include "platform/data/Dataset.h"
#include "platform/data/DatasetInternal.h"
#include "platform/data/VariantKinds.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace zv::data {

using detail::currencyOf;
using detail::Group;
using detail::isProvisional;
using detail::normalizeGuid;
using detail::parseDbDateTime;
using detail::placeholders;
using detail::roundToScale;
using detail::Row;
using detail::RowStatus;

namespace {

FieldType typeFromMeta(int id)
{
    // Any integer width maps to Int64, both date types map to DateTime, and any type not listed
    // maps to String.
    if (isInteger(QMetaType(id)))
        return FieldType::Int64;
    switch (id) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::DateTime;
    default:
        return FieldType::String;
    }
}

} // namespace

void Dataset::bindFields(const PreparedStatement& q)
{
    const QSqlRecord rec = q.record();
    // Fields come from the result's columns only when none were declared. After that, each field
    // is mapped to its column by name, and a field missing from the result throws.
    if (!fieldsDeclared_ && fields_.empty()) {
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField f = rec.field(i);
            const FieldType t = typeFromMeta(f.metaType().id());
            fields_.push_back(std::make_unique<Field>(*this, i, f.name(), t, 0));
            // A column nobody declared has no known length: it takes any text, not a declared
            // field's default.
            if (t == FieldType::String)
                fields_.back()->size_ = 0;
            // The name is stored lowercased, so lookups can ignore case.
            fieldIndex_.insert(f.name().toLower(), i);
        }
    }
    columnOf_.assign(fields_.size(), -1);
    for (size_t i = 0; i < fields_.size(); ++i) {
        const int c = rec.indexOf(fields_[i]->name());
        if (c < 0)
            throw EDatasetError(
                QStringLiteral("El campo %1 no está en el resultado de %2").arg(fields_[i]->name(), name()));
        columnOf_[i] = c;
    }
}

// A value as the server gave it, in the field's storage form: what a fetch keeps in the cache.
QVariant Dataset::readValue(const Field& f, QVariant v)
{
    // Converts each server value into the storage type of its field, so cached cells compare and
    // sum the same way however the driver returned them.
    switch (f.type()) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        return v.typeId() == QMetaType::LongLong ? v : QVariant(v.toLongLong());
    case FieldType::String:
        // Text longer than a declared size is cut to that size; a size of 0 keeps the whole text.
        if (f.size() > 0 && v.typeId() == QMetaType::QString && v.toString().size() > f.size())
            return v.toString().left(f.size());
        return v;
    case FieldType::Currency:
    case FieldType::Decimal: {
        Currency c;
        // Integers convert exactly, text is parsed as an exact amount with a fallback through
        // double, and any other value goes through double. Decimal amounts are then rounded to the
        // field's scale.
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            c = Currency::fromInt(v.toLongLong());
        else if (v.typeId() == QMetaType::QString)
            c = Currency::tryFromText(v.toString(), c) ? c : Currency::fromDouble(v.toDouble());
        else
            c = Currency::fromDouble(v.toDouble());
        if (f.type() == FieldType::Decimal)
            c = roundToScale(c, f.scale());
        return QVariant::fromValue(c);
    }
    case FieldType::Float:
        return v.typeId() == QMetaType::Double ? v : QVariant(v.toDouble());
    case FieldType::Boolean:
        // Text reads as true only for "1" or a case-insensitive "true"; any other text is false.
        return v.typeId() == QMetaType::QString
                   ? QVariant(v.toString() == u"1" ||
                              v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                   : QVariant(v.toBool());
    case FieldType::DateTime:
        return v.typeId() == QMetaType::QString ? QVariant(parseDbDateTime(v.toString()))
                                                : QVariant(v.toDateTime());
    case FieldType::Guid:
        return normalizeGuid(v.toString());
    case FieldType::Memo:
        return v.typeId() == QMetaType::QString ? v : QVariant(v.toString());
    case FieldType::Blob:
        return v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toByteArray());
    }
    return v;
}

// Takes the server's current values, given as field index and value pairs, into the row. A field
// the user changed, meaning it differs from what was read, keeps the user's value; every other
// field takes the server's. Example: read 10, edited to 12, server now 15 leaves the value 12 and
// the original 15; an unedited field becomes 15 in both.
void Dataset::rebaseRow(Row* r, const std::vector<std::pair<int, QVariant>>& now)
{
    if (!r->original)
        r->original = std::make_unique<std::vector<QVariant>>(r->values);
    std::vector<QVariant>& read = *r->original;
    for (const auto& [i, v] : now) {
        const bool mine = r->status == RowStatus::Modified &&
                          !sameValue(*fields_[size_t(i)], read[size_t(i)], r->values[size_t(i)]);
        if (!mine)
            r->values[size_t(i)] = v;
        read[size_t(i)] = v;
    }
    // Values may have changed, so every group's sums are rebuilt.
    for (auto& g : groupStore_)
        recomputeSums(*g);
}

void Dataset::fetchInto(Group& g, const std::vector<QVariant>& masterVals)
{
    if (!conn_)
        return;
    conn_->ensureOpen();
    // The statement text is prepared again only when the SQL or the dialect's engine has changed
    // since the last preparation.
    if (statementEngine_ != conn_->dialect().engine() || statementFrom_ != sql_) {
        statement_ = conn_->dialect().prepare(sqlText());
        statementPlaceholders_ = placeholders(statement_);
        statementFrom_ = sql_;
        statementEngine_ = conn_->dialect().engine();
    }
    const QString& sql = statement_;
    // The query object is rebuilt when the statement text changes or the connection is a different
    // one; clearing columnOf_ makes bindFields run after the next exec.
    if (!query_ || preparedSql_ != sql || !query_->belongsTo(*conn_)) {
        query_.reset();
        try {
            query_ = std::make_unique<PreparedStatement>(*conn_, sql);
        } catch (const EDatabaseError& e) {
            conn_->throwIfLost(e.message());
            throw EDatasetError(QStringLiteral("Error en la consulta de %1: %2").arg(name(), e.message()));
        }
        preparedSql_ = sql;
        columnOf_.clear();
    }
    PreparedStatement& q = *query_;
    // A placeholder that names a link parameter, matched case-insensitively, takes the master's
    // value; any other placeholder takes the dataset parameter of that name. Currency values are
    // bound as their text form.
    for (const QString& ph : statementPlaceholders_) {
        QVariant v;
        bool linked = false;
        for (size_t i = 0; i < links_.size() && i < masterVals.size(); ++i) {
            if (links_[i].param.compare(ph, Qt::CaseInsensitive) == 0) {
                v = masterVals[i];
                linked = true;
            }
        }
        if (!linked)
            v = param(ph).value;
        if (v.userType() == qMetaTypeId<Currency>())
            v = v.value<Currency>().toString();
        q.bind(ph, conn_->dialect().toDb(v));
    }
    // A failed exec drops the query, so the next fetch prepares it again; throwIfLost sees the
    // reason before the dataset error is thrown.
    if (!q.exec()) {
        const QString reason = q.errorText();
        query_.reset();
        conn_->throwIfLost(reason);
        throw EDatasetError(QStringLiteral("Error al abrir %1: %2").arg(name(), reason));
    }
    if (columnOf_.empty())
        bindFields(q);
    const QString key = master_ ? groupKeyOf(masterVals) : QString();
    const size_t n = fields_.size();
    std::vector<const Field*> fs;
    for (const auto& f : fields_)
        fs.push_back(f.get());
    while (q.next()) {
        auto row = std::make_unique<Row>();
        row->values.resize(n);
        for (size_t i = 0; i < n; ++i) {
            QVariant v = q.value(columnOf_[i]);
            if (!v.isNull())
                row->values[i] = readValue(*fs[i], std::move(v));
        }
        // The filter reads the candidate row through probe_ before the row joins the store; probe_
        // is cleared even when the filter throws.
        if (filter) {
            probe_ = row.get();
            bool keep = true;
            try {
                keep = filter(*this);
            } catch (...) {
                probe_ = nullptr;
                throw;
            }
            probe_ = nullptr;
            if (!keep)
                continue;
        }
        // Every row read in one call gets the same group key, taken from the master values passed
        // in.
        row->groupKey = key;
        g.all.push_back(row.get());
        g.visible.push_back(row.get());
        store_.push_back(std::move(row));
    }
    q.finish();
    recomputeSums(g);
}

void Dataset::open()
{
    if (active())
        return;
    // A detail follows its master's row; while the master is closed it opens on its own parameters,
    // as a caller that sets them expects.
    if (master_ && master_->active()) {
        // While its master is active, a detail opens by following the master's current row instead
        // of running its own query unbound.
        state_ = State::Browse;
        followMaster();
        emit stateChanged();
        return;
    }
    // A fresh store with one group is read. On failure, the store is reset again, so nothing
    // half-read survives and the dataset stays closed.
    resetStore();
    auto g = std::make_unique<Group>();
    Group* gp = g.get();
    groupStore_.push_back(std::move(g));
    groups_.insert(QString(), gp);
    try {
        if (conn_ && !sql_.isEmpty())
            fetchInto(*gp, {});
        else
            recomputeSums(*gp);
    } catch (...) {
        resetStore();
        throw;
    }
    view_ = gp;
    cur_ = 0;
    bof_ = true;
    eof_ = isEmpty();
    state_ = State::Browse;
    emit stateChanged();
    notifyReset();
    scrolled();
}

// Loads rows from memory with no server involved. Each row is padded or cut to the field count,
// and an inactive dataset becomes active.
void Dataset::replaceRows(std::vector<std::vector<QVariant>>&& rows)
{
    if (isEditing())
        cancel();
    resetStore();
    auto g = std::make_unique<Group>();
    view_ = g.get();
    groups_.insert(QString(), view_);
    groupStore_.push_back(std::move(g));
    for (auto& values : rows) {
        auto r = std::make_unique<Row>();
        r->values = std::move(values);
        r->values.resize(fields_.size());
        view_->all.push_back(r.get());
        view_->visible.push_back(r.get());
        store_.push_back(std::move(r));
    }
    recomputeSums(*view_);
    cur_ = 0;
    bof_ = true;
    eof_ = isEmpty();
    if (state_ == State::Inactive) {
        state_ = State::Browse;
        emit stateChanged();
    }
    notifyReset();
    scrolled();
}

void Dataset::close()
{
    if (!active())
        return;
    // Details close first; dropping the query and its SQL makes the next open prepare the
    // statement again.
    for (Dataset* d : details_)
        d->close();
    resetStore();
    query_.reset();
    preparedSql_.clear();
    eof_ = bof_ = true;
    state_ = State::Inactive;
    emit stateChanged();
    notifyReset();
}

void Dataset::refresh()
{
    requireActive();
    checkBrowseMode();
    // Reading again would drop what the user typed: apply or cancel first.
    if (updatesPending())
        throw EDatasetError(
            QStringLiteral("%1 tiene cambios sin guardar; no se puede volver a leer").arg(name()));
    const Field* k = keyField();
    // The current row's key is remembered so the cursor can return to that row after the read.
    const QVariant key = (k && currentRow()) ? currentRow()->values[k->index()] : QVariant();
    if (master_) {
        // Forget this master row's rows so they are read again.
        const QString gk = groupKeyOf(masterValues());
        // Only this master row's group is forgotten; its rows are marked Discarded and its key
        // unmapped, so followMaster has to read them again.
        if (Group* g = groups_.value(gk)) {
            for (Row* r : g->all)
                r->status = RowStatus::Discarded;
            groups_.remove(gk);
        }
        followMaster();
    } else {
        close();
        open();
    }
    if (k && !key.isNull())
        locate(k->name(), key);
}

bool Dataset::refreshRecord()
{
    // Any edit is cancelled first, so the comparison is made against posted values.
    requireActive();
    if (isEditing())
        cancel();
    Row* r = currentRow();
    const Field* k = keyField();
    if (!r)
        return false;
    if (!k)
        throw EDatasetError(
            QStringLiteral("%1 no tiene llave; no se puede volver a leer una fila").arg(name()));
    const int ki = k->index();
    // Uses the key as read from the server when an original exists, since the user may have
    // changed the key field.
    const QVariant key = r->original ? (*r->original)[ki] : r->values[ki];
    // The rows read for the comparison never join the cache.
    Group fresh;
    // fetchInto appends what it reads to store_; soltar truncates store_ back to its prior size,
    // freeing every row this refresh read.
    const size_t before = store_.size();
    const auto soltar = [&] { store_.erase(store_.begin() + std::ptrdiff_t(before), store_.end()); };
    try {
        fetchInto(fresh, master_ ? masterValues() : std::vector<QVariant>{});
    } catch (...) {
        soltar();
        throw;
    }
    const auto it = std::find_if(fresh.all.begin(), fresh.all.end(),
                                 [&](const Row* f) { return sameValue(*k, f->values[ki], key); });
    std::optional<std::vector<QVariant>> values;
    if (it != fresh.all.end())
        values = (*it)->values;
    soltar();
    r->original.reset();
    r->error.clear();
    // When the server still has the row, its values replace the cached ones. When it does not, the
    // row is removed from the view and from the store.
    if (values) {
        r->values = std::move(*values);
        r->status = RowStatus::Unchanged;
        recomputeSums(*view_);
        notifyRow(cur_);
        return true;
    }
    const int at = cur_;
    r->status = RowStatus::Discarded;
    auto& visible = view_->visible;
    visible.erase(visible.begin() + at);
    auto& all = view_->all;
    all.erase(std::remove(all.begin(), all.end(), r), all.end());
    store_.erase(std::remove_if(store_.begin(), store_.end(),
                                [r](const std::unique_ptr<Row>& x) { return x.get() == r; }),
                 store_.end());
    // Clamps the cursor: removing the last of 3 rows at cur_ 2 leaves cur_ at 1.
    if (cur_ >= recordCount())
        cur_ = std::max(0, recordCount() - 1);
    bof_ = eof_ = isEmpty();
    recomputeSums(*view_);
    if (controlsDisabled_ == 0)
        emit rowRemoved(at);
    else
        resetWhileDisabled_ = true;
    notifyCurrent();
    return false;
}

void Dataset::followMaster()
{
    checkBrowseMode();
    // With an inactive master, the detail has no group and shows no rows.
    if (!master_ || !master_->active()) {
        view_ = nullptr;
    } else {
        std::vector<QVariant> mv;
        // An empty master is looked up with null link values.
        const bool masterEmpty = master_->isEmpty();
        if (!masterEmpty)
            mv = masterValues();
        else
            mv.assign(links_.size(), QVariant());
        const QString key = groupKeyOf(mv);
        Group* g = groups_.value(key);
        // With cached updates, each master row's group is kept and reused; without them, the store
        // is reset each time, so only the current master row's rows are held.
        if (!g || !cached_) {
            if (!cached_)
                resetStore();
            auto ng = std::make_unique<Group>();
            g = ng.get();
            groupStore_.push_back(std::move(ng));
            groups_.insert(key, g);
            // An empty master or a provisional link value means the server has no rows for it, so
            // the group starts empty instead of being fetched.
            bool provisional = masterEmpty;
            for (const auto& v : mv)
                provisional |= isProvisional(v);
            if (!provisional && conn_ && !sql_.isEmpty())
                fetchInto(*g, mv);
            else
                recomputeSums(*g);
        }
        view_ = g;
    }
    cur_ = 0;
    bof_ = true;
    eof_ = isEmpty();
    notifyReset();
    scrolled();
}

void Dataset::syncDetails()
{
    // Each active detail follows this dataset's current row; inactive details are skipped.
    for (size_t i = 0; i < details_.size(); ++i) {
        Dataset* d = details_[i];
        if (d->active())
            d->followMaster();
    }
}

void Dataset::scrolled()
{
    // The handler is copied before the call, as elsewhere; details are synced after it runs.
    if (afterScroll) {
        auto h = afterScroll;
        h(*this);
    }
    syncDetails();
}

void Dataset::moveTo(int index)
{
    requireActive();
    checkBrowseMode();
    if (isEmpty()) {
        bof_ = eof_ = true;
        return;
    }
    // The index is clamped: 12 with 10 rows moves to 9, and -3 moves to 0. Notification and detail
    // sync only happen when the row actually changes.
    index = qBound(0, index, recordCount() - 1);
    bof_ = eof_ = false;
    if (index != cur_) {
        cur_ = index;
        notifyCurrent();
        scrolled();
    }
}

void Dataset::first()
{
    moveTo(0);
    // moveTo clears bof_, so first sets it again afterwards.
    bof_ = true;
    eof_ = isEmpty();
}

void Dataset::last()
{
    moveTo(recordCount() - 1);
    // moveTo clears eof_, so last sets it again afterwards.
    eof_ = true;
    bof_ = isEmpty();
}

void Dataset::next()
{
    requireActive();
    checkBrowseMode();
    // At the last row, next only sets eof_ and does not move.
    if (cur_ + 1 < recordCount()) {
        moveTo(cur_ + 1);
    } else {
        eof_ = true;
    }
}

void Dataset::prior()
{
    requireActive();
    checkBrowseMode();
    // At the first row or on an empty dataset, prior only sets bof_.
    if (cur_ > 0 && !isEmpty()) {
        moveTo(cur_ - 1);
    } else {
        bof_ = true;
    }
}

bool Dataset::sameValue(const Field& f, const QVariant& a, const QVariant& b) const
{
    // A null equals only another null.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    switch (f.type()) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        return a.toLongLong() == b.toLongLong();
    case FieldType::Currency:
    case FieldType::Decimal:
        // Amounts compare as Currency, so 1.5 and 1.50 are equal.
        return currencyOf(a) == currencyOf(b);
    case FieldType::Float:
        return a.toDouble() == b.toDouble();
    case FieldType::Boolean:
        return a.toBool() == b.toBool();
    case FieldType::DateTime:
        return a.toDateTime() == b.toDateTime();
    case FieldType::Blob:
        return a.toByteArray() == b.toByteArray();
    default:
        // String, Memo, Guid and any other type compare by their text.
        return a.toString() == b.toString();
    }
}

bool Dataset::locate(const QStringList& names, const QVariantList& values, LocateOptions options)
{
    requireActive();
    checkBrowseMode();
    std::vector<const Field*> fs;
    std::vector<QVariant> want;
    // Text fields keep the wanted value as a string; other fields coerce it to the field's type. A
    // missing value counts as null.
    for (int i = 0; i < names.size(); ++i) {
        const Field& f = field(names[i]);
        fs.push_back(&f);
        const QVariant v = i < values.size() ? values[i] : QVariant();
        const bool text =
            f.type() == FieldType::String || f.type() == FieldType::Memo || f.type() == FieldType::Guid;
        QVariant c;
        try {
            c = text ? QVariant(v.toString()) : f.coerce(v);
        } catch (const EDatasetError&) {
            return false; // a value this field cannot hold matches no row
        }
        want.push_back(c);
    }
    const auto& rs = rows();
    for (size_t r = 0; r < rs.size(); ++r) {
        bool match = true;
        for (size_t i = 0; i < fs.size() && match; ++i) {
            const QVariant& have = rs[r]->values[fs[i]->index()];
            const FieldType t = fs[i]->type();
            // Two non-null text values match by prefix when partialKey is set and by whole text
            // otherwise, with case sensitivity per options. Any other pair is compared with
            // sameValue.
            if ((t == FieldType::String || t == FieldType::Memo || t == FieldType::Guid) && !have.isNull() &&
                !want[i].isNull()) {
                const QString h = have.toString();
                const QString w = want[i].toString();
                const auto cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
                match = options.partialKey ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else {
                match = sameValue(*fs[i], have, want[i]);
            }
        }
        // Moves to the first match in view order.
        if (match) {
            moveTo(int(r));
            return true;
        }
    }
    return false;
}

bool Dataset::bookmarkValid(Bookmark b) const
{
    // A bookmark is a row pointer; it is valid only while that row is among rows(), and a null
    // bookmark is never valid.
    if (!b)
        return false;
    for (const Row* r : rows())
        if (r == b)
            return true;
    return false;
}

void Dataset::gotoBookmark(Bookmark b)
{
    const auto& rs = rows();
    for (size_t i = 0; i < rs.size(); ++i) {
        // Moves to the bookmarked row's current position; a row no longer in rows() throws.
        if (rs[i] == b) {
            moveTo(int(i));
            return;
        }
    }
    throw EDatasetError(QStringLiteral("El registro marcado ya no está en %1").arg(name()));
}

} // namespace zv::data
