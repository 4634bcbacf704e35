#include "platform/ui/DataControls.h"

#include "platform/data/Formats.h"

#include "platform/data/Dataset.h"
#include "platform/os/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/MessagePresenter.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QTimer>

using zv::data::Dataset;
using zv::data::Field;
using zv::data::FieldType;
using zv::data::isNumberType;

namespace zv::ui {

namespace {

bool isTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::Memo || t == FieldType::Guid;
}

// The label a control's messages name: its caption on screen, else the field's.
QString labelOf(const QWidget* control, const Field* f)
{
    const QString l = controlLabel(control);
    return !l.isEmpty() || !f ? l : f->displayLabel();
}

// A refusal box is up: the focus it takes from a control must not show another.
bool refusalShown = false;

bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull() || !a.isValid() || !b.isValid())
        return false;
    return a.toString() == b.toString();
}

} // namespace

void reportControlError(const std::exception& e)
{
    messagePresenter().show({mb::IconError, applicationTitle(), zv::exceptionMessage(e)});
}

void reportRefusal(const std::exception& e)
{
    if (refusalShown)
        return;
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
    try {
        committer.commitValue();
        return true;
    } catch (const std::exception& e) {
        reportRefusal(e);
        return false;
    }
}

namespace {

QString amountText(Currency c, bool money)
{
    return zv::data::Formats::formatNumber(c, money ? QStringLiteral("$ #,###,##0.00##")
                                                    : QStringLiteral("#,###,##0.####"));
}

Currency power10(int n)
{
    Currency c = Currency::fromInt(1);
    for (int i = 0; i < n; ++i)
        c = Currency::fromRaw(c.raw() * 10);
    return c;
}

} // namespace

QVariant readNumber(const QString& text, const Field* field, const QString& label, const NumberLimits& limits)
{
    if (text.trimmed().isEmpty())
        return {};
    const FieldType type = field ? field->type() : FieldType::Currency;
    const bool money = limits.money || type == FieldType::Currency;
    const QString name = !label.isEmpty() ? label
                         : field          ? field->displayLabel()
                                          : QStringLiteral("el campo");
    // What the field holds: its decimals and its largest value. An amount keeps four decimals.
    int decimals = std::min(limits.decimals, 4);
    std::optional<Currency> lowest = limits.minimum;
    std::optional<Currency> highest = limits.maximum;
    auto narrow = [&](Currency lo, Currency hi) {
        if (!lowest || *lowest < lo)
            lowest = lo;
        if (!highest || *highest > hi)
            highest = hi;
    };
    switch (type) {
    case FieldType::Int16:
        decimals = 0;
        narrow(Currency::fromInt(-32768), Currency::fromInt(32767));
        break;
    case FieldType::Int32:
        decimals = 0;
        narrow(Currency::fromInt(INT32_MIN), Currency::fromInt(INT32_MAX));
        break;
    case FieldType::Int64:
        decimals = 0;
        break;
    case FieldType::Decimal:
        decimals = std::min(decimals, field->scale());
        // Wider columns hold more than an amount can.
        if (field->precision() > field->scale() && field->precision() - field->scale() <= 14) {
            const Currency top = power10(field->precision() - field->scale()) -
                                 Currency::fromRaw(power10(4 - field->scale()).raw() / Currency::Scale);
            narrow(-top, top);
        }
        break;
    default:
        break;
    }
    auto range = [&] {
        return EInvalidInput(QStringLiteral("%1 admite valores de %2 a %3")
                                 .arg(name, amountText(lowest.value_or(-Currency::max()), money),
                                      amountText(highest.value_or(Currency::max()), money)));
    };
    Currency c;
    int typed = 0;
    switch (zv::data::Formats::parseNumber(text, c, &typed)) {
    case zv::data::Formats::NumberText::Invalid:
        throw EInvalidInput(
            money ? QStringLiteral("\"%1\" no es un importe válido para %2; escríbalo como "
                                   "1,500.50 o $ 1,500.50")
                        .arg(text.trimmed(), name)
                  : QStringLiteral("\"%1\" no es un número válido para %2").arg(text.trimmed(), name));
    case zv::data::Formats::NumberText::TooLarge:
        throw range();
    case zv::data::Formats::NumberText::TooManyDecimals:
    case zv::data::Formats::NumberText::Ok:
        break;
    }
    if (typed > decimals)
        throw EInvalidInput(decimals == 0
                                ? QStringLiteral("%1 admite solo números enteros").arg(name)
                                : QStringLiteral("%1 admite hasta %2 decimales").arg(name).arg(decimals));
    if (lowest && c < *lowest && lowest->isZero())
        throw EInvalidInput(QStringLiteral("%1 no admite valores negativos").arg(name));
    if ((lowest && c < *lowest) || (highest && c > *highest))
        throw range();
    switch (type) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        return QVariant::fromValue(qint64(c.raw() / Currency::Scale));
    case FieldType::Float:
        return c.toDouble();
    default:
        return QVariant::fromValue(c);
    }
}

