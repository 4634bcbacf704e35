#pragma once
#include "foundation/Kavro.Usuarios.Seguridad.h"
#include "foundation/Kavro.Validacion.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmCambiarPassword;
}
class QLineEdit;
class TFDUsuario;

// The signed-in user changes his own password after giving the current one; the rules answer while
// the new one is typed.
class TfrmCambiarPassword : public QDialog {
    Q_OBJECT
public:
    static const QString MsgDiferentes;
    static const QString MsgCumple;
    static const QString MsgActualIncorrecta;
    static const QString MsgNoIguales;
    static const QString MsgNoActualizada;

    explicit TfrmCambiarPassword(TFDUsuario& AUsuario, QWidget* AParent = nullptr);
    ~TfrmCambiarPassword() override;

    TKavroValidarClave& Validador() { return FValidador; }
    // Compares the new password with its confirmation and shows the verdict.
    void ValidarClaveConfirmacion(int ANivel);
    void btnIniciarClick();
    // The typed passwords never outlive the screen, however it closes.
    void done(int r) override;

    TValidacionEvent OnChange;
    TValidacionEvent OnValidando;
    TValidacionEvent OnValidarCorrecta;

private:
    void NivelCambiado(int ANivel);
    void Validacion();
    void ConfirmarCambiado();
    void ValidarExtra(bool& ACorrecto);
    void AlternarEco(QLineEdit* AEdit);
    void Limpiar();

    std::unique_ptr<Ui::TfrmCambiarPassword> ui;
    TValidacion FValidacion;
    TKavroValidarClave FValidador;
    TFDUsuario& FUsuario;
};
