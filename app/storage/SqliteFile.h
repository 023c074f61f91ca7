#pragma once

#include <QString>

#include <memory>
#include <optional>

struct sqlite3;

namespace palvex {

// A connection through the SQLite C API, for the work QtSql cannot do: making a
// file, running scripts, and copying a live database with the backup API.
// Errors come back as text in *error.
class SqliteFile {
public:
    // Opens a file that exists (never creates one) with the connection settings.
    static std::unique_ptr<SqliteFile> openExisting(const QString& path, QString* error);
    // Creates an empty database file; fails when the file exists.
    static std::unique_ptr<SqliteFile> createNew(const QString& path, QString* error);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Runs one or more statements.
    bool exec(const QString& sql, QString* error);
    // The first column of the first row, or nullopt (with *error set only on failure).
    std::optional<QString> queryText(const QString& sql, QString* error);
    // Copies the whole database into the file at path, replacing it.
    bool backupTo(const QString& path, QString* error);
    // Replaces the whole database by the content of the file at path.
    bool restoreFrom(const QString& path, QString* error);

private:
    explicit SqliteFile(sqlite3* db) : db_(db) {}
    static std::unique_ptr<SqliteFile> open(const QString& path, int flags, QString* error);

    sqlite3* db_;
};

}  // namespace palvex
