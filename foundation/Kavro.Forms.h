#pragma once
#include "foundation/Kavro.Validacion.h"
#include "platform/data/Dataset.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

// Root of the keys under which screens keep their grid layouts, in the registry's form
// ("\software\kvo\Forms"); the ERP unit appends the product, screens their own sub-key.
QString& RutaRegistroForms();

// A screen that binds its data-aware controls to the data module when asked.
class IKavroFormDataSource {
public:
    virtual ~IKavroFormDataSource() = default;
    virtual void ActualizarDataSource() = 0;
};

// Base of the edit screens: knows whether it edits a new record and owns a validator.
class TKavroFormEdit : public QDialog {
    Q_OBJECT
public:
    explicit TKavroFormEdit(QWidget* AOwner = nullptr);
    ~TKavroFormEdit() override;

    bool Nuevo() const { return nuevo_; }
    // Runs NuevoCambiado on every assignment, also when the value stays.
    void setNuevo(bool Value);
    TValidacion* Validacion() const { return validacion_.get(); }

    // The one way an edit screen accepts: the accept button takes the focus, so the control being
    // typed in hands its value to its field, then the validator decides. True closes with OK; a
    // refusal leaves the screen open.
    bool Aceptar(QWidget* ABotonAceptar, TValidacion& AValidacion);

    // The data this screen edits. Once it has shown, Esc, Cancelar and the close box ask
    // "¿Descartar los cambios?" (No by default) before throwing away what was changed in it; with
    // nothing changed they close at once. Shown again after a refused save, it still compares with
    // what it first showed.
    void VigilarCambios(std::vector<zv::data::Dataset*> ADatasets);
    // Something typed since the screen first showed: in the data, or in the control being typed in.
    bool HayCambios();
    void reject() override;

protected:
    // Descendants call the inherited one first.
    virtual void NuevoCambiado() {}
    void showEvent(QShowEvent* AEvento) override;

private:
    bool nuevo_ = false;
    std::unique_ptr<TValidacion> validacion_;
    std::vector<zv::data::Dataset*> vigilados_;
    // What the watched data held when the screen first showed.
    std::vector<zv::data::Dataset::Contents> alMostrar_;
    bool mostrada_ = false;
};

// The question before throwing away an editor's changes.
extern const QString kDescartarCambios;
