// The controls that show a field as text: one-line edits (text or number, with buttons), memos and labels.
#include "platform/ui/DataControls.h"
#include "platform/ui/DataControlsInternal.h"

#include "platform/data/Formats.h"

#include <QAction>
#include <QKeyEvent>
#include <QScopedValueRollback>

using zv::data::Field;
using zv::data::isNumberType;

namespace zv::ui {

// Data changes re-show the field only while the control is not loading. loading_ is set while the
// control itself starts an edit or writes, so its own change to the data never replaces the text
// being typed or committed.
DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), EditableBinding(this)
{
    link_.onDataChange = [this] {
        if (!loading_)
            reset();
    };
    // textEdited fires only for the user's typing, not for setText, so the text that reset() puts
    // in never counts as an edit.
    connect(this, &QLineEdit::textEdited, this, [this] { edited(); });
    reset();
}

void DBEdit::edited()
{
    // Starting the edit can signal a data change back to this control. The flag below makes that
    // signal ignored, and this check stops the control from re-entering itself.
    if (loading_)
        return;
    // The AutoEdit must not show the field again over what is being typed.
    QScopedValueRollback guard(loading_, true);
    guarded([&] { link_.startEdit(); });
    modified_ = true;
}

void DBEdit::setDisplayFormat(const QString& format)
{
    displayFormat_ = format;
    reset();
}

// While focused, the control shows editText(). Unfocused, it shows the value formatted by
// displayFormat_ when one is set and the value is not null, and otherwise the field's own display
// text. With no field or no current row it is empty.
void DBEdit::reset()
{
    QScopedValueRollback guard(loading_, true);
    const Field* f = link_.field();
    if (f && link_.hasRow()) {
        if (hasFocus())
            setText(editText(*f));
        else if (!displayFormat_.isEmpty() && !f->isNull())
            setText(zv::data::Formats::format(f->value(), displayFormat_));
        else
            setText(f->displayText());
    } else
        clear();
    // Only a text field with a positive size limits typing. For example, a text field of size 40
    // allows 40 characters, while a number field gets 32767.
    setMaxLength(f && detail::isTextType(f->type()) && f->size() > 0 ? f->size() : 32767);
    // Clearing modified_ here means a later focus-out or Enter writes nothing unless the user
    // types again.
    modified_ = false;
    updateReadOnly();
}

QString DBEdit::editText(const Field& f) const
{
    return f.text();
}

void DBEdit::commitValue()
{
    // Nothing is written unless the user typed, so merely entering and leaving the control never
    // touches the row.
    if (!modified_)
        return;
    const Field* f = link_.field();
    if (!f)
        return;
    QString t = text();
    QVariant v;
    if (isNumberType(f->type())) {
        // A percentage may be typed as it is shown.
        if (displayFormat_.contains(u'%') || f->displayFormat().contains(u'%'))
            t = t.trimmed().chopped(t.trimmed().endsWith(u'%') ? 1 : 0);
        v = readNumber(t, f, detail::labelOf(this, f), limits_);
    } else if (!t.isEmpty() || detail::isTextType(f->type())) {
        v = readText ? readText(t) : t;
    }
    {
        // The write's own data-change signal is ignored here. The single reset() after it shows
        // the stored value and clears modified_.
        QScopedValueRollback guard(loading_, true);
        link_.write(v);
    }
    reset();
}

void DBEdit::focusInEvent(QFocusEvent* e)
{
    // Focus swaps the formatted display for the editing text. Skipping this while there are
    // unsaved edits keeps what was typed.
    if (!modified_)
        reset();
    QLineEdit::focusInEvent(e);
}

void DBEdit::focusOutEvent(QFocusEvent* e)
{
    commitOnFocusOut(this, *this, e);
    QLineEdit::focusOutEvent(e);
    // After a successful commit, or when nothing was typed, the text goes back to the display
    // format. Edits still pending stay as they are.
    if (!modified_)
        reset();
}

