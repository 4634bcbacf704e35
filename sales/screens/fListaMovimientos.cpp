/*
 * Serves as the base list screen for movement documents. It shows a read-only grid over a
 * server-side list and colours rows by status. It turns buttons on from the user's permissions. It
 * also runs actions on the focused document. Call IniciarLista before EnlazarLista, because the
 * second one uses the grid the first one stores. Each action opens the document through FDocumento
 * (header, lines and cached changes) and saves it inside one transaction on the main connection. A
 * TAlTerminar then rolls back whatever is left, closes the document and reloads the list, however
 * the action ends.
 */
#include "sales/screens/fListaMovimientos.h"

#include "foundation/Kavro.Mensajes.h"
#include "foundation/Kavro.Usuarios.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/SchemaAdapter.h"
#include "platform/data/ServerListModel.h"
#include "platform/data/ServerListSource.h"
#include "platform/log/Log.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Icons.h"
#include "platform/ui/MessagePresenter.h"
#include "sales/data/dZarvek.h"

#include "platform/ui/SpreadsheetExport.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QUrl>

using zv::report::PreviewButton;

namespace {

// The same column name is read from the list model and from the opened header, so both checks see
// one field.
const QString kStatus = QStringLiteral("Status");
const QString kNoEncontrado = QStringLiteral("No se encontro la entrega o salida");

// Status colours: brush and font by status; other statuses draw as any cell.
struct TColorStatus {
    int status;
    QColor fondo;
    QColor letra;
};
// Highlight is set to the background colour so a selected row keeps its status colour.
const TColorStatus kColores[] = {
    {TfrmListaMovimientos::StatusNuevo, QColor(0xF5, 0xA8, 0x00), Qt::black},
    {TfrmListaMovimientos::StatusAutorizado, QColor(0x27, 0xAE, 0x60), Qt::white},
    {TfrmListaMovimientos::StatusImpreso, QColor(0x2D, 0x2A, 0x26), Qt::white},
    {TfrmListaMovimientos::StatusCancelado, QColor(0xC1, 0xBD, 0xB8), Qt::white},
};

// Goes through the text, so 3 and "3" both give 3. A null value, an invalid value or non-numeric
// text like "abc" gives no status.
std::optional<int> comoStatus(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const int s = v.toString().toInt(&ok);
    return ok ? std::optional<int>(s) : std::nullopt;
}

} // namespace

TfrmListaMovimientos::TfrmListaMovimientos(TdmZarvek& ADatos, QWidget* AOwner)
    : QDialog(AOwner), FDatos(ADatos)
{
}

// The layout is stored only when a grid and a registry key were both given.
TfrmListaMovimientos::~TfrmListaMovimientos()
{
    DesconectarImpresion();
    if (FGrid && !FRegistro.isEmpty())
        FGrid->storeLayout(FRegistro);
}

// Only stores and configures the grid. No model is attached until EnlazarLista.
void TfrmListaMovimientos::IniciarLista(zv::ui::DataGrid* AGrid, const QString& ARegistro,
                                        TDocumento ADocumento)
{
    FGrid = AGrid;
    FRegistro = ARegistro;
    FDocumento = std::move(ADocumento);
    FGrid->setEditable(false);
    FGrid->setColumnsFitWidth(true);
    FGrid->setFindPanelVisible(true);
    FGrid->setNavigatorVisible(false);
    FGrid->setSortingAllowed(true);
    // Whole rows are chosen here, never cells: Tab leaves the list for the bar's buttons.
    FGrid->view()->setTabKeyNavigation(false);
}

void TfrmListaMovimientos::EnlazarLista(zv::data::ServerListSource& ALista, const QString& ASort,
                                        Qt::SortOrder AOrden)
{
    // The source is kept by pointer. AbrirLista and the list's refreshes go through it.
    FLista = &ALista;
    if (!ASort.isEmpty())
        ALista.setSort(ASort, AOrden);
    auto modelo = std::make_unique<zv::data::ServerListModel>(&ALista);
    connect(modelo.get(), &zv::data::ServerListModel::errorOccurred, this,
            [](const QString& texto) { KavroMsg.ShowMsgError(texto); });
    // The grid gets the new model before FModelo takes it over. Any previous model is destroyed
    // only after the grid stops pointing at it.
    FGrid->setModel(modelo.get());
    FModelo = std::move(modelo);
    if (!ASort.isEmpty()) {
        // columnOf gives a negative value when the sort field is not a column, and then no
        // indicator is drawn.
        const int columna = FModelo->columnOf(ASort);
        if (columna >= 0)
            FGrid->view()->horizontalHeader()->setSortIndicator(columna, AOrden);
    }
    // Restored after the model is set, so the stored layout finds its columns.
    if (!FRegistro.isEmpty())
        FGrid->restoreLayout(FRegistro);
}

