/*
 * Turns a registry-style key into a settings group, and opens the per-user INI store that holds
 * grid layouts.
 */
#include "platform/ui/GridLayoutStore.h"

#include <QRegularExpression>
#include <QSettings>

namespace zv::ui {

QString layoutGroup(const QString& registryPath)
{
    // Either slash splits the key and empty parts are dropped. For example, "/Software/a\b" gives
    // "a/b".
    QStringList parts = registryPath.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.front().compare(QLatin1String("software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    return parts.join(u'/');
}

std::unique_ptr<QSettings> layoutSettings()
{
    // Each call returns a new settings object that the caller owns.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zarvek"),
                                       QStringLiteral("zarvek"));
}

} // namespace zv::ui
