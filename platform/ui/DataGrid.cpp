#include "platform/ui/DataGrid.h"

#include "platform/data/DatasetModel.h"
#include "platform/data/Formats.h"
#include "platform/data/ServerListModel.h"
#include "platform/os/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/FindFilter.h"
#include "platform/ui/GridLayoutStore.h"
#include "platform/ui/Icons.h"
#include "platform/ui/MessagePresenter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBasicTimer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv::ui {

namespace {

constexpr int kMaxAutoWidth = 400;
// How many rows column widths are measured from: never the whole of a large list.
constexpr int kFitRows = 50;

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

} // namespace

// The view: Enter moves on like Tab, and moving on past the last cell may add a row. Keys a grid
// user expects act on the row when no cell editor is open (Insert, Delete, Ctrl+Delete, Esc).
class GridView : public QTableView, public ValueCommitter {
public:
    explicit GridView(DataGrid* grid) : QTableView(grid), grid_(grid) {}

    // Hands an open cell editor's value to the model. A value the cell refuses keeps its editor open
    // with the focus, and the refusal is thrown.
    void commitValue() override;
    // Closes an open cell editor without handing its value over (the row is cancelled or gone).
    void discardEdit()
    {
        if (editor_) {
            QWidget* e = editor_;
            e->removeEventFilter(itemDelegate());
            closeEditor(e, QAbstractItemDelegate::NoHint);
        }
    }
    // Opens the editor of a cell; a key typed is handed to it as the first keystroke.
    void openCell(const QModelIndex& index, QKeyEvent* typed = nullptr)
    {
        if (!index.isValid())
            return;
        setCurrentIndex(index);
        if (typed)
            edit(index, AnyKeyPressed, typed);
        else
            edit(index);
    }
    // Hands an open cell over and moves the focus to the control before or after the grid.
    void leave(bool forward)
    {
        commitValue();
        // Dropped before the focus moves: the next control may depend on the rows (an enabled grid).
        grid_->dropUntouchedRow();
        // Past the item view's own handler, which walks the cells while tab-key navigation is on: the scroll
        // area's hands the focus to the next widget, which may still be the grid's find box or navigator.
        for (int guard = 0; guard < 8; ++guard) {
            QAbstractScrollArea::focusNextPrevChild(forward);
            QWidget* now = QApplication::focusWidget();
            if (!now || !grid_->isAncestorOf(now))
                break;
        }
    }
    // Tab walks the cells, past the last one into a new row; where there is nothing further (an
    // empty grid, the end of a new row nobody typed into) it goes on to the next control.
    void tabForward()
    {
        commitValue();
        const QModelIndex from = currentIndex();
        const QModelIndex next = grid_->nextCell(from, true);
        if (next.isValid() && next != from)
            openCell(next);
        else
            leave(true);
    }
    QPointer<QWidget> editor_;
    bool editable_ = false;
    QString preview_; // column shown as a line of its own under each row

    // Height of the cells' own line when a preview line follows.
    int cellLineHeight() const { return fontMetrics().height() + 6; }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QTableView::resizeEvent(e);
        grid_->fitColumns();
    }
    void paintEvent(QPaintEvent* e) override
    {
        QTableView::paintEvent(e);
        if (preview_.isEmpty() || !model())
            return;
        QPainter p(viewport());
        const int first = std::max(0, rowAt(0));
        int last = rowAt(viewport()->height());
        if (last < 0)
            last = model()->rowCount() - 1;
        for (int r = first; r <= last; ++r) {
            const int top = rowViewportPosition(r) + cellLineHeight();
            const QRect line(6, top, viewport()->width() - 10, rowHeight(r) - cellLineHeight());
            // A note under the chosen row is written in the selection's own text colour.
            const bool chosen = selectionModel() && selectionModel()->isRowSelected(r, QModelIndex());
            p.setPen(palette().color(chosen ? QPalette::HighlightedText : QPalette::Link));
            const QString text = grid_->cellText(r, preview_).simplified();
            p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                       fontMetrics().elidedText(text, Qt::ElideRight, line.width()));
        }
    }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        if (editor == editor_)
            editor_ = nullptr;
        QTableView::closeEditor(editor, hint);
    }
    // The click that brings the focus into the grid only chooses the cell; a second click on it edits,
    // once the time of a double click has passed. Keys typed before then edit the cell with those keys:
    // nothing typed right after a click is lost, however fast the typist.
    void mousePressEvent(QMouseEvent* e) override
    {
        secondClick_.stop();
        // The press has already given the focus: the focus-in said whether it came with this click.
        const bool focusedBefore = !focusedByClick_;
        focusedByClick_ = false;
        const QModelIndex at = indexAt(e->position().toPoint());
        pressedSelected_ = editable_ && focusedBefore && e->button() == Qt::LeftButton && at.isValid() &&
                                   selectionModel()->isSelected(at)
                               ? QPersistentModelIndex(at)
                               : QPersistentModelIndex();
        QTableView::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QTableView::mouseReleaseEvent(e);
        if (pressedSelected_.isValid() && indexAt(e->position().toPoint()) == pressedSelected_ &&
            state() != EditingState)
            secondClick_.start(QApplication::doubleClickInterval(), this);
        pressedSelected_ = QPersistentModelIndex();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        secondClick_.stop();
        QTableView::mouseDoubleClickEvent(e);
    }
    void timerEvent(QTimerEvent* e) override
    {
        if (e->timerId() != secondClick_.timerId()) {
            QTableView::timerEvent(e);
            return;
        }
        secondClick_.stop();
        if (hasFocus() && state() != EditingState && currentIndex().isValid())
            edit(currentIndex());
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        secondClick_.stop();
        QTableView::focusOutEvent(e);
    }

    void focusInEvent(QFocusEvent* e) override
    {
        // Coming into the grid looks for its first cell and never adds a row.
        focusing_ = true;
        focusedByClick_ = e->reason() == Qt::MouseFocusReason;
        QTableView::focusInEvent(e);
        focusing_ = false;
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        if (action == MoveNext && editable_)
            return grid_->nextCell(currentIndex(), !focusing_);
        return QTableView::moveCursor(action, modifiers);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // A key right after a second click acts at once; the click's edit is not waited for.
        secondClick_.stop();
        const int key = e->key();
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (mods & Qt::ControlModifier)) {
            // Ctrl+Tab leaves the grid; Tab alone walks its cells.
            leave(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
            e->accept();
            return;
        }
        if (!editable_ || state() == EditingState) {
            QTableView::keyPressEvent(e);
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex next = grid_->nextCell(currentIndex(), true);
            if (next.isValid() && next != currentIndex())
                openCell(next);
            e->accept();
            return;
        }
        if (key == Qt::Key_Tab && mods == Qt::NoModifier) {
            tabForward();
            e->accept();
            return;
        }
        if (key == Qt::Key_Backtab && model() && model()->rowCount() == 0) {
            leave(false);
            e->accept();
            return;
        }
        if (key == Qt::Key_Escape) {
            // Left to the window (its cancel button) once the grid has nothing to cancel.
            if (grid_->cancelRow())
                e->accept();
            else
                e->ignore();
            return;
        }
        if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
            grid_->clickNavigator(int(NavButton::Insert));
            e->accept();
            return;
        }
        if (key == Qt::Key_Delete && (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
            grid_->clickNavigator(int(NavButton::Delete));
            e->accept();
            return;
        }
        // Typing into an empty grid starts its first row with that keystroke.
        const QString text = e->text();
        if (model() && model()->rowCount() == 0 && !text.isEmpty() && text.front().isPrint() &&
            !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            if (grid_->allowInsert_ && grid_->appendRow())
                openCell(grid_->firstEditableCell(model()->rowCount() - 1), e);
            e->accept();
            return;
        }
        QTableView::keyPressEvent(e);
    }

