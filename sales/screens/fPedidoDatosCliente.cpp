/*
 * Client data dialog over the open order row: the text edits are bound to that row, and a contact
 * combo lists the client's contacts so one can be copied into the order. Each show that is not
 * spontaneous reopens the client's address and contact lists for the order's current client, then
 * rebinds the embedded address frame and the combo. Any close, by button, Esc or otherwise, first
 * hands focus to the Close button.
 */
#include "sales/screens/fPedidoDatosCliente.h"

#include "platform/ui/ControlText.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ModuleUi.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fPedidoDomicilio.h"
#include "ui_fPedidoDatosCliente.h"

#include <QApplication>
#include <QKeyEvent>

// Reset to null only by the destructor of the dialog it points to.
TfrmPedidoDatosCliente* frmPedidoDatosCliente = nullptr;

namespace {

const QString kIdCliente = QStringLiteral("id_cliente");
const QString kIdContacto = QStringLiteral("id_clienteContacto");

} // namespace

TfrmPedidoDatosCliente::TfrmPedidoDatosCliente(QWidget* AOwner)
    : QDialog(AOwner), ui(std::make_unique<Ui::TfrmPedidoDatosCliente>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::Tool);
    zv::ui::setDataFields({
        {ui->dbtRazonSocial, "Razon_Social"},
        {ui->dbtRFC, "RFC"},
        {ui->dbtContacto, "Contacto"},
        {ui->dbtTelefonos, "Telefonos"},
        {ui->dbtCelular, "Celular"},
        {ui->dbtMail, "Mail"},
    });
    connect(ui->btnTomarContacto, &QToolButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnTomarContactoClick(); }); });
    connect(ui->btnCerrar, &QPushButton::clicked, this, [this] { accept(); });
    // The only button is no default: Enter in a field closes nothing, Enter on the button does.
    zv::ui::pressOnEnter(ui->btnCerrar);
    SetCampos();
}

TfrmPedidoDatosCliente::~TfrmPedidoDatosCliente()
{
    if (frmPedidoDatosCliente == this)
        frmPedidoDatosCliente = nullptr;
}

void TfrmPedidoDatosCliente::SetCampos()
{
    // The data module is dereferenced without a check, so the dialog can only be built while
    // dmZarvek exists.
    TdmZarvek& dm = *dmZarvek;
    for (zv::ui::DBEdit* e :
         {ui->dbtRazonSocial, ui->dbtRFC, ui->dbtContacto, ui->dbtTelefonos, ui->dbtCelular, ui->dbtMail})
        e->setDataSource(&dm.fdqPedidos);
    ui->lcbContactos->setListSource(&dm.fdqContactos, kIdContacto, QStringLiteral("Cargo"));
}

void TfrmPedidoDatosCliente::FormShow()
{
    TdmZarvek& dm = *dmZarvek;
    AbrirListaCliente(dm.fdqDirecciones, kIdCliente, true);
    ui->fraPedidoDomicilio->SetCampos();
    // Passing true reopens each list even when it already holds this client, so every show reads
    // fresh rows.
    AbrirListaCliente(dm.fdqContactos, kIdCliente, true);
    // Rebinding after the reopen makes the combo reload the contact rows just read.
    ui->lcbContactos->setListSource(&dm.fdqContactos, kIdContacto, QStringLiteral("Cargo"));
}

void TfrmPedidoDatosCliente::btnTomarContactoClick()
{
    zv::data::Dataset& contactos = dmZarvek->fdqContactos;
    // Nothing to copy: the order keeps the contact it has.
    if (!contactos.active() || contactos.isEmpty())
        return;
    const QVariant elegido = ui->lcbContactos->keyValue();
    // With nothing chosen in the combo, the list's current row is copied; a chosen key that is no
    // longer found copies nothing.
    if (!elegido.isNull() && !contactos.locate(kIdContacto, elegido))
        return;
    CopiarAlPedido(contactos, {"Contacto", "Celular", "Mail"});
    QApplication::beep();
}

void TfrmPedidoDatosCliente::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as restoring a minimised window, so only
    // shows driven by the application reload the lists.
    if (!e->spontaneous())
        zv::ui::guarded([this] { FormShow(); });
}

void TfrmPedidoDatosCliente::keyPressEvent(QKeyEvent* e)
{
    // Esc closes through the one button, as the cancel button.
    if (e->key() == Qt::Key_Escape) {
        ui->btnCerrar->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmPedidoDatosCliente::done(int r)
{
    // What is being typed reaches the order row however the dialog closes.
    zv::ui::guarded([this] { zv::ui::handOverFocus(ui->btnCerrar); });
    QDialog::done(r);
}
