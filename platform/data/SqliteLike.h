#pragma once
// LIKE on SQLite as the server's case-insensitive collation compares: every letter folds, "ñ" finds
// "Ñ" and "é" finds "É" (SQLite's own LIKE folds only A to Z). Accents still count: "e" does not
// find "é".
#include <QByteArrayView>

struct sqlite3;

namespace zv::data {

// `text` LIKE `pattern` on UTF-8, with `%`, `_` and an optional escape character (0: none).
bool likeMatches(QByteArrayView pattern, QByteArrayView text, char32_t escape = 0);

// Replaces like(X,Y) and like(X,Y,Z) on this SQLite connection.
bool installLike(sqlite3* db);

} // namespace zv::data
