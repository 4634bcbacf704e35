/*
 * A dialog that changes the signed-in user's password. Each edit of the new password is passed to
 * FValidador, whose level and validation callbacks drive the strength bar and the message line;
 * edits of the confirmation re-run the comparison. On the start button, FValidacion checks the
 * three fields and then ValidarExtra checks the current password, the rules and the match, in that
 * order. Only then is the MD5 of the new text handed to the user's CambiarClave. Limpiar empties
 * fields, checker and feedback both when the dialog finishes and when it is destroyed.
 */
#include "foundation/fCambiarPassword.h"

#include "foundation/Kavro.Crypt.h"
#include "foundation/Kavro.Mensajes.h"
#include "foundation/Kavro.Usuarios.Datos.h"
#include "platform/ui/ControlText.h"
#include "ui_fCambiarPassword.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <utility>

const QString TfrmCambiarPassword::MsgDiferentes =
    QStringLiteral("La clave nueva y su confirmación son diferentes");
const QString TfrmCambiarPassword::MsgCumple =
    QStringLiteral("La contraseña cumple todas las reglas de validacion");
const QString TfrmCambiarPassword::MsgActualIncorrecta = QStringLiteral("Contraseña actual incorrecta");
const QString TfrmCambiarPassword::MsgNoIguales =
    QStringLiteral("La contraseña nueva y la comprobación no son iguales");
const QString TfrmCambiarPassword::MsgNoActualizada = QStringLiteral("La contraseña no pudo ser actualizada");

namespace {

const QColor kRojo(192, 57, 43);

// An eye: the glyph of the button that shows or hides a password.
QIcon IconoOjo()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(80, 80, 80), 1.4));
    QPainterPath contorno;
    contorno.moveTo(1, 8);
    contorno.quadTo(8, 1, 15, 8);
    contorno.quadTo(8, 15, 1, 8);
    g.drawPath(contorno);
    g.setBrush(QColor(80, 80, 80));
    g.drawEllipse(QPointF(8, 8), 2.4, 2.4);
    return QIcon(p);
}

// Tints the edit's background through its palette; the tint stays until another call replaces it.
void Colorear(QLineEdit* AEdit, const QColor& AColor)
{
    QPalette pal = AEdit->palette();
    pal.setColor(QPalette::Base, AColor);
    AEdit->setPalette(pal);
}

} // namespace

