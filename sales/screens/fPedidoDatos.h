#pragma once
// The strip over the deliveries that shows which order they belong to: a look-up by folio on the
// authorised-order list, a picker and a clear button, and the chosen order's date, client, seller
// and ids. It holds no data of its own; the look-up keeps the list's current row on the chosen
// order, so the texts bound to the list show it.
#include <QFrame>

#include <functional>
#include <memory>

namespace Ui {
class TfraPedidoDatos;
}

class TfraPedidoDatos : public QFrame {
    Q_OBJECT
public:
    explicit TfraPedidoDatos(QWidget* AOwner = nullptr);
    ~TfraPedidoDatos() override;

    // The chosen order's id, 0 when there is none. Setting 0 clears the choice.
    qint64 IDPedido() const;
    void SetIDPedido(qint64 Value);
    void setDataSource();

    // Run after every change of the look-up's value, by the user or by code.
    std::function<void(QObject* Sender)> OnChange;

    void lcbPedidosPropertiesChange();
    void btnBuscarPedidoClick();
    void btnQuitarPedidoClick();

private:
    // The chosen order's texts, or the label when there is none or the list does not hold it.
    void MostrarPedido();

    std::unique_ptr<Ui::TfraPedidoDatos> ui;
};
