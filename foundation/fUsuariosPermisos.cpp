/*
 * The administrator's users-and-permissions screen: a searchable tile list of users drives a data
 * module whose permission rows show as checkable cards through a proxy, with a category combo
 * between them. Acompanar keeps each list's current row and its dataset's cursor together both
 * ways. ActualizarPanel enables the right side only while the list shows the user whose cards are
 * loaded. Buttons, keys and double-clicks add, edit, delete or copy rows; the edit dialog only
 * writes field values, and MostrarPermiso posts or cancels the row afterwards. done saves what is
 * pending and, if the save fails, asks before discarding the cache.
 */
#include "foundation/fUsuariosPermisos.h"

#include "foundation/Kavro.Mensajes.h"
#include "foundation/Kavro.Usuarios.h"
#include "foundation/dUsuariosPermisos.h"
#include "foundation/fDuplicarPermisos.h"
#include "foundation/fEditarPermiso.h"
#include "platform/data/DatasetModel.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/FindFilter.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalShow.h"
#include "ui_fUsuariosPermisos.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

#include <memory>

using zv::data::Dataset;
using zv::data::DatasetModel;

// EliminarPermiso fills %1 with the Opcion of the current row.
const QString TfrmUsuariosPermisos::PreguntaEliminar = QStringLiteral("¿Eliminar el permiso \"%1\"?");
// done asks this only after a save failed; answering no leaves the dialog open with the cache
// intact.
const QString TfrmUsuariosPermisos::PreguntaDescartar =
    QStringLiteral("Los cambios de permisos no se guardaron. ¿Cerrar y descartarlos?");

namespace {

// Columns of the users' model: the tile's text, its description and its check box.
enum { ColNombre, ColUsuario, ColAdministrador };

// A user as a tile: the name, the login name under it and the administrator check box.
class TileUsuario : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each tile takes the full row width and the height of two text lines plus 16 pixels of
    // margin: a 15-pixel font gives 46-pixel tiles. setUniformItemSizes lets the view take this
    // height from one item.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), option.fontMetrics.height() * 2 + 16};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // The style draws only the background, selection and focus; the text is cleared so the
        // style does not also paint the column's own text under the texts drawn below.
        o.text.clear();
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);

        // Inner area with 8 pixels of margin at the sides and 6 at the top and bottom; the check
        // box and both texts are placed inside it.
        const QRect r = option.rect.adjusted(8, 6, -8, -6);
        QStyleOptionViewItem check = option;
        check.features |= QStyleOptionViewItem::HasCheckIndicator;
        // The check state comes from the Administrador column of the same row, not from the column
        // the view paints.
        const bool admin = index.siblingAtColumn(ColAdministrador).data(Qt::EditRole).toBool();
        check.checkState = admin ? Qt::Checked : Qt::Unchecked;
        // The focus flag is dropped so the check box gets no focus frame of its own; State_On or
        // State_Off gives it the checked or unchecked look.
        check.state =
            (check.state & ~QStyle::State_HasFocus) | (admin ? QStyle::State_On : QStyle::State_Off);
        const int lado = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, w);
        // The check box sits at the right edge, centred vertically: with an inner height of 34 and
        // a side of 13, its top is 10 pixels below the inner top.
        check.rect = QRect(r.right() - lado, r.top() + (r.height() - lado) / 2, lado, lado);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, p, w);

        const bool seleccionado = option.state & QStyle::State_Selected;
        const QColor texto = option.palette.color(seleccionado ? QPalette::HighlightedText : QPalette::Text);
        QFont negrita = option.font;
        negrita.setBold(true);
        // The texts stop 6 pixels short of the check box.
        const QRect textos = r.adjusted(0, 0, -lado - 6, 0);
        p->save();
        p->setFont(negrita);
        p->setPen(texto);
        // The name is bold at the top left and elided with "…" to fit. The login name goes at the
        // bottom in the placeholder colour, or in the highlighted text colour when the tile is
        // selected, and is not elided.
        p->drawText(textos, Qt::AlignLeft | Qt::AlignTop,
                    QFontMetrics(negrita).elidedText(index.siblingAtColumn(ColNombre).data().toString(),
                                                     Qt::ElideRight, textos.width()));
        p->setFont(option.font);
        p->setPen(seleccionado ? texto : option.palette.color(QPalette::PlaceholderText));
        p->drawText(textos, Qt::AlignLeft | Qt::AlignBottom,
                    index.siblingAtColumn(ColUsuario).data().toString());
        p->restore();
    }
};

