#pragma once
// One service-calendar event with the staff assigned to it. The screen only validates; the calendar
// exports post, set the event's state and save.
#include "framework/uERPForms.h"

#include <memory>

class QPushButton;

namespace Ui {
class TfrmEditarCalendario;
}
namespace zv::data {
class DatasetModel;
}

class TfrmEditarCalendario : public TERPFormEdit {
    Q_OBJECT
public:
    explicit TfrmEditarCalendario(QWidget* AOwner = nullptr);
    ~TfrmEditarCalendario() override;

    // The event's data controls, not the buttons: off when the event is only approved or denied.
    void Habilitar(bool AEnabled);
    // The accept button, which approving and denying rename.
    QPushButton* btnAceptar() const;

    void btnAceptarClick();
    void ValidarFechas(bool& ACorrecto);

protected:
    // Escape does not close: only Cancelar (or the window's close box) does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CrearColumnas();

    std::unique_ptr<Ui::TfrmEditarCalendario> ui;
    std::unique_ptr<zv::data::DatasetModel> FModeloPersonal;
};

extern const QString kFinAnterior;
