/*
 * Runs a Command's lines joined with newlines, or a one-value query, after first turning every
 * Currency parameter into its text.
 */
#include "platform/data/Command.h"

#include "platform/data/Currency.h"

namespace zv::data {

namespace {
QVariantMap forDb(const QVariantMap& params)
{
    // Works on a copy, so the caller's map keeps its Currency values.
    QVariantMap out = params;
    for (auto it = out.begin(); it != out.end(); ++it)
        if (it.value().userType() == qMetaTypeId<Currency>())
            it.value() = it.value().value<Currency>().toString();
    return out;
}
} // namespace

int Command::execute()
{
    if (!conn_)
        throw EDatabaseError(QStringLiteral("La instrucción no tiene conexión"));
    QSqlQuery q = conn_->exec(sql_.join(u'\n'), forDb(params_));
    // Ends the result before the connection's count of rows touched is read.
    q.finish();
    return conn_->lastRowsAffected();
}

QVariant Command::scalar(Connection& conn, const QString& sql, const QVariantMap& params)
{
    return conn.scalar(sql, forDb(params));
}

} // namespace zv::data
