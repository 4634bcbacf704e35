/*
 * A dialog listing the users of the data module's user list in a combo box, each item carrying its
 * id as data. The save button is enabled only when a user with an id is picked. While alive it is
 * reachable through frmDuplicarPermisos.
 */
#include "foundation/fDuplicarPermisos.h"

#include "foundation/dUsuariosPermisos.h"
#include "ui_fDuplicarPermisos.h"

TfrmDuplicarPermisos* frmDuplicarPermisos = nullptr;

TfrmDuplicarPermisos::TfrmDuplicarPermisos(TdmUsuariosPermisos& ADatos, QWidget* AParent)
    : QDialog(AParent), ui(std::make_unique<Ui::TfrmDuplicarPermisos>())
{
    ui->setupUi(this);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    // Read in place: the user list's cursor must stay on the user being edited.
    const zv::data::Dataset& usuarios = ADatos.fdqListaUsuarios;
    const int id = usuarios.findField(QStringLiteral("id_usuario"))->index();
    const int nombre = usuarios.findField(QStringLiteral("Nombre"))->index();
    // Reads every row by index instead of moving the cursor, which would trigger the list's scroll
    // handler.
    for (int i = 0; i < usuarios.recordCount(); ++i)
        ui->lcbUsuario->addItem(usuarios.valueAt(i, nombre).toString(), usuarios.valueAt(i, id));
    // No user starts picked, so IDUsuario gives 0 until the user chooses one.
    ui->lcbUsuario->setCurrentIndex(-1);
    connect(ui->lcbUsuario, &QComboBox::currentIndexChanged, this,
            [this] { ui->btnGuardar->setEnabled(IDUsuario() != 0); });
    ui->btnGuardar->setDefault(true);
    connect(ui->btnGuardar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    frmDuplicarPermisos = this;
}

TfrmDuplicarPermisos::~TfrmDuplicarPermisos()
{
    // Clears the global only if it still points at this dialog, so a newer dialog stays
    // registered.
    if (frmDuplicarPermisos == this)
        frmDuplicarPermisos = nullptr;
}

qint64 TfrmDuplicarPermisos::IDUsuario() const
{
    bool numero = false;
    // An empty selection gives an invalid QVariant, so the conversion fails and 0 is returned.
    const qint64 id = ui->lcbUsuario->currentData().toLongLong(&numero);
    return numero ? id : 0;
}
