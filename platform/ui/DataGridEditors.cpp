// The grid's cells: how each column shows its values and which editor it opens, the keys inside a cell
// editor, and numbers and amounts read as people write them.
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataGridInternal.h"

#include "platform/data/DatasetModel.h"
#include "platform/data/Formats.h"
#include "platform/os/Error.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Icons.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>

namespace zv::ui {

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

} // namespace

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                                    const QModelIndex& index) const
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
        const zv::data::Field* k = c->list && c->list->active() ? c->list->findField(c->listKey) : nullptr;
        const zv::data::Field* t = c->list && c->list->active() ? c->list->findField(c->listField) : nullptr;
        if (k && t)
            for (int i = 0; i < c->list->recordCount(); ++i)
                combo->addItem(c->list->valueAt(i, t->index()).toString(), c->list->valueAt(i, k->index()));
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
        // A date is typed as text, as in the date controls, not in the sections of a date edit.
        if (const zv::data::Field* f = fieldOf(index, c); f && f->type() == zv::data::FieldType::DateTime)
            e = new QLineEdit(parent);
        else
            e = QStyledItemDelegate::createEditor(parent, o, index);
    }
    view_->editor_ = e;
    return e;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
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
        const zv::data::Field* f = fieldOf(index, c);
        if (isDateCell(editor, index) && !f->displayFormat().isEmpty() && v.isValid() && !v.isNull())
            line->setText(zv::data::Formats::format(v, f->displayFormat()));
        else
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

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Confirming a cell the user did not change changes nothing (and runs no rule).
    const QVariant initial = editor->property(kInitialState);
    if (initial.isValid() && initial.toString() == editorState(editor))
        return;
    const GridColumn* c = grid_->columnAtIndex(index);
    if (c && c->editor == CellEditor::Button && !c->textEditable)
        return;
    if (isNumberCell(editor, index) || isDateCell(editor, index)) {
        // Refused values never reach the model; the cell shows what it holds.
        QVariant v;
        try {
            v = isDateCell(editor, index) ? typedDate(editor, index) : typedNumber(editor, index);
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

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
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

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    if (view_->preview_.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem top = option;
    top.rect.setHeight(std::min(option.rect.height(), view_->cellLineHeight()));
    QStyledItemDelegate::paint(painter, top, index);
}

QString GridDelegate::shownText(const QModelIndex& index) const
{
    QStyleOptionViewItem o;
    initStyleOption(&o, index);
    return o.text;
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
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

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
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

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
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

std::optional<QString> GridDelegate::refusal(QWidget* editor, const QModelIndex& index) const
{
    const bool date = isDateCell(editor, index);
    if ((!isNumberCell(editor, index) && !date) ||
        editor->property(kInitialState).toString() == editorState(editor))
        return std::nullopt;
    try {
        if (date)
            typedDate(editor, index);
        else
            typedNumber(editor, index);
        return std::nullopt;
    } catch (const EInvalidInput& e) {
        return e.message();
    }
}

bool GridDelegate::isNumberCell(QWidget* editor, const QModelIndex& index) const
{
    const GridColumn* c = grid_->columnAtIndex(index);
    return c && ((c->editor == CellEditor::Currency && qobject_cast<QLineEdit*>(editor)) ||
                 (c->editor == CellEditor::Spin && dynamic_cast<NumberSpin*>(editor)));
}

QVariant GridDelegate::typedNumber(QWidget* editor, const QModelIndex& index) const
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

bool GridDelegate::isDateCell(QWidget* editor, const QModelIndex& index) const
{
    const GridColumn* c = grid_->columnAtIndex(index);
    const zv::data::Field* f = fieldOf(index, c);
    return c && c->editor == CellEditor::Text && f && f->type() == zv::data::FieldType::DateTime &&
           qobject_cast<QLineEdit*>(editor);
}

QVariant GridDelegate::typedDate(QWidget* editor, const QModelIndex& index) const
{
    const zv::data::Field* f = fieldOf(index, grid_->columnAtIndex(index));
    const QString caption = index.model()->headerData(index.column(), Qt::Horizontal).toString();
    // A field shown without its time keeps the time it holds.
    const QString format = f->displayFormat();
    const bool withTime = format.isEmpty() || format.contains(u'h', Qt::CaseInsensitive);
    const QVariant held = index.data(Qt::EditRole);
    const QTime time = held.isNull() || !held.isValid() ? QTime(0, 0) : held.toDateTime().time();
    return readDate(qobject_cast<QLineEdit*>(editor)->text(), caption, withTime, time);
}

} // namespace zv::ui
