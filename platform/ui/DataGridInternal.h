#pragma once
// What the files of the grid share and the screens never use (they have DataGrid.h): the proxies over its
// model, its view, the delegate that shows and edits its cells, its header and its navigator's buttons.
// DataGrid and NavButton are only named here: the files that use them include DataGrid.h themselves.
#include "platform/ui/ControlText.h"
#include "platform/ui/FindFilter.h"

#include <QBasicTimer>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <optional>
#include <span>

class QKeyEvent;

namespace zv::ui {

class DataGrid;
enum class NavButton;

// How many rows column widths are measured from: never the whole of a large list.
inline constexpr int kFitRows = 50;

// The model has that method (a list's own focused row, edit, post, cancel or refresh).
inline bool hasMethod(const QObject* o, const char* signature)
{
    return o && o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

// Captions of declared columns over the model's own header.
struct Captions {
    const QHash<int, QString>* byColumn;
    QVariant header(int section, Qt::Orientation o, int role, const QVariant& base) const
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) {
            auto it = byColumn->constFind(section);
            if (it != byColumn->constEnd() && !it->isEmpty())
                return *it;
        }
        return base;
    }
};

// A server list is sorted and filtered by the server: this proxy only puts captions on it.
class ListProxy : public QIdentityProxyModel {
public:
    explicit ListProxy(const QHash<int, QString>* c) : captions_{c} {}
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        return captions_.header(s, o, role, QIdentityProxyModel::headerData(s, o, role));
    }

private:
    Captions captions_;
};

// A dataset's rows are all here: the find text filters them over the visible columns.
class FilterProxy : public FindFilter {
public:
    FilterProxy(const QHash<int, QString>* c, std::function<bool(int)> visible)
        : FindFilter(std::move(visible)), captions_{c}
    {
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        return captions_.header(s, o, role, FindFilter::headerData(s, o, role));
    }

private:
    Captions captions_;
};

// The view: Enter moves on like Tab, and moving on past the last cell may add a row. Keys a grid
// user expects act on the row when no cell editor is open (Insert, Delete, Ctrl+Delete, Esc).
class GridView : public QTableView, public ValueCommitter {
public:
    explicit GridView(DataGrid* grid);

    // Hands an open cell editor's value to the model. A value the cell refuses keeps its editor open
    // with the focus, and the refusal is thrown.
    void commitValue() override;
    // Closes an open cell editor without handing its value over (the row is cancelled or gone).
    void discardEdit();
    // Opens the editor of a cell; a key typed is handed to it as the first keystroke.
    void openCell(const QModelIndex& index, QKeyEvent* typed = nullptr);
    // Hands an open cell over and moves the focus to the control before or after the grid.
    void leave(bool forward);
    // Tab walks the cells, past the last one into a new row; where there is nothing further (an
    // empty grid, the end of a new row nobody typed into) it goes on to the next control.
    void tabForward();
    QPointer<QWidget> editor_;
    bool editable_ = false;
    QString preview_; // column shown as a line of its own under each row

    // Height of the cells' own line when a preview line follows.
    int cellLineHeight() const { return fontMetrics().height() + 6; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    DataGrid* grid_;
    bool focusing_ = false;
    bool focusedByClick_ = false;
    QPersistentModelIndex pressedSelected_;
    QBasicTimer secondClick_;
};

// Shows the cells as their columns say and gives each its editor: numbers and amounts are read as
// people write them, and one the cell cannot take is refused, never changed.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(DataGrid* grid, GridView* view) : QStyledItemDelegate(view), grid_(grid), view_(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // What the cell shows, after lookups, display-text hooks and check boxes.
    QString shownText(const QModelIndex& index) const;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // Why the number, amount or date in a cell editor the user changed cannot be taken; nothing for any
    // other editor.
    std::optional<QString> refusal(QWidget* editor, const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool isNumberCell(QWidget* editor, const QModelIndex& index) const;
    // What a number or amount cell editor holds, read as people write it ("$ 8,750.00"); throws
    // EInvalidInput naming the column's caption when the cell or its field cannot take it.
    QVariant typedNumber(QWidget* editor, const QModelIndex& index) const;
    // A date cell is typed as text and read as the date controls read it (readDate).
    bool isDateCell(QWidget* editor, const QModelIndex& index) const;
    QVariant typedDate(QWidget* editor, const QModelIndex& index) const;

    DataGrid* grid_;
    GridView* view_;
};

// A caption wider than its column ends in an ellipsis, instead of being cut at both sides.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};

struct NavSpec {
    NavButton button;
    const char* name;
    const char* hint;
    QStyle::StandardPixmap icon;
};

// The navigator's standard buttons in their order.
extern const std::span<const NavSpec> kNav;

} // namespace zv::ui
