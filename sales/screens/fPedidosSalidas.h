#pragma once
// The deliveries of one order, or of every order when none is given: the list, a note, authorise,
// cancel, preview and print, export, refresh. Each action saves what it changes at once.
#include "sales/screens/fListaMovimientos.h"

#include <memory>

namespace Ui {
class TfrmPedidosSalidas;
}
class TfraPedidoDatos;
class QToolButton;

class TfrmPedidosSalidas : public TfrmListaMovimientos {
    Q_OBJECT
public:
    explicit TfrmPedidosSalidas(TdmZarvek& ADatos, QWidget* AOwner = nullptr);
    ~TfrmPedidosSalidas() override;

    // The screen's order; 0 for every delivery.
    qint64 IDPedido() const { return FIDPedido; }
    void SetIDPedido(qint64 Value);
    // The focused delivery; 0 when no row is focused.
    qint64 IDEntrega() const { return IDFocused(); }

    TfraPedidoDatos* fraPedidoDatos() const;

    // Preview (false) or print (true) of the focused delivery; false when there was none to show.
    bool Prever(bool AStatus);
    void PedidoCambiado(QObject* Sender);
    // Run by each print and each PDF export started from a print-mode preview.
    void ReporteImpreso();

    void lbeNuevaEntregaClick();
    void lbtEditarClick();
    void bbtNotaClick();
    void lbtAutorizarClick();
    void lbtCancelarClick();
    void lbtPreverClick();
    void lbtImprimirClick();
    void lbtExportarClick();
    void lbtActualizarClick();

protected:
    void AbrirLista() override;
    void FormShow() override;

private:
    struct TAlCerrar;
    // The editor over the delivery opened in the cache (new or existing), then its folio and its save;
    // a save the server refuses is shown and the editor opens again on what was typed.
    void Editar(qint64 AIDPedidoEntrega);
    // The print test of both report buttons: authorised or printed.
    bool PuedeImprimir();
    void Visibles();

    std::unique_ptr<Ui::TfrmPedidosSalidas> ui;
    qint64 FIDPedido = 0;
    // The delivery a print-mode preview shows, kept for every status write of that print.
    qint64 FIDImpresion = 0;
};

extern TfrmPedidosSalidas* frmPedidosSalidas;
