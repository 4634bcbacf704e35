#pragma once
#include <QString>

#include <memory>

class QSettings;

namespace zv::ui {

// Grid layouts are kept per user with QSettings in INI form, in the user's configuration folder
// (~/.config/zarvek/zarvek.ini on Linux; tests move it with QSettings::setPath). The screens name
// their key in the registry's form, "\software\kvo\Forms\Tessaro\Editar Pedido v02": the leading
// "software" is where the per-user store already is, so the group is "kvo/Forms/Tessaro/Editar
// Pedido v02".
QString layoutGroup(const QString& registryPath);
std::unique_ptr<QSettings> layoutSettings();

} // namespace zv::ui
