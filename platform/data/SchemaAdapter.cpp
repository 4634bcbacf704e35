#include "platform/data/SchemaAdapter.h"

#include <QSqlDriver>
#include <QSqlError>

namespace zv::data {

using detail::ApplyStatement;
using detail::Row;
using detail::RowStatus;

namespace {

const QString kChangedByOther =
    QStringLiteral("El registro fue modificado o eliminado por otro usuario; vuelva a abrirlo");

QVariant bindable(const Dialect& d, const QVariant& v)
{
    if (v.isNull())
        return v;
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().toString();
    return d.toDb(v);
}

bool comparable(FieldType t)
{
    return t != FieldType::DateTime && t != FieldType::Memo && t != FieldType::Blob;
}

bool numericTolerance(FieldType t)
{
    return t == FieldType::Currency || t == FieldType::Decimal || t == FieldType::Float;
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
    int failures = 0;
    auto fail = [&](Dataset* d, Row* r, const QString& message) {
        r->error = message;
        errors_ << QStringLiteral("%1: %2").arg(d->name(), message);
        ++failures;
        return failures > maxErrors && maxErrors >= 0;
    };

    // Provisional keys still in the cache, indexed once per reference.
    const auto refs = allReferences();
    std::vector<QHash<qint64, std::vector<Row*>>> refIndex(refs.size());
    for (size_t i = 0; i < refs.size(); ++i) {
        for (auto& r : refs[i].from->store_) {
            if (r->status == RowStatus::Discarded)
                continue;
            const QVariant& v = r->values[refs[i].field];
            if (!v.isNull() && v.toLongLong() < 0)
                refIndex[i][v.toLongLong()].push_back(r.get());
        }
    }

    struct Plan {
        Dataset* ds;
        Connection* conn;
        QString table;
        Field* key;
        Field* identity;
    };
    std::vector<Plan> plans;
    for (Dataset* d : members_) {
        Connection* c = d->connection();
        const bool pending = d->updatesPending();
        if (!pending)
            continue;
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
        plans.push_back({d, c, table, d->keyField(), identity});
    }

    auto statement = [&](const Plan& p, const QByteArray& mask, auto build) -> ApplyStatement& {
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
        if (!st->query.prepare(sql))
            throw EDatasetError(QStringLiteral("No se pudo preparar la actualización de %1: %2")
                                    .arg(p.table, dbMessage(st->query)));
        cache.insert(QByteArray(mask.constData(), mask.size()), st);
        return *st;
    };

    std::string maskBuf;
    undo_.reserve(64);
    bool stop = false;
    try {
        // Deletes, children first.
        for (auto pit = plans.rbegin(); pit != plans.rend() && !stop; ++pit) {
            const Plan& p = *pit;
            Dataset* d = p.ds;
            for (size_t ri = 0; ri < d->store_.size() && !stop; ++ri) {
                Row* r = d->store_[ri].get();
                if (r->status != RowStatus::Deleted)
                    continue;
                if (!p.key)
                    throw EDatasetError(
                        QStringLiteral("%1 no tiene campo clave para eliminar").arg(d->name()));
                const Dialect& dia = p.conn->dialect();
                ApplyStatement& st = statement(p, QByteArrayLiteral("D"), [&](ApplyStatement&) {
                    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                        .arg(p.table, dia.quoteIdentifier(p.key->origin()));
                });
                const auto& orig = r->original ? *r->original : r->values;
                st.query.bindValue(0, bindable(dia, orig[p.key->index()]));
                if (!st.query.exec())
                    stop = fail(d, r, dbMessage(st.query));
                else if (st.query.numRowsAffected() != 1)
                    stop = fail(d, r, kChangedByOther);
                st.query.finish();
            }
        }
        // Inserts and updates, parents first.
        for (size_t pi = 0; pi < plans.size() && !stop; ++pi) {
            const Plan& p = plans[pi];
            Dataset* d = p.ds;
            const Dialect& dia = p.conn->dialect();
            const int n = d->fieldCount();
            for (size_t ri = 0; ri < d->store_.size() && !stop; ++ri) {
                Row* r = d->store_[ri].get();
                if (r->status == RowStatus::Inserted) {
                    maskBuf.resize(size_t(n) + 1);
                    maskBuf[0] = 'I';
                    for (int i = 0; i < n; ++i) {
                        const Field& f = d->fieldAt(i);
                        maskBuf[i + 1] =
                            f.inUpdate() && !f.autoIncrement() && !r->values[i].isNull() ? '1' : '0';
                    }
                    // Points at the buffer; copied only when a new statement is stored.
                    const QByteArray mask = QByteArray::fromRawData(maskBuf.data(), n + 1);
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
                        stop = fail(d, r, dbMessage(st.query));
                        continue;
                    }
                    if (!p.identity) {
                        st.query.finish();
                        continue;
                    }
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
                    bool ok = false;
                    const qint64 newKey = id.toLongLong(&ok);
                    if (!ok || newKey <= 0) {
                        stop = fail(
                            d, r, QStringLiteral("El servidor no devolvió la clave del registro insertado"));
                        continue;
                    }
                    const int ki = p.identity->index();
                    const QVariant old = r->values[ki];
                    undo_.push_back({r, ki, old});
                    r->values[ki] = QVariant::fromValue(newKey);
                    if (!old.isNull() && old.toLongLong() < 0) {
                        for (size_t i = 0; i < refs.size(); ++i) {
                            if (refs[i].to != d)
                                continue;
                            const auto hit = refIndex[i].constFind(old.toLongLong());
                            if (hit == refIndex[i].cend())
                                continue;
                            for (Row* rr : *hit) {
                                if (rr->values[refs[i].field] != old)
                                    continue;
                                undo_.push_back({rr, refs[i].field, rr->values[refs[i].field]});
                                rr->values[refs[i].field] = QVariant::fromValue(newKey);
                            }
                        }
                    }
                } else if (r->status == RowStatus::Modified) {
                    if (!p.key)
                        throw EDatasetError(
                            QStringLiteral("%1 no tiene campo clave para actualizar").arg(d->name()));
                    const auto& orig = *r->original;
                    maskBuf.assign(size_t(n) + 1, '0');
                    maskBuf[0] = 'U';
                    bool any = false;
                    for (int i = 0; i < n; ++i) {
                        const Field& f = d->fieldAt(i);
                        if (!f.inUpdate() || f.autoIncrement() || d->sameValue(f, orig[i], r->values[i]))
                            continue;
                        any = true;
                        maskBuf[i + 1] = !comparable(f.type()) ? '1' : orig[i].isNull() ? '2' : '3';
                    }
                    const QByteArray mask = QByteArray::fromRawData(maskBuf.data(), n + 1);
                    if (!any)
                        continue;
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
                                where << (numericTolerance(f.type())
                                              ? QStringLiteral("ABS(%1 - ?) < 0.00005").arg(col)
                                              : col + QStringLiteral(" = ?"));
                                s.whereOriginals.push_back(i);
                            }
                        }
                        return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(p.table, sets.join(QStringLiteral(", ")),
                                 where.join(QStringLiteral(" AND ")));
                    });
                    int b = 0;
                    for (int fi : st.bindFields)
                        st.query.bindValue(b++, bindable(dia, r->values[fi]));
                    st.query.bindValue(b++, bindable(dia, orig[p.key->index()]));
                    for (int fi : st.whereOriginals)
                        st.query.bindValue(b++, bindable(dia, orig[fi]));
                    if (!st.query.exec())
                        stop = fail(d, r, dbMessage(st.query));
                    else if (st.query.numRowsAffected() != 1)
                        stop = fail(d, r, kChangedByOther);
                    st.query.finish();
                }
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    if (failures > 0 && (maxErrors < 0 ? false : failures > maxErrors))
        restore();
    else
        rebuild();
    return failures;
}

} // namespace zv::data
