#pragma once
// What the files of the data controls share and the screens never use.
#include "platform/data/Dataset.h"

#include <QString>
#include <QWidget>

namespace zv::ui::detail {

inline bool isTextType(zv::data::FieldType t)
{
    using zv::data::FieldType;
    return t == FieldType::String || t == FieldType::Memo || t == FieldType::Guid;
}

// The label a control's messages name: its caption on screen, else the field's.
QString labelOf(const QWidget* control, const zv::data::Field* f);

} // namespace zv::ui::detail
