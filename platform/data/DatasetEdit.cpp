// A dataset's edits: insert, edit, post, cancel and delete of rows, and its cached updates.
#include "platform/data/Dataset.h"
#include "platform/data/DatasetInternal.h"
#include "platform/data/SchemaAdapter.h"

#include <algorithm>

namespace zv::data {

using detail::Group;
using detail::isProvisional;
using detail::Row;
using detail::RowStatus;

// The store owns every row, and groups hold raw pointers into it, so a row stays valid until it is
// erased from store_. The Inserted status marks it for the next apply.
Row* Dataset::newRow()
{
    auto r = std::make_unique<Row>();
    r->values.resize(fields_.size());
    r->status = RowStatus::Inserted;
    Row* p = r.get();
    store_.push_back(std::move(r));
    return p;
}

QVariant Dataset::nextProvisionalKey()
{
    // Post-decrement: each call returns the current counter and leaves the next call one lower, so
    // provisional keys never repeat within this dataset.
    return QVariant::fromValue(qint64(nextProvisional_--));
}

void Dataset::append()
{
    // Any pending edit is posted first; the new row goes after the last row.
    requireActive();
    checkBrowseMode();
    startInsert(recordCount());
}

void Dataset::insert()
{
    requireActive();
    checkBrowseMode();
    // The new row goes before the current row, or at 0 when there are no rows.
    startInsert(isEmpty() ? 0 : cur_);
}

void Dataset::startInsert(int at)
{
    if (readOnly_ || !canInsert_)
        throw EDatasetError(QStringLiteral("%1 no admite registros nuevos").arg(name()));
    // With no current group, a dataset without a master gets a fresh group of its own, while a
    // detail with no master row refuses.
    if (!view_) {
        if (master_)
            throw EDatasetError(QStringLiteral("%1 no tiene un registro maestro").arg(name()));
        auto g = std::make_unique<Group>();
        view_ = g.get();
        groups_.insert(QString(), view_);
        groupStore_.push_back(std::move(g));
        recomputeSums(*view_);
    }
    Row* r = newRow();
    // A detail row takes its master's group key and the master's link values, coerced to the
    // detail's link fields, so it lands under the current master row.
    if (master_) {
        const auto mv = masterValues();
        r->groupKey = groupKeyOf(mv);
        for (size_t i = 0; i < links_.size(); ++i)
            r->values[linkDetailFields_[i]] = fields_[linkDetailFields_[i]]->coerce(mv[i]);
    } else {
        r->groupKey = groups_.key(view_);
    }
    // Auto-increment fields get provisional keys until the server assigns real ones.
    for (const auto& f : fields_)
        if (f->autoIncrement())
            r->values[f->index()] = nextProvisionalKey();
    Group& g = *view_;
    // A position past the end is clamped and the row is appended. Otherwise it goes into `all`
    // just before the visible row it displaces, so `all` keeps the same order as `visible` even
    // when it holds rows that are not visible.
    if (at >= int(g.visible.size())) {
        at = int(g.visible.size());
        g.all.push_back(r);
    } else {
        const auto pos = std::find(g.all.begin(), g.all.end(), g.visible[at]);
        g.all.insert(pos, r);
    }
    g.visible.insert(g.visible.begin() + at, r);
    cur_ = at;
    bof_ = eof_ = false;
    editRow_ = r;
    editBackup_.clear();
    setState(State::Insert);
    // With controls disabled, no per-row signal is sent; the flag records that a reset is owed.
    if (controlsDisabled_ == 0)
        emit rowInserted(at);
    else
        resetWhileDisabled_ = true;
    notifyCurrent();
    if (onNewRecord) {
        // The handler is copied before the call, so it survives even if it reassigns onNewRecord.
        auto h = onNewRecord;
        h(*this);
    }
    // The handler may already have posted or cancelled; details follow only while this insert is
    // still pending.
    if (state_ == State::Insert && editRow_ == r)
        scrolled();
}

void Dataset::edit()
{
    requireActive();
    // Editing again is a no-op, and an empty dataset turns edit into append.
    if (isEditing())
        return;
    if (isEmpty()) {
        append();
        return;
    }
    if (readOnly_ || !canModify_)
        throw EDatasetError(QStringLiteral("%1 no admite modificaciones").arg(name()));
    editRow_ = currentRow();
    // The snapshot is what cancel restores, what post compares against, and what pendingSum takes
    // out of the sums.
    editBackup_ = editRow_->values;
    setState(State::Edit);
}

void Dataset::checkRequiredFields()
{
    if (!checkRequired_)
        return;
    for (const auto& f : fields_) {
        // Auto-increment fields are exempt, since they hold provisional keys until the server
        // fills them.
        if (f->required() && !f->autoIncrement() && editRow_->values[f->index()].isNull())
            throw EDatasetError(QStringLiteral("El campo \"%1\" debe tener un valor").arg(f->displayLabel()));
    }
}

void Dataset::post()
{
    if (!isEditing())
        return;
    Row* r = editRow_;
    // beforePost may post or cancel on its own; comparing editRow_ with r detects that, and post
    // then stops.
    if (beforePost) {
        auto h = beforePost;
        h(*this);
        if (!isEditing() || editRow_ != r)
            return; // the handler posted or cancelled already
    }
    checkRequiredFields();
    // A post whose sums would leave the range of an amount is refused while it can still be edited.
    if (!aggregates_.empty() && aggregatesActive_)
        checkPendingSums();
    const bool wasInsert = state_ == State::Insert;
    Group& g = *view_;
    const std::vector<QVariant> backup = std::move(editBackup_);
    editBackup_.clear();
    // Only an Unchanged row in Edit becomes Modified, and only when some field differs by
    // sameValue; its original is the backup. A row that is already Modified keeps its first
    // original, and an Inserted row stays Inserted.
    if (!wasInsert && r->status == RowStatus::Unchanged) {
        bool changed = false;
        for (size_t i = 0; i < fields_.size() && !changed; ++i)
            changed = !sameValue(*fields_[i], backup[i], r->values[i]);
        if (changed) {
            r->original = std::make_unique<std::vector<QVariant>>(backup);
            r->status = RowStatus::Modified;
        }
    }
    // The backup's contribution, which was counted at the last post, is replaced by the new
    // values; an insert has no prior contribution.
    if (!aggregates_.empty() && aggregatesActive_) {
        if (!wasInsert)
            addToSums(g, backup, -1);
        addToSums(g, r->values, +1);
    }
    editRow_ = nullptr;
    setState(State::Browse);
    if (!cached_) {
        // The write uses an adapter holding only this dataset; a result above zero means the write
        // failed, with the reason left in the row's error.
        if (conn_ && !sql_.isEmpty() && r->status != RowStatus::Unchanged) {
            // Without cached updates a post is written at once.
            SchemaAdapter single;
            single.add(this);
            if (single.applyUpdates(0) > 0) {
                const QString reason = r->error;
                // Back to editing, exactly as before the post; after another user's change the
                // row was read again, and the edit goes on from what the server holds now.
                const std::vector<QVariant> base = !wasInsert && r->original ? *r->original : backup;
                // Undoes the sums change made above and puts back the sums of the base values, so
                // the totals match the row as it is edited again.
                if (!aggregates_.empty() && aggregatesActive_) {
                    addToSums(g, r->values, -1);
                    if (!wasInsert)
                        addToSums(g, base, +1);
                }
                if (!wasInsert) {
                    r->status = RowStatus::Unchanged;
                    r->original.reset();
                    editBackup_ = base;
                }
                editRow_ = r;
                setState(wasInsert ? State::Insert : State::Edit);
                throw EDatasetError(QStringLiteral("No se pudo guardar en %1: %2").arg(name(), reason));
            }
        }
        // Reached after a successful write, or when there was nothing to write or no server; the
        // row now counts as matching the server.
        r->status = RowStatus::Unchanged;
        r->original.reset();
    }
    notifyRow(cur_);
    if (afterPost) {
        auto h = afterPost;
        h(*this);
    }
    // Details follow a master whose link values changed.
    if (!wasInsert && !details_.empty()) {
        // Checks every detail's master link fields between the backup and the posted values; any
        // change makes all details follow the master again.
        bool moved = false;
        for (Dataset* d : details_)
            for (const auto& l : d->links_) {
                const Field& mf = field(l.masterField);
                moved |= !sameValue(mf, backup[mf.index()], r->values[mf.index()]);
            }
        if (moved)
            syncDetails();
    }
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    Row* r = editRow_;
    const bool wasInsert = state_ == State::Insert;
    // The inserted row leaves both views and is marked Discarded, but it stays in store_ until
    // commitUpdates or cancelUpdates purges it. No sums change here, because sums only change at
    // post.
    if (wasInsert) {
        Group& g = *view_;
        const auto vit = std::find(g.visible.begin(), g.visible.end(), r);
        const int at = int(vit - g.visible.begin());
        if (vit != g.visible.end())
            g.visible.erase(vit);
        g.all.erase(std::remove(g.all.begin(), g.all.end(), r), g.all.end());
        r->status = RowStatus::Discarded;
        // Clamps the cursor: for example, cancelling an insert at the end of 4 rows leaves cur_ at
        // 3.
        if (cur_ >= recordCount())
            cur_ = std::max(0, recordCount() - 1);
        eof_ = bof_ = isEmpty();
        editRow_ = nullptr;
        setState(State::Browse);
        if (controlsDisabled_ == 0)
            emit rowRemoved(at);
        else
            resetWhileDisabled_ = true;
        notifyCurrent();
    } else {
        // An edit is undone by putting back the snapshot taken in edit(); the sums never saw the
        // unposted values.
        r->values = std::move(editBackup_);
        editBackup_.clear();
        editRow_ = nullptr;
        setState(State::Browse);
        notifyRow(cur_);
    }
    if (afterCancel) {
        auto h = afterCancel;
        h(*this);
    }
    // Only a cancelled insert moves the cursor, so only then do details follow.
    if (wasInsert)
        scrolled();
}

void Dataset::checkBrowseMode()
{
    // A post that fails throws out of here, which stops whatever move or insert called this.
    if (isEditing())
        post();
}

void Dataset::deleteInGroup(Group& g, Row* r)
{
    // The sums are reduced while the row's values are still present.
    if (!aggregates_.empty() && aggregatesActive_)
        addToSums(g, r->values, -1);
    g.visible.erase(std::remove(g.visible.begin(), g.visible.end(), r), g.visible.end());
    // A row never saved is simply discarded. A saved row is marked Deleted and stays in `all`, out
    // of `visible`, with its values kept as the original, so an apply can still find and delete
    // it.
    if (r->status == RowStatus::Inserted) {
        r->status = RowStatus::Discarded;
        g.all.erase(std::remove(g.all.begin(), g.all.end(), r), g.all.end());
    } else {
        if (!r->original)
            r->original = std::make_unique<std::vector<QVariant>>(r->values);
        r->status = RowStatus::Deleted;
    }
}

void Dataset::cascadeDelete(Row* r)
{
    for (Dataset* d : details_) {
        // Only active details with cached updates are cascaded here.
        if (!d->active() || !d->cached_)
            continue;
        std::vector<QVariant> mv;
        bool provisional = false;
        for (const auto& l : d->links_) {
            mv.push_back(r->values[field(l.masterField).index()]);
            provisional |= isProvisional(mv.back());
        }
        // A group not read yet is created and filled from the server, except under a provisional
        // master key, whose rows the server cannot hold yet.
        const QString key = d->groupKeyOf(mv);
        Group* g = d->groups_.value(key);
        if (!g) {
            // Rows of a master never visited still have to go: read them first.
            auto ng = std::make_unique<Group>();
            g = ng.get();
            d->groupStore_.push_back(std::move(ng));
            d->groups_.insert(key, g);
            if (!provisional && d->conn_ && !d->sql_.isEmpty())
                d->fetchInto(*g, mv);
        }
        // The list is copied because deleteInGroup erases from g->visible during the loop.
        // Grandchildren are deleted before each child row.
        const std::vector<Row*> victims = g->visible;
        for (Row* v : victims) {
            d->cascadeDelete(v);
            d->deleteInGroup(*g, v);
        }
        // If the detail is showing the emptied group, its cursor is reset to the start.
        if (d->view_ == g) {
            d->cur_ = 0;
            d->eof_ = d->bof_ = true;
            d->notifyReset();
        }
    }
}

void Dataset::remove()
{
    requireActive();
    // Deleting a row being inserted is the same as cancelling the insert.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (isEmpty())
        throw EDatasetError(QStringLiteral("No hay registros que eliminar en %1").arg(name()));
    if (readOnly_ || !canDelete_)
        throw EDatasetError(QStringLiteral("%1 no admite eliminar registros").arg(name()));
    // An unposted edit is thrown away, not posted, before the row is deleted.
    if (state_ == State::Edit) {
        editRow_->values = std::move(editBackup_);
        editBackup_.clear();
        editRow_ = nullptr;
        setState(State::Browse);
    }
    if (beforeDelete) {
        auto h = beforeDelete;
        h(*this);
    }
    Row* r = currentRow();
    const int at = cur_;
    const RowStatus before = r->status;
    // Without cached updates, a saved row is marked Deleted just long enough for the adapter to
    // write the delete. On failure, its status and original are restored and the row stays in
    // place. On success, the status is restored so deleteInGroup below treats it as a saved row.
    if (!cached_ && conn_ && !sql_.isEmpty() && before != RowStatus::Inserted) {
        if (!r->original)
            r->original = std::make_unique<std::vector<QVariant>>(r->values);
        r->status = RowStatus::Deleted;
        SchemaAdapter single;
        single.add(this);
        if (single.applyUpdates(0) > 0) {
            r->status = before;
            r->original.reset();
            throw EDatasetError(QStringLiteral("No se pudo eliminar en %1: %2").arg(name(), r->error));
        }
        r->status = before;
    }
    cascadeDelete(r);
    deleteInGroup(*view_, r);
    if (!cached_) {
        // Written already (or a memory table): nothing is kept for an apply.
        r->status = RowStatus::Discarded;
        view_->all.erase(std::remove(view_->all.begin(), view_->all.end(), r), view_->all.end());
    }
    // Clamps the cursor: deleting the last of 5 rows at cur_ 4 leaves 4 rows and cur_ 3.
    if (cur_ >= recordCount())
        cur_ = std::max(0, recordCount() - 1);
    eof_ = isEmpty();
    bof_ = isEmpty();
    if (controlsDisabled_ == 0)
        emit rowRemoved(at);
    else
        resetWhileDisabled_ = true;
    notifyCurrent();
    if (afterDelete) {
        auto h = afterDelete;
        h(*this);
    }
    scrolled();
}

bool Dataset::updatesPending() const
{
    // Scans the whole store, so changes under every master row count, not only those in view.
    for (const auto& r : store_)
        if (r->status == RowStatus::Inserted || r->status == RowStatus::Modified ||
            r->status == RowStatus::Deleted)
            return true;
    return false;
}

int Dataset::applyUpdates(int maxErrors)
{
    // Applies only this dataset's changes through an adapter holding just it; the return value is
    // the adapter's error count.
    SchemaAdapter single;
    single.add(this);
    return single.applyUpdates(maxErrors);
}

void Dataset::commitUpdates()
{
    // Group pointers to dead rows are dropped before store_ frees those rows, so no group is left
    // holding a freed pointer.
    for (auto& gp : groupStore_) {
        auto& all = gp->all;
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [](Row* r) {
                                     return r->status == RowStatus::Deleted ||
                                            r->status == RowStatus::Discarded;
                                 }),
                  all.end());
    }
    store_.erase(std::remove_if(store_.begin(), store_.end(),
                                [](const std::unique_ptr<Row>& r) {
                                    return r->status == RowStatus::Deleted ||
                                           r->status == RowStatus::Discarded;
                                }),
                 store_.end());
    for (auto& r : store_) {
        // The row being edited keeps its status, so its pending edit still posts as an insert or
        // an edit.
        if (r.get() == editRow_)
            continue;
        r->status = RowStatus::Unchanged;
        r->original.reset();
        r->error.clear();
    }
}

