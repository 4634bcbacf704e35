#include "foundation/fEditarPermiso.h"

#include "foundation/Kavro.Mensajes.h"
#include "foundation/dUsuariosPermisos.h"
#include "platform/ui/ControlText.h"
#include "ui_fEditarPermiso.h"

TfrmEditarPermiso::TfrmEditarPermiso(TdmUsuariosPermisos& ADatos, QWidget* AParent)
    : QDialog(AParent), ui(std::make_unique<Ui::TfrmEditarPermiso>()), FDatos(ADatos)
{
    ui->setupUi(this);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    ui->dbtCategoria->setDataSource(&ADatos.dtsPermisos);
    ui->dbtCategoria->setDataField(QStringLiteral("Categoria"));
    // The option's name is what the row keeps.
    ui->dlcOpcionPermiso->setDataSource(&ADatos.dtsPermisos);
    ui->dlcOpcionPermiso->setDataField(QStringLiteral("Opcion"));
    ui->dlcOpcionPermiso->setListSource(&ADatos.dtsListaPermisos, QStringLiteral("Permiso"),
                                        QStringLiteral("Permiso"));
    // The switch only writes the field: a cancelled new row must not reach the cache.
    ui->dtsPermiso->setDataSource(&ADatos.dtsPermisos);
    ui->dtsPermiso->setDataField(QStringLiteral("Permiso"));
    FValidacion.Agregar(QStringLiteral("Opcion o permiso"), ui->dlcOpcionPermiso);
    ui->btnGuardar->setDefault(true);
    connect(ui->btnGuardar, &QPushButton::clicked, this, &TfrmEditarPermiso::btnGuardarClick);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmEditarPermiso::~TfrmEditarPermiso() = default;

void TfrmEditarPermiso::btnGuardarClick()
{
    zv::ui::handOverFocus(ui->btnGuardar);
    if (!FValidacion.Validar())
        return;
    // An option the user already holds keeps the dialog open on the choice, to pick another.
    try {
        FDatos.fdqPermisosBeforePost(FDatos.fdqPermisos);
    } catch (const std::exception& e) {
        KavroMsg.ShowMsgError(zv::exceptionMessage(e));
        ui->dlcOpcionPermiso->setFocus();
        return;
    }
    accept();
}
