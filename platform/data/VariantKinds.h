#pragma once
// What kind of value a QVariant holds, asked in one place so that binding, formatting, exporting and
// reading a setting agree on it.
#include <QMetaType>
#include <QVariant>

namespace zv::data {

// A whole number of any width or sign: short, int, long and long long, signed or not. Characters and
// bool are not.
bool isInteger(QMetaType type);
inline bool isInteger(const QVariant& v)
{
    return isInteger(v.metaType());
}

} // namespace zv::data