// ---------------------------------------------------------------------------------------------------------

FieldLink::FieldLink(QWidget* control) : QObject(control), control_(control) {}

void FieldLink::setDataSource(Dataset* dataset)
{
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
            if (source_ && dataset_ != source_->dataset()) {
                dataset_ = source_->dataset();
                attach();
            }
        });
    dataset_ = source ? source->dataset() : nullptr;
    attach();
}

void FieldLink::setDataField(const QString& name)
{
    fieldName_ = name;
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
    for (auto& c : conns_)
        disconnect(c);
    if (dataset_) {
        Dataset* d = dataset_;
        conns_[0] = connect(d, &Dataset::dataReset, this, [this] { dataChanged(); });
        conns_[1] = connect(d, &Dataset::rowChanged, this, [this](int row) {
            if (dataset_ && row == dataset_->currentIndex())
                dataChanged();
        });
        conns_[2] = connect(d, &Dataset::currentChanged, this, [this] { dataChanged(); });
        conns_[3] = connect(d, &Dataset::stateChanged, this, [this] {
            stateChanged();
            dataChanged();
        });
        conns_[4] = connect(d, &QObject::destroyed, this, [this] {
            dataChanged();
            stateChanged();
        });
    }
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
    if (!dataset_ || !dataset_->active() || fieldName_.isEmpty())
        return nullptr;
    return dataset_->findField(fieldName_);
}

bool FieldLink::hasRow() const
{
    return field() && dataset_->currentRow();
}

bool FieldLink::canModify() const
{
    const Field* f = field();
    if (!f || f->readOnly() || dataset_->isReadOnly())
        return false;
    return dataset_->isEditing() || autoEdit();
}

bool FieldLink::startEdit()
{
    if (!canModify())
        return false;
    if (!dataset_->isEditing())
        dataset_->edit();
    return dataset_->isEditing();
}

void FieldLink::write(const QVariant& value)
{
    if (!startEdit()) {
        const Field* f = field();
        throw zv::Exception(
            QStringLiteral("No se puede modificar el campo %1").arg(f ? f->displayLabel() : fieldName_),
            "EDatabaseError");
    }
    field()->setValue(value);
}

// ---------------------------------------------------------------------------------------------------------

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), FieldBinding(this)
{
    link_.onDataChange = [this] {
        if (!loading_)
            reset();
    };
    link_.onStateChange = [this] { updateReadOnly(); };
    connect(this, &QLineEdit::textEdited, this, [this] { edited(); });
    reset();
}

void DBEdit::edited()
{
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

void DBEdit::setReadOnlyControl(bool on)
{
    readOnlyControl_ = on;
    updateReadOnly();
}

void DBEdit::updateReadOnly()
{
    setReadOnly(readOnlyControl_ || !link_.canModify());
}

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
    setMaxLength(f && isTextType(f->type()) && f->size() > 0 ? f->size() : 32767);
    modified_ = false;
    updateReadOnly();
}

QString DBEdit::editText(const Field& f) const
{
    return f.text();
}

void DBEdit::commitValue()
{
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
        v = readNumber(t, f, labelOf(this, f), limits_);
    } else if (!t.isEmpty() || isTextType(f->type())) {
        v = t;
    }
    {
        QScopedValueRollback guard(loading_, true);
        link_.write(v);
    }
    reset();
}

void DBEdit::focusInEvent(QFocusEvent* e)
{
    if (!modified_)
        reset();
    QLineEdit::focusInEvent(e);
}

void DBEdit::focusOutEvent(QFocusEvent* e)
{
    commitOnFocusOut(this, *this, e);
    QLineEdit::focusOutEvent(e);
    if (!modified_)
        reset();
}

void DBEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && modified_) {
        reset();
        e->accept();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !commitOnKey(*this)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

DBCurrencyEdit::DBCurrencyEdit(QWidget* parent) : DBEdit(parent)
{
    limits_.money = true;
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setDisplayFormat(QStringLiteral("$ #,###,##0.00"));
}

void DBCurrencyEdit::setAllowNegative(bool on)
{
    limits_.minimum = on ? std::nullopt : std::optional<Currency>(Currency());
}

QString DBCurrencyEdit::editText(const Field& f) const
{
    // The money form without its sign, every decimal the field holds.
    if (f.isNull() || !isNumberType(f.type()))
        return f.text();
    return zv::data::Formats::formatNumber(f.asCurrency(), QStringLiteral("#,###,##0.00##"));
}

DBButtonEdit::DBButtonEdit(QWidget* parent) : DBEdit(parent) {}

int DBButtonEdit::addButton(const QIcon& icon, const QString& hint)
{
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

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), FieldBinding(this)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    link_.onDataChange = [this] {
        if (!loading_)
            reset();
    };
    link_.onStateChange = [this] { updateReadOnly(); };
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
    if (f && f->size() > 0 && toPlainText().size() > f->size()) {
        QTextCursor c = textCursor();
        setPlainText(toPlainText().left(f->size()));
        c.movePosition(QTextCursor::End);
        setTextCursor(c);
    }
}

void DBMemo::setReadOnlyControl(bool on)
{
    readOnlyControl_ = on;
    updateReadOnly();
}

void DBMemo::updateReadOnly()
{
    setReadOnly(readOnlyControl_ || !link_.canModify());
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
    commitOnFocusOut(this, *this, e);
    QPlainTextEdit::focusOutEvent(e);
}

// ---------------------------------------------------------------------------------------------------------

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent), FieldBinding(this)
{
    link_.onDataChange = [this] { reset(); };
    reset();
}

void DBCheckBox::reset()
{
    const Field* f = link_.field();
    setChecked(f && link_.hasRow() && !f->isNull() && f->asBoolean());
}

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
    const int w = std::max(fm.horizontalAdvance(on_), fm.horizontalAdvance(off_)) + h + 12;
    return QRect(1, (height() - h) / 2, w, h);
}

QSize DBToggleSwitch::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const int h = fm.height() + 8;
    const int t = std::max(fm.horizontalAdvance(on_), fm.horizontalAdvance(off_)) + h + 10;
    const int caption = text().isEmpty() ? 0 : 8 + fm.horizontalAdvance(QString(text()).remove(u'&'));
    return {t + caption + 4, h + 2};
}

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
    const QRect perilla(on ? t.right() - d - 1 : t.left() + 2, t.top() + 2, d, d);
    p.setBrush(Qt::white);
    p.drawEllipse(perilla);
    const QRect estado = on ? QRect(t.left() + 6, t.top(), t.width() - d - 10, t.height())
                            : QRect(perilla.right() + 4, t.top(), t.width() - d - 10, t.height());
    p.setPen(Qt::white);
    p.drawText(estado, Qt::AlignCenter, stateText());
    if (!text().isEmpty()) {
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
        throw EInvalidInput(QStringLiteral("%1 admite fechas desde el 01/01/1900").arg(labelOf(this, f)));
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

// ---------------------------------------------------------------------------------------------------------

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), FieldBinding(this)
{
    setInsertPolicy(QComboBox::NoInsert);
    link_.onDataChange = [this] {
        if (!loading_)
            reset();
    };
    connect(this, &QComboBox::activated, this, [this](int i) { chosen(i); });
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
    setCurrentIndex(findText(t));
    if (isEditable()) {
        lineEdit()->setMaxLength(f && isTextType(f->type()) && f->size() > 0 ? f->size() : 32767);
        setEditText(t);
    }
    modified_ = false;
}

void DBComboBox::chosen(int index)
{
    {
        QScopedValueRollback guard(loading_, true);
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
    for (auto& c : listConns_)
        disconnect(c);
    list_ = list;
    keyField_ = keyField;
    listField_ = listField;
    if (list) {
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
        const Field* key = list_ && list_->active() ? list_->findField(keyField_) : nullptr;
        const Field* shown = list_ && list_->active() ? list_->findField(listField_) : nullptr;
        if (key && shown) {
            for (int i = 0; i < list_->recordCount(); ++i) {
                const QVariant k = list_->valueAt(i, key->index());
                const QVariant t = list_->valueAt(i, shown->index());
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
    if (!bound())
        return value_;
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void DBLookupCombo::setKeyValue(const QVariant& key)
{
    if (bound())
        return;
    value_ = key;
    reset();
}

void DBLookupCombo::keyPressEvent(QKeyEvent* e)
{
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
        if (syncList_ && list_ && list_->active() && !key.isNull())
            list_->locate(keyField_, key);
    }
    const QVariant now = keyValue();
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
            if (immediatePost_ && link_.dataSource())
                link_.dataSource()->post();
        });
    }
    reset();
}

// ---------------------------------------------------------------------------------------------------------

DBLabel::DBLabel(QWidget* parent) : QLabel(parent), FieldBinding(this)
{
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
