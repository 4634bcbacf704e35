// The bars around the rows: the navigator below (its buttons, custom ones and the record count) and the find
// panel above.
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataGridInternal.h"

#include "platform/data/ServerListModel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace zv::ui {

namespace {

// Each entry pairs a standard button with its object name, Spanish hint and style icon.
// navButtons_ is indexed by position in this table, so its first std::size(kNav) entries must be
// these buttons in this order, and any custom buttons come after them.
constexpr NavSpec kStandardButtons[] = {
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

} // namespace

// A span over the table, so the loops below take its size with std::size and read the same order.
constexpr std::span<const NavSpec> kNav = kStandardButtons;

void DataGrid::setNavigatorVisible(bool on)
{
    navigator_->setVisible(on);
}

// Standard buttons missing from the list are hidden, so an empty list hides all ten; custom
// buttons are never touched.
void DataGrid::setNavigatorButtons(const QList<NavButton>& shown)
{
    for (size_t i = 0; i < std::size(kNav); ++i)
        navButtons_[i]->setVisible(shown.contains(kNav[i].button));
}

// The id counts the custom buttons already added: with the ten standard buttons and two custom
// ones, navButtons_.size() is 12 and the new id is Custom + 2.
int DataGrid::addCustomButton(const QIcon& icon, const QString& hint)
{
    const int id = int(NavButton::Custom) + int(navButtons_.size() - std::size(kNav));
    auto* b = new QToolButton(navigator_);
    b->setObjectName(QStringLiteral("navCustom%1").arg(id));
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setAutoRaise(true);
    // Clicking the button leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, id] { clickNavigator(id); });
    // The button is inserted at the layout slot equal to the count of buttons so far, right after
    // the last one, as long as the buttons fill the layout's first slots.
    static_cast<QHBoxLayout*>(navigator_->layout())->insertWidget(int(navButtons_.size()), b);
    navButtons_.push_back(b);
    return id;
}

void DataGrid::clickNavigator(int button)
{
    // A hook that returns true takes the click whole: no default action and no updateInfo.
    if (onNavigatorClick && onNavigatorClick(button))
        return;
    const int rows = rowCount();
    switch (NavButton(button)) {
    case NavButton::First:
        // An empty grid gets -1, which clears the current row.
        setCurrentRow(rows > 0 ? 0 : -1);
        break;
    case NavButton::Prior:
        // Without a current row this gives max(0, -2) = 0, the first row; on an empty grid row 0
        // is out of range and setCurrentRow clears instead.
        setCurrentRow(std::max(0, currentRow() - 1));
        break;
    case NavButton::Next:
        // At the last row it stays put; on an empty grid min(-1, ...) is -1 and clears.
        setCurrentRow(std::min(rows - 1, currentRow() + 1));
        break;
    case NavButton::Last:
        setCurrentRow(rows - 1);
        break;
    case NavButton::Insert:
        onDataset([&] { insertRow(); });
        break;
    case NavButton::Delete:
        // Not wrapped here: deleteRow asks for confirmation and wraps its own dataset call.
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
        // With a dataset, finishRow commits the open editor and posts the row. Without one, the
        // editor's value is committed and the source's post() runs only if it has that method.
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
    // Runs for every button not taken by the hook, custom ids included, so the count and the
    // enabled states follow whatever the click did.
    updateInfo();
}

QString DataGrid::navigatorInfo() const
{
    return info_->text();
}

// Shows "current de total": the third of ten rows gives "3 de 10", rows with no current row give
// "0 de 10", and an empty grid gives "0 de 0".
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
    // Without a dataset the buttons keep whatever enabled state they already had.
    if (!ds || navButtons_.empty())
        return;
    const bool editing = ds->isEditing();
    const bool rows = ds->active() && !ds->isEmpty();
    // Looks the button up by its position in kNav, the index it has in navButtons_.
    auto enable = [&](NavButton b, bool on) {
        for (size_t i = 0; i < std::size(kNav); ++i)
            if (kNav[i].button == b)
                navButtons_[i]->setEnabled(on);
    };
    // First, Prior, Next, Last, Insert and Refresh stay enabled whatever the state.
    enable(NavButton::Delete, rows);
    enable(NavButton::Edit, rows && !editing);
    enable(NavButton::Post, editing);
    enable(NavButton::Cancel, editing);
}

void DataGrid::setFindPanelVisible(bool on)
{
    find_->setVisible(on);
}

// The text change is made with the box's signals blocked; any pending delayed search is stopped
// and the search runs at once.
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
    // A server-side list does the search itself; otherwise the filter proxy filters locally. When
    // the filter leaves no current row but rows remain, the first row becomes current.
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
    // Only key presses in the find box are handled; everything else goes to the base filter.
    if (watched != find_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const int key = k->key();
    const bool moves =
        key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Returning false lets the box handle the key as usual.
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
    // A new event with the same key, modifiers and text is sent to the view. Returning true keeps
    // the box from also acting on the key.
    QCoreApplication::sendEvent(view_, &copy);
    return true;
}

} // namespace zv::ui
