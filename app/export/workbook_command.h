#pragma once

#include <QString>

class QWidget;

namespace palvex {

// The workbook a stored path names: the export writes ".xlsx" workbooks, so a
// path of the macro workbook kind (".xlsm") stands for the ".xlsx" beside it.
QString WorkbookTarget(const QString& storedPath);

// The automatic export: the workbook of report.AnalyticsFile (asked for and
// recorded in the database when there is none) is written from the current
// database and opened with the user's associated application, unless the
// environment variable PALVEX_NO_OPEN_WORKBOOK is set. False when nothing
// was written.
bool RunWorkbookExport(QWidget* parent);

}  // namespace palvex
