/*
 * Opens the program database at start-up from the stored path, asking the user for another file
 * while opening fails, and maps the start-up window setting to a StartupWindow value.
 */
#include "startup_database.h"

#include <QFileInfo>

#include "database_choice.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// The missing-file text is used when the path is not a regular file; otherwise the open error is
// shown in brackets.
QString problemText(const QString& path, const QString& error) {
    if (!QFileInfo(path).isFile()) {
        return QStringLiteral(
                   "Database %1 does not exist.\n\rPlease create new or choose existing database.")
            .arg(path);
    }
    return QStringLiteral(
               "Database %1 can not be opened (%2).\n\rPlease create new or choose existing "
               "database.")
        .arg(path, error);
}

}  // namespace

bool OpenStartupDatabase(const DatabaseFileChooser& chooseFile) {
    QString path = ReadSetting(keys::storage::SQLCompactFile).trimmed();
    if (path.isEmpty()) {
        return ChooseDatabase(DefaultDatabasePath());
    }
    QString error;
    bool opened = OpenProgramDatabase(path, &error);
    // Each failure asks again with the latest path and error; Cancel or an empty choice returns
    // false.
    while (!opened) {
        if (!ConfirmMessage(problemText(path, error), mlApp, mmInf)) {
            return false;
        }
        path = chooseFile(path).trimmed();
        if (path.isEmpty()) {
            return false;
        }
        opened = ChooseDatabase(path, &error);
    }
    return true;
}

StartupWindow startupWindow(const QString& setting) {
    // Case-insensitive: "S" or "s" gives Results, "U" or "u" gives UploadPreparation, anything
    // else, empty included, gives Nothing.
    const QString value = setting.toLower();
    if (value == QLatin1String("s")) {
        return StartupWindow::Results;
    }
    if (value == QLatin1String("u")) {
        return StartupWindow::UploadPreparation;
    }
    return StartupWindow::Nothing;
}

}  // namespace palvex
