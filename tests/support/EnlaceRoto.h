#pragma once
// Breaks a SQLite connection underneath the data layer the way a dropped network link breaks a server
// connection: the handle still reads as open, and every statement fails once `pasos` steps of its
// virtual machine have run (0: at once).
#include "platform/data/Connection.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <list>

namespace zv::test {

inline void romperEnlace(zv::data::Connection& c, int pasos = 0)
{
    static std::list<int> restantes;
    restantes.push_back(pasos);
    sqlite3* h = *static_cast<sqlite3* const*>(c.database().driver()->handle().data());
    sqlite3_progress_handler(
        h, 1,
        [](void* p) {
            int& n = *static_cast<int*>(p);
            if (n <= 0)
                return 1;
            --n;
            return 0;
        },
        &restantes.back());
}

} // namespace zv::test
