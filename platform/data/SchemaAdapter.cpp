#include "platform/data/SchemaAdapter.h"

#include <QSqlDriver>
#include <QSqlError>

namespace zv::data {

using detail::ApplyStatement;
using detail::Row;
using detail::RowStatus;

const QString kChangedByOther =
    QStringLiteral("El registro fue modificado o eliminado por otro usuario; vuelva a abrirlo");

namespace {

QVariant bindable(const Dialect& d, const QVariant& v)
{
    if (v.isNull())
        return v;
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().toString();
    return d.toDb(v);
}

Dialect::Comparison comparisonOf(FieldType t)
{
    switch (t) {
    case FieldType::Currency:
    case FieldType::Decimal:
    case FieldType::Float:
        return Dialect::Comparison::Number;
    case FieldType::DateTime:
        return Dialect::Comparison::Moment;
    case FieldType::Memo:
        return Dialect::Comparison::LongText;
    case FieldType::Blob:
        return Dialect::Comparison::Binary;
    default:
        return Dialect::Comparison::Exact;
    }
}

QString dbMessage(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    QString m = e.databaseText().trimmed();
    if (m.isEmpty())
        m = e.driverText().trimmed();
    return m.isEmpty() ? QStringLiteral("Error desconocido del servidor") : m;
}

} // namespace

void SchemaAdapter::add(Dataset* dataset)
{
    if (std::find(members_.begin(), members_.end(), dataset) == members_.end())
        members_.push_back(dataset);
}

void SchemaAdapter::addReference(Dataset* from, const QString& field, Dataset* to)
{
    from->field(field); // fails early on a misspelt name
    extra_.push_back({from, {field, to}});
}

std::vector<SchemaAdapter::Reference> SchemaAdapter::allReferences() const
{
    std::vector<Reference> out;
    for (Dataset* d : members_) {
        Dataset* m = d->master();
        if (!m || std::find(members_.begin(), members_.end(), m) == members_.end())
            continue;
        for (const auto& l : d->masterLinks()) {
            const Field& mf = m->field(l.masterField);
            if (mf.autoIncrement() && d->findField(l.detailField))
                out.push_back({d, d->field(l.detailField).index(), m});
        }
    }
    for (const auto& e : extra_)
        out.push_back({e.first, e.first->field(e.second.first).index(), e.second.second});
    return out;
}

bool SchemaAdapter::updatesPending() const
{
    for (Dataset* d : members_)
        if (d->updatesPending())
            return true;
    return false;
}

void SchemaAdapter::restore()
{
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it)
        it->row->values[it->field] = it->old;
    undo_.clear();
    rebuild();
}

void SchemaAdapter::rebuild()
{
    for (Dataset* d : members_) {
        d->rebuildGroups();
        d->notifyReset();
    }
}

void SchemaAdapter::undoApply()
{
    restore();
}

void SchemaAdapter::commitUpdates()
{
    undo_.clear();
    for (Dataset* d : members_)
        d->commitUpdates();
}

void SchemaAdapter::cancelUpdates()
{
    if (!undo_.empty())
        restore();
    for (auto it = members_.rbegin(); it != members_.rend(); ++it)
        (*it)->cancelUpdates();
}

// One run of applyUpdates: what each dataset writes, the provisional keys waiting for their
// identity, and the rows that failed.
class SchemaAdapter::Run {
public:
    Run(SchemaAdapter& adapter, int maxErrors);
    // Refuses, before anything is written, an amount the engine's column cannot keep as it is.
    void checkAmounts();
    // DELETE of removed rows, children first.
    void deleteRemovedRows();
    // INSERT of new rows and UPDATE of changed rows, parents first.
    void writeNewAndChangedRows();
    int failures() const { return failures_; }

private:
    struct Plan {
        Dataset* ds;
        Connection* conn;
        QString table;
        Field* key;
        Field* identity;
    };

    void indexProvisionalKeys();
    void planDatasets();
    template <typename Build> ApplyStatement& statement(const Plan& p, const QByteArray& mask, Build build);
    void deleteRow(const Plan& p, Row* r);
    void insertRow(const Plan& p, Row* r);
    void updateRow(const Plan& p, Row* r);
    QVariant readIdentity(ApplyStatement& st);
    void handOnKey(const Plan& p, Row* r, qint64 newKey);
    // Runs a bound UPDATE or DELETE that must touch exactly one row.
    void execOneRow(ApplyStatement& st, Dataset* d, Row* r);
    void fail(Dataset* d, Row* r, const QString& message);
    void failOrLost(ApplyStatement& st, Dataset* d, Row* r);

