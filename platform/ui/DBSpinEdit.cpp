#include "platform/ui/DBSpinEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <limits>

namespace zv::ui {

DBSpinEdit::DBSpinEdit(QWidget* parent) : QSpinBox(parent), FieldBinding(this)
{
    setRange(0, std::numeric_limits<int>::max());
    link_.onDataChange = [this] {
        if (!loading_)
            reset();
    };
    link_.onStateChange = [this] { updateReadOnly(); };
    // Enter re-announces an unchanged value: only a different one is an edit.
    connect(this, &QSpinBox::valueChanged, this, [this](int v) {
        if (v != shown_)
            edited();
    });
    // Typing changes the value only once the text is a number; a half-typed one is an edit too.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { edited(); });
    reset();
}

void DBSpinEdit::edited()
{
    if (loading_)
        return;
    QScopedValueRollback guard(loading_, true);
    guarded([&] { link_.startEdit(); });
    modified_ = true;
}

void DBSpinEdit::setReadOnlyControl(bool on)
{
    readOnlyControl_ = on;
    updateReadOnly();
}

void DBSpinEdit::updateReadOnly()
{
    setReadOnly(readOnlyControl_ || !link_.canModify());
}

void DBSpinEdit::reset()
{
    QScopedValueRollback guard(loading_, true);
    const zv::data::Field* f = link_.field();
    shown_ = f && link_.hasRow() && !f->isNull() ? f->value().toInt() : minimum();
    setValue(shown_);
    modified_ = false;
    updateReadOnly();
}

void DBSpinEdit::commitValue()
{
    if (!modified_ || !link_.field())
        return;
    interpretText();
    {
        QScopedValueRollback guard(loading_, true);
        link_.write(value());
    }
    reset();
}

void DBSpinEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && modified_) {
        reset();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        guarded([&] { commitValue(); });
    QSpinBox::keyPressEvent(e);
}

void DBSpinEdit::focusOutEvent(QFocusEvent* e)
{
    guarded([&] { commitValue(); });
    QSpinBox::focusOutEvent(e);
}

} // namespace zv::ui
