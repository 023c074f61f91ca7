/*
 * Runs the automatic workbook export from the settings. It finds or asks for the workbook path,
 * records a changed path, and writes the workbook with a progress window. It then logs the row
 * count and opens the file. Failures are reported through LogMessage, and the function returns
 * false.
 */
#include "workbook_command.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include "analytics_file.h"
#include "export_progress.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"
#include "workbook_export.h"

namespace palvex {

QString WorkbookTarget(const QString& storedPath) {
    const QString path = storedPath.trimmed();
    // " a.XLSM " gives "a.xlsx": the five extension characters are replaced whatever their case,
    // and any other path comes back trimmed.
    if (path.endsWith(QLatin1String(".xlsm"), Qt::CaseInsensitive)) {
        return path.left(path.size() - 5) + QStringLiteral(".xlsx");
    }
    return path;
}

bool RunWorkbookExport(QWidget* parent) {
    QString path = WorkbookTarget(ReadSetting(keys::report::AnalyticsFile));
    if (path.isEmpty()) {
        QFileDialog dialog(parent, QObject::tr("Select or Create New"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Choosing an existing workbook asks no overwrite question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setNameFilters(
            {QObject::tr("Excel workbooks (*.xlsx)"), QObject::tr("All files (*.*)")});
        dialog.setDefaultSuffix(QStringLiteral("xlsx"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().value(0).isEmpty()) {
            return false;
        }
        path = dialog.selectedFiles().value(0).trimmed();
    }
    // A new or changed path, including an .xlsm path rewritten to .xlsx, is written back to the
    // setting and recorded through StoreAnalyticsFile.
    if (path != ReadSetting(keys::report::AnalyticsFile).trimmed()) {
        WriteSetting(keys::report::AnalyticsFile, path);
        StoreAnalyticsFile(path);
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ExportProgressDialog progress(parent);
    const ExportOutcome outcome = WriteWorkbook(
        {ReadSetting(keys::storage::SQLCompactFile), false, path, progress.Callback()});
    QGuiApplication::restoreOverrideCursor();
    // A cancel returns false without any message.
    if (outcome.cancelled) {
        return false;
    }
    if (!outcome.ok) {
        LogMessage(QObject::tr("The workbook %1 can not be written: %2").arg(path, outcome.error),
                   mlApp, mmErr);
        return false;
    }
    LogMessage(QStringLiteral("Workbook export: %1 rows written to %2").arg(outcome.rows).arg(path),
               mlApp);
    // If the workbook cannot be opened, only an info message is logged, and the export still
    // counts as done.
    if (!qEnvironmentVariableIsSet("PALVEX_NO_OPEN_WORKBOOK") &&
        !QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()))) {
        LogMessage(QObject::tr("The workbook %1 can not be opened.").arg(path), mlApp, mmInf);
    }
    return true;
}

}  // namespace palvex
