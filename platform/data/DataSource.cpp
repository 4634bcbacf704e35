/*
 * Binds a Dataset to data-aware controls, relaying its notifications as this object's signals and
 * sending control writes through an AutoEdit check.
 */
#include "platform/data/DataSource.h"

namespace zv::data {

DataSource::DataSource(const QString& name, Dataset* dataset, QObject* parent) : QObject(parent)
{
    setObjectName(name);
    setDataset(dataset);
}

void DataSource::setDataset(Dataset* dataset)
{
    // Drops the previous dataset's four connections, so its signals stop reaching this source.
    for (auto* c : {&c1_, &c2_, &c3_, &c4_})
        disconnect(*c);
    dataset_ = dataset;
    if (dataset) {
        c1_ = connect(dataset, &Dataset::dataReset, this, &DataSource::dataChanged);
        c2_ = connect(dataset, &Dataset::currentChanged, this, &DataSource::dataChanged);
        // A row change matters to the controls only when it is the current row.
        c3_ = connect(dataset, &Dataset::rowChanged, this, [this](int row) {
            if (dataset_ && row == dataset_->currentIndex())
                emit dataChanged();
        });
        c4_ = connect(dataset, &Dataset::stateChanged, this, &DataSource::stateChanged);
    }
    // Both signals fire even when the dataset is null, so bound controls reread.
    emit datasetChanged();
    emit dataChanged();
}

bool DataSource::canModify(const QString& field) const
{
    if (!dataset_ || !dataset_->active() || dataset_->isReadOnly())
        return false;
    const Field* f = dataset_->findField(field);
    if (!f || f->readOnly())
        return false;
    return dataset_->isEditing() || autoEdit_;
}

bool DataSource::edit()
{
    if (!dataset_ || !dataset_->active())
        return false;
    if (!dataset_->isEditing() && autoEdit_)
        dataset_->edit();
    return dataset_->isEditing();
}

void DataSource::setFieldValue(const QString& field, const QVariant& value)
{
    if (!dataset_)
        throw EDatasetError(QStringLiteral("%1 no tiene un conjunto de datos").arg(objectName()));
    // The field is looked up first, so an unknown name throws before any edit is started.
    Field& f = dataset_->field(field);
    if (!edit())
        throw EDatasetError(QStringLiteral("%1 no está en edición; no se puede cambiar %2")
                                .arg(dataset_->name(), f.displayLabel()));
    f.setValue(value);
}

} // namespace zv::data
