#pragma once
// The editor of one delivery of an order: header, recipient, transport data and lines, with the
// order shown read-only above. The deliveries screen opens the delivery in the data module's cache,
// puts it into edit, sets IDPedido and shows this modally; on OK the screen numbers and saves it.
// The editor writes only into the cached datasets.
#include "framework/uERPForms.h"

#include <memory>

namespace Ui {
class TfrmEditarEntrega;
}
class TEdicionMovimiento;
class QMenu;

class TfrmEditarEntrega : public TERPFormEdit {
    Q_OBJECT
public:
    explicit TfrmEditarEntrega(QWidget* AOwner = nullptr);
    ~TfrmEditarEntrega() override;

    // The delivery's order, 0 for a delivery without one; it decides whether the client's addresses
    // are offered and what the lines' Insert does.
    qint64 IDPedido() const;
    void SetIDPedido(qint64 Value);

    void FormShow();
    void btnAceptarClick();
    // "Desde pedido...": a line copied from a line of the order.
    void btnAgregarClick();
    // "En blanco": a line typed from nothing.
    void mnEnBlancoClick();
    // Before the lines navigator acts; true when the click was handled here.
    bool grdDetalleDBTVNavigatorButtonsButtonClick(int AButtonIndex);
    // The address picker's value changed: the chosen address becomes the recipient.
    void lcbClientesPropertiesChange();
    // The validator's extra test; clears ACorrecto to refuse.
    void ValidarDetalle(bool& ACorrecto);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* AObjeto, QEvent* AEvento) override;

private:
    std::unique_ptr<Ui::TfrmEditarEntrega> ui;
    std::unique_ptr<TEdicionMovimiento> FEdicion;
    // "Desde pedido..." and "En blanco", offered by the lines' Insert on a delivery of an order.
    QMenu* popDetalle = nullptr;
    int FAltoDestinatario = 0;
};

// The question before an address replaces the recipient already written.
extern const QString kEliminarDestinatario;
