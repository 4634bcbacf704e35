// The controls that choose a value: check boxes and switches, lists of texts, and look-up lists.
#include "platform/ui/DataControls.h"
#include "platform/ui/DataControlsInternal.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

using zv::data::Dataset;
using zv::data::Field;

namespace zv::ui {

namespace {

// Keys match by their text, so 5 and "5" are the same key; a null or invalid key matches nothing,
// not even another null.
bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull() || !a.isValid() || !b.isValid())
        return false;
    return a.toString() == b.toString();
}

} // namespace

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent), FieldBinding(this)
{
    link_.onDataChange = [this] { reset(); };
    reset();
}

void DBCheckBox::reset()
{
    const Field* f = link_.field();
    // Unchecked unless there is a field, a current row and a non-null value that reads true.
    setChecked(f && link_.hasRow() && !f->isNull() && f->asBoolean());
}

// Qt's click step flips the box itself; here the flipped value goes to the field, and reset then
// shows what the field holds.
void DBCheckBox::nextCheckState()
{
    const bool v = !isChecked();
    guarded([&] { link_.write(v); });
    reset();
}

DBToggleSwitch::DBToggleSwitch(QWidget* parent)
    : DBCheckBox(parent), on_(QStringLiteral("Sí")), off_(QStringLiteral("No"))
{
}

void DBToggleSwitch::setStateTexts(const QString& on, const QString& off)
{
    on_ = on;
    off_ = off;
    updateGeometry();
    update();
}

QRect DBToggleSwitch::track() const
{
    const QFontMetrics fm = fontMetrics();
    const int h = fm.height() + 6;
    // Height is the font's plus 6; width is the wider state text plus that height plus 12. At font
    // height 16, with texts 20 and 14 pixels wide, the track is 54 by 22, centred vertically.
    const int w = std::max(fm.horizontalAdvance(on_), fm.horizontalAdvance(off_)) + h + 12;
    return QRect(1, (height() - h) / 2, w, h);
}

QSize DBToggleSwitch::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const int h = fm.height() + 8;
    const int t = std::max(fm.horizontalAdvance(on_), fm.horizontalAdvance(off_)) + h + 10;
    // The caption is measured without its '&' and placed 8 pixels past the track, as paintEvent
    // draws it.
    const int caption = text().isEmpty() ? 0 : 8 + fm.horizontalAdvance(QString(text()).remove(u'&'));
    return {t + caption + 4, h + 2};
}

// A click anywhere on the widget, caption included, toggles it.
bool DBToggleSwitch::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void DBToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect t = track();
    const bool on = isChecked();
    QColor fondo = on ? QColor(0x27, 0xAE, 0x60) : QColor(0xB8, 0xBD, 0xC1);
    if (!isEnabled())
        fondo = fondo.lighter(130);
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    const qreal radio = t.height() / 2.0;
    p.drawRoundedRect(t, radio, radio);
    const int d = t.height() - 4;
    // The knob is a circle 4 pixels smaller than the track's height, at the right end when on and
    // at the left end when off.
    const QRect perilla(on ? t.right() - d - 1 : t.left() + 2, t.top() + 2, d, d);
    p.setBrush(Qt::white);
    p.drawEllipse(perilla);
    // The state text takes the part of the track the knob leaves free: left of it when on, right
    // of it when off.
    const QRect estado = on ? QRect(t.left() + 6, t.top(), t.width() - d - 10, t.height())
                            : QRect(perilla.right() + 4, t.top(), t.width() - d - 10, t.height());
    p.setPen(Qt::white);
    p.drawText(estado, Qt::AlignCenter, stateText());
    if (!text().isEmpty()) {
        // The caption fills the rest of the width, starting 8 pixels past the track, with its
        // accelerator shown.
        const QRect leyenda(t.right() + 8, 0, width() - t.right() - 8, height());
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        style()->drawItemText(&p, leyenda, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextShowMnemonic,
                              palette(), isEnabled(), text());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect f;
        f.initFrom(this);
        f.rect = rect().adjusted(0, 0, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
    }
}

// ---------------------------------------------------------------------------------------------------------

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), FieldBinding(this)
{
    // Typed text is never added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    link_.onDataChange = [this] {
        if (!loading_)
            reset();
    };
    connect(this, &QComboBox::activated, this, [this](int i) { chosen(i); });
    // Only an editable combo's typing counts as an edit; loading_ keeps reset's own setEditText
    // from counting as one.
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (loading_ || !isEditable())
            return;
        QScopedValueRollback guard(loading_, true);
        guarded([&] { link_.startEdit(); });
        modified_ = true;
    });
    reset();
}

void DBComboBox::reset()
{
    QScopedValueRollback guard(loading_, true);
    const Field* f = link_.field();
    const QString t = f && link_.hasRow() ? f->text() : QString();
    // A field text that is not in the list gives index -1, so nothing is selected.
    setCurrentIndex(findText(t));
    if (isEditable()) {
        // Typing is capped at the size of a text field whose size is positive, else at 32767
        // characters.
        lineEdit()->setMaxLength(f && detail::isTextType(f->type()) && f->size() > 0 ? f->size() : 32767);
        setEditText(t);
    }
    modified_ = false;
}

