#include "startup_database.h"

#include <QFileInfo>

#include "database_choice.h"
#include "log_message.h"
#include "settings.h"

namespace palvex {
namespace {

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
    QString path = ReadSetting(QStringLiteral("storage.SQLCompactFile")).trimmed();
    if (path.isEmpty()) {
        return ChooseDatabase(DefaultDatabasePath());
    }
    for (;;) {
        const QString error = DatabaseOpenError(path);
        if (error.isEmpty()) {
            return OpenProgramDatabase(path);
        }
        if (!ConfirmMessage(problemText(path, error), mlApp, mmInf)) {
            return false;
        }
        const QString chosen = chooseFile(path).trimmed();
        if (chosen.isEmpty()) {
            return false;
        }
        if (ChooseDatabase(chosen)) {
            return true;
        }
        path = chosen;
    }
}

StartupWindow startupWindow(const QString& setting) {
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
