#pragma once
// The order's delivery address, typed or copied from the client's stored or fiscal address.
#include "platform/data/Dataset.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class TfraPedidoDomicilio;
}

// A look-up combo that is bound to no field: it lists one field of a dataset and moves that dataset
// to the chosen row, and shows the dataset's current row when the dataset moves.
class TComboLista : public QComboBox {
    Q_OBJECT
public:
    explicit TComboLista(QWidget* parent = nullptr);

    void setListSource(zv::data::Dataset* AList, const QString& AKeyField, const QString& AListField);
    zv::data::Dataset* listSource() const { return FList; }
    // The key of the shown row; null when none.
    QVariant keyValue() const;
    void reloadList();

private:
    void chosen(int AIndex);
    void followCursor();

    QPointer<zv::data::Dataset> FList;
    QString FKeyField;
    QString FListField;
    QMetaObject::Connection FConns[5];
};

class TfraPedidoDomicilio : public QWidget {
    Q_OBJECT
public:
    explicit TfraPedidoDomicilio(QWidget* AOwner = nullptr);
    ~TfraPedidoDomicilio() override;

    // Binds the address edits to the open order and the address list to the client's addresses.
    void SetCampos();

    void btnDireccionClick();
    void btnFiscalClick();

private:
    void SeguirCliente();

    std::unique_ptr<Ui::TfraPedidoDomicilio> ui;
    QMetaObject::Connection FPedido[3];
};

// The client id the order's lists open with: 0 when the order has none, so the lists come back empty.
qint64 ClienteDelPedido();
// Opens a list of the order's client (address or contact list) unless it already holds that client.
void AbrirListaCliente(zv::data::Dataset& ALista, const QString& AParametro, bool ASiempre);
// Copies the named fields, as text, from the current row of `AOrigen` into the open order row.
void CopiarAlPedido(const zv::data::Dataset& AOrigen, std::initializer_list<const char*> ACampos);
