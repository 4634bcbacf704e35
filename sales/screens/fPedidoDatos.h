#pragma once
// The strip over the deliveries that shows which order they belong to: a look-up by folio on the
// authorised-order list, a picker and a clear button, and the chosen order's date, client, seller
// and ids. The look-up reads the list a page at a time; the chosen order is read alone into the
// list's dataset, whose texts show it.
#include <QFrame>

#include <functional>
#include <memory>

namespace Ui {
class TfraPedidoDatos;
}
namespace zv::data {
class ServerListSource;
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
    std::unique_ptr<zv::data::ServerListSource> FLista;
};
