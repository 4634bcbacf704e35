// The date (and date-time) control: typed as text and read as a whole, empty dates, the month to choose
// from.
#include "platform/ui/DataControls.h"
#include "platform/ui/DataControlsInternal.h"

#include "platform/data/DateText.h"
#include "platform/data/Formats.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/Icons.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QScopedValueRollback>

using zv::data::DateText;
using zv::data::Field;
using zv::data::Formats;

namespace zv::ui {

namespace {

const QString kDateForm = QStringLiteral("dd/MM/yyyy");
const QString kDateTimeForm = QStringLiteral("dd/MM/yyyy hh:mm");

QLocale espanolMexico()
{
    return QLocale(QLocale::Spanish, QLocale::Mexico);
}

// The bounds are inclusive years, the same ones the month popup is limited to.
bool inRange(const QDate& d)
{
    return d.year() >= zv::data::kFirstYear && d.year() <= zv::data::kLastYear;
}

// The exception is returned, not thrown, so readDate and commitValue can each throw it with the
// label they have.
EInvalidInput outOfRange(const QString& label, int year)
{
    return EInvalidInput(QStringLiteral("%1 admite fechas de %2 a %3; el año %4 queda fuera")
                             .arg(label)
                             .arg(zv::data::kFirstYear)
                             .arg(zv::data::kLastYear)
                             .arg(year));
}

} // namespace

QVariant readDate(const QString& text, const QString& label, bool withTime, const QTime& timeOfDay)
{
    using S = DateText::Status;
    // readDateText does the parsing; this switch only turns each status into a value or a message
    // naming the control.
    const DateText r = zv::data::readDateText(text, withTime);
    const QString typed = text.trimmed();
    const QString example = withTime ? QStringLiteral("15/03/2026 10:30") : QStringLiteral("15/03/2026");
    switch (r.status) {
    case S::Empty:
        return {};
    case S::Ok:
        // A time that was typed wins; otherwise timeOfDay is used. For example, "15/03/2026" with
        // timeOfDay 09:15 gives 15/03/2026 09:15.
        return QDateTime(r.date, r.hasTime ? r.time : timeOfDay);
    case S::NotADate:
        throw EInvalidInput(
            QStringLiteral("\"%1\" no es una fecha válida para %2; escríbala como %3 o 15 mar 2026")
                .arg(typed, label, example));
    case S::Incomplete:
        throw EInvalidInput(
            QStringLiteral("\"%1\" no es una fecha completa para %2; escriba el día, el mes y el "
                           "año, como %3")
                .arg(typed, label, example));
    case S::NoSuchMonth:
        throw EInvalidInput(QStringLiteral("%1: el mes %2 no existe; escriba un mes del 1 al 12 o su nombre")
                                .arg(label)
                                .arg(r.month));
    case S::NoSuchDay:
        throw EInvalidInput(QStringLiteral("%1: %2 de %3 no tiene día %4")
                                .arg(label, Formats::monthLong(r.month))
                                .arg(r.year)
                                .arg(r.day));
    case S::YearOutOfRange:
        throw outOfRange(label, r.year);
    case S::BadTime:
        throw EInvalidInput(
            QStringLiteral("\"%1\" no lleva una hora válida para %2; escríbala como 10:30 o 10:30 p.m.")
                .arg(typed, label));
    case S::TimeNotAllowed:
        throw EInvalidInput(
            QStringLiteral("%1 lleva solo la fecha, sin hora; escríbala como %2").arg(label, example));
    case S::WrongWeekday:
        throw EInvalidInput(QStringLiteral("%1: el %2 es %3, no %4")
                                .arg(label, r.date.toString(QStringLiteral("dd/MM/yyyy")),
                                     Formats::dayLong(r.date.dayOfWeek()), Formats::dayLong(r.weekday)));
    }
    // This is reached only by a status the switch does not list, and gives null.
    return {};
}

DBDateEdit::DBDateEdit(QWidget* parent) : QLineEdit(parent), FieldBinding(this), displayFormat_(kDateForm)
{
    setLocale(espanolMexico());
    calendarButton_ = addAction(standardIcon(QStyle::SP_ArrowDown, this), QLineEdit::TrailingPosition);
    calendarButton_->setObjectName(QStringLiteral("btnCalendario"));
    calendarButton_->setToolTip(QStringLiteral("Calendario (F4)"));
    connect(calendarButton_, &QAction::triggered, this, [this] { showCalendar(); });
    // loading_ mutes the dataset's notifications caused by the control's own startEdit or write.
    // For example, setValue's startEdit puts the dataset into edit, and a reset at that moment
    // would throw away the value just set.
    link_.onDataChange = [this] {
        if (!loading_)
            reset();
    };
    link_.onStateChange = [this] { updateReadOnly(); };
    // textEdited fires only for the user's edits, not for setText, so show() never marks the
    // control as typed.
    connect(this, &QLineEdit::textEdited, this, [this] { edited(); });
    reset();
}

void DBDateEdit::setTimeShown(bool on)
{
    timeShown_ = on;
    setDisplayFormat(on ? kDateTimeForm : kDateForm);
}

void DBDateEdit::setDisplayFormat(const QString& format)
{
    displayFormat_ = format;
    // Typed text is left alone: showing the held value in the new form would overwrite what the
    // user typed.
    if (!typed_)
        show(held_);
}

bool DBDateEdit::isNull() const
{
    // While typing, the text decides, so an emptied control is null even if the field still holds
    // a date.
    return typed_ ? text().trimmed().isEmpty() : !held_.isValid();
}

QDateTime DBDateEdit::value() const
{
    if (!typed_)
        return held_;
    try {
        // Text that cannot be read yields the held value instead of throwing; the refusal is shown
        // only when the control hands over.
        return readDate(text(), label(), timeShown_, fieldTime_).toDateTime();
    } catch (const EInvalidInput&) {
        return held_;
    }
}

void DBDateEdit::show(const QDateTime& v)
{
    QScopedValueRollback guard(loading_, true);
    setText(v.isValid() ? Formats::formatDateTime(v, displayFormat_) : QString());
}

void DBDateEdit::setValue(const QDateTime& v)
{
    // A date without its time shown keeps the field's time of day. For example, with the field at
    // 10/01/2026 09:15, setting 20/01/2026 00:00 holds 20/01/2026 09:15.
    held_ = v.isValid() && !timeShown_ ? QDateTime(v.date(), fieldTime_) : v;
    typed_ = false;
    show(v);
    QScopedValueRollback guard(loading_, true);
    // A failed startEdit is shown, not thrown. modified_ is still set, so the hand-over tries
    // again, and write then raises the refusal.
    guarded([&] { link_.startEdit(); });
    modified_ = true;
}

void DBDateEdit::clear()
{
    setValue({});
}

void DBDateEdit::edited()
{
    if (loading_)
        return;
    QScopedValueRollback guard(loading_, true);
    guarded([&] { link_.startEdit(); });
    // From now on the text is read as a whole by readDate at hand-over, not taken from held_.
    typed_ = true;
    modified_ = true;
}

QString DBDateEdit::controlText() const
{
    return text().trimmed();
}

QString DBDateEdit::label() const
{
    return detail::labelOf(this, link_.field());
}

void DBDateEdit::reset()
{
    const Field* f = link_.field();
    // The value is null without a field, without a current row, or when the field is null.
    held_ = f && link_.hasRow() && !f->isNull() ? f->asDateTime() : QDateTime();
    // A null value keeps midnight as the time for a date typed later.
    fieldTime_ = held_.isValid() ? held_.time() : QTime(0, 0);
    typed_ = false;
    modified_ = false;
    show(held_);
    updateReadOnly();
}

void DBDateEdit::updateReadOnly()
{
    setReadOnly(!link_.canModify());
    calendarButton_->setEnabled(!isReadOnly());
}

void DBDateEdit::commitValue()
{
    const Field* f = link_.field();
    // An unchanged or unbound control writes nothing, and reset is not called either.
    if (!modified_ || !f)
        return;
    QVariant v;
    // A refusal leaves here before reset, so the typed text stays on screen to be mended.
    if (typed_)
        v = readDate(text(), label(), timeShown_, fieldTime_);
    else if (held_.isValid() && !inRange(held_.date()))
        // A value set from code is held to the same years as one typed.
        throw outOfRange(label(), held_.date().year());
    else if (held_.isValid())
        v = held_;
    // The write is skipped when the value equals the field's, or when both are null, so handing
    // over an unchanged date never starts an edit.
    const bool same = v.isNull() ? f->isNull() : !f->isNull() && f->asDateTime() == v.toDateTime();
    if (!same) {
        QScopedValueRollback guard(loading_, true);
        link_.write(v);
    }
    // reset shows what the field now stores and clears typed_ and modified_.
    reset();
}

CalendarPopup* DBDateEdit::popupWidget()
{
    if (!popup_) {
        popup_ = new CalendarPopup(this);
        // The month offers only the years readDate and commitValue accept.
        popup_->calendar()->setMinimumDate(QDate(zv::data::kFirstYear, 1, 1));
        popup_->calendar()->setMaximumDate(QDate(zv::data::kLastYear, 12, 31));
        connect(popup_, &CalendarPopup::datePicked, this, [this](const QDate& d) {
            // A day keeps the time the control holds.
            const QDateTime now = value();
            // value() may come from typed text. An empty control gets midnight; otherwise the day
            // takes the time shown, or the field's time when the time is hidden.
            choose(QDateTime(d, !now.isValid() ? QTime(0, 0) : timeShown_ ? now.time() : fieldTime_));
        });
        connect(popup_, &CalendarPopup::todayClicked, this, [this] {
            // Today gets midnight when the time is shown or the control is empty; otherwise it
            // keeps the field's time.
            choose(QDateTime(QDate::currentDate(), timeShown_ || isNull() ? QTime(0, 0) : fieldTime_));
        });
        connect(popup_, &CalendarPopup::nowClicked, this, [this] { choose(QDateTime::currentDateTime()); });
        connect(popup_, &CalendarPopup::clearClicked, this, [this] { choose({}); });
    }
    // "Now" is offered only when the time is shown, because a date-only control would otherwise
    // take on the current time of day.
    popup_->setNowVisible(timeShown_);
    return popup_;
}

void DBDateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    // With unreadable typed text, value() gives the held value, so the month opens on that value's
    // date.
    popupWidget()->popup(this, value().date());
}

