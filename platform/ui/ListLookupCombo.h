#pragma once
// A look-up combo over a server-mode list: the list is read a page at a time as the box and its
// drop-down show it, so it may hold any number of rows. It holds its own value, the key of the chosen
// row, and is bound to no field.
//
// Keys: the arrows, PageUp, PageDown, Home and End move through the list's rows; typing goes to the
// first row whose shown column starts with what was typed (letters typed in quick succession make one
// text); Delete clears the value when allowed; Alt+Down and F4 open the drop-down.
#include <QComboBox>
#include <QElapsedTimer>
#include <QVariant>

#include <memory>

namespace zv::data {
class ServerListModel;
class ServerListSource;
} // namespace zv::data

namespace zv::ui {

class ListLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ListLookupCombo(QWidget* parent = nullptr);
    ~ListLookupCombo() override;

    // The rows of `list` (kept open by its owner), `shownColumn` being what the box shows; null for none.
    void setList(zv::data::ServerListSource* list, const QString& shownColumn);
    zv::data::ServerListSource* list() const;

    // The key of the chosen row; null when there is none. The value stays when the list does not hold
    // it (the box then shows nothing).
    QVariant keyValue() const { return value_; }
    // A value that differs from the one held emits keyChanged, as a user's choice does.
    void setKeyValue(const QVariant& key);
    // The Delete key clears the value.
    void setClearOnDelete(bool on) { clearOnDelete_ = on; }

signals:
    void keyChanged(const QVariant& key);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void chosen(int row);
    // The box's row follows the value, wherever the list now holds it.
    void showValue();
    void changeValue(const QVariant& key);

    std::unique_ptr<zv::data::ServerListModel> model_;
    QString shownColumn_;
    QVariant value_;
    bool showing_ = false;
    bool clearOnDelete_ = false;
    QString typed_;
    QElapsedTimer typedAt_;
};

} // namespace zv::ui
