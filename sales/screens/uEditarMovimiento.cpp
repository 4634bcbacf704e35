/*
 * Wires the parts the movement editors share. The header controls are bound by field name to the
 * document's DataSource. A lines grid over ALineas has the hidden keys first, then Partida,
 * Cantidad and Descripcion. The form's validator gets a required recipient and a check for at
 * least one line. Aceptar hands focus to the OK button and posts the line being typed before the
 * form's own Aceptar validates and closes. The destructor detaches the grid from the model,
 * because the grid lives longer than this object.
 */
#include "sales/screens/uEditarMovimiento.h"

#include "foundation/Kavro.Mensajes.h"
#include "framework/uERPForms.h"
#include "platform/data/DataSource.h"
#include "platform/data/DatasetModel.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <limits>

// Shown by ValidarDetalle when the lines dataset is closed or empty.
const QString kSinDetalle = QStringLiteral("No puede guardar sin detalle la entrega.");
// Both the field bound to dmmDestinatario and the name under which the validator requires it.
const QString kDestinatario = QStringLiteral("Destinatario");

namespace {

using zv::ui::GridColumn;
using zv::ui::NavButton;

// Description lines shown whole in a row: five lines of text.
constexpr int kAltoFila = 80;
// The Descripcion memo editor is given this many lines, matching the 80-pixel rows.
constexpr int kLineasDescripcion = 5;

} // namespace

QString TEdicionMovimiento::Columna(const QString& ACampo)
{
    return QStringLiteral("grdDetalleDBTV") + ACampo;
}

TEdicionMovimiento::TEdicionMovimiento(TERPFormEdit& AForma, const TControlesMovimiento& AControles,
                                       zv::data::DataSource& ADocumento, zv::data::Dataset& ALineas,
                                       const QStringList& AClaves)
    : FForma(AForma), FControles(AControles), FLineas(ALineas)
{
    // The lines are watched as well as the header, so changing only a line still counts as a
    // change to the form.
    FForma.VigilarCambios({ADocumento.dataset(), &ALineas});
    const TControlesMovimiento& c = FControles;
    zv::ui::bindFields(&ADocumento, {
                                        {c.dbtFolio, "Folio"},
                                        {c.dbtfecha, "Fecha"},
                                        {c.dmmDestinatario, "Destinatario"},
                                        {c.dteNotas, "Notas"},
                                        {c.dbtTransporte, "Transporte"},
                                        {c.dbtPlacas, "Placas"},
                                        {c.dbtConductor, "Conductor"},
                                        {c.dbmObservaciones, "Observaciones"},
                                    });
    // Tab leaves a memo for the next control, as in every other field.
    c.dmmDestinatario->setTabChangesFocus(true);
    c.dbmObservaciones->setTabChangesFocus(true);

    zv::ui::DataGrid* g = c.grdDetalle;
    // The key columns come first, in the order given, hidden, so each line carries them without
    // the user seeing them.
    for (const QString& clave : AClaves)
        g->addColumn(GridColumn(Columna(clave), clave).hidden().fixed());
    // Partida and Cantidad spin from 0 up to 2147483647, the qint32 maximum, passed as a double
    // for the spin range.
    const double maximo = std::numeric_limits<qint32>::max();
    g->addColumn(GridColumn(Columna(QStringLiteral("Partida")), QStringLiteral("Partida"))
                     .spin(0, maximo, false, 0)
                     .withWidth(60));
    g->addColumn(GridColumn(Columna(QStringLiteral("Cantidad")), QStringLiteral("Cantidad"))
                     .spin(0, maximo, false, 0)
                     .withWidth(70));
    g->addColumn(GridColumn(Columna(QStringLiteral("Descripcion")), QStringLiteral("Descripcion"))
                     .memo(kLineasDescripcion)
                     .withWidth(426));
    FModelo = std::make_unique<zv::data::DatasetModel>(&FLineas);
    g->setModel(FModelo.get());
    g->setEditable(true);
    g->setAllowInsert(true);
    g->setConfirmDelete(true);
    // With sorting off, the grid shows lines in the dataset's own order.
    g->setSortingAllowed(false);
    g->setFindPanelVisible(false);
    g->setNavigatorButtons(
        {NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post, NavButton::Cancel});
    g->setNavigatorVisible(true);
    g->view()->verticalHeader()->setDefaultSectionSize(kAltoFila);
    g->view()->setWordWrap(true);
    // The description takes what the number columns leave.
    g->view()->horizontalHeader()->setStretchLastSection(true);

    TValidacion* v = FForma.Validacion();
    v->Agregar(kDestinatario, c.dmmDestinatario);
    // The lines check joins the validator as its extra test; it can only turn ACorrecto false.
    v->OnValidarExtra = [this](bool& ACorrecto) { ValidarDetalle(ACorrecto); };
}

TEdicionMovimiento::~TEdicionMovimiento()
{
    // The grid outlives this: it lets go of the model first.
    FControles.grdDetalle->discardCellEdit();
    FControles.grdDetalle->setModel(nullptr);
}

bool TEdicionMovimiento::Aceptar()
{
    // Focus moves first, so a cell being edited ends its edit before finishRow posts the row.
    zv::ui::handOverFocus(FControles.btnAceptar);
    try {
        // A line still being typed is a line of the document.
        FControles.grdDetalle->finishRow();
    } catch (const std::exception& e) {
        // A line the dataset refuses is shown, and focus returns to the grid to correct or cancel
        // it; the form's validation is not reached.
        zv::ui::reportControlError(e);
        FControles.grdDetalle->view()->setFocus();
        return false;
    }
    return FForma.Aceptar(FControles.btnAceptar);
}

void TEdicionMovimiento::ValidarDetalle(bool& ACorrecto)
{
    // A closed lines dataset counts as having no lines.
    if (FLineas.active() && !FLineas.isEmpty())
        return;
    KavroMsg.ShowMsgError(kSinDetalle);
    ACorrecto = false;
}