void TfrmListaMovimientos::AgregarPermiso(QAbstractButton* ABoton, const QString& ACategoria,
                                          const QString& AOpcion)
{
    // Every registered button stays disabled until showEvent asks for its right.
    FPermisos.push_back({ABoton, ACategoria, AOpcion, false});
    ABoton->setEnabled(false);
}

// For a registered button this gives the last answer asked. For any other button it falls back to
// whether the button is enabled.
bool TfrmListaMovimientos::Permitido(QAbstractButton* ABoton) const
{
    for (const TPermiso& p : FPermisos)
        if (p.boton == ABoton)
            return p.concedido;
    return ABoton->isEnabled();
}

// Asks the right again now and updates the button. Nothing happens for a button that was never
// registered.
void TfrmListaMovimientos::ExigirPermiso(QAbstractButton* ABoton, const QString& ADetalle)
{
    for (TPermiso& p : FPermisos) {
        if (p.boton != ABoton)
            continue;
        p.concedido = FDatos.Usuario().Permiso(p.categoria, p.opcion);
        p.boton->setEnabled(p.concedido);
        if (!p.concedido)
            throw EPermisoDenegado(QStringLiteral("No tiene permiso para %1: le falta el permiso \"%2\" de "
                                                  "\"%3\".")
                                       .arg(ADetalle, p.opcion, p.categoria));
        return;
    }
}

void TfrmListaMovimientos::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    if (FMostrada)
        return;
    // The flag makes the permission questions and FormShow run on the first show only. guarded
    // keeps a failure there from escaping the event.
    FMostrada = true;
    zv::ui::guarded([this] {
        // One question per button, asked once; administrators pass every one.
        for (TPermiso& p : FPermisos) {
            p.concedido = FDatos.Usuario().Permiso(p.categoria, p.opcion);
            p.boton->setEnabled(p.concedido);
        }
        FormShow();
    });
    if (FGrid)
        FGrid->view()->setFocus();
}

std::function<void(const QModelIndex&, QStyleOptionViewItem&)> TfrmListaMovimientos::DibujoStatus() const
{
    return [this](const QModelIndex& AIndice, QStyleOptionViewItem& AOpcion) {
        if (!FModelo || !FGrid)
            return;
        // The view row is mapped to the model row, so the colour follows the record after sorting
        // or filtering.
        const std::optional<int> s = comoStatus(FModelo->valueAt(FGrid->modelRow(AIndice.row()), kStatus));
        if (!s)
            return;
        for (const TColorStatus& color : kColores)
            if (color.status == *s) {
                AOpcion.backgroundBrush = color.fondo;
                AOpcion.palette.setColor(QPalette::Text, color.letra);
                AOpcion.palette.setColor(QPalette::HighlightedText, color.letra);
                AOpcion.palette.setColor(QPalette::Highlight, color.fondo);
            }
    };
}

qint64 TfrmListaMovimientos::IDFocused() const
{
    // 0 means there is nothing to act on: no model, no focused row, or a key that is not a number.
    if (!FModelo || FModelo->focusedRow() < 0)
        return 0;
    bool ok = false;
    const qint64 id = FModelo->focusedKey().toString().toLongLong(&ok);
    return ok ? id : 0;
}

QVariant TfrmListaMovimientos::ValorFocused(const QString& AColumna) const
{
    if (!FModelo || FModelo->focusedRow() < 0)
        return {};
    return FModelo->valueAt(FModelo->focusedRow(), AColumna);
}

std::optional<int> TfrmListaMovimientos::StatusFocused() const
{
    return comoStatus(ValorFocused(kStatus));
}

void TfrmListaMovimientos::Accion(QAbstractButton* ABoton, std::function<void()> ATrabajo)
{
    connect(ABoton, &QAbstractButton::clicked, this,
            [ATrabajo = std::move(ATrabajo)] { zv::ui::guarded(ATrabajo); });
}

// The focused key is taken before reloading so the same record gets focus again if it moved.
void TfrmListaMovimientos::Refrescar()
{
    const QVariant clave = FModelo ? FModelo->focusedKey() : QVariant();
    AbrirLista();
    if (FModelo && clave.isValid() && !clave.isNull() && FModelo->focusedKey() != clave)
        FModelo->setFocusedKey(clave);
}

