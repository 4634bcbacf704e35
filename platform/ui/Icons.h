#pragma once
// The style's standard icons, each made once. A style builds a new icon from its image files on every
// request, and a screen asks for dozens as it is built (every grid's navigator alone asks for ten).
#include <QIcon>
#include <QStyle>

namespace zv::ui {

// `which` as the style of `widget` (the application's when null) draws it.
QIcon standardIcon(QStyle::StandardPixmap which, const QWidget* widget = nullptr);

} // namespace zv::ui
