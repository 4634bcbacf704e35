/*
 * The calendar drop-down for date edits, and the Delete key for the date-time edit. CalendarPopup
 * is a popup frame holding a month in Spanish (Mexico) with ISO week numbers, plus three buttons.
 * It only emits signals for a picked day, today, now or clear, and leaves applying them to its
 * owner. popup() sets the shown month, places the frame beside the anchor and shows it, and Escape
 * hides it without emitting anything. DBDateTimeEdit is a DBDateEdit with the time shown.
 */
#include "platform/ui/DateTimeEdit.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace zv::ui {

namespace {

QLocale espanolMexico()
{
    return QLocale(QLocale::Spanish, QLocale::Mexico);
}

} // namespace

CalendarPopup::CalendarPopup(QWidget* parent)
    : QFrame(parent, Qt::Popup), calendar_(new QCalendarWidget(this)),
      hoy_(new QPushButton(QStringLiteral("Hoy"), this)),
      ahora_(new QPushButton(QStringLiteral("Ahora"), this)),
      limpiar_(new QPushButton(QStringLiteral("Limpiar"), this))
{
    setObjectName(QStringLiteral("CalendarPopup"));
    setFrameShape(QFrame::StyledPanel);
    calendar_->setObjectName(QStringLiteral("calendario"));
    hoy_->setObjectName(QStringLiteral("btnHoy"));
    ahora_->setObjectName(QStringLiteral("btnAhora"));
    limpiar_->setObjectName(QStringLiteral("btnLimpiar"));
    // The week starts on the locale's own first day, not the workstation's.
    calendar_->setLocale(espanolMexico());
    calendar_->setFirstDayOfWeek(espanolMexico().firstDayOfWeek());
    calendar_->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    calendar_->setGridVisible(false);
    // Turning off the inline date editor means typed digits do not open a separate editor inside
    // the month.
    calendar_->setDateEditEnabled(false);

    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {hoy_, ahora_, limpiar_}) {
        // Without auto-default, Enter in the month does not press Hoy. Enter then reaches
        // activated, which picks the focused day.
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
    // An empty or invalid date opens on today.
    const QDate dia = date.isValid() ? date : QDate::currentDate();
    calendar_->setSelectedDate(dia);
    calendar_->setCurrentPage(dia.year(), dia.month());
    // The frame is sized first, so the height() and width() used for placement below are the final
    // ones.
    adjustSize();
    // Below the control, or above it when the screen ends first; never past the screen's sides.
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen* s = anchor->screen()) {
        const QRect area = s->availableGeometry();
        // For example, with an anchor from y 976 to 1000, a popup height of 250 and a screen
        // bottom of 1079, 1250 is past the bottom, so y becomes 976 - 250 = 726.
        if (at.y() + height() > area.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
        // For example, with a screen from 0 to 1919, a width of 300 and x at 1800, x is clamped to
        // 1619. The max() keeps the upper bound at the left edge when the popup is wider than the
        // screen.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    move(at);
    show();
    // Focus on the month lets the arrow keys move between days at once.
    calendar_->setFocus(Qt::PopupFocusReason);
}

void CalendarPopup::setNowVisible(bool on)
{
    ahora_->setVisible(on);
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

DBDateTimeEdit::DBDateTimeEdit(QWidget* parent) : DBDateEdit(parent)
{
    setTimeShown(true);
}

void DBDateTimeEdit::keyPressEvent(QKeyEvent* e)
{
    // The keypad bit is masked off, so the keypad's Delete counts too. A read-only control passes
    // the key on unchanged.
    if (e->key() == Qt::Key_Delete && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        !isReadOnly()) {
        clear();
        e->accept();
        return;
    }
    DBDateEdit::keyPressEvent(e);
}

} // namespace zv::ui
