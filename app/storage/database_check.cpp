/*
 * Opens an existing SQLite file and gathers what "db check" reports: the version, SQLite's
 * integrity verdict and a row count for each table in the catalogue. A failed step leaves its
 * field empty or its count at 0. Each step passes the shared report.error for its error text.
 */
#include "database_check.h"

#include <QStringList>

#include "SqliteFile.h"
#include "database_version.h"

namespace palvex {

DatabaseReport CheckDatabase(const QString& path) {
    DatabaseReport report;
    auto file = SqliteFile::openExisting(path, &report.error);
    if (!file) {
        // When the file cannot be opened, only error is filled in and opened stays false.
        return report;
    }
    report.opened = true;
    report.version = ReadDatabaseVersion(*file, &report.error).value_or(QString());
    report.integrity = file->queryText(QStringLiteral("PRAGMA integrity_check;"), &report.error)
                           .value_or(QString());
    // group_concat with char(10) returns every table name in one text, which is split back on
    // newlines. SkipEmptyParts turns an empty catalogue into an empty list.
    const QStringList tables =
        file->queryText(QStringLiteral("select group_concat(name, char(10)) from "
                                       "(select name from sqlite_master where type = 'table' "
                                       "order by name)"),
                        &report.error)
            .value_or(QString())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& table : tables) {
        // Table names come from the file's own catalogue; quoting keeps them identifiers.
        QString quoted = table;
        // Doubling each quote follows SQL identifier quoting; for example, the table a"b becomes
        // "a""b".
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const auto count = file->queryText(
            QStringLiteral("select count(*) from \"") + quoted + QLatin1Char('"'), &report.error);
        // A count that cannot be read is recorded as 0.
        report.rowCounts.emplace_back(table, count.value_or(QString()).toLongLong());
    }
    return report;
}

}  // namespace palvex