// Permission rows as cards: the option is the text and the grant its check box. With no user shown
// as current in the list, no card shows: the cards always belong to the user the list shows.
class TarjetasPermiso : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // The filter is invalidated only when the value really changes.
    void setMostrar(bool AMostrar)
    {
        if (AMostrar == mostrar_)
            return;
        mostrar_ = AMostrar;
        invalidateFilter();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The check comes from column 1 (Permiso) of the same source row. An invalid or null value
        // counts as unchecked, so a new row with no grant yet shows unchecked.
        if (role == Qt::CheckStateRole && index.column() == 0) {
            const QVariant v = permiso(index).data(Qt::EditRole);
            return v.isValid() && !v.isNull() && v.toBool() ? Qt::Checked : Qt::Unchecked;
        }
        return QSortFilterProxyModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Cards are never edited as text. Column 0 is checkable only while the source's Permiso
        // cell is editable.
        Qt::ItemFlags f = QSortFilterProxyModel::flags(index) & ~Qt::ItemIsEditable;
        if (index.column() == 0 && (permiso(index).flags() & Qt::ItemIsEditable))
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::CheckStateRole || index.column() != 0)
            return false;
        // The check is stored in the source as a bool in column 1. dataChanged is emitted for the
        // card's own column 0 whether or not the write succeeded, so the view repaints the check
        // from the value actually stored.
        const bool ok = sourceModel()->setData(permiso(index), value.toInt() == Qt::Checked, Qt::EditRole);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return ok;
    }

protected:
    // Rows are accepted all or none, by mostrar_ alone.
    bool filterAcceptsRow(int, const QModelIndex&) const override { return mostrar_; }

private:
    QModelIndex permiso(const QModelIndex& index) const
    {
        // Column 1 is Permiso, the grant, in the order the screen gives the permissions model.
        return sourceModel()->index(mapToSource(index).row(), 1);
    }
    bool mostrar_ = true;
};

// Keeps a view's current row and a dataset's cursor together, both ways; when the dataset refuses
// or goes back (a save failed), the view follows it.
void Acompanar(QAbstractItemView* view, QAbstractProxyModel* proxy, DatasetModel* model)
{
    // ocupado is shared by both lambdas and outlives this call. It marks moves this code makes
    // itself, so the view's currentRowChanged handler does not send a move that mostrar made back
    // to the dataset.
    Dataset* ds = model->dataset();
    auto ocupado = std::make_shared<bool>(false);
    auto mostrar = [=] {
        // A closed or empty dataset leaves the view as it is.
        if (!ds->active() || ds->isEmpty())
            return;
        QModelIndex i = model->index(ds->currentIndex(), 0);
        if (proxy)
            i = proxy->mapFromSource(i);
        // The dataset's row is hidden by the proxy (the search, or cards not shown), so the view
        // keeps whatever it had.
        if (!i.isValid())
            return;
        // Already current and selected: setting it again would only send more selection signals.
        if (i == view->currentIndex() && view->selectionModel()->isSelected(i))
            return;
        QScopedValueRollback guard(*ocupado, true);
        view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    };
    // The view is synced again on every cursor move and whenever its model resets, relayouts or
    // gains rows, since those can drop or shift the view's current index. Using view as the
    // context ties these connections to the view's lifetime.
    QObject::connect(ds, &Dataset::currentChanged, view, mostrar);
    QObject::connect(view->model(), &QAbstractItemModel::modelReset, view, mostrar);
    QObject::connect(view->model(), &QAbstractItemModel::layoutChanged, view, mostrar);
    QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, view, mostrar);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [=](const QModelIndex& actual) {
                         // Moves made by mostrar itself and a cleared current index are not passed
                         // to the dataset.
                         if (*ocupado || !actual.isValid())
                             return;
                         const QModelIndex fuente = proxy ? proxy->mapToSource(actual) : actual;
                         {
                             QScopedValueRollback guard(*ocupado, true);
                             // The dataset may refuse the move; mostrar then puts the view back on
                             // the row it stayed on.
                             model->setCurrentRow(fuente.row());
                         }
                         mostrar();
                         // A refused move (a save that failed) left the dataset where it was: once the
                         // click that asked for it has selected its row, the view goes back with it.
                         if (ds->currentIndex() != fuente.row())
                             QMetaObject::invokeMethod(view, mostrar, Qt::QueuedConnection);
                     });
    // Initial sync, for a dataset that is already open.
    mostrar();
}

QIcon Icono(QWidget* w, QStyle::StandardPixmap s)
{
    return zv::ui::standardIcon(s, w);
}

} // namespace