private:
    DataGrid* grid_;
    bool focusing_ = false;
    bool focusedByClick_ = false;
    QPersistentModelIndex pressedSelected_;
    QBasicTimer secondClick_;
};

namespace {

QString lookupText(const GridColumn& c, const QVariant& key)
{
    if (!c.list || !c.list->active() || key.isNull())
        return {};
    const zv::data::Field* k = c.list->findField(c.listKey);
    const zv::data::Field* t = c.list->findField(c.listField);
    if (!k || !t)
        return {};
    for (int i = 0; i < c.list->recordCount(); ++i)
        if (c.list->valueAt(i, k->index()).toString() == key.toString())
            return c.list->valueAt(i, t->index()).toString();
    return {};
}

// The field behind a cell of a grid over a dataset; null for other models.
const zv::data::Field* fieldOf(const QModelIndex& viewIndex, const GridColumn* c)
{
    const QAbstractItemModel* m = viewIndex.model();
    while (auto* p = qobject_cast<const QAbstractProxyModel*>(m))
        m = p->sourceModel();
    auto* dm = qobject_cast<const zv::data::DatasetModel*>(m);
    return c && dm && dm->dataset() && dm->dataset()->active() ? dm->dataset()->findField(c->field) : nullptr;
}

// The range and decimals of a number column.
NumberLimits limitsOf(double minimum, double maximum, int decimals)
{
    NumberLimits l;
    // A bound past what an amount holds is no bound.
    auto bound = [](double v) {
        return std::abs(v) < 9e14 ? std::optional<zv::Currency>(zv::Currency::fromDouble(v)) : std::nullopt;
    };
    l.minimum = bound(minimum);
    l.maximum = bound(maximum);
    l.decimals = decimals;
    return l;
}

// A number editor showing the value as the cell does, without trailing zeros ("1", "2.5"). Anything
// may be typed: the cell refuses what is no number in its range when it is handed over, instead of
// the keys being dropped or the number changed.
class NumberSpin : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    NumberLimits limits() const { return limitsOf(minimum(), maximum(), decimals()); }

protected:
    QValidator::State validate(QString& input, int&) const override
    {
        try {
            return readNumber(input, nullptr, {}, limits()).isNull() ? QValidator::Intermediate
                                                                     : QValidator::Acceptable;
        } catch (const EInvalidInput&) {
            return QValidator::Intermediate;
        }
    }
    void fixup(QString&) const override {}
    double valueFromText(const QString& text) const override
    {
        try {
            const QVariant v = readNumber(text, nullptr, {}, limits());
            return v.isNull() ? value() : v.value<zv::Currency>().toDouble();
        } catch (const EInvalidInput&) {
            return value();
        }
    }
    QString textFromValue(double value) const override
    {
        QString t = QDoubleSpinBox::textFromValue(value);
        const QString point = locale().decimalPoint();
        if (decimals() > 0 && t.contains(point)) {
            while (t.endsWith(u'0'))
                t.chop(1);
            if (t.endsWith(point))
                t.chop(point.size());
        }
        return t;
    }
};

// The text an editor starts from: the stored value as plain text, amounts without trailing zeros.
QString editText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.userType() == qMetaTypeId<zv::Currency>())
        return v.value<zv::Currency>().toShortString();
    if (v.userType() == QMetaType::QString)
        return v.toString();
    return zv::data::Formats::plainText(v);
}

double editNumber(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<zv::Currency>())
        return v.value<zv::Currency>().toDouble();
    return v.toDouble();
}

// What an editor holds, to tell whether the user changed anything since it opened.
QString editorState(const QWidget* editor)
{
    if (auto* combo = qobject_cast<const QComboBox*>(editor))
        return QString::number(combo->currentIndex()) + u'|' + combo->currentText();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(editor))
        return spin->text();
    if (auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    const QMetaProperty p = editor->metaObject()->userProperty();
    return p.isValid() ? p.read(editor).toString() : QString();
}