// Only "not found" is handled here. It closes whatever was opened and gives false. Any other error
// propagates to the caller.
bool TfrmListaMovimientos::AbrirDocumento(qint64 AID)
{
    try {
        FDocumento.abrir(AID);
    } catch (const EDocumentoNoEncontrado&) {
        CerrarDocumento();
        KavroMsg.ShowMsgError(kNoEncontrado);
        return false;
    }
    return true;
}

// After a commit no transaction is left, so the rollback only undoes an action that stopped
// halfway.
void TfrmListaMovimientos::TerminarAccion()
{
    if (FDatos.fdcMain().inTransaction())
        FDatos.fdcMain().rollback();
    CerrarDocumento();
    Refrescar();
}

void TfrmListaMovimientos::CerrarDocumento()
{
    // Pending cached changes are dropped before closing, so nothing unsaved is carried into the
    // next open.
    if (FDocumento.cambios && FDocumento.cambios->updatesPending())
        FDocumento.cambios->cancelUpdates();
    if (FDocumento.detalle)
        FDocumento.detalle->close();
    if (FDocumento.cabecera)
        FDocumento.cabecera->close();
}

bool TfrmListaMovimientos::GuardarDocumento(bool AConservar)
{
    zv::data::Connection& conexion = FDatos.fdcMain();
    zv::data::SchemaAdapter& cambios = *FDocumento.cambios;
    if (!conexion.inTransaction())
        conexion.startTransaction();
    // applyUpdates gives the number of records that failed. Any count above 0 is treated as a
    // failed save.
    int fallas = 0;
    try {
        fallas = cambios.applyUpdates(0);
    } catch (...) {
        if (conexion.inTransaction())
            conexion.rollback();
        // With AConservar, the cached changes survive a failure so an editor can reopen on what
        // was typed.
        if (!AConservar)
            cambios.cancelUpdates();
        throw;
    }
    if (fallas > 0) {
        if (conexion.inTransaction())
            conexion.rollback();
        // Nothing stays behind for a later apply to write without the user knowing.
        const QString razon = cambios.errors().join(u'\n');
        if (!AConservar)
            cambios.cancelUpdates();
        KavroMsg.ShowMsgError(FDocumento.textoError + QStringLiteral("\n\n") + razon);
        return false;
    }
    if (conexion.inTransaction())
        conexion.commit();
    // The cache is marked applied only after the server committed.
    cambios.commitUpdates();
    return true;
}

namespace {
// Closes the document and reloads the list however the action ends.
struct TAlTerminar {
    std::function<void()> f;
    ~TAlTerminar() { zv::ui::guarded(f); }
};
} // namespace

bool TfrmListaMovimientos::Autorizar(QAbstractButton* ABoton, const TTextosStatus& ATextos)
{
    // Any status up to StatusAutorizado can be authorized, by any user with the button's right.
    return CambiarStatus(
        ABoton, [](int AStatus, bool) { return AStatus <= StatusAutorizado; }, ATextos, StatusAutorizado);
}

bool TfrmListaMovimientos::Cancelar(QAbstractButton* ABoton, const TTextosStatus& ATextos)
{
    // Administrators may cancel a document in any status. Others may cancel one only up to
    // StatusAutorizado.
    return CambiarStatus(
        ABoton,
        [](int AStatus, bool AAdministrador) { return AStatus <= StatusAutorizado || AAdministrador; },
        ATextos, StatusCancelado);
}

