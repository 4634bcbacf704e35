#pragma once
// A grid over a dataset's item model or a server-mode list, with a find panel above and a navigator
// below. Columns are declared by component name and field; the grid's current row and the model's
// focused row (the dataset cursor, the list's focused key) are kept in step both ways through the
// model's `setFocusedRow(int)` slot and `focusedRowChanged(int)` signal, when it has them.
//
//   grid->setModel(&listModel);
//   grid->addColumn(GridColumn("grdEntregasSMBTVFolio", "Folio").withWidth(90));
//   grid->restoreLayout("\\software\\kvo\\Forms\\Salidas\\v1.05");
#include "platform/data/Dataset.h"
#include "platform/ui/ControlText.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;
class QTimer;
class QSortFilterProxyModel;

namespace zv::data {
class Dataset;
class ServerListModel;
} // namespace zv::data

namespace zv::ui {

// How a cell of a column is edited and shown.
enum class CellEditor {
    Text,     // the default editor of the value
    Spin,     // a number kept between minimum and maximum
    Currency, // right-aligned text of an amount
    Lookup,   // a list dataset's display field; the cell holds the list's key
    Button,   // text with an ellipsis button
    CheckBox, // a Boolean; null shows unchecked
    Memo      // several lines of text: Enter starts a new line, Ctrl+Enter or Tab hands it over
};

struct GridColumn {
    GridColumn(QString n, QString f) : name(std::move(n)), field(std::move(f)) {}
    GridColumn& spin(double min, double max, bool buttons = true, int places = 4)
    {
        editor = CellEditor::Spin;
        minimum = min;
        maximum = max;
        spinButtons = buttons;
        decimals = places;
        return *this;
    }
    // `lines` visible lines in the editor, which scrolls for more.
    GridColumn& memo(int lines)
    {
        editor = CellEditor::Memo;
        memoLines = lines;
        return *this;
    }
    // Without `negative`, an amount below zero is refused (a unit price).
    GridColumn& currency(bool negative = true)
    {
        editor = CellEditor::Currency;
        allowNegative = negative;
        return *this;
    }
    GridColumn& lookup(zv::data::Dataset* l, const QString& key, const QString& shown)
    {
        editor = CellEditor::Lookup;
        list = l;
        listKey = key;
        listField = shown;
        return *this;
    }
    // `click` gets the model row; without editable text only the button acts. In the cell editor
    // Ctrl+Enter presses the button.
    GridColumn& button(std::function<void(int row)> click, bool editableText = true)
    {
        editor = CellEditor::Button;
        onButtonClick = std::move(click);
        textEditable = editableText;
        return *this;
    }
    GridColumn& checkBox()
    {
        editor = CellEditor::CheckBox;
        return *this;
    }
    GridColumn& withCaption(const QString& c)
    {
        caption = c;
        return *this;
    }
    GridColumn& withWidth(int w)
    {
        width = w;
        return *this;
    }
    GridColumn& hidden()
    {
        visible = false;
        return *this;
    }
    GridColumn& fixed()
    {
        customizable = false;
        return *this;
    }
    GridColumn& notEditable()
    {
        readOnly = true;
        return *this;
    }

    QString name;    // component name; the key of the stored layout
    QString field;   // model column by field name
    QString caption; // empty: the model's header
    int width = 0;   // 0: sized from the first rows
    bool visible = true;
    bool customizable = true; // offered in the header menu to show or hide
    bool readOnly = false;
    // The shown text of a cell, from the model's display text.
    std::function<QString(const QModelIndex& index, const QString& text)> displayText;
    // Colours of a cell before it is drawn (backgroundBrush, palette).
    std::function<void(const QModelIndex& index, QStyleOptionViewItem& option)> customDraw;

    CellEditor editor = CellEditor::Text;
    double minimum = 0;
    double maximum = 0;
    bool spinButtons = true;
    bool allowNegative = true;
    int decimals = 4;
    int memoLines = 0;
    QPointer<zv::data::Dataset> list;
    QString listKey;
    QString listField;
    std::function<void(int row)> onButtonClick;
    bool textEditable = true;
};

// The navigator's buttons; custom buttons follow from Custom on.
enum class NavButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, Custom = 16 };

class GridView;

