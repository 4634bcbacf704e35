#pragma once
// What data-aware controls bind to: a dataset plus AutoEdit. A control writes through the source,
// which puts the dataset into edit first when AutoEdit is on; with it off, a control cannot start
// an edit on its own.
//
//   DataSource dtsPedidos("dtsPedidos", &fdqPedidos);
//   dtsPedidos.setAutoEdit(false);                      // look-up sources
//   dtsPedidos.setFieldValue("Folio", 12);              // from a control's edit
//   connect(&dtsPedidos, &DataSource::dataChanged, editor, &Editor::reload);
#include "platform/data/Dataset.h"

#include <QObject>
#include <QPointer>

namespace zv::data {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(const QString& name = {}, Dataset* dataset = nullptr, QObject* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return dataset_; }
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on) { autoEdit_ = on; }

    // Whether a control may change `field` now (editing, or AutoEdit able to start it).
    bool canModify(const QString& field) const;
    // Puts the dataset into edit when AutoEdit is on; false when it is not editing afterwards.
    bool edit();
    // A control's value into the field; throws EDatasetError when it cannot be edited.
    void setFieldValue(const QString& field, const QVariant& value);

signals:
    // Values of the current row may differ: reread the controls.
    void dataChanged();
    void stateChanged();
    void datasetChanged();

private:
    QPointer<Dataset> dataset_;
    bool autoEdit_ = true;
    QMetaObject::Connection c1_, c2_, c3_, c4_;
};

} // namespace zv::data