    SchemaAdapter& sa_;
    const int maxErrors_;
    int failures_ = 0;
    bool stop_ = false;
    std::vector<Reference> refs_;
    std::vector<QHash<qint64, std::vector<Row*>>> refIndex_; // per reference: provisional key -> rows
    std::vector<Plan> plans_;
    std::string maskBuf_;
};

SchemaAdapter::Run::Run(SchemaAdapter& adapter, int maxErrors)
    : sa_(adapter), maxErrors_(maxErrors), refs_(adapter.allReferences())
{
    indexProvisionalKeys();
    planDatasets();
}

void SchemaAdapter::Run::indexProvisionalKeys()
{
    refIndex_.resize(refs_.size());
    for (size_t i = 0; i < refs_.size(); ++i) {
        for (auto& r : refs_[i].from->store_) {
            if (r->status == RowStatus::Discarded)
                continue;
            const QVariant& v = r->values[refs_[i].field];
            if (!v.isNull() && v.toLongLong() < 0)
                refIndex_[i][v.toLongLong()].push_back(r.get());
        }
    }
}

void SchemaAdapter::Run::planDatasets()
{
    for (Dataset* d : sa_.members_) {
        if (!d->updatesPending())
            continue;
        Connection* c = d->connection();
        if (!c)
            throw EDatasetError(
                QStringLiteral("%1 no tiene conexión para aplicar sus cambios").arg(d->name()));
        const QString table = d->updateTable();
        if (table.isEmpty())
            throw EDatasetError(QStringLiteral("%1 no indica la tabla que actualiza").arg(d->name()));
        Field* identity = nullptr;
        for (int i = 0; i < d->fieldCount(); ++i)
            if (d->fieldAt(i).autoIncrement())
                identity = &d->fieldAt(i);
        plans_.push_back({d, c, table, d->keyField(), identity});
    }
}

// A statement the server refused is the row's error; one that failed because the link went takes the
// whole apply with it (the server rolled the transaction back), and the cache is restored for a retry.
void SchemaAdapter::Run::failOrLost(ApplyStatement& st, Dataset* d, Row* r)
{
    const QString message = dbMessage(st.query);
    st.query.finish();
    d->connection()->throwIfLost(message);
    fail(d, r, message);
}

void SchemaAdapter::Run::fail(Dataset* d, Row* r, const QString& message)
{
    r->error = message;
    sa_.errors_ << QStringLiteral("%1: %2").arg(d->name(), message);
    ++failures_;
    stop_ = maxErrors_ >= 0 && failures_ > maxErrors_;
}

// The prepared statement for one shape of row (`mask`: kind and columns), kept per dataset and
// connection; `build` writes its SQL and fills the bind lists.
template <typename Build>
ApplyStatement& SchemaAdapter::Run::statement(const Plan& p, const QByteArray& mask, Build build)
{
    auto& cache = p.ds->applyCache_;
    auto it = cache.find(mask);
    if (it != cache.end() && (*it)->query.driver() == p.conn->database().driver())
        return **it;
    auto st = std::make_shared<ApplyStatement>();
    QString sql = build(*st);
    st->query = QSqlQuery(p.conn->database());
    st->query.setForwardOnly(true);
    if (mask.startsWith('I') && p.identity) {
        const auto plan = p.conn->dialect().identityInsert(sql);
        sql = plan.statement;
        // A driver that hands the identity back itself saves the second statement.
        st->useDriverId =
            !plan.followUp.isEmpty() && p.conn->database().driver()->hasFeature(QSqlDriver::LastInsertId);
        if (!plan.followUp.isEmpty() && !st->useDriverId) {
            st->followUp = QSqlQuery(p.conn->database());
            st->followUp.setForwardOnly(true);
            if (!st->followUp.prepare(plan.followUp))
                throw EDatasetError(QStringLiteral("No se pudo preparar la lectura de la clave de %1: %2")
                                        .arg(p.table, dbMessage(st->followUp)));
            st->hasFollowUp = true;
        }
    } else {
        sql = p.conn->dialect().prepare(sql);
    }
    if (!st->query.prepare(sql)) {
        const QString message = dbMessage(st->query);
        st.reset();
        p.conn->throwIfLost(message);
        throw EDatasetError(QStringLiteral("No se pudo preparar la actualización de %1: %2").arg(p.table, message));
    }
    cache.insert(QByteArray(mask.constData(), mask.size()), st);
    return *st;
}

void SchemaAdapter::Run::execOneRow(ApplyStatement& st, Dataset* d, Row* r)
{
    if (!st.query.exec())
        failOrLost(st, d, r);
    else if (st.query.numRowsAffected() != 1)
        fail(d, r, kChangedByOther);
    st.query.finish();
}

