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

    void PedidoCambiado(QObject* Sender);

    void lbeNuevaEntregaClick();
    void lbtEditarClick();
    void bbtNotaClick();
    void lbtAutorizarClick();
    void lbtCancelarClick();
    void lbtPreverClick();
    void lbtImprimirClick();

protected:
    void AbrirLista() override;
    void FormShow() override;
    QString Plantilla() const override;
    QStringList LineasReporteImpreso() const override;

private:
    // A delivery accepted without a folio gets the next one.
    void AsignarFolio();
    void Visibles();

    std::unique_ptr<Ui::TfrmPedidosSalidas> ui;
    qint64 FIDPedido = 0;
};

extern TfrmPedidosSalidas* frmPedidosSalidas;
