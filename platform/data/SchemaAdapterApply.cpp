// One apply of the cached updates: the checks before anything is written, the statements of each
// shape of row, the writes in order, and the rows another user changed or deleted meanwhile.
#include "platform/data/SchemaAdapter.h"

#include <QSet>

namespace zv::data {

using detail::ApplyStatement;
using detail::Row;
using detail::RowStatus;

// Exported: a screen that saves a list tells by it which rows another user changed.
const QString kChangedByOther = QStringLiteral(
    "Otro usuario cambió este registro después de que usted lo leyó. Sus cambios se conservan y se "
    "muestran junto con los datos actuales: revíselos y vuelva a guardar.");

namespace {

const QString kChangedBeforeDelete = QStringLiteral(
    "Otro usuario cambió este registro después de que usted lo leyó, y usted lo eliminó. Si aún desea "
    "eliminarlo con sus datos actuales, vuelva a guardar; si no, cancele sus cambios.");
const QString kDeletedByOther = QStringLiteral(
    "Otro usuario eliminó este registro después de que usted lo leyó; sus cambios en él no se pueden "
    "guardar. Cancele y vuelva a abrir el documento.");
const QString kAlreadyDeleted =
    QStringLiteral("Otro usuario ya había eliminado este registro; vuelva a guardar para terminar.");
const QString kDanglingReference = QStringLiteral(
    "Este registro pertenece a un registro de %1 que se eliminó (clave %2); elimínelo también o "
    "asígnelo a otro.");

QVariant bindable(const Dialect& d, const QVariant& v)
{
    if (v.isNull())
        return v;
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().toString();
    return d.toDb(v);
}

struct Check {
    Dialect::Comparison how;
    int size = 0;
};

// How a column is compared with the value the layer read and normalised.
Check checkOf(const Field& f)
{
    using C = Dialect::Comparison;
    switch (f.type()) {
    case FieldType::Currency:
    case FieldType::Float:
        return {C::Number, 4};
    case FieldType::Decimal:
        return {C::Number, f.scale()};
    case FieldType::DateTime:
        return {C::Moment};
    case FieldType::Memo:
        return {C::LongText};
    case FieldType::Blob:
        return {C::Binary};
    case FieldType::String:
        // A fetch keeps the field's size: that is what the user saw.
        return {C::Text, f.size()};
    case FieldType::Boolean:
        return {C::Flag};
    case FieldType::Guid:
        return {C::Guid};
    default:
        return {C::Exact};
    }
}

// The columns that tell whether a row is still as it was read: every column of the table the
// dataset holds, besides its key (compared on its own) and its identity.
bool checked(const Field& f)
{
    return f.inUpdate() && !f.autoIncrement() && !f.isKey();
}

QString dbMessage(const QString& reason)
{
    const QString m = reason.trimmed();
    return m.isEmpty() ? QStringLiteral("Error desconocido del servidor") : m;
}

} // namespace

// One run of applyUpdates: what each dataset writes, the provisional keys waiting for their
// identity, and the rows that failed.
class SchemaAdapter::Run {
public:
    Run(SchemaAdapter& adapter, int maxErrors);
    // Refuses, before anything is written, an amount the engine's column cannot keep as it is.
    void checkAmounts();
    // Refuses, before anything is written, a row that points at a row deleted in the cache.
    void checkReferences();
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
    void execOneRow(const Plan& p, ApplyStatement& st, Row* r);
    // The row touched nothing: it is read again, and the failure says what happened and what to do.
    void lostRow(const Plan& p, Row* r);
    // The WHERE of an UPDATE or DELETE after the key: every checked column as the row was read.
    // `mask` holds 'n' for a column read as null and 'v' for one read with a value, in field order.
    QStringList stillAsRead(const Plan& p, const QByteArray& mask, std::vector<int>& originals) const;
    // `stop`: the run ends once more rows failed than allowed; a row another user changed does not end
    // it, so that one refusal reports every such row at once.
    void fail(Dataset* d, Row* r, const QString& message, bool stop = true);
    void failOrLost(PreparedStatement& q, Dataset* d, Row* r);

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
void SchemaAdapter::Run::failOrLost(PreparedStatement& q, Dataset* d, Row* r)
{
    const QString message = dbMessage(q.errorText());
    q.finish();
    d->connection()->throwIfLost(message);
    fail(d, r, message);
}

void SchemaAdapter::Run::fail(Dataset* d, Row* r, const QString& message, bool stop)
{
    r->error = message;
    sa_.errors_ << (d->description().isEmpty() ? message
                                               : QStringLiteral("%1: %2").arg(d->description(), message));
    ++failures_;
    if (stop)
        stop_ = maxErrors_ >= 0 && failures_ > maxErrors_;
}

// The prepared statement for one shape of row (`mask`: kind and columns), kept per dataset and
// connection; `build` writes its SQL and fills the bind lists.
template <typename Build>
ApplyStatement& SchemaAdapter::Run::statement(const Plan& p, const QByteArray& mask, Build build)
{
    auto& cache = p.ds->applyCache_;
    auto it = cache.find(mask);
    if (it != cache.end() && (*it)->query->belongsTo(*p.conn))
        return **it;
    auto st = std::make_shared<ApplyStatement>();
    QString sql = build(*st);
    QString followUp;
    if (mask.startsWith('I') && p.identity) {
        const auto plan = p.conn->dialect().identityInsert(sql);
        sql = plan.statement;
        followUp = plan.followUp;
    } else {
        sql = p.conn->dialect().prepare(sql);
    }
    try {
        st->query = std::make_unique<PreparedStatement>(*p.conn, sql);
    } catch (const EDatabaseError& e) {
        const QString message = dbMessage(e.message());
        p.conn->throwIfLost(message);
        throw EDatasetError(
            QStringLiteral("No se pudo preparar la actualización de %1: %2").arg(p.table, message));
    }
    // An engine that hands the identity back itself saves the second statement.
    st->useDriverId = !followUp.isEmpty() && st->query->hasLastInsertId();
    if (!followUp.isEmpty() && !st->useDriverId) {
        try {
            st->followUp = std::make_unique<PreparedStatement>(*p.conn, followUp);
        } catch (const EDatabaseError& e) {
            throw EDatasetError(QStringLiteral("No se pudo preparar la lectura de la clave de %1: %2")
                                    .arg(p.table, dbMessage(e.message())));
        }
        st->hasFollowUp = true;
    }
    cache.insert(QByteArray(mask.constData(), mask.size()), st);
    return *st;
}

void SchemaAdapter::Run::execOneRow(const Plan& p, ApplyStatement& st, Row* r)
{
    if (!st.query->exec()) {
        failOrLost(*st.query, p.ds, r);
        return;
    }
    const int touched = st.query->rowsAffected();
    st.query->finish();
    if (touched != 1)
        lostRow(p, r);
}

void SchemaAdapter::Run::lostRow(const Plan& p, Row* r)
{
    Dataset* d = p.ds;
    const Dialect& dia = p.conn->dialect();
    QStringList cols;
    std::vector<int> fields;
    for (int i = 0; i < d->fieldCount(); ++i) {
        if (checked(d->fieldAt(i))) {
            cols << dia.quoteIdentifier(d->fieldAt(i).origin());
            fields.push_back(i);
        }
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(cols.isEmpty() ? QStringLiteral("1") : cols.join(QStringLiteral(", ")),
                                 p.table, dia.quoteIdentifier(p.key->origin()));
    const auto& orig = r->original ? *r->original : r->values;
    std::unique_ptr<PreparedStatement> read;
    try {
        read = std::make_unique<PreparedStatement>(*p.conn, sql);
    } catch (const EDatabaseError& e) {
        const QString message = dbMessage(e.message());
        d->connection()->throwIfLost(message);
        fail(d, r, message);
        return;
    }
    PreparedStatement& q = *read;
    q.bind(0, bindable(dia, orig[p.key->index()]));
    if (!q.exec()) {
        failOrLost(q, d, r);
        return;
    }
    Conflict c{d, r, !q.next(), {}};
    if (!c.gone)
        for (size_t k = 0; k < fields.size(); ++k) {
            const QVariant v = q.value(int(k));
            c.now.emplace_back(fields[k],
                               v.isNull() ? QVariant() : Dataset::readValue(d->fieldAt(fields[k]), v));
        }
    q.finish();
    const bool deleting = r->status == RowStatus::Deleted;
    fail(d, r,
         c.gone ? (deleting ? kAlreadyDeleted : kDeletedByOther)
                : (deleting ? kChangedBeforeDelete : kChangedByOther),
         false);
    sa_.conflicts_.push_back(std::move(c));
}

QStringList SchemaAdapter::Run::stillAsRead(const Plan& p, const QByteArray& mask,
                                            std::vector<int>& originals) const
{
    const Dialect& dia = p.conn->dialect();
    QStringList where;
    where << dia.quoteIdentifier(p.key->origin()) + QStringLiteral(" = ?");
    for (int i = 0; i < p.ds->fieldCount(); ++i) {
        const char m = mask[i + 1];
        if (m != 'n' && m != 'v' && m != 'N' && m != 'V')
            continue;
        const Field& f = p.ds->fieldAt(i);
        const QString col = dia.quoteIdentifier(f.origin());
        if (m == 'n' || m == 'N') {
            where << col + QStringLiteral(" IS NULL");
        } else {
            const Check c = checkOf(f);
            where << dia.stillHolds(col, c.how, c.size);
            originals.push_back(i);
        }
    }
    return where;
}

void SchemaAdapter::Run::checkReferences()
{
    for (const Reference& ref : refs_) {
        const Field* key = nullptr;
        for (int i = 0; i < ref.to->fieldCount() && !key; ++i)
            if (ref.to->fieldAt(i).autoIncrement())
                key = &ref.to->fieldAt(i);
        if (!key)
            continue;
        // Keys of rows deleted in the cache, and the provisional keys of rows still to be inserted.
        QSet<qint64> deleted, pending;
        for (const auto& t : ref.to->store_) {
            const bool gone = t->status == RowStatus::Deleted || t->status == RowStatus::Discarded;
            const QVariant& k =
                gone && t->original ? (*t->original)[size_t(key->index())] : t->values[size_t(key->index())];
            if (k.isNull())
                continue;
            if (gone)
                deleted.insert(k.toLongLong());
            else if (k.toLongLong() < 0)
                pending.insert(k.toLongLong());
        }
        if (deleted.isEmpty() && pending.isEmpty())
            continue;
        for (const auto& rp : ref.from->store_) {
            Row* r = rp.get();
            if (r->status == RowStatus::Deleted || r->status == RowStatus::Discarded)
                continue;
            const QVariant& v = r->values[size_t(ref.field)];
            if (v.isNull())
                continue;
            const qint64 id = v.toLongLong();
            if (deleted.contains(id) || (id < 0 && !pending.contains(id)))
                fail(ref.from, r, kDanglingReference.arg(ref.to->updateTable()).arg(id));
        }
    }
    if (failures_ > 0)
        stop_ = true;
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
    const auto& orig = r->original ? *r->original : r->values;
    const int n = p.ds->fieldCount();
    maskBuf_.assign(size_t(n) + 1, '0');
    maskBuf_[0] = 'D';
    for (int i = 0; i < n; ++i)
        if (checked(p.ds->fieldAt(i)))
            maskBuf_[i + 1] = orig[i].isNull() ? 'n' : 'v';
    const QByteArray mask = QByteArray::fromRawData(maskBuf_.data(), n + 1);
    ApplyStatement& st = statement(p, mask, [&](ApplyStatement& s) {
        const QStringList where = stillAsRead(p, mask, s.whereOriginals);
        return QStringLiteral("DELETE FROM %1 WHERE %2").arg(p.table, where.join(QStringLiteral(" AND ")));
    });
    int b = 0;
    st.query->bind(b++, bindable(dia, orig[p.key->index()]));
    for (int fi : st.whereOriginals)
        st.query->bind(b++, bindable(dia, orig[fi]));
    execOneRow(p, st, r);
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
        st.query->bind(int(b), bindable(dia, r->values[st.bindFields[b]]));
    if (!st.query->exec()) {
        failOrLost(*st.query, d, r);
        return;
    }
    if (!p.identity) {
        st.query->finish();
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
        id = st.query->lastInsertId();
        st.query->finish();
    } else if (st.hasFollowUp) {
        st.query->finish();
        if (st.followUp->exec() && st.followUp->next())
            id = st.followUp->value(0);
        st.followUp->finish();
    } else {
        if (st.query->next())
            id = st.query->value(0);
        st.query->finish();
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
    // Per column: '0' neither set nor compared; checked and read as null 'n' (set: 'N'), read with a
    // value 'v' (set: 'V'); 'S' set but not compared.
    maskBuf_.assign(size_t(n) + 1, '0');
    maskBuf_[0] = 'U';
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const Field& f = d->fieldAt(i);
        const bool set = f.inUpdate() && !f.autoIncrement() && !d->sameValue(f, orig[i], r->values[i]);
        any |= set;
        if (checked(f))
            maskBuf_[i + 1] = orig[i].isNull() ? (set ? 'N' : 'n') : (set ? 'V' : 'v');
        else if (set)
            maskBuf_[i + 1] = 'S';
    }
    if (!any)
        return;
    const QByteArray mask = QByteArray::fromRawData(maskBuf_.data(), n + 1);
    ApplyStatement& st = statement(p, mask, [&](ApplyStatement& s) {
        QStringList sets;
        for (int i = 0; i < n; ++i) {
            if (mask[i + 1] != 'N' && mask[i + 1] != 'V' && mask[i + 1] != 'S')
                continue;
            sets << dia.quoteIdentifier(d->fieldAt(i).origin()) + QStringLiteral(" = ?");
            s.bindFields.push_back(i);
        }
        const QStringList where = stillAsRead(p, mask, s.whereOriginals);
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(p.table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    });
    int b = 0;
    for (int fi : st.bindFields)
        st.query->bind(b++, bindable(dia, r->values[fi]));
    st.query->bind(b++, bindable(dia, orig[p.key->index()]));
    for (int fi : st.whereOriginals)
        st.query->bind(b++, bindable(dia, orig[fi]));
    execOneRow(p, st, r);
}

int SchemaAdapter::applyUpdates(int maxErrors)
{
    errors_.clear();
    conflicts_.clear();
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
    // The statements live for one apply: none stays prepared on the connection between saves, so
    // closing it never finds one open.
    struct Statements {
        const std::vector<Dataset*>& members;
        ~Statements()
        {
            for (Dataset* d : members)
                d->applyCache_.clear();
        }
    } statements{members_};
    try {
        Run run(*this, maxErrors);
        run.checkAmounts();
        run.checkReferences();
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
    rebaseConflicts();
    return failures;
}

} // namespace zv::data
