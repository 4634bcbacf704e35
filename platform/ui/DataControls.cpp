// What every data control shares: its link to a field, and how it hands a value over or says why not.
#include "platform/ui/DataControls.h"
#include "platform/ui/DataControlsInternal.h"

#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QTimer>

using zv::data::Dataset;
using zv::data::Field;

namespace zv::ui {

namespace {

// A refusal box is up: the focus it takes from a control must not show another.
bool refusalShown = false;

} // namespace

namespace detail {

QString labelOf(const QWidget* control, const Field* f)
{
    const QString l = controlLabel(control);
    return !l.isEmpty() || !f ? l : f->displayLabel();
}

} // namespace detail

void reportControlError(const std::exception& e)
{
    messagePresenter().show({mb::IconError, applicationTitle(), zv::exceptionMessage(e)});
}

void reportRefusal(const std::exception& e)
{
    // While a refusal box is up, the focus it takes from a control calls here again; that call is
    // dropped, so one refusal brings one box.
    if (refusalShown)
        return;
    // The rollback clears the flag as soon as reportControlError returns or throws, so the next
    // refusal is shown again.
    QScopedValueRollback guard(refusalShown, true);
    reportControlError(e);
}

bool commitOnFocusOut(QWidget* control, ValueCommitter& committer, const QFocusEvent* event)
{
    try {
        committer.commitValue();
        return true;
    } catch (const std::exception& e) {
        const Qt::FocusReason r = event->reason();
        // A button clicked says it itself when it hands over (Aceptar), or drops the edit (Cancelar).
        const bool buttonClicked =
            r == Qt::MouseFocusReason && qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        // No box and no pull-back in these cases. ActiveWindow means the focus left for another
        // window, and Popup means a popup took it. A clicked button hands over or cancels on its
        // own. With refusalShown set, the focus was taken by the refusal box itself.
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || buttonClicked || refusalShown)
            return false;
        reportRefusal(e);
        // Back once the focus change under way is over.
        QTimer::singleShot(0, control, [c = QPointer<QWidget>(control)] {
            if (c && c->isVisible() && c->isEnabled())
                focusControl(c);
        });
        return false;
    }
}

bool commitOnKey(ValueCommitter& committer)
{
    // A key involves no focus change, so every refusal is reported here, unless a box is already
    // up.
    try {
        committer.commitValue();
        return true;
    } catch (const std::exception& e) {
        reportRefusal(e);
        return false;
    }
}

// The link is a QObject child of its control, so it goes away with it.
FieldLink::FieldLink(QWidget* control) : QObject(control), control_(control) {}

void FieldLink::setDataSource(Dataset* dataset)
{
    // Binding straight to a dataset drops any data source first, so the source's AutoEdit no
    // longer rules and its datasetChanged is no longer followed.
    disconnect(sourceConn_);
    source_ = nullptr;
    if (dataset_ == dataset)
        return;
    dataset_ = dataset;
    attach();
}

void FieldLink::setDataSource(zv::data::DataSource* source)
{
    disconnect(sourceConn_);
    source_ = source;
    if (source)
        sourceConn_ = connect(source, &zv::data::DataSource::datasetChanged, this, [this] {
            // Only a real change of the source's dataset reconnects, so a repeated signal does not
            // refire both callbacks.
            if (source_ && dataset_ != source_->dataset()) {
                dataset_ = source_->dataset();
                attach();
            }
        });
    // attach runs even when the dataset is the same one, because autoEdit() now reads the source's
    // setting and read-only must be rechecked.
    dataset_ = source ? source->dataset() : nullptr;
    attach();
}

void FieldLink::setDataField(const QString& name)
{
    fieldName_ = name;
    // Both callbacks run, because the value shown and whether it may change both depend on which
    // field is named.
    dataChanged();
    stateChanged();
}

void FieldLink::setAutoEdit(bool on)
{
    autoEdit_ = on;
    stateChanged();
}

void FieldLink::attach()
{
    // The old dataset's connections go first, so a control never follows two datasets.
    for (auto& c : conns_)
        disconnect(c);
    if (dataset_) {
        Dataset* d = dataset_;
        conns_[0] = connect(d, &Dataset::dataReset, this, [this] { dataChanged(); });
        // A control shows only the current row, so a change to another row is ignored.
        conns_[1] = connect(d, &Dataset::rowChanged, this, [this](int row) {
            if (dataset_ && row == dataset_->currentIndex())
                dataChanged();
        });
        conns_[2] = connect(d, &Dataset::currentChanged, this, [this] { dataChanged(); });
        conns_[3] = connect(d, &Dataset::stateChanged, this, [this] {
            stateChanged();
            dataChanged();
        });
        // A dataset going away refreshes both the value and read-only, so the control does not
        // keep showing a row it can no longer reach.
        conns_[4] = connect(d, &QObject::destroyed, this, [this] {
            dataChanged();
            stateChanged();
        });
    }
    // This runs even with no dataset, so an unbound control is redrawn empty and read-only.
    dataChanged();
    stateChanged();
}

void FieldLink::dataChanged()
{
    if (onDataChange)
        onDataChange();
}

void FieldLink::stateChanged()
{
    if (onStateChange)
        onStateChange();
}

Field* FieldLink::field() const
{
    // A closed dataset or an empty name gives null, and findField may also give null for a name
    // the dataset lacks.
    if (!dataset_ || !dataset_->active() || fieldName_.isEmpty())
        return nullptr;
    return dataset_->findField(fieldName_);
}

bool FieldLink::hasRow() const
{
    // A non-null field() means dataset_ is set, so currentRow is called only on a live dataset.
    return field() && dataset_->currentRow();
}

bool FieldLink::canModify() const
{
    const Field* f = field();
    if (!f || f->readOnly() || dataset_->isReadOnly())
        return false;
    // When the dataset is not editing, only AutoEdit lets the control start an edit.
    return dataset_->isEditing() || autoEdit();
}

bool FieldLink::startEdit()
{
    if (!canModify())
        return false;
    // The result checks isEditing again instead of assuming that edit() succeeded.
    if (!dataset_->isEditing())
        dataset_->edit();
    return dataset_->isEditing();
}

void FieldLink::write(const QVariant& value)
{
    // The message uses the field's display label when the field exists; otherwise it uses the bare
    // name that was set.
    if (!startEdit()) {
        const Field* f = field();
        throw zv::Exception(
            QStringLiteral("No se puede modificar el campo %1").arg(f ? f->displayLabel() : fieldName_),
            "EDatabaseError");
    }
    field()->setValue(value);
}

void setDataFields(FieldBindings fields)
{
    for (const auto& [control, field] : fields)
        control->setDataField(QString::fromLatin1(field));
}

namespace {

template <typename Source> void bindEach(Source* source, FieldBindings fields)
{
    for (const auto& [control, field] : fields) {
        control->setDataSource(source);
        control->setDataField(QString::fromLatin1(field));
    }
}

} // namespace

void bindFields(zv::data::DataSource* source, FieldBindings fields)
{
    bindEach(source, fields);
}

void bindFields(zv::data::Dataset* dataset, FieldBindings fields)
{
    bindEach(dataset, fields);
}

} // namespace zv::ui