TfrmCambiarPassword::TfrmCambiarPassword(TFDUsuario& AUsuario, QWidget* AParent)
    : QDialog(AParent), ui(std::make_unique<Ui::TfrmCambiarPassword>()), FUsuario(AUsuario)
{
    ui->setupUi(this);
    // Fixed-size dialog without the context-help button in the title bar.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    const QIcon ojo = IconoOjo();
    // Each of the three fields gets a trailing eye action that flips only its own echo mode.
    for (QLineEdit* edit : {ui->txtClave, ui->txtNuevoPassword, ui->txtConfirmar}) {
        QAction* mostrar = edit->addAction(ojo, QLineEdit::TrailingPosition);
        mostrar->setToolTip(QStringLiteral("Mostrar u ocultar"));
        connect(mostrar, &QAction::triggered, this, [this, edit] { AlternarEco(edit); });
    }

    FValidacion.Agregar(QStringLiteral("contraseña"), ui->txtClave);
    FValidacion.Agregar(QStringLiteral("Nueva contraseña"), ui->txtNuevoPassword);
    FValidacion.Agregar(QStringLiteral("Confirmar contraseña"), ui->txtConfirmar);
    FValidacion.OnValidarExtra = [this](bool& ACorrecto) { ValidarExtra(ACorrecto); };

    FValidador.ValidarAutomaticamente = true;
    FValidador.SetMayusculas(1);
    FValidador.SetMinusculas(1);
    FValidador.SetNumeros(1);
    FValidador.SetSimbolos(1);
    FValidador.ValidarClavesAnteriores = false;
    // The checker reports through these callbacks, so its verdicts reach the bar and the label
    // without polling.
    FValidador.OnValidacion = [this](TKavroValidarClave*) { Validacion(); };
    FValidador.OnNivelCambiado = [this](TKavroValidarClave*, int ANivel) { NivelCambiado(ANivel); };
    ui->pbClave->setValue(0);
    ui->lblMsg->clear();

    connect(ui->txtNuevoPassword, &QLineEdit::textChanged, this,
            [this](const QString& texto) { FValidador.SetClave(texto); });
    connect(ui->txtConfirmar, &QLineEdit::textChanged, this, [this] { ConfirmarCambiado(); });
    ui->btnIniciar->setDefault(true);
    connect(ui->btnIniciar, &QPushButton::clicked, this, &TfrmCambiarPassword::btnIniciarClick);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmCambiarPassword::~TfrmCambiarPassword()
{
    Limpiar();
}

void TfrmCambiarPassword::AlternarEco(QLineEdit* AEdit)
{
    AEdit->setEchoMode(AEdit->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}

void TfrmCambiarPassword::NivelCambiado(int ANivel)
{
    // The level is scaled by 9 for the bar, e.g. level 5 shows 45; only a fully valid, confirmed
    // password sets it to 100.
    ui->pbClave->setValue(ANivel * 9);
    ui->lblMsg->setText(FValidador.MensajeError());
    if (OnChange)
        OnChange(&FValidador);
}

void TfrmCambiarPassword::Validacion()
{
    // A password that passes the rules is still not reported as good until the confirmation
    // matches it.
    if (FValidador.Correcta())
        ValidarClaveConfirmacion(100);
    else
        ui->lblMsg->setText(FValidador.MensajeError());
    if (OnValidando)
        OnValidando(&FValidador);
}

void TfrmCambiarPassword::ConfirmarCambiado()
{
    // Typing in the confirmation re-checks against the rules' current verdict, so a match of an
    // invalid password still shows the rule's error.
    if (FValidador.Correcta())
        ValidarClaveConfirmacion(100);
    else
        ui->lblMsg->setText(FValidador.MensajeError());
}

void TfrmCambiarPassword::ValidarClaveConfirmacion(int ANivel)
{
    // On a mismatch the bar keeps its last value and OnValidarCorrecta is not raised.
    if (ui->txtNuevoPassword->text() != ui->txtConfirmar->text()) {
        ui->lblMsg->setText(MsgDiferentes);
        Colorear(ui->txtConfirmar, kRojo);
        return;
    }
    if (OnValidarCorrecta)
        OnValidarCorrecta(&FValidador);
    ui->pbClave->setValue(ANivel);
    ui->lblMsg->setText(MsgCumple);
    // Resets the red tint left by an earlier mismatch.
    Colorear(ui->txtConfirmar, Qt::white);
}

void TfrmCambiarPassword::ValidarExtra(bool& ACorrecto)
{
    // By the user's id: a user loaded by id has no login name to sign in with.
    if (!FUsuario.VerificarClave(TKavroCrypt::Md5(ui->txtClave->text()))) {
        ACorrecto = false;
        // Each check stops at its first failure and moves focus to the field to correct, so only
        // one error is shown per attempt.
        KavroMsg.ShowMsgError(MsgActualIncorrecta);
        ui->txtClave->setFocus();
        return;
    }
    // A password the rules refuse is never stored, whatever the bar shows.
    if (!FValidador.Validar(false)) {
        ACorrecto = false;
        KavroMsg.ShowMsgError(FValidador.MensajeError());
        ui->txtNuevoPassword->setFocus();
        return;
    }
    if (ui->txtNuevoPassword->text() != ui->txtConfirmar->text()) {
        ACorrecto = false;
        KavroMsg.ShowMsgError(MsgNoIguales);
        ui->txtConfirmar->setFocus();
    }
}

void TfrmCambiarPassword::btnIniciarClick()
{
    zv::ui::handOverFocus(ui->btnIniciar);
    try {
        if (!FValidacion.Validar())
            return;
        // The new password is stored as its MD5 hash, the same form used to verify the current
        // one; a false return keeps the dialog open.
        if (!FUsuario.CambiarClave(TKavroCrypt::Md5(ui->txtNuevoPassword->text()))) {
            KavroMsg.ShowMsgError(MsgNoActualizada);
            return;
        }
    } catch (const std::exception& e) {
        // The check of the current password and the update reach the database and the hashing library:
        // their failures are shown and the dialog stays open.
        KavroMsg.MostrarExcepcion(e, MsgNoActualizada);
        return;
    }
    accept();
}

void TfrmCambiarPassword::Limpiar()
{
    for (QLineEdit* edit : {ui->txtClave, ui->txtNuevoPassword, ui->txtConfirmar}) {
        // Blocking the signals keeps the clearing from reaching the checker and the confirmation
        // handler through textChanged.
        const QSignalBlocker quieto(edit);
        edit->clear();
        edit->setEchoMode(QLineEdit::Password);
    }
    // The checker forgets the text too, without feedback on a screen that is closing.
    auto nivel = std::exchange(FValidador.OnNivelCambiado, nullptr);
    auto validacion = std::exchange(FValidador.OnValidacion, nullptr);
    FValidador.SetClave(QString());
    // The callbacks are put back so the checker answers again if the dialog is shown once more.
    FValidador.OnNivelCambiado = std::move(nivel);
    FValidador.OnValidacion = std::move(validacion);
    ui->pbClave->setValue(0);
    ui->lblMsg->clear();
}

void TfrmCambiarPassword::done(int r)
{
    // Runs before the base class so the fields are emptied on accept, reject or any other close.
    Limpiar();
    QDialog::done(r);
}
