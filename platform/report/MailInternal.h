#pragma once
// What the mail's transfer and its dialog share.
#include <QString>
#include <QStringList>

namespace zv::report::detail {

// The addresses of a "to" line, split on ';' and ','; throws EReportError for a wrong address or none.
QStringList addressesOf(const QString& to);

} // namespace zv::report::detail