void DBDateEdit::choose(const QDateTime& v)
{
    // The popup is hidden before the focus is set back. The chosen value is handed over at once; a
    // refusal is shown, and modified_ stays set so the value is handed over again later.
    popup_->hide();
    setValue(v);
    guarded([this] { commitValue(); });
    setFocus(Qt::PopupFocusReason);
}

void DBDateEdit::step(int days, int months)
{
    QDateTime v;
    // Typed text that cannot be read is reported, and no step is taken.
    if (typed_) {
        try {
            v = readDate(text(), label(), timeShown_, fieldTime_).toDateTime();
        } catch (const std::exception& e) {
            reportRefusal(e);
            return;
        }
    } else {
        v = held_;
    }
    // An empty control goes to today rather than stepping from it. For example, Up on an empty
    // control gives today, not tomorrow.
    if (!v.isValid())
        v = QDateTime(QDate::currentDate(), timeShown_ ? QTime(0, 0) : fieldTime_);
    else
        v = v.addMonths(months).addDays(days);
    // A step that leaves the years allowed is ignored silently.
    if (inRange(v.date()))
        setValue(v);
}

void DBDateEdit::keyPressEvent(QKeyEvent* e)
{
    // The keypad flag is dropped so that keypad keys count as plain keys.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool open = (e->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
                      (e->key() == Qt::Key_Down && mods == Qt::AltModifier);
    if (open) {
        showCalendar();
        e->accept();
        return;
    }
    if (isReadOnly()) {
        // A read-only control still lets QLineEdit handle keys for selecting and copying;
        // stepping, Escape and replacing are skipped.
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Escape with an edit pending drops the edit and goes no further. With no edit pending, it
    // reaches QLineEdit and may close the dialog.
    if (e->key() == Qt::Key_Escape && modified_) {
        reset();
        e->accept();
        return;
    }
    // A refused Enter is consumed so that it does not press the dialog's default button; an
    // accepted Enter goes on to QLineEdit.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !commitOnKey(*this)) {
        e->accept();
        return;
    }
    if (mods == Qt::NoModifier) {
        const int days = e->key() == Qt::Key_Up ? 1 : e->key() == Qt::Key_Down ? -1 : 0;
        const int months = e->key() == Qt::Key_PageUp ? 1 : e->key() == Qt::Key_PageDown ? -1 : 0;
        if (days != 0 || months != 0) {
            step(days, months);
            e->accept();
            return;
        }
    }
    // The first key typed over the date shown replaces it, wherever the cursor is (after a click, Home or
    // Tab alike); editing keys change it where the cursor is.
    const bool typing = !e->text().isEmpty() && e->text().at(0).isPrint() &&
                        !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Selecting everything makes the first printable key or paste replace the shown date; plain
    // cursor and editing keys are not affected.
    if (!typed_ && (typing || e->matches(QKeySequence::Paste)))
        selectAll();
    QLineEdit::keyPressEvent(e);
}

void DBDateEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // Text committed by an input method follows the same rule as a key typed over the shown date.
    if (!typed_ && !isReadOnly() && !e->commitString().isEmpty())
        selectAll();
    QLineEdit::inputMethodEvent(e);
}

void DBDateEdit::focusInEvent(QFocusEvent* e)
{
    // Focus-in reloads from the field unless an edit is pending, such as a refused value whose
    // focus was pulled back.
    if (!modified_)
        reset();
    QLineEdit::focusInEvent(e);
}

void DBDateEdit::focusOutEvent(QFocusEvent* e)
{
    // The result is not used, and QLineEdit's own focus-out runs whether or not the value was
    // taken.
    commitOnFocusOut(this, *this, e);
    QLineEdit::focusOutEvent(e);
}

} // namespace zv::ui
