// The grid's view: keys and clicks on the rows without a cell editor, the focus coming and going, Tab through
// the cells, and the preview line drawn under each row.
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataGridInternal.h"

#include "platform/ui/DataControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace zv::ui {

GridView::GridView(DataGrid* grid) : QTableView(grid), grid_(grid) {}

void GridView::discardEdit()
{
    if (editor_) {
        QWidget* e = editor_;
        e->removeEventFilter(itemDelegate());
        closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

void GridView::openCell(const QModelIndex& index, QKeyEvent* typed)
{
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    if (typed)
        edit(index, AnyKeyPressed, typed);
    else
        edit(index);
}

void GridView::leave(bool forward)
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

void GridView::tabForward()
{
    commitValue();
    const QModelIndex from = currentIndex();
    const QModelIndex next = grid_->nextCell(from, true);
    if (next.isValid() && next != from)
        openCell(next);
    else
        leave(true);
}

void GridView::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    grid_->fitColumns();
}

void GridView::paintEvent(QPaintEvent* e)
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

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == editor_)
        editor_ = nullptr;
    QTableView::closeEditor(editor, hint);
}

// The click that brings the focus into the grid only chooses the cell; a second click on it edits,
// once the time of a double click has passed. Keys typed before then edit the cell with those keys:
// nothing typed right after a click is lost, however fast the typist.
void GridView::mousePressEvent(QMouseEvent* e)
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

void GridView::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    if (pressedSelected_.isValid() && indexAt(e->position().toPoint()) == pressedSelected_ &&
        state() != EditingState)
        secondClick_.start(QApplication::doubleClickInterval(), this);
    pressedSelected_ = QPersistentModelIndex();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e)
{
    secondClick_.stop();
    QTableView::mouseDoubleClickEvent(e);
}

void GridView::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != secondClick_.timerId()) {
        QTableView::timerEvent(e);
        return;
    }
    secondClick_.stop();
    if (hasFocus() && state() != EditingState && currentIndex().isValid())
        edit(currentIndex());
}

void GridView::focusOutEvent(QFocusEvent* e)
{
    secondClick_.stop();
    QTableView::focusOutEvent(e);
}

void GridView::focusInEvent(QFocusEvent* e)
{
    // Coming into the grid looks for its first cell and never adds a row.
    focusing_ = true;
    focusedByClick_ = e->reason() == Qt::MouseFocusReason;
    QTableView::focusInEvent(e);
    focusing_ = false;
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveNext && editable_)
        return grid_->nextCell(currentIndex(), !focusing_);
    return QTableView::moveCursor(action, modifiers);
}

void GridView::keyPressEvent(QKeyEvent* e)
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
