/*
 * One screen for both internal outputs and internal inputs. TModoInternas::De picks one of two
 * static descriptions. SetEsEntrada points FModo at it, tells the data module the kind and rebinds
 * the list to the matching query. The constructor calls SetEsEntrada last, so FModo is null until
 * then, and every use of FModo must come after it. New and edit go through Editar. A folio is
 * drawn on save or on print only when the movement has none, from a shared counter whose row is
 * checked beforehand.
 */
#include "sales/screens/fSalidasInternas.h"

#include "foundation/Kavro.Mensajes.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/log/Log.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessagePresenter.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fEditarSalidaInterna.h"
#include "ui_fSalidasInternas.h"

#include <QDateTime>
#include <QToolButton>

namespace {

const QString kFolio = QStringLiteral("Folio");
const QString kCategoria = QStringLiteral("Salidas Internas");
const QString kNoImprimible = QStringLiteral("No puede imprimir sino se encuentra autorizada");

bool sinFolio(const zv::data::Field& AFolio)
{
    // Null, blank, whitespace-only and "0" after trimming all count as no folio. For example, " 0
    // " counts, but "00" does not.
    return AFolio.isNull() || AFolio.asString().trimmed().isEmpty() || AFolio.asString().trimmed() == u'0';
}

} // namespace

TfrmSalidasInternas* frmSalidasInternas = nullptr;

// Both descriptions are function-local statics, built on the first call and shared by every
// screen, so FModo can keep pointing at them.
const TModoInternas& TModoInternas::De(bool AEsEntrada)
{
    static const TModoInternas salidas{false, QStringLiteral("Salidas Internas"),
                                       QStringLiteral("Editar Salida Interna"),
                                       QStringLiteral("Salidas Internas.fr3"), QStringLiteral("salida")};
    static const TModoInternas entradas{true, QStringLiteral("Entradas Internas"),
                                        QStringLiteral("Editar Entrada Interna"),
                                        QStringLiteral("Entradas Internas.fr3"), QStringLiteral("entrada")};
    return AEsEntrada ? entradas : salidas;
}

TfrmSalidasInternas::TfrmSalidasInternas(TdmZarvek& ADatos, bool AEsEntrada, QWidget* AOwner)
    : TfrmListaMovimientos(ADatos, AOwner), ui(std::make_unique<Ui::TfrmSalidasInternas>())
{
    ui->setupUi(this);
    PrepararBarra();

    TDocumento movimiento;
    movimiento.cabecera = &ADatos.fdqSalidasInternas;
    movimiento.detalle = &ADatos.fdqSalidasInternasDetalle;
    movimiento.cambios = &ADatos.fsaInternas;
    movimiento.abrir = [&ADatos](qint64 AID) { ADatos.AbrirInternas(AID); };
    zv::ui::DataGrid* grid = ui->grdEntregas;
    // No stored layout for this list.
    IniciarLista(grid, QString(), std::move(movimiento));

    grid->addColumn(Columna("id_salidainterna").hidden().fixed());
    zv::ui::GridColumn status = Columna("StatusTexto").withCaption(QStringLiteral("Status")).withWidth(90);
    status.customDraw = DibujoStatus();
    grid->addColumn(status);
    grid->addColumn(Columna("Tipo").withWidth(90));
    grid->addColumn(Columna("Folio").withWidth(90));
    grid->addColumn(Columna("Fecha").withWidth(120));
    grid->addColumn(Columna("Fecha_Retorno").withCaption(QStringLiteral("Retorno")).withWidth(120));
    grid->addColumn(Columna("Transporte").withWidth(150));
    grid->addColumn(Columna("Placas").withWidth(90));
    grid->addColumn(Columna("Conductor").withWidth(200));
    grid->addColumn(Columna("Destinatario").withWidth(150));
    for (const char* oculta : {"Observaciones", "Factura", "Fecha_Autorizacion", "Notas", "UID", "Status"})
        grid->addColumn(Columna(oculta).hidden().fixed());

    AgregarPermiso(ui->lbeNuevaEntrega, kCategoria, QStringLiteral("Nuevo"));
    AgregarPermiso(ui->lbtEditar, kCategoria, QStringLiteral("Editar"));
    AgregarPermiso(ui->lbtPrever, kCategoria, QStringLiteral("Imprimir"));
    AgregarPermiso(ui->lbtImprimir, kCategoria, QStringLiteral("Imprimir"));
    AgregarPermiso(ui->lbtAutorizar, kCategoria, QStringLiteral("Autorizar"));
    AgregarPermiso(ui->lbtCancelar, kCategoria, QStringLiteral("Cancelar"));
    Accion(ui->lbeNuevaEntrega, [this] { lbeNuevaEntregaClick(); });
    Accion(ui->lbtEditar, [this] { lbtEditarClick(); });
    Accion(ui->lbtAutorizar, [this] { lbtAutorizarClick(); });
    Accion(ui->lbtCancelar, [this] { lbtCancelarClick(); });
    Accion(ui->lbtPrever, [this] { lbtPreverClick(); });
    Accion(ui->lbtImprimir, [this] { lbtImprimirClick(); });

    // This must come last: it sets FModo, which Plantilla, AbrirLista and the handlers
    // dereference, and it binds the list after the columns exist.
    SetEsEntrada(AEsEntrada);
}

