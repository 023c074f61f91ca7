/*
 * Wraps the SQLite C API. SqliteFile owns one connection opened from a path; it runs SQL text,
 * prepares statements, reads a single text value and copies whole databases to or from another
 * file. SqliteStatement owns one prepared statement on that connection, is rebound before each use
 * and steps through its rows, keeping the error of a failed step. Each file opened through open()
 * runs connectionSettingsSql() before it is handed out.
 */
#include "SqliteFile.h"

#include <QFile>

#include <sqlite3.h>

#include "storage_scripts.h"

namespace palvex {
namespace {

QString lastError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Copies every page of source into destination in one step.
bool copyDatabase(sqlite3* destination, sqlite3* source, QString* error) {
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup) {
        *error = lastError(destination);
        return false;
    }
    // -1 asks for all remaining pages in one step, so SQLITE_DONE is the only success; finish is
    // always called to free the backup object, and its result counts as well.
    const int stepResult = sqlite3_backup_step(backup, -1);
    const int finishResult = sqlite3_backup_finish(backup);
    if (stepResult != SQLITE_DONE || finishResult != SQLITE_OK) {
        *error = lastError(destination);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SqliteFile> SqliteFile::open(const QString& path, int flags, QString* error) {
    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (result != SQLITE_OK) {
        *error = db ? lastError(db) : QString::fromUtf8(sqlite3_errstr(result));
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteFile> file(new SqliteFile(db));
    // On failure the unique_ptr goes out of scope and the destructor closes the handle.
    if (!file->exec(connectionSettingsSql(), error)) {
        return nullptr;
    }
    return file;
}

std::unique_ptr<SqliteFile> SqliteFile::openExisting(const QString& path, QString* error) {
    return open(path, SQLITE_OPEN_READWRITE, error);
}

std::unique_ptr<SqliteFile> SqliteFile::createNew(const QString& path, QString* error) {
    // An existing path is refused, so creating never reuses a file: it gives the "File already
    // exists" error and nullptr.
    if (QFile::exists(path)) {
        *error = QStringLiteral("File already exists: ") + path;
        return nullptr;
    }
    return open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
}

SqliteFile::~SqliteFile() {
    sqlite3_close(db_);
}

bool SqliteFile::exec(const QString& sql, QString* error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        *error = message ? QString::fromUtf8(message) : lastError(db_);
        sqlite3_free(message);
        return false;
    }
    return true;
}

std::unique_ptr<SqliteStatement> SqliteFile::prepare(const QString& sql, QString* error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        *error = lastError(db_);
        return nullptr;
    }
    return std::unique_ptr<SqliteStatement>(new SqliteStatement(db_, statement));
}

qint64 SqliteFile::changes() const {
    return sqlite3_changes64(db_);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::bind(std::initializer_list<qint64> values) {
    // Each bind resets the statement so it can run again and clears the previous outcome; values
    // go to parameters 1, 2 and so on, and any later parameters keep their earlier bindings.
    sqlite3_reset(statement_);
    int index = 1;
    for (qint64 value : values) {
        sqlite3_bind_int64(statement_, index++, value);
    }
    code_ = 0;
    error_.clear();
    return *this;
}

SqliteStatement& SqliteStatement::bind(const QString& text) {
    sqlite3_reset(statement_);
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 is freed when this method returns.
    sqlite3_bind_text(statement_, 1, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
    code_ = 0;
    error_.clear();
    return *this;
}

bool SqliteStatement::next() {
    const int result = sqlite3_step(statement_);
    // ROW and DONE are kept as they are; any other step result is replaced by the extended error
    // code, which failed() then reports.
    code_ = result == SQLITE_ROW || result == SQLITE_DONE ? result : sqlite3_extended_errcode(db_);
    if (failed()) {
        error_ = lastError(db_);
        // A failed step leaves the statement to be reset before its next use.
        sqlite3_reset(statement_);
    }
    return result == SQLITE_ROW;
}

bool SqliteStatement::failed() const {
    // SQLITE_OK also counts as success because bind() sets code_ to 0 before any step.
    return code_ != SQLITE_OK && code_ != SQLITE_ROW && code_ != SQLITE_DONE;
}

bool SqliteStatement::run() {
    // Steps until no row is left; an UPDATE, for example, gives DONE on the first step, and run()
    // returns true.
    while (next()) {
    }
    return !failed();
}

qint64 SqliteStatement::int64(int column) const {
    return sqlite3_column_int64(statement_, column);
}

QString SqliteStatement::text(int column) const {
    // A NULL column gives a null pointer, read as an empty QString.
    return QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)));
}

// Only the first column of the first row is read. No row gives nullopt and leaves error as it was,
// while a failed step gives nullopt with error set.
std::optional<QString> SqliteFile::queryText(const QString& sql, QString* error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        *error = lastError(db_);
        return std::nullopt;
    }
    std::optional<QString> value;
    const int step = sqlite3_step(statement);
    if (step == SQLITE_ROW) {
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    } else if (step != SQLITE_DONE) {
        *error = lastError(db_);
    }
    sqlite3_finalize(statement);
    return value;
}

bool SqliteFile::backupTo(const QString& path, QString* error) {
    sqlite3* target = nullptr;
    // Opened with create, so a missing target file is made; the copy then replaces the target's
    // whole database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &target,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        *error = target ? lastError(target) : QStringLiteral("Cannot open ") + path;
        sqlite3_close(target);
        return false;
    }
    const bool copied = copyDatabase(target, db_, error);
    sqlite3_close(target);
    return copied;
}

bool SqliteFile::restoreFrom(const QString& path, QString* error) {
    sqlite3* source = nullptr;
    // The source is opened read-only, and its pages replace this connection's whole database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        *error = source ? lastError(source) : QStringLiteral("Cannot open ") + path;
        sqlite3_close(source);
        return false;
    }
    const bool copied = copyDatabase(db_, source, error);
    sqlite3_close(source);
    return copied;
}

}  // namespace palvex
