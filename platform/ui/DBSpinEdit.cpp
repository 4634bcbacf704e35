#include "platform/ui/DBSpinEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <limits>

namespace zv::ui {

using zv::Currency;

DBSpinEdit::DBSpinEdit(QWidget* parent) : QSpinBox(parent), EditableBinding(this)
{
    setRange(0, std::numeric_limits<int>::max());
    link_.onDataChange = [this] {
        if (!loading_)
            reset();
    };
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

void DBSpinEdit::reset()
{
    QScopedValueRollback guard(loading_, true);
    const zv::data::Field* f = link_.field();
    shown_ = f && link_.hasRow() && !f->isNull() ? f->value().toInt() : minimum();
    setValue(shown_);
    modified_ = false;
    updateReadOnly();
}

namespace {

NumberLimits limitsOf(const QSpinBox& s)
{
    NumberLimits l;
    l.minimum = Currency::fromInt(s.minimum());
    l.maximum = Currency::fromInt(s.maximum());
    l.decimals = 0;
    return l;
}

} // namespace

void DBSpinEdit::commitValue()
{
    const zv::data::Field* f = link_.field();
    if (!modified_ || !f)
        return;
    // An emptied number is the minimum it then shows.
    const QVariant v = readNumber(cleanText(), f, controlLabel(this), limitsOf(*this));
    {
        QScopedValueRollback guard(loading_, true);
        link_.write(v.isNull() ? QVariant(minimum()) : v);
    }
    reset();
}

QValidator::State DBSpinEdit::validate(QString& input, int&) const
{
    try {
        return readNumber(input, nullptr, {}, limitsOf(*this)).isNull() ? QValidator::Intermediate
                                                                        : QValidator::Acceptable;
    } catch (const EInvalidInput&) {
        return QValidator::Intermediate;
    }
}

void DBSpinEdit::fixup(QString&) const {}

int DBSpinEdit::valueFromText(const QString& text) const
{
    try {
        const QVariant v = readNumber(text, nullptr, {}, limitsOf(*this));
        return v.isNull() ? minimum() : int(v.value<Currency>().raw() / Currency::Scale);
    } catch (const EInvalidInput&) {
        return value();
    }
}

void DBSpinEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && modified_) {
        reset();
        e->accept();
        return;
    }
    // A refused number stays as typed: the spin box would put its last value back.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !commitOnKey(*this)) {
        e->accept();
        return;
    }
    QSpinBox::keyPressEvent(e);
}

void DBSpinEdit::focusOutEvent(QFocusEvent* e)
{
    if (commitOnFocusOut(this, *this, e))
        QSpinBox::focusOutEvent(e);
    else
        QWidget::focusOutEvent(e);
}

} // namespace zv::ui