bool TfrmListaMovimientos::CambiarStatus(
    QAbstractButton* ABoton, const std::function<bool(int AStatus, bool AAdministrador)>& APermite,
    const TTextosStatus& ATextos, int ANuevo)
{
    // An empty list has no status: refused with the same warning as a wrong one.
    const qint64 id = IDFocused();
    // A refused button returns quietly, because showEvent already disabled it.
    if (ABoton && !Permitido(ABoton))
        return false;
    const bool administrador = FDatos.Usuario().Administrador();
    const std::optional<int> status = StatusFocused();
    // The status is first checked on the list's copy. That stops a refused request before anything
    // is opened or asked.
    if (id == 0 || !status || !APermite(*status, administrador)) {
        KavroMsg.ShowMsgWarning(ATextos.rechazo);
        return false;
    }
    if (!KavroMsg.ShowMsgPregunta(ATextos.pregunta, ATextos.titulo))
        return false;
    // Declared after the question, so declining changes nothing. Every return after this point
    // rolls back, closes and refreshes.
    TAlTerminar fin{[this] { TerminarAccion(); }};
    zv::log::info(QStringLiteral("Tablas"));
    if (!AbrirDocumento(id))
        return false;
    zv::log::info(QStringLiteral("Edit"));
    zv::data::Dataset& cabecera = *FDocumento.cabecera;
    const std::optional<int> actual = comoStatus(cabecera[kStatus].value());
    if (!actual || !APermite(*actual, administrador)) {
        // Changed at another workstation since the list was read.
        KavroMsg.ShowMsgWarning(ATextos.rechazo);
        return false;
    }
    cabecera.edit();
    cabecera[kStatus].setAsInteger(ANuevo);
    cabecera.post();
    zv::log::info(QStringLiteral("Transaccion"));
    // edit, set and post only change the cached header. GuardarDocumento writes it.
    return GuardarDocumento();
}

// Asks no question and checks no button. AVigente judges the status freshly read, and a document
// that no longer qualifies gives false without a message. AAntesDeGuardar runs after the header is
// posted and before the save.
bool TfrmListaMovimientos::EscribirStatus(qint64 AID, int AStatus, const std::function<bool(int)>& AVigente,
                                          const std::function<void()>& AAntesDeGuardar)
{
    TAlTerminar fin{[this] { TerminarAccion(); }};
    if (!AbrirDocumento(AID))
        return false;
    zv::log::info(QStringLiteral("Edit"));
    zv::data::Dataset& cabecera = *FDocumento.cabecera;
    const std::optional<int> actual = comoStatus(cabecera[kStatus].value());
    if (!actual || !AVigente(*actual))
        return false;
    cabecera.edit();
    cabecera[kStatus].setAsInteger(AStatus);
    cabecera.post();
    if (AAntesDeGuardar)
        AAntesDeGuardar();
    zv::log::info(QStringLiteral("Transaccion"));
    return GuardarDocumento();
}

bool TfrmListaMovimientos::EditarDocumento(qint64 AID, QDialog& AEditor,
                                           const std::function<void(bool ANuevo)>& APreparar,
                                           const std::function<void()>& AAlAceptar)
{
    // A negative AID opens a new document. APreparar receives that flag to set the document up
    // before the editor shows.
    const bool nuevo = AID < 0;
    TAlTerminar fin{[this] { TerminarAccion(); }};
    zv::log::info(QStringLiteral("Tablas"));
    if (!AbrirDocumento(AID))
        return false;
    zv::data::Dataset& cabecera = *FDocumento.cabecera;
    zv::data::Dataset& detalle = *FDocumento.detalle;
    APreparar(nuevo);
    if (!cabecera.isEditing())
        cabecera.edit();
    const auto postear = [](zv::data::Dataset& ADataset) {
        if (ADataset.active() && ADataset.isEditing())
            ADataset.post();
    };
    // The editor is shown again after each refused save. It ends only on a successful save or when
    // the user leaves the editor.
    for (;;) {
        zv::log::info(QStringLiteral("ShowModal"));
        if (zv::ui::execModal(AEditor) != QDialog::Accepted)
            return false;
        try {
            // The lines are posted first. The header goes back into edit so AAlAceptar can still
            // write to it. The lines are posted once more for anything AAlAceptar changed.
            postear(detalle);
            if (!cabecera.isEditing())
                cabecera.edit();
            AAlAceptar();
            postear(cabecera);
            postear(detalle);
            zv::log::info(QStringLiteral("Transaccion"));
            // true keeps the cached changes when the save is refused, so the reopened editor still
            // shows them.
            if (GuardarDocumento(true))
                return true;
        } catch (const std::exception& e) {
            // A value, a number or the server refused: the same as a refused save.
            if (FDatos.fdcMain().inTransaction())
                FDatos.fdcMain().rollback();
            KavroMsg.MostrarExcepcion(e, FDocumento.textoError);
        }
        // The reason was shown, and the editor opens again on what was typed.
        if (!cabecera.isEditing())
            cabecera.edit();
    }
}

bool TfrmListaMovimientos::PreverDocumento(qint64 AID, const QString& AArchivo, bool AImprimir,
                                           std::function<void()> AImpreso)
{
    // An empty list gives id 0, which is reported as not found without opening anything.
    if (AID == 0) {
        KavroMsg.ShowMsgError(kNoEncontrado);
        return false;
    }
    if (!AbrirDocumento(AID))
        return false;
    // Declared after a successful open. It only closes, with no rollback and no refresh, even if
    // showing the report fails.
    TAlTerminar cerrar{[this] { CerrarDocumento(); }};
    return MostrarReporte(AArchivo, AImprimir, std::move(AImpreso));
}

