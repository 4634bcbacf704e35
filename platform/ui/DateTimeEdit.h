#pragma once
// A date and time that can be empty, with the drop-down month of every date edit (week numbers and the
// buttons Hoy, Ahora and Limpiar, in Spanish (Mexico) whatever the workstation's locale). Delete
// empties it, wherever the cursor is.
//
//   ui->ddeFechaInicio->setDataSource(&dm.dtsCalendario);
//   ui->ddeFechaInicio->setDataField("Fecha_Inicio");
//   ui->ddeFechaInicio->setDisplayFormat("dd MMM-yyyy hh:mm");
#include "platform/ui/DataControls.h"

#include <QFrame>

class QCalendarWidget;
class QPushButton;

namespace zv::ui {

// The drop-down of a date edit: a month with ISO week numbers and three buttons.
class CalendarPopup : public QFrame {
    Q_OBJECT
public:
    explicit CalendarPopup(QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return calendar_; }
    // Shows below `anchor`, on `date` or on today when `date` is not valid, with the month focused.
    void popup(QWidget* anchor, const QDate& date);
    // "Ahora" is for a date with its time.
    void setNowVisible(bool on);

signals:
    // A day clicked, or Enter on the day the arrows moved to.
    void datePicked(const QDate& date);
    void todayClicked();
    void nowClicked();
    void clearClicked();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QCalendarWidget* calendar_;
    QPushButton* hoy_;
    QPushButton* ahora_;
    QPushButton* limpiar_;
};

class DBDateTimeEdit : public DBDateEdit {
    Q_OBJECT
public:
    explicit DBDateTimeEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace zv::ui
