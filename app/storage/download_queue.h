#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace palvex {

// The measurement uids the library queued for download, in queue order, read
// through a connection of the calling thread's own; nullopt (with the reason)
// when the file cannot be read.
std::optional<std::vector<qint64>> ReadDownloadQueue(const QString& databasePath, QString* error);

}  // namespace palvex