void SchemaAdapter::Run::checkAmounts()
{
    for (const Plan& p : plans_) {
        const Dialect& dia = p.conn->dialect();
        for (const auto& rp : p.ds->store_) {
            const Row* r = rp.get();
            if (r->status != RowStatus::Inserted && r->status != RowStatus::Modified)
                continue;
            for (int i = 0; i < p.ds->fieldCount(); ++i) {
                const Field& f = p.ds->fieldAt(i);
                const QVariant& v = r->values[size_t(i)];
                if ((f.type() != FieldType::Currency && f.type() != FieldType::Decimal) || !f.inUpdate() ||
                    v.isNull() || v.userType() != qMetaTypeId<Currency>())
                    continue;
                if (r->original && p.ds->sameValue(f, (*r->original)[size_t(i)], v))
                    continue;
                const Currency c = v.value<Currency>();
                if (!dia.holdsExactly(c))
                    fail(p.ds, const_cast<Row*>(r),
                         QStringLiteral("La base de datos no puede guardar exactamente el importe %1 de %2")
                             .arg(c.toString(), f.displayLabel()));
            }
        }
    }
    if (failures_ > 0)
        stop_ = true;
}

void SchemaAdapter::Run::deleteRemovedRows()
{
    for (auto pit = plans_.rbegin(); pit != plans_.rend() && !stop_; ++pit) {
        Dataset* d = pit->ds;
        for (size_t ri = 0; ri < d->store_.size() && !stop_; ++ri) {
            Row* r = d->store_[ri].get();
            if (r->status == RowStatus::Deleted)
                deleteRow(*pit, r);
        }
    }
}

void SchemaAdapter::Run::writeNewAndChangedRows()
{
    for (size_t pi = 0; pi < plans_.size() && !stop_; ++pi) {
        const Plan& p = plans_[pi];
        for (size_t ri = 0; ri < p.ds->store_.size() && !stop_; ++ri) {
            Row* r = p.ds->store_[ri].get();
            if (r->status == RowStatus::Inserted)
                insertRow(p, r);
            else if (r->status == RowStatus::Modified)
                updateRow(p, r);
        }
    }
}

void SchemaAdapter::Run::deleteRow(const Plan& p, Row* r)
{
    if (!p.key)
        throw EDatasetError(QStringLiteral("%1 no tiene campo clave para eliminar").arg(p.ds->name()));
    const Dialect& dia = p.conn->dialect();
    ApplyStatement& st = statement(p, QByteArrayLiteral("D"), [&](ApplyStatement&) {
        return QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
            .arg(p.table, dia.quoteIdentifier(p.key->origin()));
    });
    const auto& orig = r->original ? *r->original : r->values;
    st.query.bindValue(0, bindable(dia, orig[p.key->index()]));
    execOneRow(st, p.ds, r);
}

