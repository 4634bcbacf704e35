/*
 * Returns ZARVEK_CONFIG_DIR when it is non-empty; an empty variable falls back to the executable's
 * folder.
 */
#include "platform/os/Paths.h"

#include <QCoreApplication>

namespace zv {

QString configFolder()
{
    const QString fromEnv = qEnvironmentVariable("ZARVEK_CONFIG_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QCoreApplication::applicationDirPath();
}

} // namespace zv
