/*
 * Edits one service-calendar event from dtsCalendario together with the staff rows assigned to it
 * from dtsCalendarioPersonal. The constructor registers the dates and the title with the form's
 * validator and binds the event's controls to their fields. It then builds the staff grid's
 * columns and only afterwards gives the grid a model made from those columns. Accepting runs the
 * validator, whose extra test is ValidarFechas. Habilitar turns the data controls off and, with
 * them, the watch for unsaved changes.
 */
#include "sales/screens/fEditarCalendario.h"

#include "foundation/Kavro.Mensajes.h"
#include "platform/data/DatasetModel.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateTimeEdit.h"
#include "sales/data/dZarvek.h"
#include "ui_fEditarCalendario.h"

#include <QKeyEvent>
#include <QPushButton>

using zv::ui::GridColumn;

// Shown by ValidarFechas when the end falls before the start; it is declared extern in the header,
// so code outside this file reaches the same text.
const QString kFinAnterior = QStringLiteral("La fecha de fin no puede ser anterior");

namespace {

const QString kFormatoFecha = QStringLiteral("dd MMM-yyyy hh:mm");

const QList<zv::ui::NavButton> kBotonesPersonal{zv::ui::NavButton::Insert, zv::ui::NavButton::Delete,
                                                zv::ui::NavButton::Edit, zv::ui::NavButton::Post,
                                                zv::ui::NavButton::Cancel};

// What the user sees of a date-time editor: the minute.
QDateTime AlMinuto(const QDateTime& AValor)
{
    // Seconds and milliseconds are dropped: 10:30:45.500 becomes 10:30:00 on the same date, which
    // is what the "hh:mm" display format shows.
    return QDateTime(AValor.date(), QTime(AValor.time().hour(), AValor.time().minute()));
}

} // namespace

TfrmEditarCalendario::TfrmEditarCalendario(QWidget* AOwner)
    : TERPFormEdit(AOwner), ui(std::make_unique<Ui::TfrmEditarCalendario>())
{
    ui->setupUi(this);
    Validacion()->Agregar(QStringLiteral("Inicio"), ui->ddeFechaInicio);
    Validacion()->Agregar(QStringLiteral("Fin"), ui->ddeFechaFin);
    Validacion()->Agregar(QStringLiteral("Titulo"), ui->dbtTitulo);
    // The validator's extra test: ValidarFechas writes the result of comparing the two dates into
    // ACorrecto, and false refuses the accept.
    Validacion()->OnValidarExtra = [this](bool& ACorrecto) { ValidarFechas(ACorrecto); };

    TdmZarvek& dm = *dmZarvek;
    zv::ui::bindFields(&dm.dtsCalendario, {{ui->ddeFechaInicio, "Fecha_Inicio"},
                                           {ui->ddeFechaFin, "Fecha_Fin"},
                                           {ui->dbtTitulo, "Titulo"},
                                           {ui->dbtUbicacion, "Location"},
                                           {ui->dmmNotas, "Notas"},
                                           {ui->dbtIDCalendario, "id_calendarioservicio"}});
    for (zv::ui::DBDateTimeEdit* fecha : {ui->ddeFechaInicio, ui->ddeFechaFin})
        fecha->setDisplayFormat(kFormatoFecha);
    // Long titles and addresses show their beginning.
    for (zv::ui::DBEdit* texto : {ui->dbtTitulo, ui->dbtUbicacion})
        texto->setCursorPosition(0);

    // The columns must come first: setColumns reads the field list they declare, so a model made
    // before them would have no fields to show.
    CrearColumnas();
    FModeloPersonal = std::make_unique<zv::data::DatasetModel>(&dm.dtsCalendarioPersonal);
    FModeloPersonal->setColumns(ui->grdPersonal->columnFields());
    ui->grdPersonal->setModel(FModeloPersonal.get());

    connect(ui->btnAceptar, &QPushButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnAceptarClick(); }); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // From the start every dataset of fsaCalendario is watched for unsaved changes; Habilitar
    // later replaces this list.
    VigilarCambios(dm.fsaCalendario.datasets());
    ui->ddeFechaInicio->setFocus();
}

