#pragma once
// Data-aware controls: each shows one field of a dataset's current row and hands what the user
// typed to that field when it loses the focus, on Enter in a one-line edit, or when its screen is
// accepted (ValueCommitter). They follow the dataset when it changes row, value or state, are
// read-only when the field or the dataset is, and with AutoEdit put the dataset into edit on the
// first keystroke. Object names are the screens' component names; a screen binds them in code:
//
//   ui->dbeFolio->setDataSource(&dm.fdqPedidos);
//   ui->dbeFolio->setDataField("Folio");
//   ui->dlcCliente->setListSource(&dm.fdqClientes, "id_cliente", "Razon_Comercial");
#include "platform/data/Currency.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/os/Error.h"
#include "platform/ui/ControlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QFocusEvent;

namespace zv::ui {

class CalendarPopup;

// What a control refuses to hand over: the message names the control's label.
ZV_DECLARE_EXCEPTION(EInvalidInput, Exception);

// What a number control takes on top of its field's own limits.
struct NumberLimits {
    std::optional<Currency> minimum;
    std::optional<Currency> maximum;
    int decimals = 4;
    bool money = false; // an amount: the messages say "importe"
};

// The value of a number or amount typed into a control for `field`, read the way people write it
// ("$ 1,500.50", "1,500.5", "-3"); empty text is null. Throws EInvalidInput naming `label` when the
// text is no number, or the field or `limits` cannot hold it: a value is refused, never changed.
QVariant readNumber(const QString& text, const zv::data::Field* field, const QString& label,
                    const NumberLimits& limits = {});

// The date (with its time when `withTime`) typed into a control or cell named `label`, read as
// zv::data::readDateText reads it; empty text is null. A date without a time takes `timeOfDay`. Throws
// EInvalidInput naming `label` and saying why when the text is no whole date from 1900 to 2100.
QVariant readDate(const QString& text, const QString& label, bool withTime,
                  const QTime& timeOfDay = QTime(0, 0));

// The link of one control to one field: finds the field, follows the dataset and writes into it.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QWidget* control);

    void setDataSource(zv::data::Dataset* dataset);
    // Through a data source: its dataset and its AutoEdit.
    void setDataSource(zv::data::DataSource* source);
    zv::data::Dataset* dataSource() const { return dataset_; }
    zv::data::DataSource* source() const { return source_; }
    void setDataField(const QString& name);
    const QString& dataField() const { return fieldName_; }
    // On by default: a keystroke puts a browsing dataset into edit. A data source's own AutoEdit
    // rules when the link has one.
    void setAutoEdit(bool on);
    bool autoEdit() const { return source_ ? source_->autoEdit() : autoEdit_; }

    // The bound field when the dataset is open and has it; null otherwise.
    zv::data::Field* field() const;
    bool hasRow() const;
    // The control may change the value now (or after an AutoEdit).
    bool canModify() const;
    // Puts the dataset into edit when AutoEdit allows; true when the field can take a value now.
    bool startEdit();
    // Starts an edit when needed and assigns; throws what the dataset or the field throws.
    void write(const QVariant& value);

    // The value changed, the row moved or the dataset was reset: the control shows it again.
    std::function<void()> onDataChange;
    // Edit state or read-only-ness may have changed.
    std::function<void()> onStateChange;

private:
    void attach();
    void dataChanged();
    void stateChanged();

    QWidget* control_;
    QPointer<zv::data::Dataset> dataset_;
    QPointer<zv::data::DataSource> source_;
    QMetaObject::Connection sourceConn_;
    QString fieldName_;
    bool autoEdit_ = true;
    QMetaObject::Connection conns_[5];
};

// What every data-aware control has: its link to one field, and the calls that bind it.
class FieldBinding {
public:
    explicit FieldBinding(QWidget* control) : link_(control) {}
    FieldLink& link() { return link_; }
    void setDataSource(zv::data::Dataset* ds) { link_.setDataSource(ds); }
    void setDataSource(zv::data::DataSource* ds) { link_.setDataSource(ds); }
    void setDataField(const QString& name) { link_.setDataField(name); }

protected:
    FieldLink link_;
};

// A screen's controls, each with the name of its field.
using FieldBindings = std::initializer_list<std::pair<FieldBinding*, const char*>>;
// Names each control's field; its data source is set elsewhere (a frame's own).
void setDataFields(FieldBindings fields);
// Binds each control to its field of one data source, or of one dataset.
void bindFields(zv::data::DataSource* source, FieldBindings fields);
void bindFields(zv::data::Dataset* dataset, FieldBindings fields);

