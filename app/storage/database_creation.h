#pragma once

#include <QString>

namespace palvex {

// Makes a new database at the program's version from the built-in template and
// upgrade script. The file is built beside path and renamed over it, so path
// never holds a half-made database; stale "-wal" and "-shm" files are removed.
bool CreateNewDatabase(const QString& path, QString* error);

}  // namespace palvex