TfrmSalidasInternas::~TfrmSalidasInternas()
{
    if (frmSalidasInternas == this)
        frmSalidasInternas = nullptr;
}

void TfrmSalidasInternas::SetEsEntrada(bool Value)
{
    FModo = &TModoInternas::De(Value);
    // Tells the data module the kind, so that new movements get the matching Es_Entrada.
    Datos().SetEsEntradaInterna(Value);
    setWindowTitle(FModo->titulo);
    // The error text follows the kind: with palabra "entrada" it reads "No se pudo guardar la
    // entrada.".
    Documento().textoError = QStringLiteral("No se pudo guardar la %1.").arg(FModo->palabra);
    EnlazarLista(Value ? Datos().smqEntradasInternas : Datos().smqSalidasInternas);
}

QString TfrmSalidasInternas::Plantilla() const
{
    // The template follows the kind, for example "Entradas Internas.fr3" for inputs.
    return FModo->plantilla;
}

void TfrmSalidasInternas::AbrirLista()
{
    // Opens the query of the current kind, matching the list bound in SetEsEntrada.
    if (FModo->entrada)
        Datos().AbrirEntradasInternas();
    else
        Datos().AbrirSalidasInternas();
}

void TfrmSalidasInternas::RevisarContador()
{
    // Raises "no encontrado" when the counter row is missing.
    Datos().Config().Salidas().UltimoFolio();
}

void TfrmSalidasInternas::AsignarFolio()
{
    zv::data::Dataset& cabecera = Datos().fdqSalidasInternas;
    // A movement that already has a folio keeps it.
    if (!sinFolio(cabecera[kFolio]))
        return;
    // The record is put into edit and posted only when it was not already being edited. A call
    // made during an open edit leaves the post to the caller.
    const bool editando = cabecera.isEditing();
    if (!editando)
        cabecera.edit();
    // One counter for outputs and inputs, drawn before the save: a failed save uses its number up.
    cabecera[kFolio].setAsLargeInt(Datos().Config().Salidas().NuevoFolio());
    if (!editando)
        cabecera.post();
}

void TfrmSalidasInternas::lbeNuevaEntregaClick()
{
    if (!Permitido(ui->lbeNuevaEntrega))
        return;
    // -1 makes Editar check the counter first and append a new movement.
    Editar(-1);
}

void TfrmSalidasInternas::lbtEditarClick()
{
    if (!Permitido(ui->lbtEditar))
        return;
    const qint64 id = ID();
    // No row: nothing to edit, and no new movement made behind the user's back.
    if (id == 0) {
        Refrescar();
        return;
    }
    Editar(id);
}

void TfrmSalidasInternas::Editar(qint64 AID)
{
    // Only a new movement checks the counter up front. An edit checks it below, and only when the
    // movement has no folio.
    if (AID < 0)
        RevisarContador();
    zv::log::info(QStringLiteral("Create"));
    TfrmEditarSalidaInterna editor(this);
    editor.setWindowTitle(FModo->editor);
    zv::data::Dataset& cabecera = Datos().fdqSalidasInternas;
    EditarDocumento(
        AID, editor,
        [&](bool ANuevo) {
            // A new movement gets the current time and StatusNuevo and is posted as soon as these
            // are set.
            if (ANuevo) {
                zv::log::info(QStringLiteral("Append"));
                // The new-record rule gives it its UID and the screen's kind (Es_Entrada).
                cabecera.append();
                cabecera[QStringLiteral("Fecha")].setAsDateTime(QDateTime::currentDateTime());
                cabecera[QStringLiteral("Status")].setAsInteger(StatusNuevo);
                cabecera.post();
            } else {
                zv::log::info(QStringLiteral("Edit"));
                if (sinFolio(cabecera[kFolio]))
                    RevisarContador();
            }
        },
        [this] { AsignarFolio(); });
}

void TfrmSalidasInternas::lbtAutorizarClick()
{
    const QString p = FModo->palabra;
    // The texts take the kind's word: with "salida" the question reads "¿Seguro de Autorizar la
    // salida seleccionada?".
    Autorizar(ui->lbtAutorizar,
              {QStringLiteral("La %1 ya fue impresa o cancelada y no puede ser autorizada").arg(p),
               QStringLiteral("¿Seguro de Autorizar la %1 seleccionada?").arg(p),
               QStringLiteral("Autorizar %1").arg(p)});
}

void TfrmSalidasInternas::lbtCancelarClick()
{
    const QString p = FModo->palabra;
    // The same per-kind texts, here for the shared cancel step.
    Cancelar(ui->lbtCancelar,
             {QStringLiteral("La %1 ya fue impresa o cancelada y no puede ser cancelada").arg(p),
              QStringLiteral("¿Seguro de cancelar la %1 seleccionada?").arg(p),
              QStringLiteral("Cancelar %1").arg(p)});
}

void TfrmSalidasInternas::lbtPreverClick()
{
    if (!Permitido(ui->lbtPrever))
        return;
    // Any status may be previewed; the preview writes nothing.
    Prever(false);
}

void TfrmSalidasInternas::lbtImprimirClick()
{
    if (!Permitido(ui->lbtImprimir))
        return;
    // A movement printed for the first time gets its folio with the printed status.
    ImprimirFocused(kNoImprimible, [this] { AsignarFolio(); });
}