// The binding of a control people type into: read-only when the screen says so, or when its field or
// dataset cannot be changed now, followed as the dataset's state changes. `Editor` is the Qt control
// the data control derives from.
template <typename Editor> class EditableBinding : public FieldBinding {
public:
    explicit EditableBinding(Editor* control) : FieldBinding(control), control_(control)
    {
        link_.onStateChange = [this] { updateReadOnly(); };
    }
    // Read-only by the screen, on top of the field's and the dataset's own.
    void setReadOnlyControl(bool on)
    {
        readOnlyControl_ = on;
        updateReadOnly();
    }

protected:
    void updateReadOnly() { control_->setReadOnly(readOnlyControl_ || !link_.canModify()); }

private:
    Editor* control_;
    bool readOnlyControl_ = false;
};

// Shows an exception of a control's hand-over as an error box; controls hand over from event
// handlers, where an exception must not escape into the event loop.
void reportControlError(const std::exception& e);

// Runs a control's event work, showing instead of throwing what it raises.
template <typename F> void guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        reportControlError(e);
    }
}

// A control's hand-over as it loses the focus. A refusal is shown once and the focus goes back to the
// control, so that what it shows is never left behind unsaved. When the focus goes to another window
// (a box, a popup) or to a button clicked, the hand-over is only tried: a refusal waits for the user's
// next step (the button's own hand-over says it). False when the value was refused.
bool commitOnFocusOut(QWidget* control, ValueCommitter& committer, const QFocusEvent* event);
// Shows a control's refusal, unless one is already being shown (the focus its box takes from a control
// must not bring another).
void reportRefusal(const std::exception& e);
// A hand-over asked for by a key (Enter): false, with the refusal shown, when the value was refused;
// the key then goes no further (it would press the dialog's default button).
bool commitOnKey(ValueCommitter& committer);

// One-line edit (text, number, currency); dbe/dbt/dce controls. Enter hands the value over.
class DBEdit : public QLineEdit, public EditableBinding<QLineEdit>, public ValueCommitter {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    bool modified() const { return modified_; }
    // The control's own display format, shown while it has no focus; empty: the field's.
    void setDisplayFormat(const QString& format);
    // What a number typed here may be, on top of what its field holds.
    void setNumberLimits(const NumberLimits& limits) { limits_ = limits; }
    // Reads the text typed into a text field before it is handed over: gives the text to store, or throws
    // EInvalidInput to refuse it (the text then stays to be mended).
    std::function<QString(const QString& typed)> readText;

    void commitValue() override;
    // Shows the field again, dropping an edit not handed over.
    void reset();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The text the control shows while it has the focus.
    virtual QString editText(const zv::data::Field& f) const;

    NumberLimits limits_;

private:
    void edited();

    QString displayFormat_;
    bool modified_ = false;
    bool loading_ = false;
};

// An amount (dce controls): right-aligned, shown in the es-MX money form ("$ 1,500.50"), and taken back
// in any form people write it ("$ 1,500.50", "1,500.50", "1500.5").
class DBCurrencyEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBCurrencyEdit(QWidget* parent = nullptr);
    // Amounts below zero are refused (a cost, a price).
    void setAllowNegative(bool on);

protected:
    QString editText(const zv::data::Field& f) const override;
};

// A DBEdit with buttons inside, numbered from 0 in the order added (button edits: ellipsis, glyphs).
class DBButtonEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBButtonEdit(QWidget* parent = nullptr);
    int addButton(const QIcon& icon, const QString& hint = {});
    void setButtonVisible(int index, bool visible);
    bool buttonVisible(int index) const;
    int buttonCount() const { return int(buttons_.size()); }
    // Without a caret the text cannot be typed, only changed through the buttons.
    void setTextEditable(bool on);
    void clickButton(int index);

signals:
    void buttonClicked(int index);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QList<QAction*> buttons_;
};

// Multi-line text of a field; dbm/dmm controls.
class DBMemo : public QPlainTextEdit, public EditableBinding<QPlainTextEdit>, public ValueCommitter {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    bool modified() const { return modified_; }
    void commitValue() override;
    void reset();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void edited();

    bool modified_ = false;
    bool loading_ = false;
};

// A Boolean field; null shows unchecked. The value is written on each click.
class DBCheckBox : public QCheckBox, public FieldBinding {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    void reset();

protected:
    void nextCheckState() override;

private:
};

