/*
 * Writes the fields of an export set as CSV lines. The set's field rows supply the header labels
 * and the statement read by an ExportCursor. Each cell is turned into text by AppendCellText and
 * quoted by AppendCsvField. Lines collect in a buffer that is flushed into a QSaveFile, and the
 * file is committed only after the last row.
 */
#include "csv_export.h"

#include <QDateTime>
#include <QSaveFile>

#include <charconv>

#include "export_value.h"

namespace palvex {

QChar SeparatorFrom(const QString& setting) {
    const QString trimmed = setting.trimmed();
    // Only the first character after trimming counts: " , " gives ',' and a blank setting gives
    // ';'.
    return trimmed.isEmpty() ? QLatin1Char(';') : trimmed.front();
}

// With ';' as the separator, a;b becomes "a;b" and say "hi" becomes "say ""hi""". Any other value
// is copied unchanged.
void AppendCsvField(QByteArray& line, QByteArrayView value, char separator) {
    bool quote = false;
    for (const char c : value) {
        if (c == separator || c == '"' || c == '\n' || c == '\r') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        line.append(value);
        return;
    }
    line.append('"');
    for (const char c : value) {
        if (c == '"') {
            line.append('"');
        }
        line.append(c);
    }
    line.append('"');
}

bool ContinueExport(const ExportProgress& progress, ExportOutcome& outcome) {
    // The callback is called only when the count is a multiple of kProgressRows, such as 1000 or
    // 2000 but not 1001. Without a callback the export cannot be cancelled.
    if (!progress || outcome.rows % kProgressRows != 0 || progress(outcome.rows)) {
        return true;
    }
    outcome.cancelled = true;
    outcome.error = QStringLiteral("The export was cancelled.");
    return false;
}

ExportOutcome ExportCsv(const CsvExportRequest& request, TMyBase* connection) {
    ExportOutcome outcome;
    const std::vector<ExportFieldRow> fields =
        ReadSetFields(request.setId, request.expert, connection);
    if (fields.empty()) {
        outcome.error = QStringLiteral("The export set has no fields to export.");
        return outcome;
    }
    // The separator is one character; a multi-byte one is written whole but
    // the quoting rule looks at single-byte separators only.
    const QByteArray separator = QString(request.separator).toUtf8();
    const char separatorByte = separator.size() == 1 ? separator[0] : '\0';

    std::unique_ptr<ExportCursor> cursor =
        ExportCursor::Open(request.databasePath, ExportStatement(fields, request.scope.kind),
                           request.scope, &outcome.error);
    if (!cursor) {
        return outcome;
    }
    QSaveFile file(request.outputPath);
    if (!file.open(QIODevice::WriteOnly)) {
        outcome.error = file.errorString();
        return outcome;
    }
    QByteArray buffer;
    // Output is written in chunks of about 1 MiB. The extra reserved space allows for the row that
    // crosses the limit.
    constexpr qsizetype kFlushBytes = 1 << 20;
    buffer.reserve(kFlushBytes + 4096);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            buffer.append(separator);
        }
        AppendCsvField(buffer, fields[i].label.trimmed().toUtf8(), separatorByte);
    }
    buffer.append("\r\n");

    QByteArray value;
    const int columns = cursor->ColumnCount();
    while (cursor->Next()) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0) {
                buffer.append(separator);
            }
            value.clear();
            AppendCellText(value, *cursor, column);
            AppendCsvField(buffer, value, separatorByte);
        }
        buffer.append("\r\n");
        ++outcome.rows;
        if (!ContinueExport(request.progress, outcome)) {
            return outcome;  // the save file is dropped, the old file stays
        }
        if (buffer.size() >= kFlushBytes) {
            if (file.write(buffer) != buffer.size()) {
                outcome.error = file.errorString();
                return outcome;
            }
            buffer.clear();
        }
    }
    // Next() also stops on a read error, so the cursor's error is checked before anything is
    // committed.
    if (!cursor->Error().isEmpty()) {
        outcome.error = cursor->Error();
        return outcome;
    }
    // commit replaces the target only here, after the last chunk has been written.
    if (file.write(buffer) != buffer.size() || !file.commit()) {
        outcome.error = file.errorString();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

}  // namespace palvex
