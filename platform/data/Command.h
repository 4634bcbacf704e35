#pragma once
// A parameterised statement run at once, in the connection's open transaction or on its own.
//
//   Command cmd(&conn, {"update Clientes set Ultima_Venta = :fecha", "where id_cliente = :id"});
//   cmd.setParam("fecha", QDateTime::currentDateTime());
//   cmd.setParam("id", qint64(12));
//   int n = cmd.execute();                       // rows touched
//   QVariant total = Command::scalar(conn, "select count(*) from Pedidos where Folio = :f", {{"f", 7}});
#include "platform/data/Connection.h"

#include <QStringList>
#include <QVariantMap>

namespace zv::data {

class Command {
public:
    explicit Command(Connection* conn = nullptr, const QStringList& sql = {}) : conn_(conn), sql_(sql) {}
    void setConnection(Connection* conn) { conn_ = conn; }
    void setSql(const QStringList& sql) { sql_ = sql; }
    const QStringList& sql() const { return sql_; }
    void setParam(const QString& name, const QVariant& value) { params_.insert(name, value); }
    void clearParams() { params_.clear(); }
    // Rows touched.
    int execute();

    static QVariant scalar(Connection& conn, const QString& sql, const QVariantMap& params = {});

private:
    Connection* conn_;
    QStringList sql_;
    QVariantMap params_;
};

} // namespace zv::data