// The same drawn as an on/off switch (dtw controls) that says its state ("Sí" or "No") inside, its
// caption beside it. Space, Enter or a click anywhere on it switches it.
class DBToggleSwitch : public DBCheckBox {
    Q_OBJECT
    Q_PROPERTY(QString stateText READ stateText)
public:
    explicit DBToggleSwitch(QWidget* parent = nullptr);
    void setStateTexts(const QString& on, const QString& off);
    // The text the switch shows now.
    QString stateText() const { return isChecked() ? on_ : off_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRect track() const;

    QString on_;
    QString off_;
};

// A date (or date and time) that can be empty, typed as text and read as a whole when it is handed over
// (readDate): "15/03/2026", "20-ene-2027", "15 ene-2027 10:30", "150326". The first key typed over the date
// shown replaces it, wherever the cursor is; keys typed here never go to another control. What cannot be
// read is refused with a message naming the control, and stays on screen to be mended. It shows its value
// in its own es-MX display form. F4, Alt+Down or its button opens a month in Spanish (Mexico), on the date
// or, when empty, on today; a day chosen there reaches the field at once. Up and Down step a day, Page Up
// and Page Down a month, from today when empty. Emptied, it hands over null. A date typed without a time,
// or shown without one, keeps the time the field holds.
class DBDateEdit : public QLineEdit, public FieldBinding, public ValueCommitter, public TextControl {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);

    // Date only (the default) or date and time; each with its default display form.
    void setTimeShown(bool on);
    bool timeShown() const { return timeShown_; }
    // The form the value shows in: a mask of Formats ("dd/MM/yyyy", "dd MMM-yyyy hh:mm").
    void setDisplayFormat(const QString& format);
    const QString& displayFormat() const { return displayFormat_; }

    // What the control holds: the text typed when it reads as a date, else the value shown.
    bool isNull() const;
    QDateTime value() const;
    // Shows a value as an edit to hand over; null empties the control.
    void setValue(const QDateTime& value);
    void clear();
    bool modified() const { return modified_; }

    // Opens the month; nothing when the control cannot change its value.
    void showCalendar();
    CalendarPopup* popupWidget();

    void commitValue() override;
    QString controlText() const override;
    // Shows the field again, dropping an edit not handed over.
    void reset();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void show(const QDateTime& v);
    void edited();
    void updateReadOnly();
    // A value chosen in the month: shown, handed to the field and the month closed.
    void choose(const QDateTime& value);
    // The arrows: days and months from the date held, or today when empty.
    void step(int days, int months);
    QString label() const;

    CalendarPopup* popup_ = nullptr;
    QAction* calendarButton_ = nullptr;
    QString displayFormat_;
    QDateTime held_;  // the value shown, from the field or set; invalid for null
    QTime fieldTime_; // the time of day the field holds, kept by a date without its time shown
    bool typed_ = false;
    bool modified_ = false;
    bool loading_ = false;
    bool timeShown_ = false;
};

// A fixed list of texts; the chosen text goes to the field as soon as it is chosen. Made editable,
// it also takes free text, up to the field's size, handed over like an edit's.
class DBComboBox : public QComboBox, public FieldBinding, public ValueCommitter {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    void reset();
    void commitValue() override;

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void chosen(int index);
    bool loading_ = false;
    bool modified_ = false;
};

// Shows a display field of a list dataset and writes the row's key into the bound field.
class DBLookupCombo : public QComboBox, public FieldBinding {
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget* parent = nullptr);
    void setListSource(zv::data::Dataset* list, const QString& keyField, const QString& listField);
    void setListSource(zv::data::DataSource* list, const QString& keyField, const QString& listField)
    {
        setListSource(list ? list->dataset() : nullptr, keyField, listField);
    }
    zv::data::Dataset* listSource() const { return list_; }
    // Post the bound dataset right after a choice.
    void setImmediatePost(bool on) { immediatePost_ = on; }
    // Keep the list's cursor on the row of the bound value.
    void setSyncListCursor(bool on) { syncList_ = on; }

    // The key of the shown row; null when none. Without a bound field, the value the control holds.
    QVariant keyValue() const;
    // Without a bound field the control holds its own value (a look-up that is not data-bound); a
    // value that differs from the one held emits keyChanged, as a user's choice does.
    void setKeyValue(const QVariant& key);
    // The Delete key clears the value.
    void setClearOnDelete(bool on) { clearOnDelete_ = on; }
    void reset();
    void reloadList();

signals:
    void keyChanged(const QVariant& key);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void chosen(int index);
    int indexOfKey(const QVariant& key) const;
    bool bound() const { return !link_.dataField().isEmpty(); }

    QPointer<zv::data::Dataset> list_;
    QString keyField_;
    QString listField_;
    QVariant lastKey_; // the key last shown, to tell a change
    bool immediatePost_ = false;
    bool syncList_ = false;
    bool clearOnDelete_ = false;
    bool loading_ = false;
    QVariant value_; // the value of a control without a bound field
    QMetaObject::Connection listConns_[4];
};

// The display text of a field, not editable (dbt labels for totals and ids).
class DBLabel : public QLabel, public FieldBinding {
    Q_OBJECT
public:
    explicit DBLabel(QWidget* parent = nullptr);
    void reset();

private:
};

} // namespace zv::ui