void DBEdit::keyPressEvent(QKeyEvent* e)
{
    // Escape reverts typed text to the field's value. Without edits, Escape passes on to the base
    // class and the dialog.
    if (e->key() == Qt::Key_Escape && modified_) {
        reset();
        e->accept();
        return;
    }
    // When commitOnKey returns false, the Enter key stops here. When it returns true, Enter goes
    // on to QLineEdit and its parents.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !commitOnKey(*this)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

DBButtonEdit::DBButtonEdit(QWidget* parent) : DBEdit(parent) {}

int DBButtonEdit::addButton(const QIcon& icon, const QString& hint)
{
    // The index is the button's position in buttons_, the same number buttonClicked carries. The
    // first call returns 0, the next 1.
    const int index = int(buttons_.size());
    auto* a =
        new QAction(icon.isNull() ? QIcon::fromTheme(QStringLiteral("document-open")) : icon, hint, this);
    a->setToolTip(hint);
    connect(a, &QAction::triggered, this, [this, index] { emit buttonClicked(index); });
    addAction(a, QLineEdit::TrailingPosition);
    buttons_.append(a);
    return index;
}

void DBButtonEdit::setButtonVisible(int index, bool visible)
{
    // index must be one that addButton returned, since at() does no bounds handling of its own.
    buttons_.at(index)->setVisible(visible);
}

bool DBButtonEdit::buttonVisible(int index) const
{
    return buttons_.at(index)->isVisible();
}

void DBButtonEdit::setTextEditable(bool on)
{
    setReadOnlyControl(!on);
}

void DBButtonEdit::clickButton(int index)
{
    buttons_.at(index)->trigger();
}

void DBButtonEdit::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+Enter presses the first shown button, so the control is usable without a mouse.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        // The visible button with the lowest index is pressed. With none visible, Ctrl+Enter is
        // handled as a plain Enter.
        for (int i = 0; i < buttons_.size(); ++i)
            if (buttons_.at(i)->isVisible()) {
                e->accept();
                clickButton(i);
                return;
            }
    }
    DBEdit::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------------------

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), EditableBinding(this)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    link_.onDataChange = [this] {
        if (!loading_)
            reset();
    };
    // textChanged also fires for setPlainText, which is why edited() and reset() both depend on
    // loading_.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { edited(); });
    reset();
}

void DBMemo::edited()
{
    if (loading_)
        return;
    QScopedValueRollback guard(loading_, true);
    guarded([&] { link_.startEdit(); });
    modified_ = true;
    // No more than the field holds.
    const Field* f = link_.field();
    // For example, with a field of size 10, pasting 14 characters keeps the first 10 and puts the
    // cursor at the end. The setPlainText call runs under loading_, so it does not re-enter.
    if (f && f->size() > 0 && toPlainText().size() > f->size()) {
        QTextCursor c = textCursor();
        setPlainText(toPlainText().left(f->size()));
        c.movePosition(QTextCursor::End);
        setTextCursor(c);
    }
}

void DBMemo::reset()
{
    QScopedValueRollback guard(loading_, true);
    const Field* f = link_.field();
    setPlainText(f && link_.hasRow() ? f->text() : QString());
    modified_ = false;
    updateReadOnly();
}

void DBMemo::commitValue()
{
    if (!modified_ || !link_.field())
        return;
    {
        QScopedValueRollback guard(loading_, true);
        link_.write(toPlainText());
    }
    reset();
}

void DBMemo::focusOutEvent(QFocusEvent* e)
{
    // Unlike DBEdit, focus-out does not re-show the field, since a memo has no display format.
    commitOnFocusOut(this, *this, e);
    QPlainTextEdit::focusOutEvent(e);
}

// ---------------------------------------------------------------------------------------------------------

DBLabel::DBLabel(QWidget* parent) : QLabel(parent), FieldBinding(this)
{
    // A label never edits, so it needs no loading_ guard and follows every data change.
    link_.onDataChange = [this] { reset(); };
    reset();
}

void DBLabel::reset()
{
    const Field* f = link_.field();
    // A document not yet saved has no number of its own: its provisional key (-1, -2...) is not shown.
    const bool provisional = f && f->autoIncrement() && !f->isNull() && f->asLargeInt() < 0;
    setText(f && link_.hasRow() && !provisional ? f->displayText() : QString());
}

} // namespace zv::ui
