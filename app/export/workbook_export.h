#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include "csv_export.h"

// The analysis workbook: sheets "Sheet1", "Sheet2" and "Database" (active);
// on "Database" D1 holds the database path, Z1:AD1 the word "Delete", row 2
// the headers and the rows start at row 3, with the year, month, week, weekday
// and period computed from the measurement time. Written in constant-memory
// mode, so a large database needs no more memory than a small one.
namespace palvex {

struct WorkbookRequest {
    QString databasePath;
    bool averaged = false;  // one row per series entry, averaged over its valid results
    QString outputPath;
    ExportProgress progress = {};
};

ExportOutcome WriteWorkbook(const WorkbookRequest& request);

// The headers of row 2, A to AD.
QStringList WorkbookHeaders();
// The week of the year with weeks starting on Monday; the week holding
// 1 January is week 1.
int WeekNumber(const QDate& day);
// "Morning" before 12:00, "Evening" after 18:00, "Day" otherwise.
QString DayPeriod(const QTime& time);

}  // namespace palvex