class DataGrid : public QWidget, public ValueCommitter {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return source_; }
    QTableView* view() const;
    QLineEdit* findPanel() const { return find_; }
    QWidget* navigator() const { return navigator_; }

    // Columns. Once one is declared, only declared columns are shown.
    int addColumn(const GridColumn& column);
    const GridColumn* column(const QString& name) const;
    int columnCount() const { return int(columns_.size()); }
    const GridColumn& columnAt(int i) const { return columns_[size_t(i)]; }
    // The declared column shown at a view index, null for one not declared.
    const GridColumn* columnAtIndex(const QModelIndex& viewIndex) const;
    // The text a cell shows (look-ups, display-text hooks applied); what an export writes.
    QString cellText(int row, const QString& columnName) const;
    // The model row behind a view row.
    int modelRow(int viewRow) const;
    void setColumnVisible(const QString& name, bool visible);
    bool columnVisible(const QString& name) const;
    void setColumnCaption(const QString& name, const QString& caption);
    int columnWidth(const QString& name) const;
    // The model column of a declared column, -1 when its field is not in the model.
    int modelColumn(const QString& name) const;
    // The field of the focused column, empty when none.
    QString focusedField() const;
    // Visible columns left to right, by component name.
    QStringList visibleColumns() const;
    // The fields of the declared columns in their order, a field once per column naming it: the
    // column list of a dataset model that gives every declared column a model column of its own.
    QStringList columnFields() const;

    void setFindPanelVisible(bool on);
    void setFindText(const QString& text);
    void setNavigatorVisible(bool on);
    void setNavigatorButtons(const QList<NavButton>& shown);
    // Adds a navigator button after the standard ones; returns its NavButton number (16, 17, ...).
    int addCustomButton(const QIcon& icon, const QString& hint);
    // The navigator's info text, "[RecordIndex] de [RecordCount]".
    QString navigatorInfo() const;
    // Handles a navigator click before the grid does; return true when done.
    std::function<bool(int button)> onNavigatorClick;
    void clickNavigator(int button);

    // Cells may be edited; Enter and Tab move to the next cell, and past the last cell a new row is
    // added when inserting is allowed. Rows are added only by the user: Insert, the navigator,
    // Enter or Tab past the last cell, or typing into an empty grid; a new row left untouched is
    // dropped without a word when the user moves to another row or leaves the grid.
    // Keys without an open cell editor: Esc cancels the row being inserted or edited and, when
    // there is none, is left to the window (its cancel button); Delete and Ctrl+Delete delete the
    // row (Ctrl+Delete also from an open cell editor).
    void setEditable(bool on);
    void setAllowInsert(bool on) { allowInsert_ = on; }
    // Deleting asks first, No being the default answer.
    void setConfirmDelete(bool on) { confirmDelete_ = on; }
    // The question asked before deleting the current row, when it says more than the usual one (what
    // goes with the row); empty for "¿Eliminar el registro?".
    std::function<QString()> deleteQuestion;
    // Adds a row and opens the first editable cell; false when none could be added.
    bool insertRow();
    // Asks (with confirmation on) and deletes the current row; false when nothing was deleted.
    bool deleteRow();
    // A row being inserted or edited: hands an open cell over and posts it. A new row nobody typed
    // into is dropped instead. Throws the dataset's refusal, leaving the row as it was typed.
    void finishRow();
    // Closes an open cell editor without handing its value over (a screen going away).
    void discardCellEdit();
    // The dataset holds a new row that nothing was typed into.
    bool untouchedNewRow() const;
    void setSortingAllowed(bool on);
    // Columns share the grid's width instead of keeping their own, sized from the header and the first
    // rows: short columns, dates and numbers whole; when the width is short only the longest texts are
    // cut, alike; spare width goes to the texts. A width the user drags is kept. Stored widths do not
    // apply.
    void setColumnsFitWidth(bool on);
    bool columnsFitWidth() const { return fitWidth_; }
    // A declared column shown as a line of its own under each row (a note); empty for none.
    void setPreviewColumn(const QString& name);
    QString previewColumn() const;

    int currentRow() const;
    void setCurrentRow(int row);
    int rowCount() const;

    // Widths of columns without one, from the header and the first rows only.
    void sizeColumnsFromFirstRows(int rows = 50);

    // Hands an open cell editor's value to the model.
    void commitValue() override;

    void storeLayout(const QString& registryPath) const;
    void restoreLayout(const QString& registryPath);

signals:
    // The focus went from the grid to another control of the same window.
    void focusLeft();
    void currentRowChanged(int row);
    void rowDoubleClicked(int row);
    void headerClicked(const QString& columnName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onModelFocusedRow(int row) { modelFocusedRow(row); }

private:
    friend class GridView;
    void applyColumns();
    void viewCurrentChanged(const QModelIndex& current);
    void modelFocusedRow(int row);
    void updateInfo();
    void findTextChanged();
    void showHeaderMenu(const QPoint& pos);
    bool isServerList() const;
    QModelIndex nextCell(const QModelIndex& from, bool allowNewRow);
    const GridColumn* columnOfModelColumn(int modelColumn) const;
    int findModelColumn(const QString& name) const;
    QString storeKey() const;
    // The dataset behind a dataset model; null for other models.
    zv::data::Dataset* dataset() const;
    // A new row at the end: the dataset's append, or the model's insert.
    bool appendRow();
    // The grid's own model column of a declared column: the n-th column of its field when several
    // declared columns share the field.
    int fieldOccurrence(const GridColumn& c) const;
    void focusChanged(QWidget* old, QWidget* now);
    // Fits the columns to the view's width (columns fitted to the width only); `measure` reads the
    // first rows again.
    void fitColumns(bool measure = false);
    void dropUntouchedRow();
    void updateNavigator();
    // Esc without a cell editor: true when it cancelled something.
    bool cancelRow();
    QModelIndex firstEditableCell(int row) const;
    // Dataset work started from the grid; a refusal is shown, never thrown into the event loop.
    void onDataset(const std::function<void()>& work);

    QPointer<QAbstractItemModel> source_;
    QAbstractItemModel* shown_ = nullptr; // what the view shows: a proxy over the source
    std::unique_ptr<QAbstractItemModel> proxy_;
    GridView* view_;
    QLineEdit* find_;
    QTimer* findTimer_;
    QWidget* navigator_;
    QLabel* info_;
    std::vector<QToolButton*> navButtons_;
    std::vector<GridColumn> columns_;
    QHash<int, QString> captions_; // by model column
    mutable QHash<QString, int> columnCache_;
    int mappedColumns_ = 0; // model column by lower-case component name
    bool allowInsert_ = false;
    bool confirmDelete_ = false;
    bool syncing_ = false;
    bool fitWidth_ = false;
    bool fitting_ = false;
    // By model column: the width its header and first rows ask (never less than once seen), whether
    // it must show whole, and what the user dragged it to.
    QHash<int, int> natural_;
    QSet<int> whole_;
    QHash<int, int> userWidth_;
    QMetaObject::Connection modelConns_[6];
};

} // namespace zv::ui