constexpr const char* kInitialState = "zvEstadoInicial";

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(DataGrid* grid, GridView* view) : QStyledItemDelegate(view), grid_(grid), view_(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                          const QModelIndex& index) const override
    {
        const GridColumn* c = grid_->columnAtIndex(index);
        if (c && (c->readOnly || c->editor == CellEditor::CheckBox))
            return nullptr;
        QWidget* e = nullptr;
        switch (c ? c->editor : CellEditor::Text) {
        case CellEditor::Spin: {
            auto* spin = new NumberSpin(parent);
            spin->setRange(c->minimum, c->maximum);
            spin->setDecimals(c->decimals);
            if (!c->spinButtons)
                spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
            e = spin;
            break;
        }
        case CellEditor::Currency: {
            auto* line = new QLineEdit(parent);
            line->setAlignment(Qt::AlignRight);
            e = line;
            break;
        }
        case CellEditor::Lookup: {
            auto* combo = new QComboBox(parent);
            const zv::data::Field* k =
                c->list && c->list->active() ? c->list->findField(c->listKey) : nullptr;
            const zv::data::Field* t =
                c->list && c->list->active() ? c->list->findField(c->listField) : nullptr;
            if (k && t)
                for (int i = 0; i < c->list->recordCount(); ++i)
                    combo->addItem(c->list->valueAt(i, t->index()).toString(),
                                   c->list->valueAt(i, k->index()));
            e = combo;
            break;
        }
        case CellEditor::Button: {
            auto* line = new QLineEdit(parent);
            line->setReadOnly(!c->textEditable);
            auto* a = line->addAction(standardIcon(QStyle::SP_FileDialogContentsView, view_),
                                      QLineEdit::TrailingPosition);
            a->setToolTip(QStringLiteral("…"));
            const int row = grid_->modelRow(index.row());
            auto click = c->onButtonClick;
            connect(a, &QAction::triggered, line, [click, row] {
                if (click)
                    click(row);
            });
            e = line;
            break;
        }
        case CellEditor::Memo: {
            auto* memo = new QPlainTextEdit(parent);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            e = memo;
            break;
        }
        default:
            e = QStyledItemDelegate::createEditor(parent, o, index);
        }
        view_->editor_ = e;
        return e;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // An editor opens on the value the cell holds.
        const QVariant v = index.data(Qt::EditRole);
        if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
            spin->setValue(v.isNull() ? spin->minimum() : editNumber(v));
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            int found = -1;
            for (int i = 0; i < combo->count() && found < 0; ++i)
                if (!v.isNull() && combo->itemData(i).toString() == v.toString())
                    found = i;
            combo->setCurrentIndex(found);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const GridColumn* c = grid_->columnAtIndex(index);
            // A button-only cell shows no text of its own.
            line->setText(c && c->editor == CellEditor::Button && !c->textEditable && c->displayText
                              ? c->displayText(index, editText(v))
                              : editText(v));
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
            // Typing into the cell replaces its text, as in a one-line cell.
            memo->setPlainText(editText(v));
            memo->selectAll();
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
        editor->setProperty(kInitialState, editorState(editor));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Confirming a cell the user did not change changes nothing (and runs no rule).
        const QVariant initial = editor->property(kInitialState);
        if (initial.isValid() && initial.toString() == editorState(editor))
            return;
        const GridColumn* c = grid_->columnAtIndex(index);
        if (c && c->editor == CellEditor::Button && !c->textEditable)
            return;
        if (isNumberCell(editor, index)) {
            // Refused values never reach the model; the cell shows what it holds.
            QVariant v;
            try {
                v = typedNumber(editor, index);
            } catch (const std::exception& e) {
                reportRefusal(e);
                return;
            }
            model->setData(index, v);
        } else if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentIndex() < 0 ? QVariant() : combo->currentData());
        else if (auto* plain = qobject_cast<QLineEdit*>(editor))
            model->setData(index, plain->text());
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
            model->setData(index, memo->toPlainText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
        // Handed over: a later confirm of the same editor compares with this value.
        editor->setProperty(kInitialState, editorState(editor));
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        const GridColumn* c = grid_->columnAtIndex(index);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(editor); memo && c && c->memoLines > 0) {
            // At least its visible lines, also in a row lower than that.
            const int lines = memo->fontMetrics().lineSpacing() * c->memoLines + 2 * memo->frameWidth() + 8;
            if (editor->height() < lines)
                editor->resize(editor->width(), lines);
        }
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (view_->preview_.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem top = option;
        top.rect.setHeight(std::min(option.rect.height(), view_->cellLineHeight()));
        QStyledItemDelegate::paint(painter, top, index);
    }

    // What the cell shows, after lookups, display-text hooks and check boxes.
    QString shownText(const QModelIndex& index) const
    {
        QStyleOptionViewItem o;
        initStyleOption(&o, index);
        return o.text;
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const GridColumn* c = grid_->columnAtIndex(index);
        if (c && c->editor == CellEditor::CheckBox && !c->readOnly && (index.flags() & Qt::ItemIsEditable)) {
            const bool click = event->type() == QEvent::MouseButtonRelease;
            const bool key =
                event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
            if (click || key) {
                const QVariant v = index.data(Qt::EditRole);
                model->setData(index, !(v.isValid() && !v.isNull() && v.toBool()));
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const GridColumn* c = grid_->columnAtIndex(index)) {
            if (c->editor == CellEditor::Lookup)
                option->text = lookupText(*c, index.data(Qt::EditRole));
            if (c->editor == CellEditor::CheckBox) {
                const QVariant v = index.data(Qt::EditRole);
                option->features |= QStyleOptionViewItem::HasCheckIndicator;
                option->checkState = v.isValid() && !v.isNull() && v.toBool() ? Qt::Checked : Qt::Unchecked;
                option->text.clear();
            }
            if (c->editor == CellEditor::Currency || c->editor == CellEditor::Spin)
                option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
            if (c->editor == CellEditor::Memo) {
                // Lines stored with CR LF show as lines, from the top of the cell.
                option->text.remove(u'\r');
                option->displayAlignment = Qt::AlignLeft | Qt::AlignTop;
            }
            if (c->displayText)
                option->text = c->displayText(index, option->text);
            if (c->customDraw)
                c->customDraw(index, *option);
        }
    }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // A number the cell refuses keeps its editor when a box or a popup takes the focus, or a button
        // is clicked (Aceptar says why it refuses; Cancelar drops it). A click on another cell closes it,
        // with the refusal said.
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
            auto* editor = qobject_cast<QWidget*>(object);
            const bool button =
                r == Qt::MouseFocusReason && qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            if (editor && (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || button) &&
                refusal(editor, view_->currentIndex()))
                return true;
        }
        // Enter in a cell editor hands the value over and goes to the next cell.
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            auto* editor = qobject_cast<QWidget*>(object);
            const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            // Keys that hand the cell over or leave it: a refused number is said, and stays to be mended.
            const bool leaves = enter || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
                                (k->key() == Qt::Key_Insert && mods == Qt::NoModifier) ||
                                (qobject_cast<QLineEdit*>(editor) &&
                                 (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down ||
                                  k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown));
            if (editor && leaves) {
                if (const auto why = refusal(editor, view_->currentIndex())) {
                    reportRefusal(EInvalidInput(*why));
                    return true;
                }
            }
            if (editor && k->key() == Qt::Key_Tab && mods == Qt::NoModifier && view_->editable_) {
                view_->tabForward();
                return true;
            }
            if (editor && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
                (mods & Qt::ControlModifier)) {
                view_->leave(k->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
                return true;
            }
            if (editor && k->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
                // Ctrl+Delete is the row's, also while a cell is being typed.
                grid_->clickNavigator(int(NavButton::Delete));
                return true;
            }
            if (editor && k->key() == Qt::Key_Insert && mods == Qt::NoModifier && view_->editable_) {
                // So is Insert: the cell being typed is handed over first by the row's insert.
                grid_->clickNavigator(int(NavButton::Insert));
                return true;
            }
            if (editor && enter && mods == Qt::ControlModifier) {
                // Ctrl+Enter presses a button cell's button.
                const GridColumn* c = grid_->columnAtIndex(view_->currentIndex());
                if (c && c->editor == CellEditor::Button && c->onButtonClick) {
                    const int row = grid_->modelRow(view_->currentIndex().row());
                    auto click = c->onButtonClick;
                    click(row);
                    return true;
                }
            }
            if (editor && enter && !(mods & Qt::ControlModifier) && qobject_cast<QPlainTextEdit*>(editor))
                return false; // a new line of the memo
            if (editor && enter) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

public:
    // Why the number or amount in a cell editor the user changed cannot be taken; nothing for any
    // other editor.
    std::optional<QString> refusal(QWidget* editor, const QModelIndex& index) const
    {
        if (!isNumberCell(editor, index) || editor->property(kInitialState).toString() == editorState(editor))
            return std::nullopt;
        try {
            typedNumber(editor, index);
            return std::nullopt;
        } catch (const EInvalidInput& e) {
            return e.message();
        }
    }

private:
    bool isNumberCell(QWidget* editor, const QModelIndex& index) const
    {
        const GridColumn* c = grid_->columnAtIndex(index);
        return c && ((c->editor == CellEditor::Currency && qobject_cast<QLineEdit*>(editor)) ||
                     (c->editor == CellEditor::Spin && dynamic_cast<NumberSpin*>(editor)));
    }
    // What a number or amount cell editor holds, read as people write it ("$ 8,750.00"); throws
    // EInvalidInput naming the column's caption when the cell or its field cannot take it.
    QVariant typedNumber(QWidget* editor, const QModelIndex& index) const
    {
        const GridColumn* c = grid_->columnAtIndex(index);
        const QString caption = index.model()->headerData(index.column(), Qt::Horizontal).toString();
        if (auto* spin = dynamic_cast<NumberSpin*>(editor)) {
            const QVariant v = readNumber(spin->cleanText(), fieldOf(index, c), caption, spin->limits());
            return v.userType() == qMetaTypeId<zv::Currency>() && !fieldOf(index, c)
                       ? QVariant(v.value<zv::Currency>().toDouble())
                       : v;
        }
        NumberLimits money;
        money.money = true;
        if (!c->allowNegative)
            money.minimum = zv::Currency();
        return readNumber(qobject_cast<QLineEdit*>(editor)->text(), fieldOf(index, c), caption, money);
    }

    DataGrid* grid_;
    GridView* view_;
};

// A caption wider than its column ends in an ellipsis, instead of being cut at both sides.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // As the table view's own header.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, option, this) +
                           (option->sortIndicator != QStyleOptionHeader::None
                                ? style()->pixelMetric(QStyle::PM_HeaderMarkSize, option, this)
                                : 0);
        option->text =
            option->fontMetrics.elidedText(option->text, Qt::ElideRight, sectionSize(logicalIndex) - margin);
    }
};

struct NavSpec {
    NavButton button;
    const char* name;
    const char* hint;
    QStyle::StandardPixmap icon;
};

