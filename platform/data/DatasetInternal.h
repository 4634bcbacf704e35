#pragma once
// What the files of the dataset share and the screens never use: the reading of stored values as this
// layer keeps them, and the named placeholders of a statement.
#include "platform/data/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zv::data::detail {

// "YYYY-MM-DD[ T]HH:MM[:SS[.fff]]" as SQLite stores dates; anything else through Qt's ISO parser.
QDateTime parseDbDateTime(const QString& s);
// A GUID in any spelling as upper case with braces; any other text as it is.
QString normalizeGuid(const QString& s);
Currency currencyOf(const QVariant& v);
// Rounded half to even to `scale` decimals.
Currency roundToScale(Currency c, int scale);
// Named placeholders of a statement, outside its quoted literals, in order of first use.
QStringList placeholders(const QString& sql);
// A key not yet given by the server: none, or a provisional negative one.
bool isProvisional(const QVariant& v);

} // namespace zv::data::detail
