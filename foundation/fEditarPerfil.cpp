/*
 * A dialog in which the signed-in user edits his own profile row. It creates its own data module,
 * owned as a child, and publishes it as dmUsuariosPermisos. The edits are bound to the fields of
 * dtsPerfil. SetFDConnection must be called before use, since it is what opens the row for the
 * user's id. Saving checks the required fields and that the login name is not used by another
 * user, then posts the row. Any close that leaves an edit open cancels it.
 */
#include "foundation/fEditarPerfil.h"

#include "foundation/Kavro.Mensajes.h"
#include "foundation/Kavro.Usuarios.Datos.h"
#include "foundation/dUsuariosPermisos.h"
#include "platform/ui/ControlText.h"
#include "ui_fEditarPerfil.h"

TfrmEditarPerfil::TfrmEditarPerfil(TFDUsuario& AUsuario, QWidget* AParent)
    : QDialog(AParent), ui(std::make_unique<Ui::TfrmEditarPerfil>()), FUsuario(AUsuario),
      FDatos(new TdmUsuariosPermisos(this)), FValidacion(std::make_unique<TValidacion>())
{
    ui->setupUi(this);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    // Makes this dialog's module the one seen through the global while the screen is open.
    dmUsuariosPermisos = FDatos;
    zv::ui::bindFields(&FDatos->dtsPerfil, {{ui->dbtNombre, "Nombre"},
                                            {ui->dntIniciales, "Iniciales"},
                                            {ui->dbtUsuario, "Usuario"},
                                            {ui->dbtMail, "EMail"},
                                            {ui->dbtCelular, "Celular"}});
    FValidacion->Agregar(QStringLiteral("Nombre a mostrar"), ui->dbtNombre);
    FValidacion->Agregar(QStringLiteral("Nombre de usuarior"), ui->dbtUsuario);
    FValidacion->OnValidarExtra = [this](bool& ACorrecto) { ValidarUsuarioLibre(ACorrecto); };
    ui->btnGuardar->setDefault(true);
    connect(ui->btnGuardar, &QPushButton::clicked, this, &TfrmEditarPerfil::btnGuardarClick);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmEditarPerfil::~TfrmEditarPerfil()
{
    // Clears the global only if it still holds this dialog's module, leaving another screen's
    // module in place.
    if (dmUsuariosPermisos == FDatos)
        dmUsuariosPermisos = nullptr;
}

void TfrmEditarPerfil::SetFDConnection(zv::data::Connection* Value)
{
    FFDConnection = Value;
    FDatos->SetFDConnection(Value);
    // The connection has to be set on the module before the profile can be read.
    FDatos->AbrirPerfil(FUsuario.IDUsuario());
}

void TfrmEditarPerfil::ValidarUsuarioLibre(bool& ACorrecto)
{
    // Sign-in picks the first row with a name, so two users must never share one.
    const QString usuario = ui->dbtUsuario->text().trimmed();
    // Surrounding spaces are trimmed before the check, so " ana" and "ana" count as the same name.
    if (FDatos->UsuarioEnUso(usuario, FUsuario.IDUsuario())) {
        ACorrecto = false;
        KavroMsg.ShowMsgError(
            QStringLiteral("El nombre de usuario \"%1\" ya lo usa otro usuario.").arg(usuario));
        ui->dbtUsuario->setFocus();
    }
}

void TfrmEditarPerfil::btnGuardarClick()
{
    zv::ui::handOverFocus(ui->btnGuardar);
    // A failed check leaves the dialog open with the edit still pending.
    if (!FValidacion->Validar())
        return;
    try {
        // The row is written at once, outside any transaction of the caller's.
        if (FDatos->fdqPerfil.isEditing())
            FDatos->fdqPerfil.post();
    } catch (const std::exception& e) {
        KavroMsg.ShowMsgError(QStringLiteral("No se pudo guardar el perfil"), e);
        return;
    }
    accept();
}

// Whatever way the screen closes, an edit not saved is dropped.
void TfrmEditarPerfil::done(int r)
{
    // After a successful save the row is no longer in edit, so only an unsaved edit is cancelled
    // here.
    if (FDatos->fdqPerfil.isEditing())
        FDatos->fdqPerfil.cancel();
    QDialog::done(r);
}
