#pragma once
// Internal outputs or inputs of goods: the list of one kind, new and edit through the movement
// editor, authorise, cancel, preview and print, export, refresh. Each action saves what it changes
// at once; both kinds share the folio counter and every action.
#include "sales/screens/fListaMovimientos.h"

#include <memory>

namespace Ui {
class TfrmSalidasInternas;
}

// What tells outputs and inputs apart, in one place: the screen's caption, its list, the editor's
// caption, the report template, the texts and the Es_Entrada of new movements.
struct TModoInternas {
    bool entrada = false;
    QString titulo;    // "Salidas Internas"
    QString editor;    // "Editar Salida Interna"
    QString plantilla; // "Salidas Internas.fr3"
    QString palabra;   // "salida", in the texts
    static const TModoInternas& De(bool AEsEntrada);
};

class TfrmSalidasInternas : public TfrmListaMovimientos {
    Q_OBJECT
public:
    TfrmSalidasInternas(TdmZarvek& ADatos, bool AEsEntrada, QWidget* AOwner = nullptr);
    ~TfrmSalidasInternas() override;

    bool EsEntrada() const { return FModo->entrada; }
    // Switches the screen and the data module's new movements to the kind; the list is reopened.
    void SetEsEntrada(bool Value);
    const TModoInternas& Modo() const { return *FModo; }
    // The focused movement; 0 when no row is focused.
    qint64 ID() const { return IDFocused(); }

    void lbeNuevaEntregaClick();
    void lbtEditarClick();
    void lbtPreverClick();
    void lbtImprimirClick();
    void lbtAutorizarClick();
    void lbtCancelarClick();

protected:
    QString Plantilla() const override;
    void AbrirLista() override;

private:
    // New (AID -1) or edit of one movement through the editor.
    void Editar(qint64 AID);
    // The folio counter must be there before anything is typed that its absence would lose.
    void RevisarContador();
    void AsignarFolio();

    std::unique_ptr<Ui::TfrmSalidasInternas> ui;
    const TModoInternas* FModo = nullptr;
};

extern TfrmSalidasInternas* frmSalidasInternas;
