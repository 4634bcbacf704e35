#pragma once
// A statement prepared once on a connection and run again with new values, bound by position.
//
// On SQLite it runs through the engine's own calls on the connection's handle: Qt's binding spells a
// placeholder name for every value and hands every text over as UTF-16, which the engine converts back,
// a third of the time of writing a document. Elsewhere it is a QSqlQuery.
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <memory>

namespace zv::data {

class Connection;

class PreparedStatement {
public:
    // `sql` in the engine's own form (already through the dialect), with '?' markers. Throws
    // EDatabaseError with the engine's reason when it cannot be prepared.
    PreparedStatement(Connection& c, const QString& sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    // Whether it can still run on `c`: prepared on that connection since it last opened.
    bool belongsTo(const Connection& c) const;

    // Values from the first marker, 0; dates, money and the rest as the dialect stores them.
    void bind(int index, const QVariant& value);
    // A value for every use of the named marker ":name" (the name compared without case).
    void bind(const QString& name, const QVariant& value);
    // False when the engine refused; errorText() says why.
    bool exec();
    bool next();
    // A value of the current row: integers, doubles, texts, bytes or null.
    QVariant value(int column) const;
    // The result's columns with their names and types, once run.
    QSqlRecord record() const;
    int rowsAffected() const;
    // The identity the last INSERT created, when the engine tells it without a second statement.
    QVariant lastInsertId() const;
    bool hasLastInsertId() const;
    QString errorText() const;
    // Lets go of the result so the connection holds no open read.
    void finish();

    class Impl;

private:
    std::unique_ptr<Impl> d_;
};

} // namespace zv::data
