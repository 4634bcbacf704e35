// What an adapter keeps between applies: its datasets and their references, the keys an apply wrote (put
// back for a retry), the rows another user changed (rebased after an apply), and the commit or cancel of
// every member's cache. The apply itself is in SchemaAdapterApply.cpp.
#include "platform/data/SchemaAdapter.h"

#include <algorithm>

namespace zv::data {

using detail::RowStatus;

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

// Rows another user changed take what the server holds now, for the screen to show and a retry to
// compare with; a row the user deleted that is gone already has nothing left to do.
void SchemaAdapter::rebaseConflicts()
{
    if (conflicts_.empty())
        return;
    for (Conflict& c : conflicts_) {
        if (!c.gone) {
            c.dataset->rebaseRow(c.row, c.now);
        } else if (c.row->status == RowStatus::Deleted) {
            c.row->status = RowStatus::Discarded;
            for (auto& g : c.dataset->groupStore_)
                g->all.erase(std::remove(g->all.begin(), g->all.end(), c.row), g->all.end());
        }
    }
    conflicts_.clear();
    rebuild();
}

} // namespace zv::data
