#include "platform/ui/Icons.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace zv::ui {

QIcon standardIcon(QStyle::StandardPixmap which, const QWidget* widget)
{
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Only the application's style is kept: a widget with a style sheet of its own may draw its icons
    // its own way.
    if (!style || style != QApplication::style())
        return style ? style->standardIcon(which, nullptr, widget) : QIcon();
    // Never freed: icons must not outlive the application object, which may be gone at exit.
    static auto* cachedFor = new QPointer<QStyle>;
    static auto* cache = new QHash<int, QIcon>;
    if (*cachedFor != style) {
        cache->clear();
        *cachedFor = style;
    }
    auto it = cache->constFind(int(which));
    if (it != cache->constEnd())
        return *it;
    const QIcon icon = style->standardIcon(which, nullptr, widget);
    cache->insert(int(which), icon);
    return icon;
}

} // namespace zv::ui
