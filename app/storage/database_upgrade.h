#pragma once

#include <QString>

namespace palvex {

enum class UpgradeOutcome {
    UpToDate,  // already at the program's version: not touched
    Upgraded,  // raised to the program's version
    Refused,   // a version the script does not know (also a newer one): not touched
    Failed,    // a statement failed: the database was left as it was
};

// Brings the database at path to the program's version by running the upgrade
// sections from its own version on, each section in one transaction. A backup
// is written first with SQLite's backup API to BackupPath(path) and kept for the
// user. The sections run on a working copy beside the file, which replaces the
// database's content only when every section succeeded: a failure stops at the
// failing statement and leaves the file as it was, byte for byte. The user is
// told of refusals and failures through LogMessage.
UpgradeOutcome UpgradeDatabase(const QString& path);

// The one backup file of a database: next to it, named after it.
QString BackupPath(const QString& databasePath);

}  // namespace palvex