const NavSpec kNav[] = {
    {NavButton::First, "navFirst", "Primero", QStyle::SP_MediaSkipBackward},
    {NavButton::Prior, "navPrior", "Anterior", QStyle::SP_MediaSeekBackward},
    {NavButton::Next, "navNext", "Siguiente", QStyle::SP_MediaSeekForward},
    {NavButton::Last, "navLast", "Último", QStyle::SP_MediaSkipForward},
    {NavButton::Insert, "navInsert", "Insertar", QStyle::SP_FileDialogNewFolder},
    {NavButton::Delete, "navDelete", "Eliminar", QStyle::SP_TrashIcon},
    {NavButton::Edit, "navEdit", "Editar", QStyle::SP_FileDialogDetailedView},
    {NavButton::Post, "navPost", "Guardar", QStyle::SP_DialogApplyButton},
    {NavButton::Cancel, "navCancel", "Cancelar", QStyle::SP_DialogCancelButton},
    {NavButton::Refresh, "navRefresh", "Actualizar", QStyle::SP_BrowserReload},
};

bool hasMethod(const QObject* o, const char* signature)
{
    return o && o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

} // namespace

void GridView::commitValue()
{
    if (!editor_)
        return;
    QWidget* e = editor_;
    if (const auto why = static_cast<GridDelegate*>(itemDelegate())->refusal(e, currentIndex())) {
        e->setFocus(Qt::OtherFocusReason);
        throw EInvalidInput(*why);
    }
    commitData(e);
    closeEditor(e, QAbstractItemDelegate::NoHint);
}

// ---------------------------------------------------------------------------------------------------------

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), view_(new GridView(this)), find_(new QLineEdit(this)), findTimer_(new QTimer(this)),
      navigator_(new QWidget(this)), info_(new QLabel(navigator_))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    find_->setObjectName(QStringLiteral("findPanel"));
    find_->setPlaceholderText(QStringLiteral("Buscar…"));
    find_->setClearButtonEnabled(true);
    find_->hide();
    layout->addWidget(find_);
    layout->addWidget(view_, 1);

    auto* nav = new QHBoxLayout(navigator_);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    for (const NavSpec& s : kNav) {
        auto* b = new QToolButton(navigator_);
        b->setObjectName(QLatin1String(s.name));
        b->setToolTip(QString::fromUtf8(s.hint));
        b->setIcon(standardIcon(s.icon, this));
        b->setAutoRaise(true);
        // A navigator is worked with the mouse or the grid's own keys; Tab never stops on it.
        b->setFocusPolicy(Qt::NoFocus);
        const int id = int(s.button);
        connect(b, &QToolButton::clicked, this, [this, id] { clickNavigator(id); });
        nav->addWidget(b);
        navButtons_.push_back(b);
    }
    info_->setObjectName(QStringLiteral("navInfo"));
    nav->addWidget(info_);
    nav->addStretch(1);
    navigator_->hide();
    layout->addWidget(navigator_);

    view_->setItemDelegate(new GridDelegate(this, view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setTextElideMode(Qt::ElideRight);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->setHorizontalHeader(new GridHeader(view_));
    view_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->horizontalHeader()->setSectionsMovable(true);
    connect(view_->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &DataGrid::showHeaderMenu);
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (const GridColumn* c = columnOfModelColumn(section))
            emit headerClicked(c->name);
    });
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                // A width the user dragged stays; the other columns fit around it.
                if (!fitWidth_ || fitting_ || QGuiApplication::mouseButtons() == Qt::NoButton)
                    return;
                userWidth_.insert(section, size);
                fitColumns();
            });
    connect(view_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { emit rowDoubleClicked(i.row()); });

    connect(qApp, &QApplication::focusChanged, this, &DataGrid::focusChanged);

    findTimer_->setSingleShot(true);
    findTimer_->setInterval(300);
    connect(findTimer_, &QTimer::timeout, this, &DataGrid::findTextChanged);
    connect(find_, &QLineEdit::textChanged, this, [this] { findTimer_->start(); });
    find_->installEventFilter(this);
    updateInfo();
}

DataGrid::~DataGrid()
{
    // Focus leaves the grid's children while they are destroyed: the grid is no longer there to hear it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The view goes before the proxy it shows.
    delete view_;
    view_ = nullptr;
}

QTableView* DataGrid::view() const
{
    return view_;
}

bool DataGrid::isServerList() const
{
    return qobject_cast<zv::data::ServerListModel*>(source_.data()) != nullptr;
}

void DataGrid::setModel(QAbstractItemModel* model)
{
    for (auto& c : modelConns_)
        disconnect(c);
    source_ = model;
    columnCache_.clear();
    natural_.clear();
    whole_.clear();
    userWidth_.clear();
    view_->setModel(nullptr);
    proxy_.reset();
    shown_ = nullptr;
    if (!model) {
        updateInfo();
        return;
    }
    if (isServerList()) {
        auto* p = new ListProxy(&captions_);
        p->setSourceModel(model);
        proxy_.reset(p);
    } else {
        auto* p = new FilterProxy(&captions_, [this](int c) {
            if (columns_.empty())
                return true;
            for (const auto& col : columns_)
                if (modelColumn(col.name) == c)
                    return !view_->isColumnHidden(c);
            return false;
        });
        p->setSourceModel(model);
        proxy_.reset(p);
    }
    shown_ = proxy_.get();
    view_->setModel(shown_);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) { viewCurrentChanged(cur); });
    if (zv::data::Dataset* ds = dataset()) {
        modelConns_[0] =
            connect(ds, &zv::data::Dataset::currentChanged, this, [this](int i) { modelFocusedRow(i); });
        modelConns_[4] = connect(ds, &zv::data::Dataset::stateChanged, this, [this] { updateNavigator(); });
    } else if (hasMethod(model, "focusedRowChanged(int)"))
        modelConns_[0] = connect(model, SIGNAL(focusedRowChanged(int)), this, SLOT(onModelFocusedRow(int)));
    modelConns_[1] = connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // A model whose columns changed (a dataset reopened with other fields) is mapped again.
        if (source_ && source_->columnCount() != mappedColumns_) {
            columnCache_.clear();
            natural_.clear();
            applyColumns();
        }
        updateInfo();
        fitColumns(true);
    });
    modelConns_[2] =
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
            updateInfo();
            if (first < kFitRows)
                fitColumns(true);
        });
    modelConns_[5] = connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from) {
        if (fitWidth_ && from.row() < kFitRows)
            fitColumns(true);
    });
    modelConns_[3] = connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { updateInfo(); });
    applyColumns();
    int focused = -1;
    if (auto* list = qobject_cast<zv::data::ServerListModel*>(model))
        focused = list->focusedRow();
    else if (zv::data::Dataset* ds = dataset())
        focused = ds->currentIndex();
    else if (hasMethod(model, "focusedRow()"))
        QMetaObject::invokeMethod(model, "focusedRow", Q_RETURN_ARG(int, focused));
    modelFocusedRow(focused >= 0 ? focused : (model->rowCount() > 0 ? 0 : -1));
}

void DataGrid::commitValue()
{
    view_->commitValue();
}

QString DataGrid::cellText(int row, const QString& columnName) const
{
    const int m = modelColumn(columnName);
    if (!shown_ || m < 0 || row < 0 || row >= shown_->rowCount())
        return {};
    const QModelIndex i =
        static_cast<QAbstractProxyModel*>(shown_)->mapFromSource(source_->index(modelRow(row), m));
    return static_cast<GridDelegate*>(view_->itemDelegate())->shownText(i);
}

