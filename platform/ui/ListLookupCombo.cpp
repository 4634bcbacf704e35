/*
 * A look-up combo that keeps its chosen key in value_, separately from the row it shows. showValue
 * moves the current row to wherever the list holds value_. chosen and typing go the other way,
 * turning a row into a key through changeValue, which emits keyChanged only on a real change.
 * showing_ marks index changes made by the code, so that re-entering showValue and the activated
 * handler ignore them. The model is owned and replaced by setList, while the list source is not
 * owned.
 */
#include "platform/ui/ListLookupCombo.h"

#include "platform/data/ServerListModel.h"
#include "platform/ui/DataControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QScopedValueRollback>
#include <QStandardItemModel>

namespace zv::ui {

namespace {

bool sameKey(const QVariant& a, const QVariant& b)
{
    // Two nulls are equal, and null never equals a value.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    bool okA = false, okB = false;
    const qlonglong ia = a.toLongLong(&okA), ib = b.toLongLong(&okB);
    // When both sides convert to integers they compare as numbers, so 5, "5" and "05" are all the
    // same key. Otherwise the texts are compared.
    return okA && okB ? ia == ib : a.toString() == b.toString();
}

} // namespace

ListLookupCombo::ListLookupCombo(QWidget* parent) : QComboBox(parent)
{
    // Sized by a few characters, never by reading every row of the list for its widest text.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    if (auto* lista = qobject_cast<QListView*>(view()))
        lista->setUniformItemSizes(true);
    // activated fires only for the user's choice, not for setCurrentIndex.
    connect(this, &QComboBox::activated, this, [this](int row) { chosen(row); });
}

ListLookupCombo::~ListLookupCombo() = default;

void ListLookupCombo::setList(zv::data::ServerListSource* list, const QString& shownColumn)
{
    // The old model lives until setModel has moved the box off it, and is destroyed at
    // old.reset().
    auto old = std::move(model_);
    shownColumn_ = shownColumn;
    if (list) {
        model_ = std::make_unique<zv::data::ServerListModel>(list);
        // A failed read leaves the box empty; the screen that owns the list reports it.
        connect(model_.get(), &QAbstractItemModel::modelReset, this, [this] { showValue(); });
        QScopedValueRollback guard(showing_, true);
        setModel(model_.get());
        // An unknown column gives -1, which falls back to column 0.
        setModelColumn(std::max(0, model_->columnOf(shownColumn)));
    } else {
        QScopedValueRollback guard(showing_, true);
        // Without a list, the box gets an empty model of its own.
        setModel(new QStandardItemModel(this));
    }
    old.reset();
    showValue();
}

zv::data::ServerListSource* ListLookupCombo::list() const
{
    return model_ ? model_->source() : nullptr;
}

void ListLookupCombo::showValue()
{
    if (showing_)
        return;
    QScopedValueRollback guard(showing_, true);
    int row = -1;
    if (model_ && !value_.isNull()) {
        const int now = currentIndex();
        // When the current row already holds the key, no lookup is made. Otherwise locateKey is
        // asked, but only while the source is open.
        if (now >= 0 && sameKey(model_->keyAt(now), value_))
            row = now;
        else if (zv::data::ServerListSource* l = model_->source(); l && l->isOpen())
            guarded([&] { row = int(l->locateKey(value_)); });
    }
    // When row stays -1, the box shows nothing while value_ is kept.
    setCurrentIndex(row);
}

void ListLookupCombo::changeValue(const QVariant& key)
{
    if (sameKey(value_, key))
        return;
    value_ = key;
    emit keyChanged(key);
}

void ListLookupCombo::setKeyValue(const QVariant& key)
{
    const bool changed = !sameKey(value_, key);
    // The value is stored even when equal, so "5" replacing 5 changes the variant without a
    // signal.
    value_ = key;
    showValue();
    if (changed)
        emit keyChanged(key);
}

void ListLookupCombo::chosen(int row)
{
    if (showing_ || !model_ || row < 0)
        return;
    changeValue(model_->keyAt(row));
}

void ListLookupCombo::keyPressEvent(QKeyEvent* e)
{
    if (clearOnDelete_ && e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        changeValue(QVariant());
        showValue();
        return;
    }
    const QString text = e->text();
    const bool typing = !text.isEmpty() && text.at(0).isPrint() &&
                        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!typing || !model_ || !model_->source()) {
        QComboBox::keyPressEvent(e);
        return;
    }
    // Letters typed within the keyboard input interval build one search text, for example "p" then
    // "e" searches "pe". After a pause, the search starts again.
    if (!typedAt_.isValid() || typedAt_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    typed_ += text;
    typedAt_.start();
    zv::data::ServerListSource* l = model_->source();
    qint64 row = -1;
    guarded([&] { row = l->locateStartingWith(shownColumn_, typed_); });
    if (row >= 0) {
        {
            // The row is moved under showing_ so nothing reacts to it, and chosen() then sets the
            // value explicitly.
            QScopedValueRollback guard(showing_, true);
            setCurrentIndex(int(row));
        }
        chosen(int(row));
    }
    // The key is accepted even when nothing matched, so the base class's own search never runs on
    // a server list.
    e->accept();
}

} // namespace zv::ui
