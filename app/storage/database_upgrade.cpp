#include "database_upgrade.h"

#include <QFile>

#include <algorithm>

#include "SqliteFile.h"
#include "database_version.h"
#include "log_message.h"
#include "storage_scripts.h"
#include "upgrade_script.h"

namespace palvex {
namespace {

const QString missingSectionMessage = QStringLiteral(
    "Database upgrade failed (upgrade information for current database version is missing "
    "from script file)!");
const QString failedMessage =
    QStringLiteral("Database upgrade failed (error in upgrade script execution)!");

void reportFailure(const QString& error, const QString& statement) {
    LogMessage(QStringLiteral("Database upgrade failed: ") + error, mlData);
    if (!statement.isEmpty()) {
        LogMessage(QStringLiteral("Command: ") + statement, mlData);
    }
}

// Runs one section as a transaction; on failure reports the statement and rolls back.
bool runSection(SqliteFile& file, const UpgradeSection& section) {
    QString error;
    if (!file.exec(QStringLiteral("BEGIN;"), &error)) {
        reportFailure(error, {});
        return false;
    }
    for (const QString& statement : section.statements) {
        if (!file.exec(statement, &error)) {
            LogMessage(statement + QStringLiteral(" error raised, with message : ") + error,
                       mlData);
            reportFailure(error, statement);
            QString ignored;
            file.exec(QStringLiteral("ROLLBACK;"), &ignored);
            return false;
        }
    }
    if (!file.exec(QStringLiteral("COMMIT;"), &error)) {
        reportFailure(error, {});
        return false;
    }
    return true;
}

// Statements that sections left in post_update_scripts; a failing one is logged and skipped.
bool runPostUpdateScripts(SqliteFile& file) {
    QString error;
    for (;;) {
        const auto statement = file.queryText(
            QStringLiteral("select tekst from post_update_scripts order by rowid limit 1"), &error);
        if (!error.isEmpty()) {
            reportFailure(error, {});
            return false;
        }
        if (!statement) {
            return true;
        }
        if (!file.exec(*statement + QStringLiteral("; "), &error)) {
            reportFailure(error, *statement);
            error.clear();
        }
        if (!file.exec(QStringLiteral("delete from post_update_scripts where rowid = "
                                      "(select min(rowid) from post_update_scripts);"),
                       &error)) {
            reportFailure(error, {});
            return false;
        }
    }
}

// Every section from the database's version on, then the post-update statements;
// the result must be a consistent database at the program's version.
bool runUpgrade(SqliteFile& file, const std::vector<UpgradeSection>& sections) {
    QString error;
    // Table rebuilds drop tables that others reference; references are checked at the end.
    if (!file.exec(QStringLiteral("PRAGMA foreign_keys = OFF;"), &error)) {
        reportFailure(error, {});
        return false;
    }
    for (const UpgradeSection& section : sections) {
        if (!runSection(file, section)) {
            return false;
        }
    }
    if (!runPostUpdateScripts(file)) {
        return false;
    }
    const auto broken = file.queryText(QStringLiteral("PRAGMA foreign_key_check;"), &error);
    if (broken || !error.isEmpty()) {
        reportFailure(broken ? QStringLiteral("broken reference in table ") + *broken : error, {});
        return false;
    }
    const auto version = ReadDatabaseVersion(file, &error);
    if (version != ProgramDatabaseVersion()) {
        reportFailure(QStringLiteral("the script ended at version ") + version.value_or(error), {});
        return false;
    }
    return file.exec(QStringLiteral("PRAGMA foreign_keys = ON;"), &error);
}

// The copy the sections run on; the database itself changes only when the copy
// reached the program's version.
QString workPath(const QString& databasePath) {
    return databasePath + QStringLiteral(".upgrading");
}

void removeWorkCopy(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile::remove(path + QLatin1String(suffix));
    }
}

// Runs the sections on a copy of the database and, when they all succeed, copies
// the result back in one step; on any failure the database is left as it was.
bool upgradeThroughCopy(SqliteFile& file, const QString& path,
                        const std::vector<UpgradeSection>& sections) {
    const QString copyPath = workPath(path);
    removeWorkCopy(copyPath);
    QString error;
    bool upgraded = false;
    if (!file.backupTo(copyPath, &error)) {
        reportFailure(QStringLiteral("the working copy could not be written: ") + error, {});
    } else if (auto copy = SqliteFile::openExisting(copyPath, &error); !copy) {
        reportFailure(error, {});
    } else {
        upgraded = runUpgrade(*copy, sections);
    }
    if (upgraded && !file.restoreFrom(copyPath, &error)) {
        reportFailure(QStringLiteral("the upgraded copy could not be applied: ") + error, {});
        upgraded = false;
    }
    removeWorkCopy(copyPath);
    return upgraded;
}

}  // namespace

QString BackupPath(const QString& databasePath) {
    return databasePath + QStringLiteral(".bak");
}

UpgradeOutcome UpgradeDatabase(const QString& path) {
    QString error;
    auto file = SqliteFile::openExisting(path, &error);
    const auto current = file ? ReadDatabaseVersion(*file, &error) : std::nullopt;
    if (!current) {
        reportFailure(error, {});
        LogMessage(failedMessage, mlData, mmErr);
        return UpgradeOutcome::Failed;
    }
    if (*current == ProgramDatabaseVersion()) {
        return UpgradeOutcome::UpToDate;
    }

    std::vector<UpgradeSection> sections = parseUpgradeScript(upgradeScript());
    const auto first = std::find_if(sections.begin(), sections.end(), [&](const auto& section) {
        return section.fromVersion == *current;
    });
    if (first == sections.end()) {
        LogMessage(missingSectionMessage, mlData, mmErr);
        return UpgradeOutcome::Refused;
    }
    sections.erase(sections.begin(), first);
    QStringList remaining;
    for (const UpgradeSection& section : sections) {
        remaining << QStringLiteral("-- UPDATE_FOR ") + section.fromVersion << section.statements;
    }
    LogMessage(QStringLiteral("DBUpgrade: ") + remaining.join(QLatin1Char('\n')), mlData);

    // Without a backup a failure could not be undone, so no backup means no upgrade.
    if (!file->backupTo(BackupPath(path), &error)) {
        reportFailure(QStringLiteral("the backup could not be written: ") + error, {});
        LogMessage(failedMessage, mlData, mmErr);
        return UpgradeOutcome::Failed;
    }
    if (upgradeThroughCopy(*file, path, sections)) {
        return UpgradeOutcome::Upgraded;
    }
    LogMessage(failedMessage, mlData, mmErr);
    return UpgradeOutcome::Failed;
}

}  // namespace palvex
