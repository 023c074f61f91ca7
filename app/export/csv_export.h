#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "export_queries.h"

// The CSV export of an export set: one bound statement over the set's fields,
// written as UTF-8 lines through a save file, so a failed export leaves the old
// file whole.
namespace palvex {

class TMyBase;

// Told the count of rows written so far, every kProgressRows rows; returning
// false cancels the export, which then writes nothing.
using ExportProgress = std::function<bool(qint64 rows)>;
constexpr qint64 kProgressRows = 1000;

struct CsvExportRequest {
    QString databasePath;
    qint64 setId = 2;
    bool expert = false;  // diagnostics fields ("ShowS2") are exported only in expert mode
    QChar separator = QLatin1Char(';');
    ExportScope scope;
    QString outputPath;
    ExportProgress progress;
};

// What an export did: the rows written, or the reason it wrote nothing.
struct ExportOutcome {
    bool ok = false;
    qint64 rows = 0;
    QString error;
    bool cancelled = false;
};

// Whether the export goes on after another row; sets the outcome's error when cancelled.
bool ContinueExport(const ExportProgress& progress, ExportOutcome& outcome);

// The separator of a setting text: its first character after trimming, ";" when empty.
QChar SeparatorFrom(const QString& setting);

// Appends one field: a value holding the separator, a double quote or a line
// break is written in double quotes with inner quotes doubled; others as they are.
void AppendCsvField(QByteArray& line, QByteArrayView value, char separator);

// The fields of the set are read through the connection (the program's when
// null); the rows through a connection of their own on databasePath.
ExportOutcome ExportCsv(const CsvExportRequest& request, TMyBase* connection = nullptr);

}  // namespace palvex