TfrmEditarCalendario::~TfrmEditarCalendario()
{
    // A cell still open would hand its value over while the window closes, after its model is gone.
    ui->grdPersonal->discardCellEdit();
}

void TfrmEditarCalendario::CrearColumnas()
{
    zv::ui::DataGrid* g = ui->grdPersonal;
    // The three id columns stay in the model but are hidden, so the user sees only the staff
    // member and the notes.
    g->addColumn(GridColumn(QStringLiteral("grdPersonalDBTVid_calendariopersonal"),
                            QStringLiteral("id_calendariopersonal"))
                     .hidden()
                     .fixed());
    g->addColumn(GridColumn(QStringLiteral("grdPersonalDBTVid_calendarioservicio"),
                            QStringLiteral("id_calendarioservicio"))
                     .hidden()
                     .fixed());
    // The staff id is shown as the NombreCompleto of the fdqPersonal row whose id_personal matches
    // the cell.
    GridColumn personal =
        GridColumn(QStringLiteral("grdPersonalDBTVid_personal"), QStringLiteral("id_personal"))
            .withCaption(QStringLiteral("Personal"))
            .lookup(&dmZarvek->fdqPersonal, QStringLiteral("id_personal"), QStringLiteral("NombreCompleto"));
    // A name, read from the left, though the field holds a number.
    personal.customDraw = [](const QModelIndex&, QStyleOptionViewItem& o) {
        o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    g->addColumn(personal);
    g->addColumn(GridColumn(QStringLiteral("grdPersonalDBTVid_usuario"), QStringLiteral("id_usuario"))
                     .hidden()
                     .fixed());
    g->addColumn(GridColumn(QStringLiteral("grdPersonalDBTVNotas"), QStringLiteral("Notas")));
    g->setEditable(true);
    g->setAllowInsert(true);
    g->setConfirmDelete(true);
    g->setColumnsFitWidth(true);
    g->setFindPanelVisible(false);
    g->setNavigatorButtons(kBotonesPersonal);
    g->setNavigatorVisible(true);
}

void TfrmEditarCalendario::Habilitar(bool AEnabled)
{
    // The id field and the buttons are not in this list, so they keep their state; the grid is
    // turned off as a whole.
    for (QWidget* c : std::initializer_list<QWidget*>{ui->ddeFechaInicio, ui->ddeFechaFin, ui->dbtTitulo,
                                                      ui->dmmNotas, ui->dbtUbicacion, ui->grdPersonal})
        c->setEnabled(AEnabled);
    // A read-only event holds nothing the user typed: leaving it never asks to discard anything (the
    // decision written on accept is not typed work).
    VigilarCambios(AEnabled ? dmZarvek->fsaCalendario.datasets() : std::vector<zv::data::Dataset*>{});
}

QPushButton* TfrmEditarCalendario::btnAceptar() const
{
    return ui->btnAceptar;
}

void TfrmEditarCalendario::btnAceptarClick()
{
    Aceptar(ui->btnAceptar);
}

void TfrmEditarCalendario::ValidarFechas(bool& ACorrecto)
{
    // Compared as shown: two editors reading the same minute are equal, whatever seconds they hold.
    ACorrecto = AlMinuto(ui->ddeFechaInicio->value()) <= AlMinuto(ui->ddeFechaFin->value());
    // The message is shown here; the validator only receives the false.
    if (!ACorrecto)
        KavroMsg.ShowMsgError(kFinAnterior);
}

void TfrmEditarCalendario::keyPressEvent(QKeyEvent* e)
{
    // Only Escape without modifiers stops here. Not passing it to the base keeps the dialog's own
    // Escape handling, which rejects, from running; every other key, Escape with a modifier
    // included, reaches the base form.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    TERPFormEdit::keyPressEvent(e);
}