// Data module, user check and the global dmUsuariosPermisos pointer are all set up before setupUi,
// so a refused user stops the constructor before any widget is built.
TfrmUsuariosPermisos::TfrmUsuariosPermisos(const TUsuarioBase& AUsuario, QWidget* AParent)
    : QDialog(AParent), ui(std::make_unique<Ui::TfrmUsuariosPermisos>()),
      FDatos(new TdmUsuariosPermisos(this))
{
    FDatos->SetUsuario(&AUsuario);
    FDatos->RequerirAdministrador();
    dmUsuariosPermisos = FDatos;
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The column order must match ColNombre, ColUsuario and ColAdministrador, which TileUsuario
    // reads.
    FModeloUsuarios = new DatasetModel(&FDatos->fdqListaUsuarios, this);
    FModeloUsuarios->setColumns(
        {QStringLiteral("Nombre"), QStringLiteral("Usuario"), QStringLiteral("Administrador")});
    // The find panel searches the names and the login names.
    FFiltroUsuarios =
        new zv::ui::FindFilter([](int col) { return col == ColNombre || col == ColUsuario; }, this);
    FFiltroUsuarios->setSourceModel(FModeloUsuarios);
    // The grid shows the filter's rows, so view rows and dataset rows differ; Acompanar and
    // UsuarioMostrado map between them.
    ui->grdUsuarios->setModel(FFiltroUsuarios);
    ui->grdUsuarios->setItemDelegate(new TileUsuario(ui->grdUsuarios));
    ui->grdUsuarios->setUniformItemSizes(true);
    connect(ui->txtBuscar, &QLineEdit::textChanged, FFiltroUsuarios, &zv::ui::FindFilter::setFind);
    Acompanar(ui->grdUsuarios, FFiltroUsuarios, FModeloUsuarios);
    // Connected after the list follows its dataset, so the panel is judged on the list as shown.
    connect(&FDatos->fdqListaUsuarios, &Dataset::currentChanged, this,
            &TfrmUsuariosPermisos::ActualizarPanel);
    // The panel is judged again when the search hides or shows rows and when the grid's current
    // row or selection changes, since any of these can hide the loaded user.
    connect(FFiltroUsuarios, &QAbstractItemModel::layoutChanged, this,
            &TfrmUsuariosPermisos::ActualizarPanel);
    connect(FFiltroUsuarios, &QAbstractItemModel::modelReset, this, &TfrmUsuariosPermisos::ActualizarPanel);
    connect(ui->grdUsuarios->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmUsuariosPermisos::ActualizarPanel);
    connect(ui->grdUsuarios->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmUsuariosPermisos::ActualizarPanel);
    // The cards of the user just moved to are loaded after the move itself.
    connect(&FDatos->fdqPermisos, &Dataset::dataReset, this, &TfrmUsuariosPermisos::ActualizarPanel);

    FModeloCategorias = new DatasetModel(&FDatos->fdqPermisosCategorias, this);
    FModeloCategorias->setColumns({QStringLiteral("Categoria")});
    ui->lcbCategorias->setModel(FModeloCategorias);
    // The combo shows the category dataset's actual row, or none while the panel is inactive. The
    // blocker stops setCurrentIndex from sending the combo's signals back here.
    auto mostrarCategoria = [this] {
        const Dataset& ds = FDatos->fdqPermisosCategorias;
        const QSignalBlocker quieto(ui->lcbCategorias);
        ui->lcbCategorias->setCurrentIndex(FPanelActivo && ds.active() && !ds.isEmpty() ? ds.currentIndex()
                                                                                        : -1);
    };
    // Kept so ActualizarPanel can run it when the panel turns on or off.
    FMostrarCategoria = mostrarCategoria;
    connect(&FDatos->fdqPermisosCategorias, &Dataset::currentChanged, this, mostrarCategoria);
    connect(FModeloCategorias, &QAbstractItemModel::modelReset, this, mostrarCategoria);
    // activated fires only on the user's choice. After the cursor is moved, the combo is set again
    // from the dataset, so a refused move shows the category that stayed.
    connect(ui->lcbCategorias, &QComboBox::activated, this, [this, mostrarCategoria](int i) {
        FModeloCategorias->setCurrentRow(i);
        mostrarCategoria();
    });

    FModeloPermisos = new DatasetModel(&FDatos->dtsPermisos, this);
    FModeloPermisos->setColumns({QStringLiteral("Opcion"), QStringLiteral("Permiso")});
    FTarjetas = new TarjetasPermiso(this);
    FTarjetas->setSourceModel(FModeloPermisos);
    ui->grdPermisos->setModel(FTarjetas);
    ui->grdPermisos->setSpacing(2);
    // The permission cards follow the same two-way cursor sync as the users list.
    Acompanar(ui->grdPermisos, FTarjetas, FModeloPermisos);
    // Keys on the cards are handled in eventFilter.
    ui->grdPermisos->installEventFilter(this);
    connect(ui->grdPermisos, &QAbstractItemView::doubleClicked, this, &TfrmUsuariosPermisos::EditarPermiso);

    // Errors reported by any of the three models appear as an error box.
    for (DatasetModel* m : {FModeloUsuarios, FModeloCategorias, FModeloPermisos})
        connect(m, &DatasetModel::errorOccurred, this,
                [](const QString& msg) { KavroMsg.ShowMsgError(msg); });
    // Reported once the move that failed has settled.
    connect(
        FDatos, &TdmUsuariosPermisos::GuardarFallido, this,
        [](const QString& motivo) { KavroMsg.ShowMsgError(motivo); }, Qt::QueuedConnection);

    ui->navInsertar->setIcon(Icono(this, QStyle::SP_FileDialogNewFolder));
    ui->navEliminar->setIcon(Icono(this, QStyle::SP_TrashIcon));
    ui->navEditar->setIcon(Icono(this, QStyle::SP_FileDialogDetailedView));
    ui->navCopiar->setIcon(Icono(this, QStyle::SP_FileLinkIcon));
    connect(ui->navInsertar, &QToolButton::clicked, this, &TfrmUsuariosPermisos::NuevoPermiso);
    connect(ui->navEliminar, &QToolButton::clicked, this, &TfrmUsuariosPermisos::EliminarPermiso);
    connect(ui->navEditar, &QToolButton::clicked, this, &TfrmUsuariosPermisos::EditarPermiso);
    connect(ui->navCopiar, &QToolButton::clicked, this, &TfrmUsuariosPermisos::CopiarPermisos);
}

