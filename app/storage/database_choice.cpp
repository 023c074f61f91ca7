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

namespace palvex {
namespace {

// Written each time a database is applied and never read, so the default table
// has no row for it.
const QString sqlModeKey = QStringLiteral("storage.SQLMode");

}  // namespace

QString DatabaseOpenError(const QString& path) {
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        return QStringLiteral("the file does not exist");
    }
    QString error;
    auto file = SqliteFile::openExisting(path, &error);
    if (file && ReadDatabaseVersion(*file, &error)) {
        return {};
    }
    return error.isEmpty() ? QStringLiteral("the file has no database version") : error;
}

bool IsCurrentDatabase(const QString& path) {
    return path.trimmed() == ReadSetting(QStringLiteral("storage.SQLCompactFile")).trimmed() &&
           QFileInfo(path.trimmed()).isFile();
}

bool OpenProgramDatabase(const QString& path) {
    PalvexDBConn->Close();
    const QString error = DatabaseOpenError(path);
    if (!error.isEmpty()) {
        LogMessage(QStringLiteral("Database %1 can not be opened: %2").arg(path, error), mlApp,
                   mmErr);
        return false;
    }
    UpgradeDatabase(path);
    return PalvexDBConn->OpenFile(path);
}

bool ChooseDatabase(const QString& chosen) {
    const QString path = chosen.trimmed();
    PalvexDBConn->Close();
    if (!QFileInfo::exists(path)) {
        QString error;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!CreateNewDatabase(path, &error)) {
            LogMessage(QStringLiteral("Database %1 can not be created: %2").arg(path, error), mlApp,
                       mmErr);
            return false;
        }
    }
    WriteSetting(QStringLiteral("storage.SQLCompactFile"), path);
    WriteSetting(sqlModeKey, QStringLiteral("Compact"));
    return OpenProgramDatabase(path);
}

QString DefaultDatabasePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/PalvexPRO.sdf");
}

}  // namespace palvex
