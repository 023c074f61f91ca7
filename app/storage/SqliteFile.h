#pragma once

#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace palvex {

// A prepared statement of a SqliteFile, reset and rebound for each use. Steps
// record the extended result code, so that a caller can tell a key that exists
// (SQLITE_CONSTRAINT_PRIMARYKEY) from a broken reference or a full disk.
class SqliteStatement {
public:
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Resets the statement and binds the values to its "?" placeholders in order.
    SqliteStatement& bind(std::initializer_list<qint64> values);
    // Resets the statement and binds one text to its first placeholder.
    SqliteStatement& bind(const QString& text);
    // Steps once: true on a row; false when done or failed (see failed()).
    bool next();
    // Steps to the end; false on failure.
    bool run();
    bool failed() const;
    qint64 int64(int column) const;
    QString text(int column) const;
    // The extended result code and the text of the last step.
    int code() const { return code_; }
    QString error() const { return error_; }

private:
    friend class SqliteFile;
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}

    sqlite3* db_;
    sqlite3_stmt* statement_;
    int code_ = 0;
    QString error_;
};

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
    // A prepared statement, or nullptr with *error set.
    std::unique_ptr<SqliteStatement> prepare(const QString& sql, QString* error);
    // Rows changed by the last insert, update or delete.
    qint64 changes() const;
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
