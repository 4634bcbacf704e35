// The date (and date-time) control: empty dates, the month to choose from, typed sections.
#include "platform/ui/DataControls.h"
#include "platform/ui/DataControlsInternal.h"

#include "platform/ui/DateTimeEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

using zv::data::Field;

namespace zv::ui {

namespace {
// The value that stands for an empty date: never shown (the special text), never written.
const QDateTime kNullDate(QDate(100, 1, 1), QTime(0, 0));
// The first date the ERP's columns take.
const QDate kFirstDate(1900, 1, 1);

QLocale espanolMexico()
{
    return QLocale(QLocale::Spanish, QLocale::Mexico);
}
} // namespace

DBDateEdit::DBDateEdit(QWidget* parent) : QDateTimeEdit(parent), FieldBinding(this)
{
    // The arrow of a drop-down; the month shown is our own.
    setCalendarPopup(true);
    setLocale(espanolMexico());
    setMinimumDateTime(kNullDate);
    // Shown while the value is the minimum, which stands for null.
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    link_.onDataChange = [this] {
        if (!loading_)
            reset();
    };
    link_.onStateChange = [this] { updateReadOnly(); };
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (loading_)
            return;
        QScopedValueRollback guard(loading_, true);
        null_ = dateTime() == kNullDate;
        guarded([&] { link_.startEdit(); });
        modified_ = true;
    });
    reset();
}

void DBDateEdit::setTimeShown(bool on)
{
    timeShown_ = on;
    setDisplayFormat(on ? QStringLiteral("dd/MM/yyyy hh:mm") : QStringLiteral("dd/MM/yyyy"));
}

bool DBDateEdit::isNull() const
{
    return null_;
}

QDateTime DBDateEdit::value() const
{
    if (null_)
        return {};
    return timeShown_ ? dateTime() : QDateTime(date(), fieldTime_);
}

void DBDateEdit::show(const QDateTime& v)
{
    QScopedValueRollback guard(loading_, true);
    null_ = !v.isValid();
    setDateTime(null_ ? kNullDate : v);
}

void DBDateEdit::setValue(const QDateTime& v)
{
    show(v);
    QScopedValueRollback guard(loading_, true);
    guarded([&] { link_.startEdit(); });
    modified_ = true;
}

void DBDateEdit::clear()
{
    setValue({});
}

QString DBDateEdit::controlText() const
{
    return null_ ? QString() : text();
}

void DBDateEdit::reset()
{
    const Field* f = link_.field();
    const QDateTime v = f && link_.hasRow() && !f->isNull() ? f->asDateTime() : QDateTime();
    fieldTime_ = v.isValid() ? v.time() : QTime(0, 0);
    show(v);
    monthDigits_.clear();
    modified_ = false;
    updateReadOnly();
}

void DBDateEdit::updateReadOnly()
{
    setReadOnly(!link_.canModify());
}

void DBDateEdit::commitValue()
{
    const Field* f = link_.field();
    if (!modified_ || !f)
        return;
    if (!null_ && date() < kFirstDate)
        throw EInvalidInput(
            QStringLiteral("%1 admite fechas desde el 01/01/1900").arg(detail::labelOf(this, f)));
    {
        QScopedValueRollback guard(loading_, true);
        link_.write(null_ ? QVariant() : QVariant(value()));
    }
    reset();
}

CalendarPopup* DBDateEdit::popupWidget()
{
    if (!popup_) {
        popup_ = new CalendarPopup(this);
        popup_->calendar()->setMinimumDate(kFirstDate);
        popup_->setNowVisible(timeShown_);
        connect(popup_, &CalendarPopup::datePicked, this, [this](const QDate& d) {
            // A day keeps the time the control holds.
            choose(QDateTime(d, null_ ? QTime(0, 0) : timeShown_ ? dateTime().time() : fieldTime_));
        });
        connect(popup_, &CalendarPopup::todayClicked, this, [this] {
            choose(QDateTime(QDate::currentDate(), timeShown_ || null_ ? QTime(0, 0) : fieldTime_));
        });
        connect(popup_, &CalendarPopup::nowClicked, this, [this] { choose(QDateTime::currentDateTime()); });
        connect(popup_, &CalendarPopup::clearClicked, this, [this] { choose({}); });
    }
    popup_->setNowVisible(timeShown_);
    return popup_;
}

void DBDateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    popupWidget()->popup(this, null_ ? QDate() : date());
}

void DBDateEdit::choose(const QDateTime& v)
{
    popup_->hide();
    setValue(v);
    guarded([this] { commitValue(); });
    setFocus(Qt::PopupFocusReason);
}

void DBDateEdit::selectSection(int index)
{
    if (index < 0 || index >= sectionCount())
        return;
    setCurrentSectionIndex(index);
    setSelectedSection(currentSection());
}

bool DBDateEdit::typeMonthDigit(const QKeyEvent* e)
{
    const QString t = e->text();
    if (t.size() != 1 || !t[0].isDigit() || currentSection() != MonthSection ||
        !displayFormat().contains(QLatin1String("MMM")))
        return false;
    if (monthDigits_.isEmpty())
        beforeMonth_ = dateTime();
    monthDigits_ += t;
    const int n = monthDigits_.toInt();
    // "1" may still become 10, 11 or 12; "0" waits for its second digit.
    const bool complete = monthDigits_.size() == 2 || n > 1;
    if (n >= 1 && n <= 12) {
        const QDate d = beforeMonth_.date();
        QDateTime v = beforeMonth_;
        v.setDate(QDate(d.year(), n, std::min(d.day(), QDate(d.year(), n, 1).daysInMonth())));
        setDateTime(v);
        setSelectedSection(MonthSection);
    }
    if (!complete)
        return true;
    const QString typed = std::exchange(monthDigits_, QString());
    if (n < 1 || n > 12) {
        setDateTime(beforeMonth_);
        selectSection(currentSectionIndex());
        reportRefusal(EInvalidInput(
            QStringLiteral("\"%1\" no es un mes: escríbalo con su número, del 1 al 12, o con su nombre")
                .arg(typed)));
        return true;
    }
    selectSection(currentSectionIndex() + 1);
    return true;
}

void DBDateEdit::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool abrir = (e->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
                       (e->key() == Qt::Key_Down && mods == Qt::AltModifier);
    if (abrir) {
        showCalendar();
        e->accept();
        return;
    }
    if (isReadOnly()) {
        QDateTimeEdit::keyPressEvent(e);
        return;
    }
    if (!(e->text().size() == 1 && e->text()[0].isDigit()))
        monthDigits_.clear();
    const bool wholeText = lineEdit()->selectedText() == lineEdit()->text() || null_;
    if ((e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) && wholeText) {
        clear();
        e->accept();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !commitOnKey(*this)) {
        e->accept();
        return;
    }
    // The arrows go from section to section.
    if ((e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) && mods == Qt::NoModifier && !null_) {
        selectSection(currentSectionIndex() + (e->key() == Qt::Key_Right ? 1 : -1));
        e->accept();
        return;
    }
    // Typing into an empty date starts from today.
    if (null_ && !e->text().isEmpty() && e->text()[0].isDigit()) {
        setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
        setSelectedSection(QDateTimeEdit::DaySection);
    }
    if (typeMonthDigit(e)) {
        e->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(e);
}

void DBDateEdit::mousePressEvent(QMouseEvent* e)
{
    // The arrow opens our month instead of the plain one of the base.
    QStyleOptionComboBox o;
    o.initFrom(this);
    o.editable = true;
    o.subControls = QStyle::SC_All;
    if (e->button() == Qt::LeftButton &&
        style()->hitTestComplexControl(QStyle::CC_ComboBox, &o, e->position().toPoint(), this) ==
            QStyle::SC_ComboBoxArrow) {
        showCalendar();
        e->accept();
        return;
    }
    QDateTimeEdit::mousePressEvent(e);
}

bool DBDateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the control: a user who presses Tab once and types must not change the date.
    return QAbstractSpinBox::focusNextPrevChild(next);
}

void DBDateEdit::stepBy(int steps)
{
    if (null_) {
        setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
        return;
    }
    QDateTimeEdit::stepBy(steps);
}

QAbstractSpinBox::StepEnabled DBDateEdit::stepEnabled() const
{
    if (null_ && !isReadOnly())
        return StepUpEnabled | StepDownEnabled;
    return QDateTimeEdit::stepEnabled();
}

void DBDateEdit::focusOutEvent(QFocusEvent* e)
{
    monthDigits_.clear();
    commitOnFocusOut(this, *this, e);
    QDateTimeEdit::focusOutEvent(e);
}

} // namespace zv::ui
