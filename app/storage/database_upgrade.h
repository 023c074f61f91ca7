#pragma once

#include <QString>

namespace palvex {

enum class UpgradeOutcome {
    UpToDate,  // already at the program's version: not touched
    Upgraded,  // raised to the program's version
    Refused,   // a version the script does not know (also a newer one): not touched
    Failed,    // a statement failed: the database was restored from its backup
};

// Brings the database at path to the program's version by running the upgrade
// sections from its own version on, each section in one transaction. A backup
// is written first with SQLite's backup API to BackupPath(path); a failure stops
// at the failing statement and restores that backup. The user is told of refusals
// and failures through LogMessage.
UpgradeOutcome UpgradeDatabase(const QString& path);

// The one backup file of a database: next to it, named after it.
QString BackupPath(const QString& databasePath);

}  // namespace palvex
