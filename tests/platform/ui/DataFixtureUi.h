/*
 * Builds an in-memory order dataset and a client dataset for tests of data-aware controls, plus a
 * helper that shows and activates a widget. The constructor defines the order fields, opens the
 * dataset, adds two orders through add, then fills three clients and leaves both datasets on their
 * first row. Fields are added before open, and each row goes through append, its field assignments
 * and post, in that order.
 */
#pragma once
#include "platform/data/Dataset.h"

#include <QApplication>
#include <QDateTime>
#include <QWidget>

namespace zv::test {

// A small memory table of order headers and a client list, for the data-aware controls.
struct PedidosMemoria {
    zv::data::Dataset pedidos{"fdqPedidos"};
    zv::data::Dataset clientes{"fdqClientes"};

    PedidosMemoria()
    {
        using zv::data::FieldType;
        // id_pedido is the key field of the orders.
        pedidos.addField("id_pedido", FieldType::Int64).setKey();
        pedidos.addField("Folio", FieldType::String, 10);
        pedidos.addField("id_cliente", FieldType::Int64);
        pedidos.addField("Fecha", FieldType::DateTime);
        pedidos.addField("Observaciones", FieldType::Memo, 20);
        pedidos.addField("Es_Comercializacion", FieldType::Boolean);
        pedidos.addField("Total", FieldType::Currency).setDisplayFormat("$ #,##0.00");
        pedidos.addField("UID", FieldType::String, 38).setReadOnly();
        pedidos.open();
        // The first order sets every field. Its id_cliente 2 matches the client "Beta" below.
        add(1, "A-1", 2, QDateTime(QDate(2025, 3, 1), QTime(0, 0)), "nota uno", true, "1234.5");
        // The second order passes an invalid QDateTime, which add skips, and empty QVariants for
        // the memo and boolean fields.
        add(2, "A-2", 1, {}, {}, {}, "10");

        clientes.addField("id_cliente", FieldType::Int64).setKey();
        clientes.addField("Razon_Comercial", FieldType::String, 60);
        clientes.open();
        // Client ids 1 to 3 give the orders' id_cliente values 2 and 1 a name to look up.
        for (auto [id, nombre] : {std::pair{1, "Alfa"}, {2, "Beta"}, {3, "Gamma"}}) {
            clientes.append();
            clientes["id_cliente"].setAsLargeInt(id);
            clientes["Razon_Comercial"].setAsString(nombre);
            clientes.post();
        }
        // Both datasets return to their first record, so users of the fixture start on order 1 and
        // client Alfa.
        clientes.first();
        pedidos.first();
    }

    void add(qint64 id, const QString& folio, qint64 cliente, const QDateTime& fecha, const QVariant& notas,
             const QVariant& comercial, const QString& total)
    {
        pedidos.append();
        pedidos["id_pedido"].setAsLargeInt(id);
        pedidos["Folio"].setAsString(folio);
        pedidos["id_cliente"].setAsLargeInt(cliente);
        // Only a valid date is assigned. An invalid one leaves Fecha as append left it.
        if (fecha.isValid())
            pedidos["Fecha"].setAsDateTime(fecha);
        pedidos["Observaciones"].setValue(notas);
        pedidos["Es_Comercializacion"].setValue(comercial);
        // Total arrives as text, for example "1234.5", and goes to the Currency field through
        // setValue.
        pedidos["Total"].setValue(total);
        pedidos.post();
    }
};

// A shown, active window to put controls on, so focus moves deliver their events.
inline void showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
}

} // namespace zv::test