zv::ui::GridColumn TfrmListaMovimientos::Columna(const char* ACampo)
{
    // For example, "Folio" gives object name grdEntregasSMBTVFolio bound to field Folio.
    return zv::ui::GridColumn(QStringLiteral("grdEntregasSMBTV") + QLatin1String(ACampo),
                              QLatin1String(ACampo));
}

bool TfrmListaMovimientos::Imprimible(int AStatus)
{
    // A half-open range: StatusAutorizado passes and StatusCancelado does not.
    return AStatus >= StatusAutorizado && AStatus < StatusCancelado;
}

void TfrmListaMovimientos::PrepararBarra()
{
    const std::pair<const char*, QStyle::StandardPixmap> iconos[] = {
        {"lbeNuevaEntrega", QStyle::SP_FileIcon},       {"lbtEditar", QStyle::SP_FileDialogDetailedView},
        {"bbtNota", QStyle::SP_FileDialogInfoView},     {"lbtAutorizar", QStyle::SP_DialogApplyButton},
        {"lbtCancelar", QStyle::SP_DialogCancelButton}, {"lbtPrever", QStyle::SP_FileDialogContentsView},
        {"lbtImprimir", QStyle::SP_DialogSaveButton},   {"lbtExportar", QStyle::SP_ArrowRight},
        {"lbtActualizar", QStyle::SP_BrowserReload},
    };
    // Buttons are found by object name, and a list without one of them simply skips it. Only
    // Exportar and Actualizar are wired here.
    for (const auto& [nombre, icono] : iconos)
        if (auto* boton = findChild<QAbstractButton*>(QLatin1String(nombre)))
            boton->setIcon(zv::ui::standardIcon(icono, this));
    if (auto* exportar = findChild<QAbstractButton*>(QStringLiteral("lbtExportar")))
        Accion(exportar, [this] { lbtExportarClick(); });
    if (auto* actualizar = findChild<QAbstractButton*>(QStringLiteral("lbtActualizar")))
        Accion(actualizar, [this] { lbtActualizarClick(); });
}

bool TfrmListaMovimientos::Prever(bool AStatus)
{
    // The id is stored because the printed callback can fire later, after focus has moved.
    FIDImpresion = IDFocused();
    return PreverDocumento(FIDImpresion, Plantilla(), AStatus, [this] { ReporteImpreso(); });
}

void TfrmListaMovimientos::ReporteImpreso()
{
    for (const QString& linea : LineasReporteImpreso())
        zv::log::info(linea);
    // Runs from the report's printed or PDF-export signal, on the stored id. The status is
    // rewritten only if its fresh value is still printable.
    EscribirStatus(FIDImpresion, StatusAutorizado, Imprimible);
}

bool TfrmListaMovimientos::PuedeImprimir(const QString& ARechazo)
{
    const std::optional<int> status = StatusFocused();
    if (status && Imprimible(*status))
        return true;
    KavroMsg.ShowMsg(ARechazo, zv::ui::mb::Ok);
    return false;
}

void TfrmListaMovimientos::ImprimirFocused(const QString& ARechazo,
                                           const std::function<void()>& AAntesDeGuardar)
{
    if (!PuedeImprimir(ARechazo))
        return;
    // Taken before the preview, so the status is written to the document that was shown.
    const qint64 id = IDFocused();
    // Prever returns what showReport returns. When it returns false, no status is written.
    if (!Prever(true))
        return;
    // The preview is closed: printed or not, the document counts as printed, unless it is gone or
    // was cancelled meanwhile.
    EscribirStatus(id, StatusImpreso, Imprimible, AAntesDeGuardar);
}

void TfrmListaMovimientos::DesconectarImpresion()
{
    // Both stored connections are cut, so a callback from an earlier report never fires for the
    // next one.
    for (QMetaObject::Connection& c : FImpreso)
        disconnect(c);
}

