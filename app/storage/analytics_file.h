#pragma once

#include <QString>

namespace palvex {

// The workbook of the automatic export that belongs to a database: the
// database's folder and base name with ".xlsx", whatever its extension.
QString WorkbookPathFor(const QString& databasePath);

// The workbook path recorded in the database (the valik row of kind
// 'analytics_file'); empty when there is none.
QString ReadAnalyticsFile();
// Records the workbook path in the database, inserting the row when missing.
bool StoreAnalyticsFile(const QString& path);

}  // namespace palvex
