/*
 * Builds a new database under a temporary ".part" name by running the built-in template and
 * upgrade scripts in one transaction. It checks that the result reached the program's version and
 * only then renames it over the target path. Stale log files of both names are deleted first, so
 * no old write-ahead log sits beside the new file.
 */
#include "database_creation.h"

#include <QFile>

#include <filesystem>
#include <system_error>

#include "SqliteFile.h"
#include "database_version.h"
#include "storage_scripts.h"

namespace palvex {
namespace {

// Runs the template and every upgrade section in one transaction.
bool buildDatabase(const QString& path, QString* error) {
    auto file = SqliteFile::createNew(path, error);
    if (!file) {
        return false;
    }
    // Table rebuilds in the upgrade sections drop referenced tables.
    if (!file->exec(QStringLiteral("PRAGMA foreign_keys = OFF; BEGIN;"), error) ||
        !file->exec(templateScript(), error) || !file->exec(upgradeScript(), error)) {
        file->exec(QStringLiteral("ROLLBACK;"), error);
        return false;
    }
    // A version mismatch returns without COMMIT, and the caller then deletes the .part file.
    const auto version = ReadDatabaseVersion(*file, error);
    if (version != ProgramDatabaseVersion()) {
        *error =
            QStringLiteral("The built-in scripts end at version ") + version.value_or(QString());
        return false;
    }
    return file->exec(QStringLiteral("COMMIT; PRAGMA foreign_keys = ON;"), error);
}

}  // namespace

bool CreateNewDatabase(const QString& path, QString* error) {
    // A part file or log left by an interrupted earlier run is deleted, so createNew starts from
    // nothing.
    const QString partPath = path + QStringLiteral(".part");
    for (const QString& stale :
         {partPath, partPath + QStringLiteral("-wal"), partPath + QStringLiteral("-shm")}) {
        QFile::remove(stale);
    }
    if (!buildDatabase(partPath, error)) {
        QFile::remove(partPath);
        return false;
    }
    // The target's old log files are removed before the rename, so they are not paired with the
    // new file.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    std::error_code renameError;
    // On failure the part file is removed and the previous database at path stays as it was.
    std::filesystem::rename(QFile::encodeName(partPath).toStdString(),
                            QFile::encodeName(path).toStdString(), renameError);
    if (renameError) {
        *error = QString::fromStdString(renameError.message());
        QFile::remove(partPath);
        return false;
    }
    return true;
}

}  // namespace palvex
