#pragma once

#include <QString>

#include <optional>

namespace palvex {

class SqliteFile;

// The database version this program writes ("1.0.46").
QString ProgramDatabaseVersion();
// The value of the database's version row, or nullopt when it cannot be read.
std::optional<QString> ReadDatabaseVersion(SqliteFile& file, QString* error);
// Compares dotted versions part by part as numbers: negative, zero or positive.
int compareDatabaseVersions(const QString& left, const QString& right);

}  // namespace palvex