bool TfrmListaMovimientos::MostrarReporte(const QString& AArchivo, bool AImprimir,
                                          std::function<void()> AImpreso)
{
    TdmImpresion& impresion = *FDatos.dmImpresion();
    // repMain is shared across calls, so it is cleared and unhooked before each load.
    DesconectarImpresion();
    zv::report::Report& reporte = impresion.repMain;
    reporte.clear();
    // The folder may be written as the ERP's Windows workstations see it.
    QString carpeta = FDatos.Config().RutaLocal(FDatos.Config().Reportes().RutaReportes());
    // The slash is added only to a non-empty folder. An empty setting leaves the plain file name.
    if (!carpeta.isEmpty() && !carpeta.endsWith(u'/'))
        carpeta += u'/';
    reporte.loadFromFile(carpeta + AArchivo);
    // Pictures the template names by file may sit in the same shared folders.
    reporte.setPathResolver([this](const QString& ARuta) { return FDatos.Config().RutaLocal(ARuta); });

    // The engine prints variables as written and never evaluates them, so quotes in the company's
    // texts print as they are.
    TERPEmpresa& empresa = FDatos.Empresa();
    empresa.Actualizar();
    reporte.setVariable(QStringLiteral("Empresa"), empresa.RazonComercial());
    // Pieces are appended in this order: address, Fax, Teléfonos, web on its own line, then the
    // user's mail after " - ". An empty piece is left out with its label.
    QString direccion = empresa.DomicilioLineal();
    if (!empresa.Fax().isEmpty())
        direccion += QStringLiteral(" Fax ") + empresa.Fax();
    if (!empresa.Telefonos().isEmpty())
        direccion += QStringLiteral(" Teléfonos ") + empresa.Telefonos();
    if (!empresa.Web().isEmpty())
        direccion += QStringLiteral("\r\n") + empresa.Web();
    if (!FDatos.Usuario().Mail().isEmpty())
        direccion += QStringLiteral(" - ") + FDatos.Usuario().Mail();
    // Empresa is always set, but Direccion only when the template declares it.
    if (reporte.hasVariable(QStringLiteral("Direccion")))
        reporte.setVariable(QStringLiteral("Direccion"), direccion);
    if (zv::report::ReportObject* logo = reporte.findObject(QStringLiteral("Picture1")))
        zv::report::Report::loadPicture(*logo, FDatos.Config().RutaLocal(empresa.Logo()));

    const zv::report::PreviewButtons imprimir =
        PreviewButton::Print | PreviewButton::Save | PreviewButton::Export;
    // Printing and the start of a PDF export both count as printed, each through guarded.
    if (AImprimir) {
        reporte.setPreviewButtons(reporte.previewButtons() | imprimir);
        const auto impreso = [AImpreso] { zv::ui::guarded(AImpreso); };
        FImpreso[0] = connect(&reporte, &zv::report::Report::printed, this, impreso);
        FImpreso[1] = connect(&impresion.PDF, &zv::report::ExportFilter::beginExport, this, impreso);
    } else {
        reporte.setPreviewButtons(reporte.previewButtons() & ~imprimir);
    }
    return reporte.showReport(this);
}

void TfrmListaMovimientos::Exportar()
{
    QFileDialog fsdExportar(this, QStringLiteral("Exportar a Microsoft Excel"));
    fsdExportar.setObjectName(QStringLiteral("fsdExportar"));
    // Our own dialog, the same on every desktop and in tests.
    fsdExportar.setOption(QFileDialog::DontUseNativeDialog);
    fsdExportar.setAcceptMode(QFileDialog::AcceptSave);
    fsdExportar.setFileMode(QFileDialog::AnyFile);
    fsdExportar.setNameFilter(QStringLiteral("Libro de Microsoft Excel (*.xlsx)"));
    fsdExportar.setDefaultSuffix(QStringLiteral("xlsx"));
    QString ruta;
    // The dialog reopens with the same name until the folder exists or the user cancels.
    for (;;) {
        if (zv::ui::execModal(fsdExportar) != QDialog::Accepted || fsdExportar.selectedFiles().isEmpty())
            return;
        ruta = fsdExportar.selectedFiles().constFirst();
        // The folder must exist: the workbook is never written somewhere the user did not choose.
        const QFileInfo archivo(ruta);
        if (archivo.absoluteDir().exists())
            break;
        KavroMsg.ShowMsgError(QStringLiteral("La carpeta \"%1\" no existe. Elija una carpeta que exista.")
                                  .arg(QDir::toNativeSeparators(archivo.absolutePath())));
        fsdExportar.selectFile(archivo.fileName());
    }
    // The workbook is opened only when the export reports success.
    if (zv::ui::exportarHojaCalculo(this, *FGrid, ruta))
        QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}
