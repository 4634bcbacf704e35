#pragma once
#include "platform/os/Error.h"

#include <QString>
#include <QVariantList>

namespace zv {

ZV_DECLARE_EXCEPTION(EFormatError, Exception);

// Fills "%s", "%d" and their kin the way the ERP's message texts expect: %[-][width][.precision]type
// with types d u x s f n e g m, and "%%" for a percent sign. A placeholder without a value, or a value
// of the wrong kind, throws EFormatError; nothing is ever read past the given values.
QString format(const QString& pattern, const QVariantList& values);

} // namespace zv
