/*
 * Decides whether a file can serve as the program's database, upgrades it and opens the shared
 * connection PalvexDBConn on it. ChooseDatabase creates a missing file, stores the choice in the
 * settings and calls OpenProgramDatabase. OpenProgramDatabase closes the connection first, then
 * checks the file, upgrades it and opens it, in that order. Errors go to the caller's reason text
 * or, when none is given, to the application log.
 */
#include "database_choice.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "SqliteFile.h"
#include "TMyBase.h"
#include "database_creation.h"
#include "database_upgrade.h"
#include "database_version.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
QString DatabaseOpenError(const QString& path) {
    // A blank or missing path is answered without opening anything.
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        return QStringLiteral("the file does not exist");
    }
    QString error;
    auto file = SqliteFile::openExisting(path, &error);
    if (file && ReadDatabaseVersion(*file, &error)) {
        return {};
    }
    // This fallback text covers a version read that failed without an error text.
    return error.isEmpty() ? QStringLiteral("the file has no database version") : error;
}

bool IsCurrentDatabase(const QString& path) {
    // Both sides are trimmed, so spaces around the stored setting do not matter.
    return path.trimmed() == ReadSetting(keys::storage::SQLCompactFile).trimmed() &&
           QFileInfo(path.trimmed()).isFile();
}

namespace {

bool newerThanProgram(const QString& path) {
    QString error;
    auto file = SqliteFile::openExisting(path, &error);
    const auto version = file ? ReadDatabaseVersion(*file, &error) : std::nullopt;
    // The file counts as newer only when its version reads and compares above the program's
    // version.
    return version && compareDatabaseVersions(*version, ProgramDatabaseVersion()) > 0;
}

// Why the database cannot be used after its upgrade, or empty text. A database
// of a newer program stays usable: the connection opens it read-only.
QString upgradeError(const QString& path) {
    switch (UpgradeDatabase(path)) {
        case UpgradeOutcome::UpToDate:
        case UpgradeOutcome::Upgraded:
            return {};
        case UpgradeOutcome::Refused:
            // A refusal for a newer database is not an error, so OpenProgramDatabase still goes on
            // to open it.
            return newerThanProgram(path)
                       ? QString()
                       : QStringLiteral("the program has no upgrade for its version");
        case UpgradeOutcome::Failed:
            break;
    }
    return QStringLiteral("its upgrade to the program's version failed");
}

bool failWith(const QString& path, const QString& error, QString* reason) {
    if (reason) {
        *reason = error;
    } else {
        LogMessage(QStringLiteral("Database %1 can not be opened: %2").arg(path, error), mlApp,
                   mmErr);
    }
    return false;
}

}  // namespace

bool OpenProgramDatabase(const QString& path, QString* reason) {
    PalvexDBConn->Close();
    QString error = DatabaseOpenError(path);
    if (error.isEmpty()) {
        error = upgradeError(path);
    }
    // The connection is opened only after the check and the upgrade have both passed.
    if (error.isEmpty() && !PalvexDBConn->OpenFile(path)) {
        error = QStringLiteral("the connection could not be made");
    }
    // On success this returns true without calling failWith. On failure, failWith fills in reason
    // or logs the error, and returns false.
    return error.isEmpty() || failWith(path, error, reason);
}

bool ChooseDatabase(const QString& chosen, QString* reason) {
    const QString path = chosen.trimmed();
    PalvexDBConn->Close();
    if (!QFileInfo::exists(path)) {
        QString error;
        // Missing folders on the path are created first, so the new database file has somewhere to
        // go.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!CreateNewDatabase(path, &error)) {
            return failWith(path, QStringLiteral("it can not be created: ") + error, reason);
        }
    }
    // The choice is stored before opening, so it stays in the settings even when opening fails.
    WriteSetting(keys::storage::SQLCompactFile, path);
    WriteSetting(keys::storage::SQLMode, QStringLiteral("Compact"));
    return OpenProgramDatabase(path, reason);
}

QString DefaultDatabasePath() {
    // The database gets a fixed file name in the user's writable application data folder.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/PalvexPRO.sdf");
}

}  // namespace palvex