// The global pointer is cleared only if it still names this screen's data module.
TfrmUsuariosPermisos::~TfrmUsuariosPermisos()
{
    if (dmUsuariosPermisos == FDatos)
        dmUsuariosPermisos = nullptr;
}

// The panel is judged once the tables are open, since before that no user is loaded.
void TfrmUsuariosPermisos::SetFDConnection(zv::data::Connection* Value)
{
    FFDConnection = Value;
    FDatos->SetFDConnection(Value);
    FDatos->AbrirTablas();
    ActualizarPanel();
}

// Three conditions must all hold: the users dataset's cursor is on the loaded user's id, that row
// passes the search filter, and the grid has it current and selected. A search that hides the
// loaded user gives an invalid index, so the result is false.
bool TfrmUsuariosPermisos::UsuarioMostrado() const
{
    const Dataset& usuarios = FDatos->fdqListaUsuarios;
    if (!usuarios.active() || usuarios.isEmpty() ||
        usuarios[QStringLiteral("id_usuario")].asLargeInt() != FDatos->UsuarioCargado())
        return false;
    const QModelIndex i = FFiltroUsuarios->mapFromSource(FModeloUsuarios->index(usuarios.currentIndex(), 0));
    const QItemSelectionModel* seleccion = ui->grdUsuarios->selectionModel();
    return i.isValid() && i == seleccion->currentIndex() && seleccion->isSelected(i);
}

void TfrmUsuariosPermisos::ActualizarPanel()
{
    // The panel is the user's the list shows as current; with none shown (hidden by the search, or
    // the list not yet back on the user after a refused save) there is nothing to edit.
    const bool activo = UsuarioMostrado();
    // Nothing changes unless the state does. FPanelActivo starts true, so the first call that
    // finds no user shown disables the panel.
    if (activo == FPanelActivo)
        return;
    FPanelActivo = activo;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->lcbCategorias, ui->grdPermisos, ui->navInsertar,
                                                      ui->navEliminar, ui->navEditar, ui->navCopiar})
        w->setEnabled(activo);
    // The cast holds because FTarjetas is always the TarjetasPermiso built in the constructor.
    static_cast<TarjetasPermiso*>(FTarjetas)->setMostrar(activo);
    if (FMostrarCategoria)
        FMostrarCategoria();
}