void DBComboBox::chosen(int index)
{
    {
        QScopedValueRollback guard(loading_, true);
        // With no item index, the typed text is written instead.
        guarded([&] { link_.write(index >= 0 ? itemText(index) : currentText()); });
    }
    reset();
}

void DBComboBox::commitValue()
{
    if (!modified_ || !isEditable() || !link_.field())
        return;
    {
        QScopedValueRollback guard(loading_, true);
        link_.write(currentText());
    }
    reset();
}

void DBComboBox::focusOutEvent(QFocusEvent* e)
{
    // The base handler runs whether or not the hand-over succeeded.
    commitOnFocusOut(this, *this, e);
    QComboBox::focusOutEvent(e);
}

// ---------------------------------------------------------------------------------------------------------

DBLookupCombo::DBLookupCombo(QWidget* parent) : QComboBox(parent), FieldBinding(this)
{
    link_.onDataChange = [this] {
        if (!loading_)
            reset();
    };
    connect(this, &QComboBox::activated, this, [this](int i) { chosen(i); });
}

void DBLookupCombo::setListSource(Dataset* list, const QString& keyField, const QString& listField)
{
    // The previous list's connections are dropped first, so that list no longer reloads this
    // combo.
    for (auto& c : listConns_)
        disconnect(c);
    list_ = list;
    keyField_ = keyField;
    listField_ = listField;
    if (list) {
        // Any reset, change, insertion or removal in the list rebuilds every item.
        auto reload = [this] { reloadList(); };
        listConns_[0] = connect(list, &Dataset::dataReset, this, reload);
        listConns_[1] = connect(list, &Dataset::rowChanged, this, reload);
        listConns_[2] = connect(list, &Dataset::rowInserted, this, reload);
        listConns_[3] = connect(list, &Dataset::rowRemoved, this, reload);
    }
    reloadList();
}

void DBLookupCombo::reloadList()
{
    {
        QScopedValueRollback guard(loading_, true);
        clear();
        // An inactive list, or a missing key or shown field, leaves the combo empty.
        const Field* key = list_ && list_->active() ? list_->findField(keyField_) : nullptr;
        const Field* shown = list_ && list_->active() ? list_->findField(listField_) : nullptr;
        if (key && shown) {
            for (int i = 0; i < list_->recordCount(); ++i) {
                const QVariant k = list_->valueAt(i, key->index());
                const QVariant t = list_->valueAt(i, shown->index());
                // Each item shows the list field's text (empty for null) and carries the key as
                // its data.
                addItem(t.isNull() ? QString() : t.toString(), k);
            }
        }
    }
    reset();
}

int DBLookupCombo::indexOfKey(const QVariant& key) const
{
    for (int i = 0; i < count(); ++i)
        if (sameKey(itemData(i), key))
            return i;
    return -1;
}

QVariant DBLookupCombo::keyValue() const
{
    // When not bound, the combo keeps its own key in value_.
    if (!bound())
        return value_;
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void DBLookupCombo::setKeyValue(const QVariant& key)
{
    // When bound, only the field sets the key.
    if (bound())
        return;
    value_ = key;
    reset();
}

void DBLookupCombo::keyPressEvent(QKeyEvent* e)
{
    // Delete without modifiers clears the key, in the field or in value_.
    if (clearOnDelete_ && e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        if (bound()) {
            QScopedValueRollback guard(loading_, true);
            guarded([&] { link_.write(QVariant()); });
        } else {
            value_ = QVariant();
        }
        reset();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void DBLookupCombo::reset()
{
    {
        QScopedValueRollback guard(loading_, true);
        const Field* f = link_.field();
        const QVariant key = !bound() ? value_ : f && link_.hasRow() ? f->value() : QVariant();
        setCurrentIndex(indexOfKey(key));
        // With syncList_ set, the list's current row follows the shown key; a null key moves
        // nothing.
        if (syncList_ && list_ && list_->active() && !key.isNull())
            list_->locate(keyField_, key);
    }
    const QVariant now = keyValue();
    // keyChanged fires only on a real change: two nulls count as equal here, though sameKey never
    // matches them, and 5 followed by "5" fires nothing.
    if (!sameKey(lastKey_, now) && !(lastKey_.isNull() && now.isNull())) {
        lastKey_ = now;
        emit keyChanged(now);
    }
}

void DBLookupCombo::chosen(int index)
{
    if (!bound()) {
        value_ = itemData(index);
        reset();
        return;
    }
    {
        QScopedValueRollback guard(loading_, true);
        guarded([&] {
            link_.write(itemData(index));
            // With immediatePost_ set, the data source is posted right after the write, inside the
            // same guarded call.
            if (immediatePost_ && link_.dataSource())
                link_.dataSource()->post();
        });
    }
    reset();
}

} // namespace zv::ui