int DataGrid::modelColumn(const QString& name) const
{
    const QString key = name.toLower();
    auto it = columnCache_.constFind(key);
    if (it != columnCache_.constEnd())
        return *it;
    const int found = findModelColumn(name);
    columnCache_.insert(key, found);
    return found;
}

int DataGrid::findModelColumn(const QString& name) const
{
    const GridColumn* c = column(name);
    if (!c || !source_)
        return -1;
    if (auto* list = qobject_cast<zv::data::ServerListModel*>(source_.data()))
        return list->columnOf(c->field);
    if (auto* dm = qobject_cast<zv::data::DatasetModel*>(source_.data())) {
        // Two declared columns on one field each take a model column of their own when the model
        // names the field twice; otherwise they share it.
        const int own = dm->columnOfField(c->field, fieldOccurrence(*c));
        return own >= 0 ? own : dm->columnOfField(c->field);
    }
    int found = -1;
    if (hasMethod(source_, "columnOf(QString)") &&
        QMetaObject::invokeMethod(source_, "columnOf", Q_RETURN_ARG(int, found), Q_ARG(QString, c->field)))
        return found;
    for (int i = 0; i < source_->columnCount(); ++i) {
        for (int role : {int(Qt::EditRole), int(Qt::DisplayRole)})
            if (source_->headerData(i, Qt::Horizontal, role)
                    .toString()
                    .compare(c->field, Qt::CaseInsensitive) == 0)
                return i;
    }
    return -1;
}

