#pragma once
// SQLite's locks on a database file, kept whatever else in the process opens and closes that file.
//
// On Linux a classic record lock belongs to the process, and closing any descriptor of the file drops
// every one the process holds, while SQLite believes it still holds them. A file dialog that reads the
// files of the folder it shows to pick their icons, a thumbnail, a copy or a log pointed at the database
// would each do that. Here SQLite's locks are taken as open-file-description locks on one description per
// file that only this guard closes: they conflict with other processes' locks exactly as SQLite's own do,
// but another descriptor's close leaves them alone.

namespace zv::data {

// Routes every SQLite connection of the process through the guard. Called before the first connection
// opens; later calls do nothing, also from another copy of this code in the same process (a peer
// library). Returns false when SQLite refused it, and the classic locks stay.
bool protectSqliteLocks();

} // namespace zv::data