void SchemaAdapter::Run::insertRow(const Plan& p, Row* r)
{
    Dataset* d = p.ds;
    const Dialect& dia = p.conn->dialect();
    const int n = d->fieldCount();
    // The columns written: writable, not the identity, not null (the column's default applies).
    maskBuf_.resize(size_t(n) + 1);
    maskBuf_[0] = 'I';
    for (int i = 0; i < n; ++i) {
        const Field& f = d->fieldAt(i);
        maskBuf_[i + 1] = f.inUpdate() && !f.autoIncrement() && !r->values[i].isNull() ? '1' : '0';
    }
    // Points at the buffer; copied only when a new statement is stored.
    const QByteArray mask = QByteArray::fromRawData(maskBuf_.data(), n + 1);
    ApplyStatement& st = statement(p, mask, [&](ApplyStatement& s) {
        QStringList cols, marks;
        for (int i = 0; i < n; ++i) {
            if (mask[i + 1] != '1')
                continue;
            cols << dia.quoteIdentifier(d->fieldAt(i).origin());
            marks << QStringLiteral("?");
            s.bindFields.push_back(i);
        }
        if (cols.isEmpty())
            return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(p.table);
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(p.table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    });
    for (size_t b = 0; b < st.bindFields.size(); ++b)
        st.query.bindValue(int(b), bindable(dia, r->values[st.bindFields[b]]));
    if (!st.query.exec()) {
        failOrLost(st, d, r);
        return;
    }
    if (!p.identity) {
        st.query.finish();
        return;
    }
    bool ok = false;
    const qint64 newKey = readIdentity(st).toLongLong(&ok);
    if (!ok || newKey <= 0) {
        fail(d, r, QStringLiteral("El servidor no devolvió la clave del registro insertado"));
        return;
    }
    handOnKey(p, r, newKey);
}

QVariant SchemaAdapter::Run::readIdentity(ApplyStatement& st)
{
    QVariant id;
    if (st.useDriverId) {
        id = st.query.lastInsertId();
        st.query.finish();
    } else if (st.hasFollowUp) {
        st.query.finish();
        if (st.followUp.exec() && st.followUp.next())
            id = st.followUp.value(0);
        st.followUp.finish();
    } else {
        if (st.query.next())
            id = st.query.value(0);
        st.query.finish();
    }
    return id;
}

// Puts the identity the server gave into the row and into every row that still holds the
// provisional key, remembering the old values for a retry.
void SchemaAdapter::Run::handOnKey(const Plan& p, Row* r, qint64 newKey)
{
    const int ki = p.identity->index();
    const QVariant old = r->values[ki];
    sa_.undo_.push_back({r, ki, old});
    r->values[ki] = QVariant::fromValue(newKey);
    if (old.isNull() || old.toLongLong() >= 0)
        return;
    for (size_t i = 0; i < refs_.size(); ++i) {
        if (refs_[i].to != p.ds)
            continue;
        const auto hit = refIndex_[i].constFind(old.toLongLong());
        if (hit == refIndex_[i].cend())
            continue;
        for (Row* rr : *hit) {
            if (rr->values[refs_[i].field] != old)
                continue;
            sa_.undo_.push_back({rr, refs_[i].field, rr->values[refs_[i].field]});
            rr->values[refs_[i].field] = QVariant::fromValue(newKey);
        }
    }
}

void SchemaAdapter::Run::updateRow(const Plan& p, Row* r)
{
    Dataset* d = p.ds;
    if (!p.key)
        throw EDatasetError(QStringLiteral("%1 no tiene campo clave para actualizar").arg(d->name()));
    const Dialect& dia = p.conn->dialect();
    const int n = d->fieldCount();
    const auto& orig = *r->original;
    // Per column: '0' unchanged, '2' changed from null, '3' changed from the value it was read with.
    maskBuf_.assign(size_t(n) + 1, '0');
    maskBuf_[0] = 'U';
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const Field& f = d->fieldAt(i);
        if (!f.inUpdate() || f.autoIncrement() || d->sameValue(f, orig[i], r->values[i]))
            continue;
        any = true;
        maskBuf_[i + 1] = orig[i].isNull() ? '2' : '3';
    }
    if (!any)
        return;
    const QByteArray mask = QByteArray::fromRawData(maskBuf_.data(), n + 1);
    ApplyStatement& st = statement(p, mask, [&](ApplyStatement& s) {
        QStringList sets, where;
        where << dia.quoteIdentifier(p.key->origin()) + QStringLiteral(" = ?");
        for (int i = 0; i < n; ++i) {
            if (mask[i + 1] == '0')
                continue;
            const Field& f = d->fieldAt(i);
            const QString col = dia.quoteIdentifier(f.origin());
            sets << col + QStringLiteral(" = ?");
            s.bindFields.push_back(i);
            if (mask[i + 1] == '2') {
                where << col + QStringLiteral(" IS NULL");
            } else if (mask[i + 1] == '3') {
                where << dia.stillHolds(col, comparisonOf(f.type()));
                s.whereOriginals.push_back(i);
            }
        }
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(p.table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    });
    int b = 0;
    for (int fi : st.bindFields)
        st.query.bindValue(b++, bindable(dia, r->values[fi]));
    st.query.bindValue(b++, bindable(dia, orig[p.key->index()]));
    for (int fi : st.whereOriginals)
        st.query.bindValue(b++, bindable(dia, orig[fi]));
    execOneRow(st, d, r);
}

int SchemaAdapter::applyUpdates(int maxErrors)
{
    errors_.clear();
    if (!undo_.empty())
        restore();
    if (members_.empty())
        return 0;
    for (Dataset* d : members_) {
        if (d->isEditing())
            throw EDatasetError(
                QStringLiteral("%1 está en edición; guarde o cancele antes de aplicar").arg(d->name()));
        for (auto& r : d->store_)
            r->error.clear();
    }
    undo_.reserve(64);
    int failures = 0;
    try {
        Run run(*this, maxErrors);
        run.checkAmounts();
        run.deleteRemovedRows();
        run.writeNewAndChangedRows();
        failures = run.failures();
    } catch (...) {
        restore();
        throw;
    }
    // Too many failures: the keys written into the cache go back, so the apply can be retried.
    if (maxErrors >= 0 && failures > maxErrors)
        restore();
    else
        rebuild();
    return failures;
}

} // namespace zv::data
