// GoogleTest printers for the Qt values and our own money type, so that a failed comparison reads as text
// instead of raw bytes. Every test program includes this header before its own code (see zv_testsupport).
#pragma once

#include <iosfwd>

class QString;
class QStringView;
class QByteArray;
class QChar;
class QVariant;
class QDate;
class QTime;
class QDateTime;

void PrintTo(const QString& s, std::ostream* os);
void PrintTo(QStringView s, std::ostream* os);
void PrintTo(const QByteArray& b, std::ostream* os);
void PrintTo(QChar c, std::ostream* os);
void PrintTo(const QVariant& v, std::ostream* os);
void PrintTo(const QDate& d, std::ostream* os);
void PrintTo(const QTime& t, std::ostream* os);
void PrintTo(const QDateTime& dt, std::ostream* os);

namespace zv {
class Currency;
void PrintTo(const Currency& c, std::ostream* os);
} // namespace zv
