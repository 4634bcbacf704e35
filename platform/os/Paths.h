#pragma once
#include <QString>

namespace zv {

// The folder that holds the workstation's files ("config.ini", the logo, ...): the variable
// ZARVEK_CONFIG_DIR when set, else the folder of the host executable. Install folders are often
// read-only, and tests run many programs from one folder, so the variable wins.
QString configFolder();

} // namespace zv