const GridColumn* DataGrid::column(const QString& name) const
{
    for (const auto& c : columns_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const GridColumn* DataGrid::columnAtIndex(const QModelIndex& viewIndex) const
{
    if (!viewIndex.isValid() || !shown_)
        return nullptr;
    const QModelIndex i =
        viewIndex.model() == shown_ ? viewIndex : shown_->index(viewIndex.row(), viewIndex.column());
    return columnOfModelColumn(static_cast<QAbstractProxyModel*>(shown_)->mapToSource(i).column());
}

int DataGrid::modelRow(int viewRow) const
{
    if (!shown_ || viewRow < 0)
        return -1;
    return static_cast<QAbstractProxyModel*>(shown_)->mapToSource(shown_->index(viewRow, 0)).row();
}

const GridColumn* DataGrid::columnOfModelColumn(int modelCol) const
{
    for (const auto& c : columns_)
        if (modelColumn(c.name) == modelCol)
            return &c;
    return nullptr;
}

int DataGrid::addColumn(const GridColumn& column)
{
    columns_.push_back(column);
    columnCache_.clear();
    applyColumns();
    return int(columns_.size()) - 1;
}

void DataGrid::applyColumns()
{
    if (!shown_)
        return;
    mappedColumns_ = source_ ? source_->columnCount() : 0;
    if (columns_.empty())
        return;
    QHeaderView* h = view_->horizontalHeader();
    std::vector<bool> declared(size_t(shown_->columnCount()), false);
    captions_.clear();
    int visual = 0;
    for (const auto& c : columns_) {
        const int m = modelColumn(c.name);
        if (m < 0)
            continue;
        declared[size_t(m)] = true;
        captions_.insert(m, c.caption);
        h->moveSection(h->visualIndex(m), visual++);
        view_->setColumnHidden(m, !c.visible);
        if (c.width > 0)
            view_->setColumnWidth(m, c.width);
    }
    for (size_t m = 0; m < declared.size(); ++m)
        if (!declared[m])
            view_->setColumnHidden(int(m), true);
    emit shown_->headerDataChanged(Qt::Horizontal, 0, shown_->columnCount() - 1);
    fitColumns(true);
}

void DataGrid::setColumnVisible(const QString& name, bool visible)
{
    for (auto& c : columns_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            c.visible = visible;
    const int m = modelColumn(name);
    if (m >= 0)
        view_->setColumnHidden(m, !visible);
    fitColumns(true);
}

bool DataGrid::columnVisible(const QString& name) const
{
    const int m = modelColumn(name);
    return m >= 0 && !view_->isColumnHidden(m);
}

void DataGrid::setColumnCaption(const QString& name, const QString& caption)
{
    for (auto& c : columns_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            c.caption = caption;
    applyColumns();
}

int DataGrid::columnWidth(const QString& name) const
{
    const int m = modelColumn(name);
    return m < 0 ? 0 : view_->columnWidth(m);
}

QStringList DataGrid::visibleColumns() const
{
    QStringList out;
    QHeaderView* h = view_->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int m = h->logicalIndex(v);
        if (view_->isColumnHidden(m))
            continue;
        if (const GridColumn* c = columnOfModelColumn(m))
            out << c->name;
    }
    return out;
}

QStringList DataGrid::columnFields() const
{
    QStringList out;
    for (const auto& c : columns_)
        out << c.field;
    return out;
}

QString DataGrid::focusedField() const
{
    const QModelIndex i = view_->currentIndex();
    if (!i.isValid())
        return {};
    const int m = static_cast<QAbstractProxyModel*>(shown_)->mapToSource(i).column();
    const GridColumn* c = columnOfModelColumn(m);
    return c ? c->field : QString();
}

void DataGrid::setFindPanelVisible(bool on)
{
    find_->setVisible(on);
}

void DataGrid::setFindText(const QString& text)
{
    {
        QSignalBlocker block(find_);
        find_->setText(text);
    }
    findTimer_->stop();
    findTextChanged();
}

void DataGrid::findTextChanged()
{
    if (!source_)
        return;
    const QString text = find_->text();
    if (auto* list = qobject_cast<zv::data::ServerListModel*>(source_.data())) {
        list->setFindText(text);
    } else if (auto* p = dynamic_cast<FilterProxy*>(proxy_.get())) {
        p->setFind(text);
        if (!view_->currentIndex().isValid() && shown_->rowCount() > 0)
            setCurrentRow(0);
    }
    updateInfo();
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != find_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const int key = k->key();
    const bool moves =
        key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!moves && !enter)
        return false;
    // What was typed is found before the key acts, however fast it came.
    if (findTimer_->isActive()) {
        findTimer_->stop();
        findTextChanged();
    }
    if (!moves)
        return false;
    // The arrows of the find box move the list; the typing stays in the box.
    QKeyEvent copy(k->type(), key, k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
    QCoreApplication::sendEvent(view_, &copy);
    return true;
}

void DataGrid::setNavigatorVisible(bool on)
{
    navigator_->setVisible(on);
}

void DataGrid::setNavigatorButtons(const QList<NavButton>& shown)
{
    for (size_t i = 0; i < std::size(kNav); ++i)
        navButtons_[i]->setVisible(shown.contains(kNav[i].button));
}

int DataGrid::addCustomButton(const QIcon& icon, const QString& hint)
{
    const int id = int(NavButton::Custom) + int(navButtons_.size() - std::size(kNav));
    auto* b = new QToolButton(navigator_);
    b->setObjectName(QStringLiteral("navCustom%1").arg(id));
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, id] { clickNavigator(id); });
    static_cast<QHBoxLayout*>(navigator_->layout())->insertWidget(int(navButtons_.size()), b);
    navButtons_.push_back(b);
    return id;
}

void DataGrid::clickNavigator(int button)
{
    if (onNavigatorClick && onNavigatorClick(button))
        return;
    const int rows = rowCount();
    switch (NavButton(button)) {
    case NavButton::First:
        setCurrentRow(rows > 0 ? 0 : -1);
        break;
    case NavButton::Prior:
        setCurrentRow(std::max(0, currentRow() - 1));
        break;
    case NavButton::Next:
        setCurrentRow(std::min(rows - 1, currentRow() + 1));
        break;
    case NavButton::Last:
        setCurrentRow(rows - 1);
        break;
    case NavButton::Insert:
        onDataset([&] { insertRow(); });
        break;
    case NavButton::Delete:
        deleteRow();
        break;
    case NavButton::Edit:
        // Editing an empty dataset would start a row nobody asked for.
        if (zv::data::Dataset* ds = dataset()) {
            if (!ds->isEmpty())
                onDataset([&] { ds->edit(); });
        } else if (hasMethod(source_, "edit()"))
            QMetaObject::invokeMethod(source_, "edit");
        break;
    case NavButton::Post:
        if (dataset())
            onDataset([&] { finishRow(); });
        else {
            onDataset([&] { commitValue(); });
            if (hasMethod(source_, "post()"))
                QMetaObject::invokeMethod(source_, "post");
        }
        break;
    case NavButton::Cancel:
        if (zv::data::Dataset* ds = dataset())
            onDataset([&] {
                view_->discardEdit();
                ds->cancel();
            });
        else if (hasMethod(source_, "cancel()"))
            QMetaObject::invokeMethod(source_, "cancel");
        break;
    case NavButton::Refresh:
        if (zv::data::Dataset* ds = dataset())
            onDataset([&] {
                view_->discardEdit();
                ds->refresh();
            });
        else if (hasMethod(source_, "refresh()"))
            QMetaObject::invokeMethod(source_, "refresh");
        break;
    default:
        break;
    }
    updateInfo();
}

QString DataGrid::navigatorInfo() const
{
    return info_->text();
}

void DataGrid::updateInfo()
{
    const int rows = rowCount();
    info_->setText(QStringLiteral("%1 de %2").arg(rows > 0 ? currentRow() + 1 : 0).arg(rows));
    updateNavigator();
}

void DataGrid::updateNavigator()
{
    // Over a dataset the buttons follow its state, as a data grid's navigator does.
    zv::data::Dataset* ds = dataset();
    if (!ds || navButtons_.empty())
        return;
    const bool editing = ds->isEditing();
    const bool rows = ds->active() && !ds->isEmpty();
    auto enable = [&](NavButton b, bool on) {
        for (size_t i = 0; i < std::size(kNav); ++i)
            if (kNav[i].button == b)
                navButtons_[i]->setEnabled(on);
    };
    enable(NavButton::Delete, rows);
    enable(NavButton::Edit, rows && !editing);
    enable(NavButton::Post, editing);
    enable(NavButton::Cancel, editing);
}

QModelIndex DataGrid::firstEditableCell(int row) const
{
    if (!shown_ || row < 0 || row >= shown_->rowCount())
        return {};
    QHeaderView* h = view_->horizontalHeader();
    QModelIndex firstShown;
    for (int v = 0; v < h->count(); ++v) {
        const int m = h->logicalIndex(v);
        if (view_->isColumnHidden(m))
            continue;
        const QModelIndex i = shown_->index(row, m);
        if (!firstShown.isValid())
            firstShown = i;
        const GridColumn* c = columnAtIndex(i);
        if (!(c && c->readOnly) && (i.flags() & Qt::ItemIsEditable))
            return i;
    }
    return firstShown;
}

bool DataGrid::untouchedNewRow() const
{
    auto* dm = qobject_cast<zv::data::DatasetModel*>(source_.data());
    return dm && dm->dataset() && dm->dataset()->state() == zv::data::Dataset::State::Insert &&
           !dm->newRowTouched();
}

bool DataGrid::insertRow()
{
    if (!shown_ || !allowInsert_)
        return false;
    view_->commitValue();
    // A new row nobody typed into is the one to type into.
    if (!untouchedNewRow() && !appendRow())
        return false;
    int row = shown_->rowCount() - 1;
    if (zv::data::Dataset* ds = dataset()) {
        const QModelIndex src = source_->index(ds->currentIndex(), 0);
        const QModelIndex at = static_cast<QAbstractProxyModel*>(shown_)->mapFromSource(src);
        if (at.isValid())
            row = at.row();
    }
    view_->setFocus(Qt::OtherFocusReason);
    view_->openCell(firstEditableCell(row));
    updateInfo();
    return true;
}

bool DataGrid::deleteRow()
{
    if (!shown_ || currentRow() < 0)
        return false;
    zv::data::Dataset* ds = dataset();
    if (ds && untouchedNewRow()) {
        // Nothing typed, nothing to ask about.
        cancelRow();
        return true;
    }
    if (confirmDelete_) {
        QString question = deleteQuestion ? deleteQuestion() : QString();
        if (question.isEmpty())
            question = QStringLiteral("¿Eliminar el registro?");
        const int answer = messagePresenter().show(
            {mb::YesNo | mb::IconQuestion | mb::DefButton2, applicationTitle(), question});
        if (answer != mr::Yes)
            return false;
    }
    bool done = false;
    if (ds) {
        onDataset([&] {
            view_->discardEdit();
            ds->remove();
            done = true;
        });
    } else {
        done = shown_->removeRow(currentRow());
    }
    updateInfo();
    return done;
}

bool DataGrid::cancelRow()
{
    zv::data::Dataset* ds = dataset();
    if (!ds || !ds->isEditing())
        return false;
    onDataset([&] {
        view_->discardEdit();
        ds->cancel();
    });
    updateInfo();
    return true;
}

void DataGrid::discardCellEdit()
{
    view_->discardEdit();
}

void DataGrid::dropUntouchedRow()
{
    if (untouchedNewRow())
        cancelRow();
}

void DataGrid::finishRow()
{
    view_->commitValue();
    zv::data::Dataset* ds = dataset();
    if (!ds || !ds->isEditing())
        return;
    if (untouchedNewRow()) {
        cancelRow();
        return;
    }
    ds->post();
    updateInfo();
}

void DataGrid::focusChanged(QWidget* old, QWidget* now)
{
    // Only a move to another control of the same window leaves the grid: a box, a popup or a
    // dialog opened from the grid does not.
    if (!old || !now || !isAncestorOf(old) || now == this || isAncestorOf(now) || now->window() != window())
        return;
    dropUntouchedRow();
    emit focusLeft();
}

int DataGrid::fieldOccurrence(const GridColumn& c) const
{
    int n = 0;
    for (const auto& other : columns_) {
        if (&other == &c)
            return n;
        if (other.field.compare(c.field, Qt::CaseInsensitive) == 0)
            ++n;
    }
    return 0;
}

void DataGrid::setEditable(bool on)
{
    view_->editable_ = on;
    // A second click on a cell edits it through the view's own timer, which a key typed meanwhile stops.
    view_->setEditTriggers(on ? QAbstractItemView::EditTriggers(QAbstractItemView::DoubleClicked |
                                                                QAbstractItemView::EditKeyPressed |
                                                                QAbstractItemView::AnyKeyPressed)
                              : QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
    view_->setTabKeyNavigation(true);
    view_->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

void DataGrid::setSortingAllowed(bool on)
{
    view_->setSortingEnabled(on);
}

int DataGrid::rowCount() const
{
    return shown_ ? shown_->rowCount() : 0;
}

int DataGrid::currentRow() const
{
    const QModelIndex i = view_ ? view_->currentIndex() : QModelIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (!shown_)
        return;
    if (row < 0 || row >= shown_->rowCount()) {
        view_->selectionModel()->clearCurrentIndex();
        return;
    }
    int col = view_->currentIndex().isValid() ? view_->currentIndex().column() : -1;
    if (col < 0 || view_->isColumnHidden(col)) {
        QHeaderView* h = view_->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (!view_->isColumnHidden(h->logicalIndex(v))) {
                col = h->logicalIndex(v);
                break;
            }
    }
    const QModelIndex i = shown_->index(row, std::max(0, col));
    view_->selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect |
               (view_->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                            : QItemSelectionModel::NoUpdate));
    view_->scrollTo(i);
}

void DataGrid::viewCurrentChanged(const QModelIndex& current)
{
    updateInfo();
    if (syncing_)
        return;
    int row = current.isValid() ? static_cast<QAbstractProxyModel*>(shown_)->mapToSource(current).row() : -1;
    if (auto* dm = qobject_cast<zv::data::DatasetModel*>(source_.data())) {
        // Another cell of the same row: the cursor stays, and a row being inserted is not posted.
        if (dm->dataset() && dm->dataset()->currentIndex() == row) {
            emit currentRowChanged(current.row());
            return;
        }
        // Moving off a new row nobody typed into drops it; the rows after it move up by one.
        if (row >= 0 && untouchedNewRow()) {
            syncing_ = true;
            cancelRow();
            syncing_ = false;
            const QModelIndex now = view_->currentIndex();
            row = now.isValid() ? static_cast<QAbstractProxyModel*>(shown_)->mapToSource(now).row() : -1;
            if (row < 0) {
                updateInfo();
                emit currentRowChanged(-1);
                return;
            }
        }
        syncing_ = true;
        const bool moved = row >= 0 && dm->setCurrentRow(row);
        syncing_ = false;
        // A refused move (a post that failed) leaves the grid on the dataset's row.
        if (row >= 0 && (!moved || !dm->dataset() || dm->dataset()->currentIndex() != row)) {
            if (!moved && !dm->lastError().isEmpty())
                reportControlError(zv::Exception(dm->lastError()));
            QTimer::singleShot(0, this, [this] {
                if (zv::data::Dataset* ds = dataset())
                    modelFocusedRow(ds->currentIndex());
            });
            return;
        }
    } else if (hasMethod(source_, "setFocusedRow(int)")) {
        syncing_ = true;
        QMetaObject::invokeMethod(source_, "setFocusedRow", Q_ARG(int, row));
        syncing_ = false;
    }
    emit currentRowChanged(current.isValid() ? current.row() : -1);
}

void DataGrid::modelFocusedRow(int row)
{
    if (syncing_ || !shown_)
        return;
    syncing_ = true;
    const QModelIndex src = row >= 0 ? source_->index(row, 0) : QModelIndex();
    const QModelIndex shownIndex =
        src.isValid() ? static_cast<QAbstractProxyModel*>(shown_)->mapFromSource(src) : QModelIndex();
    const int before = currentRow();
    setCurrentRow(shownIndex.isValid() ? shownIndex.row() : -1);
    syncing_ = false;
    updateInfo();
    if (currentRow() != before)
        emit currentRowChanged(currentRow());
}

QModelIndex DataGrid::nextCell(const QModelIndex& from, bool allowNewRow)
{
    if (!shown_)
        return {};
    QHeaderView* h = view_->horizontalHeader();
    auto editableAt = [&](int visual) {
        const int m = h->logicalIndex(visual);
        if (view_->isColumnHidden(m))
            return false;
        const GridColumn* c = columnOfModelColumn(
            static_cast<QAbstractProxyModel*>(shown_)->mapToSource(shown_->index(0, m)).column());
        return !(c && c->readOnly);
    };
    // An empty grid has no cell to walk to; its first row comes from an insert.
    if (!from.isValid() && shown_->rowCount() == 0)
        return {};
    int row = from.isValid() ? from.row() : 0;
    int visual = from.isValid() ? h->visualIndex(from.column()) + 1 : 0;
    for (int guard = 0; guard < 2; ++guard) {
        for (; visual < h->count(); ++visual)
            if (shown_->rowCount() > row && editableAt(visual))
                return shown_->index(row, h->logicalIndex(visual));
        ++row;
        visual = 0;
        if (row >= shown_->rowCount()) {
            // Past the end of a new row nobody typed into there is nowhere to go.
            if (!allowNewRow || !allowInsert_ || untouchedNewRow() || !appendRow())
                return from;
            row = shown_->rowCount() - 1;
        }
    }
    return from;
}

void DataGrid::showHeaderMenu(const QPoint& pos)
{
    QMenu menu(this);
    for (const auto& c : columns_) {
        if (!c.customizable || modelColumn(c.name) < 0)
            continue;
        QAction* a = menu.addAction(shown_->headerData(modelColumn(c.name), Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(columnVisible(c.name));
        const QString name = c.name;
        connect(a, &QAction::toggled, this, [this, name](bool on) { setColumnVisible(name, on); });
    }
    if (!menu.isEmpty())
        menu.exec(view_->horizontalHeader()->mapToGlobal(pos));
}

void DataGrid::sizeColumnsFromFirstRows(int rows)
{
    if (!shown_)
        return;
    const QFontMetrics fm = view_->fontMetrics();
    const QFontMetrics hfm = view_->horizontalHeader()->fontMetrics();
    const int n = std::min(rows, shown_->rowCount());
    for (int m = 0; m < shown_->columnCount(); ++m) {
        if (view_->isColumnHidden(m))
            continue;
        const GridColumn* c = columnOfModelColumn(
            static_cast<QAbstractProxyModel*>(shown_)->mapToSource(shown_->index(0, m)).column());
        if (c && c->width > 0)
            continue;
        int w = hfm.horizontalAdvance(shown_->headerData(m, Qt::Horizontal).toString()) + 24;
        for (int r = 0; r < n; ++r)
            w = std::max(w, fm.horizontalAdvance(shown_->index(r, m).data().toString()) + 16);
        view_->setColumnWidth(m, std::min(w, kMaxAutoWidth));
    }
}

zv::data::Dataset* DataGrid::dataset() const
{
    auto* dm = qobject_cast<zv::data::DatasetModel*>(source_.data());
    return dm ? dm->dataset() : nullptr;
}

bool DataGrid::appendRow()
{
    if (!shown_)
        return false;
    if (zv::data::Dataset* ds = dataset()) {
        const int before = shown_->rowCount();
        onDataset([&] { ds->append(); });
        return shown_->rowCount() > before;
    }
    return shown_->insertRow(shown_->rowCount());
}

void DataGrid::onDataset(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        reportControlError(e);
    }
}

QString DataGrid::storeKey() const
{
    return objectName().isEmpty() ? QStringLiteral("grid") : objectName();
}

void DataGrid::storeLayout(const QString& registryPath) const
{
    auto s = layoutSettings();
    const QString group = layoutGroup(registryPath) + u'/' + storeKey();
    // Written afresh each time.
    s->remove(group);
    s->beginGroup(group);
    QHeaderView* h = view_->horizontalHeader();
    for (const auto& c : columns_) {
        const int m = modelColumn(c.name);
        if (m < 0)
            continue;
        s->beginGroup(c.name);
        s->setValue(QStringLiteral("Index"), h->visualIndex(m));
        s->setValue(QStringLiteral("Width"), view_->columnWidth(m));
        s->setValue(QStringLiteral("Visible"), !view_->isColumnHidden(m));
        s->endGroup();
    }
    const GridColumn* sorted = view_->isSortingEnabled() && h->sortIndicatorSection() >= 0
                                   ? columnOfModelColumn(h->sortIndicatorSection())
                                   : nullptr;
    s->setValue(QStringLiteral("SortColumn"), sorted ? sorted->name : QString());
    s->setValue(QStringLiteral("SortOrder"), int(h->sortIndicatorOrder()));
    s->endGroup();
    s->sync();
}

void DataGrid::restoreLayout(const QString& registryPath)
{
    auto s = layoutSettings();
    s->beginGroup(layoutGroup(registryPath) + u'/' + storeKey());
    QHeaderView* h = view_->horizontalHeader();
    std::vector<std::pair<int, int>> order; // stored visual index, model column
    for (const QString& name : s->childGroups()) {
        const int m = modelColumn(name);
        if (m < 0)
            continue;
        s->beginGroup(name);
        order.emplace_back(s->value(QStringLiteral("Index"), h->visualIndex(m)).toInt(), m);
        const int w = s->value(QStringLiteral("Width"), 0).toInt();
        if (w > 0 && !fitWidth_)
            view_->setColumnWidth(m, w);
        setColumnVisible(columnOfModelColumn(m)->name, s->value(QStringLiteral("Visible"), true).toBool());
        s->endGroup();
    }
    std::sort(order.begin(), order.end());
    for (const auto& [visual, m] : order)
        h->moveSection(h->visualIndex(m), std::clamp(visual, 0, h->count() - 1));
    const QString sortName = s->value(QStringLiteral("SortColumn")).toString();
    const int sortColumn = sortName.isEmpty() ? -1 : modelColumn(sortName);
    if (sortColumn >= 0 && view_->isSortingEnabled())
        view_->sortByColumn(sortColumn, Qt::SortOrder(s->value(QStringLiteral("SortOrder"), 0).toInt()));
    s->endGroup();
}

void DataGrid::setColumnsFitWidth(bool on)
{
    fitWidth_ = on;
    userWidth_.clear();
    QHeaderView* h = view_->horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setStretchLastSection(false);
    fitColumns(true);
}

namespace {

// A column whose values are not texts (dates, numbers, amounts, flags) is never cut.
bool wholeValue(const QVariant& v)
{
    const int t = v.userType();
    return t != QMetaType::QString && t != QMetaType::QByteArray;
}

} // namespace

void DataGrid::fitColumns(bool measure)
{
    if (!fitWidth_ || !shown_ || fitting_)
        return;
    QHeaderView* h = view_->horizontalHeader();
    std::vector<int> shownColumns;
    for (int v = 0; v < h->count(); ++v)
        if (!view_->isColumnHidden(h->logicalIndex(v)))
            shownColumns.push_back(h->logicalIndex(v));
    if (shownColumns.empty())
        return;
    const QFontMetrics fm = view_->fontMetrics();
    const QFontMetrics hfm = h->fontMetrics();
    std::vector<int> floors(shownColumns.size());
    auto* delegate = static_cast<GridDelegate*>(view_->itemDelegate());
    const int rows = std::min(kFitRows, shown_->rowCount());
    for (size_t i = 0; i < shownColumns.size(); ++i) {
        const int m = shownColumns[i];
        const int header = hfm.horizontalAdvance(shown_->headerData(m, Qt::Horizontal).toString()) + 24;
        floors[i] = std::min(header, fm.averageCharWidth() * 4 + 16);
        if (!measure && natural_.contains(m))
            continue;
        // Widths only grow, so a find or a reload does not make the columns jump about.
        int w = std::max(natural_.value(m), header);
        const GridColumn* c = columnOfModelColumn(
            static_cast<QAbstractProxyModel*>(shown_)->mapToSource(shown_->index(0, m)).column());
        bool whole = c && (c->editor == CellEditor::CheckBox || c->editor == CellEditor::Spin ||
                           c->editor == CellEditor::Currency);
        bool typed = whole || (c && (c->editor == CellEditor::Lookup || c->editor == CellEditor::Button));
        for (int r = 0; r < rows; ++r) {
            const QModelIndex at = shown_->index(r, m);
            w = std::max(w, fm.horizontalAdvance(delegate->shownText(at)) + 16);
            if (!typed) {
                const QVariant v = at.data(Qt::EditRole);
                if (v.isValid() && !v.isNull()) {
                    whole = wholeValue(v);
                    typed = true;
                }
            }
        }
        natural_.insert(m, w);
        if (whole)
            whole_.insert(m);
        else if (typed)
            whole_.remove(m);
    }

    // Whole columns (and those the user sized) take what they ask; the texts share what is left.
    const int available = view_->viewport()->width();
    if (available <= 0)
        return;
    std::vector<int> widths(shownColumns.size());
    std::vector<size_t> texts;
    int fixed = 0;
    for (size_t i = 0; i < shownColumns.size(); ++i) {
        const int m = shownColumns[i];
        if (userWidth_.contains(m) || whole_.contains(m)) {
            widths[i] = userWidth_.value(m, natural_.value(m));
            fixed += widths[i];
        } else {
            widths[i] = natural_.value(m);
            texts.push_back(i);
        }
    }
    if (texts.empty()) {
        // Nothing to cut: when there is room, every column takes a share of it.
        for (size_t i = 0; i < shownColumns.size(); ++i)
            texts.push_back(i);
        fixed = 0;
    }
    int room = available - fixed;
    int asked = 0;
    for (size_t i : texts)
        asked += widths[i];
    if (asked <= room) {
        // Spare width in proportion to each column's own width (its declared one, when it has one).
        std::vector<int> weight(texts.size());
        int total = 0;
        for (size_t k = 0; k < texts.size(); ++k) {
            const GridColumn* c =
                columnOfModelColumn(static_cast<QAbstractProxyModel*>(shown_)
                                        ->mapToSource(shown_->index(0, shownColumns[texts[k]]))
                                        .column());
            weight[k] = c && c->width > 0 ? c->width : widths[texts[k]];
            total += weight[k];
        }
        const int extra = room - asked;
        int given = 0;
        for (size_t k = 0; k < texts.size() && total > 0; ++k) {
            const int more = k + 1 == texts.size() ? extra - given : int(qint64(extra) * weight[k] / total);
            widths[texts[k]] += more;
            given += more;
        }
    } else {
        // The longest texts are cut to one level, the shorter ones stay whole; none below its header.
        std::vector<int> asks;
        for (size_t i : texts)
            asks.push_back(widths[i]);
        std::sort(asks.begin(), asks.end());
        int left = std::max(0, room);
        int cap = asks.back();
        for (size_t k = 0; k < asks.size(); ++k) {
            const int remaining = int(asks.size() - k);
            if (qint64(asks[k]) * remaining > left) {
                cap = left / remaining;
                break;
            }
            left -= asks[k];
        }
        int used = 0;
        std::vector<size_t> cut;
        for (size_t i : texts) {
            if (widths[i] > cap)
                cut.push_back(i);
            widths[i] = std::max(floors[i], std::min(widths[i], cap));
            used += widths[i];
        }
        // The pixels the division left go to the cut columns, one each.
        for (size_t k = 0; used < room && !cut.empty(); ++used, k = (k + 1) % cut.size())
            ++widths[cut[k]];
    }
    QScopedValueRollback<bool> busy(fitting_, true);
    for (size_t i = 0; i < shownColumns.size(); ++i)
        if (view_->columnWidth(shownColumns[i]) != widths[i])
            view_->setColumnWidth(shownColumns[i], widths[i]);
}

void DataGrid::setPreviewColumn(const QString& name)
{
    view_->preview_ = name;
    const int line = view_->cellLineHeight();
    view_->verticalHeader()->setDefaultSectionSize(name.isEmpty() ? line
                                                                  : line + view_->fontMetrics().height() + 4);
    view_->viewport()->update();
}

QString DataGrid::previewColumn() const
{
    return view_->preview_;
}

} // namespace zv::ui
