/*
 * Counts a meta-type as a whole number by its id. Only the eight short-to-long-long types, signed
 * or unsigned, qualify.
 */
#include "platform/data/VariantKinds.h"

namespace zv::data {

bool isInteger(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace zv::data
