#pragma once
#include "db/Sqlite.h"

#include <QString>
#include <QStringList>

#include <set>
#include <string>

namespace zv::test {

// Read helpers over a database file, for checks that need no data layer.
class DbReader {
public:
    explicit DbReader(const QString& path) : db_(path, SQLITE_OPEN_READWRITE) {}

    std::int64_t count(const char* sql)
    {
        zv::db::sqlite::Statement s(db_, sql);
        return s.next() ? s.int64(0) : -1;
    }
    QString text(const char* sql)
    {
        zv::db::sqlite::Statement s(db_, sql);
        return s.next() ? s.text(0) : QString();
    }
    bool isNull(const char* sql)
    {
        zv::db::sqlite::Statement s(db_, sql);
        return s.next() && s.isNull(0);
    }
    // Column names of a table or view, lower-cased (both engines ignore case in names).
    std::set<std::string> columns(const std::string& object)
    {
        const std::string sql = "SELECT lower(name) FROM pragma_table_info('" + object + "')";
        zv::db::sqlite::Statement s(db_, sql.c_str());
        std::set<std::string> out;
        while (s.next())
            out.insert(s.text(0).toStdString());
        return out;
    }
    QStringList column(const char* sql)
    {
        zv::db::sqlite::Statement s(db_, sql);
        QStringList out;
        while (s.next())
            out << s.text(0);
        return out;
    }
    zv::db::sqlite::Connection& connection() { return db_; }

private:
    zv::db::sqlite::Connection db_;
};

} // namespace zv::test