void Dataset::cancelUpdates()
{
    // A pending edit is cancelled first, so editBackup_ is not left restoring values over undone
    // ones.
    if (isEditing())
        cancel();
    for (auto& r : store_) {
        switch (r->status) {
        case RowStatus::Inserted:
            r->status = RowStatus::Discarded;
            break;
        case RowStatus::Modified:
        case RowStatus::Deleted:
            // Modified and Deleted rows take back the values they had when read.
            r->values = std::move(*r->original);
            r->original.reset();
            r->status = RowStatus::Unchanged;
            break;
        default:
            break;
        }
        r->error.clear();
    }
    // After rebuildGroups, discarded rows leave each group, every remaining row becomes visible
    // again, and sums are rebuilt before store_ frees the discarded rows.
    rebuildGroups();
    for (auto& gp : groupStore_) {
        auto& all = gp->all;
        all.erase(
            std::remove_if(all.begin(), all.end(), [](Row* r) { return r->status == RowStatus::Discarded; }),
            all.end());
        gp->visible = all;
        recomputeSums(*gp);
    }
    store_.erase(
        std::remove_if(store_.begin(), store_.end(),
                       [](const std::unique_ptr<Row>& r) { return r->status == RowStatus::Discarded; }),
        store_.end());
    if (cur_ >= recordCount())
        cur_ = std::max(0, recordCount() - 1);
    bof_ = eof_ = isEmpty();
    notifyReset();
    scrolled();
}

Dataset::Contents Dataset::contents() const
{
    // Copies live rows in store order, across every group, and not in view order.
    Contents c;
    for (const auto& r : store_)
        if (r->status != RowStatus::Deleted && r->status != RowStatus::Discarded)
            c.push_back(r->values);
    return c;
}

bool Dataset::sameContents(const Contents& other) const
{
    // Walks live rows in store order; a different row count, a row of a different width, or any
    // field differing by sameValue makes the result false.
    size_t i = 0;
    for (const auto& r : store_) {
        if (r->status == RowStatus::Deleted || r->status == RowStatus::Discarded)
            continue;
        if (i >= other.size() || other[i].size() != r->values.size())
            return false;
        for (size_t f = 0; f < r->values.size() && f < fields_.size(); ++f)
            if (!sameValue(*fields_[f], r->values[f], other[i][f]))
                return false;
        ++i;
    }
    return i == other.size();
}

QString Dataset::rowError() const
{
    // Gives the error text a failed apply left on the current row, or an empty string when there
    // is no current row.
    const Row* r = currentRow();
    return r ? r->error : QString();
}

} // namespace zv::data
