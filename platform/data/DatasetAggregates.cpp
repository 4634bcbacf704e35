// A dataset's running sums: kept per group of rows (per master row), in ten-thousandths, wide enough that
// no run of posts can wrap them, and read as amounts.
#include "platform/data/Dataset.h"
#include "platform/data/DatasetInternal.h"

#include <limits>

namespace zv::data {

using detail::currencyOf;
using detail::Group;
using detail::Row;

// Appends the aggregate and rebuilds the sums of every group already read, so the new slot is
// filled at once and not only for groups read later. The returned position is the same one
// aggregateIndex finds by name.
int Dataset::addAggregate(const QString& name, const QString& fieldName)
{
    aggregates_.push_back({name, field(fieldName).index()});
    for (auto& gp : groupStore_)
        recomputeSums(*gp);
    return int(aggregates_.size()) - 1;
}

void Dataset::setAggregatesActive(bool on)
{
    // While aggregates are off, post and delete leave sums alone, so turning them on rebuilds
    // every group from its visible rows instead of trusting sums that went stale meanwhile.
    aggregatesActive_ = on;
    if (on)
        for (auto& gp : groupStore_)
            recomputeSums(*gp);
}

namespace {

Currency sumAsCurrency(detail::WideSum sum)
{
    // Sums are kept wider than qint64, so a total beyond that range goes to Currency::overflow()
    // before the narrowing cast.
    if (sum > std::numeric_limits<qint64>::max() || sum < std::numeric_limits<qint64>::min())
        Currency::overflow();
    return Currency::fromRaw(qint64(sum));
}

detail::WideSum rawOf(const QVariant& v)
{
    // Widens the cell's raw currency integer to the sum type, so adding it cannot wrap.
    return currencyOf(v).raw();
}

} // namespace

int Dataset::aggregateIndex(const QString& name) const
{
    // Names match case-insensitively; an unknown name throws instead of returning -1, which lets
    // callers cast the result to size_t.
    for (size_t i = 0; i < aggregates_.size(); ++i)
        if (aggregates_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    throw EDatasetError(QStringLiteral("No se encontró el agregado %1 en %2").arg(name, this->name()));
}

QVariant Dataset::aggregate(const QString& name) const
{
    const size_t i = size_t(aggregateIndex(name));
    // Returns null when aggregates are off, when there is no current group, when this group was
    // summed before the aggregate existed, or when no non-null value was counted, so a column of
    // nulls reads as null and not as zero.
    if (!aggregatesActive_ || !view_ || view_->counts.size() <= i || view_->counts[i] == 0)
        return {};
    return QVariant::fromValue(sumAsCurrency(view_->sums[i]));
}

// Starts from the group's posted sum and adjusts it for the row being edited. In Edit it takes
// away the backup value, which is what the last post counted, and adds the current one; in Insert
// there is no backup, so it only adds. Example: sum 500 over 2 rows, one row edited from 200 to
// 300, gives 600 with a count of 2. Returns whether any non-null value still counts.
bool Dataset::pendingSum(size_t i, detail::WideSum& sum) const
{
    sum = 0;
    int count = 0;
    if (view_ && view_->counts.size() > i) {
        sum = view_->sums[i];
        count = view_->counts[i];
    }
    if (isEditing() && editRow_) {
        const int f = aggregates_[i].field;
        if (state_ == State::Edit && !editBackup_.empty() && !editBackup_[size_t(f)].isNull()) {
            sum -= rawOf(editBackup_[size_t(f)]);
            --count;
        }
        if (!editRow_->values[size_t(f)].isNull()) {
            sum += rawOf(editRow_->values[size_t(f)]);
            ++count;
        }
    }
    return count > 0;
}

QVariant Dataset::pendingAggregate(const QString& name) const
{
    const size_t i = size_t(aggregateIndex(name));
    detail::WideSum sum = 0;
    if (!aggregatesActive_ || !pendingSum(i, sum))
        return {};
    return QVariant::fromValue(sumAsCurrency(sum));
}

void Dataset::checkPendingSums() const
{
    // Runs over every aggregate before a post commits anything, so a sum that would leave the
    // qint64 range is refused with the field's label while the row can still be edited.
    for (size_t i = 0; i < aggregates_.size(); ++i) {
        detail::WideSum sum = 0;
        pendingSum(i, sum);
        if (sum > std::numeric_limits<qint64>::max() || sum < std::numeric_limits<qint64>::min())
            throw ECurrencyError(
                QStringLiteral("La suma de %1 excedería el máximo admitido (%2)")
                    .arg(fields_[size_t(aggregates_[i].field)]->displayLabel(), Currency::max().toString()));
    }
}

// A sign of +1 adds a row's values and -1 takes them away; null cells are skipped, so each count
// tracks only non-null values.
void Dataset::addToSums(Group& g, const std::vector<QVariant>& values, int sign)
{
    // A group whose sums were built for a different number of aggregates is rebuilt from its
    // visible rows instead of having the delta applied.
    if (g.sums.size() != aggregates_.size()) {
        recomputeSums(g);
        return;
    }
    for (size_t i = 0; i < aggregates_.size(); ++i) {
        const QVariant& v = values[aggregates_[i].field];
        if (v.isNull())
            continue;
        const detail::WideSum c = rawOf(v);
        g.sums[i] += sign > 0 ? c : -c;
        g.counts[i] += sign;
    }
}

void Dataset::recomputeSums(Group& g)
{
    // Both vectors are reset to the aggregate count, and only visible rows are summed.
    g.sums.assign(aggregates_.size(), 0);
    g.counts.assign(aggregates_.size(), 0);
    for (size_t i = 0; i < aggregates_.size(); ++i) {
        for (const Row* r : g.visible) {
            const QVariant& v = r->values[aggregates_[i].field];
            if (v.isNull())
                continue;
            g.sums[i] += rawOf(v);
            ++g.counts[i];
        }
    }
}

} // namespace zv::data
