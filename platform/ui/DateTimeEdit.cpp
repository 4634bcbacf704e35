#include "platform/ui/DateTimeEdit.h"

#include <QCalendarWidget>
#include <algorithm>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

namespace zv::ui {

namespace {

QLocale espanolMexico()
{
    return QLocale(QLocale::Spanish, QLocale::Mexico);
}

} // namespace

CalendarPopup::CalendarPopup(QWidget* parent)
    : QFrame(parent, Qt::Popup), calendar_(new QCalendarWidget(this)),
      hoy_(new QPushButton(QStringLiteral("Hoy"), this)), ahora_(new QPushButton(QStringLiteral("Ahora"), this)),
      limpiar_(new QPushButton(QStringLiteral("Limpiar"), this))
{
    setObjectName(QStringLiteral("CalendarPopup"));
    setFrameShape(QFrame::StyledPanel);
    calendar_->setObjectName(QStringLiteral("calendario"));
    hoy_->setObjectName(QStringLiteral("btnHoy"));
    ahora_->setObjectName(QStringLiteral("btnAhora"));
    limpiar_->setObjectName(QStringLiteral("btnLimpiar"));
    calendar_->setLocale(espanolMexico());
    calendar_->setFirstDayOfWeek(espanolMexico().firstDayOfWeek());
    calendar_->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    calendar_->setGridVisible(false);
    calendar_->setDateEditEnabled(false);

    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {hoy_, ahora_, limpiar_}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(calendar_);
    l->addLayout(botones);

    connect(calendar_, &QCalendarWidget::clicked, this, &CalendarPopup::datePicked);
    connect(calendar_, &QCalendarWidget::activated, this, &CalendarPopup::datePicked);
    connect(hoy_, &QPushButton::clicked, this, &CalendarPopup::todayClicked);
    connect(ahora_, &QPushButton::clicked, this, &CalendarPopup::nowClicked);
    connect(limpiar_, &QPushButton::clicked, this, &CalendarPopup::clearClicked);
}

void CalendarPopup::popup(QWidget* anchor, const QDate& date)
{
    const QDate dia = date.isValid() ? date : QDate::currentDate();
    calendar_->setSelectedDate(dia);
    calendar_->setCurrentPage(dia.year(), dia.month());
    adjustSize();
    // Below the control, or above it when the screen ends first; never past the screen's sides.
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen* s = anchor->screen()) {
        const QRect area = s->availableGeometry();
        if (at.y() + height() > area.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    move(at);
    show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void CalendarPopup::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        hide();
        e->accept();
        return;
    }
    QFrame::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------------------

DBDateTimeEdit::DBDateTimeEdit(QWidget* parent) : DBDateEdit(parent), popup_(new CalendarPopup(this))
{
    setTimeShown(true);
    setLocale(espanolMexico());
    connect(popup_, &CalendarPopup::datePicked, this, [this](const QDate& d) {
        // A day keeps the time already typed.
        choose(QDateTime(d, isNull() ? QTime(0, 0) : dateTime().time()));
    });
    connect(popup_, &CalendarPopup::todayClicked, this,
            [this] { choose(QDateTime(QDate::currentDate(), QTime(0, 0))); });
    connect(popup_, &CalendarPopup::nowClicked, this, [this] { choose(QDateTime::currentDateTime()); });
    connect(popup_, &CalendarPopup::clearClicked, this, [this] { choose({}); });
}

DBDateTimeEdit::~DBDateTimeEdit() = default;

void DBDateTimeEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    popup_->popup(this, isNull() ? QDate() : date());
}

void DBDateTimeEdit::choose(const QDateTime& value)
{
    popup_->hide();
    setValue(value);
    guarded([this] { commitValue(); });
    setFocus(Qt::PopupFocusReason);
}

void DBDateTimeEdit::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool abrir = (e->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
                       (e->key() == Qt::Key_Down && mods == Qt::AltModifier);
    if (abrir) {
        showCalendar();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Delete && mods == Qt::NoModifier && !isReadOnly()) {
        clear();
        e->accept();
        return;
    }
    DBDateEdit::keyPressEvent(e);
}

void DBDateTimeEdit::mousePressEvent(QMouseEvent* e)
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
    DBDateEdit::mousePressEvent(e);
}

} // namespace zv::ui
