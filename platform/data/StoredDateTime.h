#pragma once
// Date-times as the engine hands them over (text on SQLite), read for lists and exports.
#include <QDate>
#include <QTime>
#include <QVariant>

namespace zv::data {

// Date-time values of the engine's storage (text on SQLite) as local date-times; null stays null.
QVariant listDateTime(const QVariant& stored);
// The date and time of a stored date-time text ('YYYY-MM-DD', with ' HH:MM', ':SS' and '.fff' as
// they come); false for any other text.
bool storedDateTime(const QString& stored, QDate& date, QTime& time);

} // namespace zv::data