// Insert adds, Return, Enter and F2 edit, and Ctrl+Delete deletes a card. A plain Delete and every
// other key go on to the base handler.
bool TfrmUsuariosPermisos::eventFilter(QObject* AObjeto, QEvent* AEvento)
{
    if (AObjeto == ui->grdPermisos && AEvento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(AEvento);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        switch (k->key()) {
        case Qt::Key_Insert:
            NuevoPermiso();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            EditarPermiso();
            return true;
        case Qt::Key_Delete:
            if (ctrl) {
                EliminarPermiso();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(AObjeto, AEvento);
}

// Expects fdqPermisos already in append or edit state. The row is posted on accept and cancelled
// otherwise. If the post fails, the error is shown and the row is cancelled, so it never stays in
// edit state. Focus then goes back to the cards.
void TfrmUsuariosPermisos::MostrarPermiso()
{
    Dataset& permisos = FDatos->fdqPermisos;
    TfrmEditarPermiso frm(*FDatos, this);
    const bool aceptado = zv::ui::showModal(frm) == QDialog::Accepted;
    try {
        if (aceptado)
            permisos.post();
        else
            permisos.cancel();
    } catch (const std::exception& e) {
        KavroMsg.ShowMsgError(zv::exceptionMessage(e));
        permisos.cancel();
    }
    activateWindow();
    ui->grdPermisos->setFocus();
}

// A new row needs an active panel and a loaded category. The category's option list is opened
// before append so the edit dialog offers it, and the new row's Categoria is the loaded one. If
// either step throws, a row already appended is cancelled.
void TfrmUsuariosPermisos::NuevoPermiso()
{
    Dataset& permisos = FDatos->fdqPermisos;
    const QString categoria = FDatos->CategoriaCargada();
    if (!FPanelActivo || !permisos.active() || categoria.isEmpty())
        return;
    try {
        FDatos->AbrirListaPermisos(categoria);
        permisos.append();
        permisos[QStringLiteral("Categoria")].setAsString(categoria);
    } catch (const std::exception& e) {
        KavroMsg.ShowMsgError(zv::exceptionMessage(e));
        if (permisos.isEditing())
            permisos.cancel();
        return;
    }
    MostrarPermiso();
}

// Opens the option list of the loaded category before the row goes into edit, so the dialog's
// combo can show the current option.
void TfrmUsuariosPermisos::EditarPermiso()
{
    Dataset& permisos = FDatos->fdqPermisos;
    if (!FPanelActivo || !permisos.active() || permisos.isEmpty())
        return;
    try {
        FDatos->AbrirListaPermisos(FDatos->CategoriaCargada());
        permisos.edit();
    } catch (const std::exception& e) {
        KavroMsg.ShowMsgError(zv::exceptionMessage(e));
        return;
    }
    MostrarPermiso();
}

// Focus returns to the cards whether or not the user confirmed.
void TfrmUsuariosPermisos::EliminarPermiso()
{
    Dataset& permisos = FDatos->fdqPermisos;
    if (!FPanelActivo || !permisos.active() || permisos.isEmpty())
        return;
    // The deletion waits in the cache like every other change.
    if (KavroMsg.ShowMsgPregunta(PreguntaEliminar.arg(permisos[QStringLiteral("Opcion")].asString())))
        zv::ui::guarded([&] { permisos.remove(); });
    ui->grdPermisos->setFocus();
}

// The choice dialog is scoped so it is gone before the work starts. Pending changes are saved
// first; if that throws, the copy does not run. The permission rows are closed and reopened
// afterwards so the copied rows appear.
void TfrmUsuariosPermisos::CopiarPermisos()
{
    if (!FPanelActivo)
        return;
    qint64 origen = 0;
    {
        TfrmDuplicarPermisos frm(*FDatos, this);
        if (zv::ui::showModal(frm) != QDialog::Accepted)
            return;
        origen = frm.IDUsuario();
    }
    activateWindow();
    try {
        FDatos->GuardarPermisos();
        FDatos->EjecutarDuplicar(origen, FDatos->UsuarioCargado());
        FDatos->fdqPermisos.close();
        FDatos->fdqPermisos.open();
    } catch (const std::exception& e) {
        KavroMsg.ShowMsgError(zv::exceptionMessage(e));
    }
    ui->grdPermisos->setFocus();
}

// If the save fails and the user agrees to discard, the row in edit is cancelled and the cached
// updates are dropped before closing. If the user declines, done returns and the dialog stays
// open.
void TfrmUsuariosPermisos::done(int r)
{
    try {
        FDatos->GuardarPermisos();
    } catch (const std::exception& e) {
        KavroMsg.ShowMsgError(zv::exceptionMessage(e));
        if (!KavroMsg.ShowMsgPregunta(PreguntaDescartar))
            return;
        zv::ui::guarded([&] {
            FDatos->fdqPermisos.cancel();
            FDatos->fdqPermisos.cancelUpdates();
        });
    }
    QDialog::done(r);
}
