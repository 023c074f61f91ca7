/*
 * Wraps the SQLite C interface in owning handles that throw DatabaseError with SQLite's message
 * and, for statements, the SQL text. Database opens an existing file and runs the connection
 * script. Statement prepares, binds, steps and reads columns, resetting itself after each finished
 * run so that one prepared statement can be reused. Transaction brackets a group of writes and
 * undoes them unless committed.
 */
#include "Database.h"

#include "download/connection_sql.h"

namespace palvex {

Statement::Statement(sqlite3* db, std::string_view sql)
    : m_db(db), m_stmt(nullptr, sqlite3_finalize) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    // Owned before the check, so the statement is finalized even when the constructor throws.
    m_stmt.reset(stmt);
    if (rc != SQLITE_OK) {
        throw DatabaseError(std::string(sqlite3_errmsg(db)) + " in: " + std::string(sql));
    }
}

void Statement::check(int rc, const char* what) const {
    if (rc != SQLITE_OK) {
        throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(m_db) +
                            " in: " + sqlite3_sql(m_stmt.get()));
    }
}

void Statement::bindOne(int index, int64_t value) {
    check(sqlite3_bind_int64(m_stmt.get(), index, value), "bind");
}

void Statement::bindOne(int index, double value) {
    check(sqlite3_bind_double(m_stmt.get(), index, value), "bind");
}

void Statement::bindOne(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before the statement runs;
    // the explicit length means no terminating zero is needed.
    check(sqlite3_bind_text(m_stmt.get(), index, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT),
          "bind");
}

void Statement::bindOne(int index, std::nullptr_t) {
    check(sqlite3_bind_null(m_stmt.get(), index), "bind");
}

bool Statement::step() {
    int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        // Resetting at the end lets the statement be bound and run again; old bindings stay until
        // they are rebound.
        sqlite3_reset(m_stmt.get());
        return false;
    }
    // The message is taken before the reset, which can replace it.
    std::string message = sqlite3_errmsg(m_db);
    sqlite3_reset(m_stmt.get());
    throw DatabaseError(message + " in: " + sqlite3_sql(m_stmt.get()));
}

std::string Statement::textAt(int column) const {
    const auto* text = sqlite3_column_text(m_stmt.get(), column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(m_stmt.get(), column)))
                : std::string();
}

Database::Database(const std::string& path) : m_db(nullptr, sqlite3_close_v2) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Even a failed open can return a handle that must be closed, so it is owned first.
    m_db.reset(db);
    if (rc != SQLITE_OK) {
        throw DatabaseError("cannot open database " + path + ": " +
                            (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
    sqlite3_extended_result_codes(db, 1);
    // The script's first statement also proves that the file is a database.
    char* error = nullptr;
    if (sqlite3_exec(db, kConnectionSql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw DatabaseError("cannot use database " + path + ": " + message);
    }
}

Transaction::Transaction(Database& db) : m_db(db) {
    // IMMEDIATE takes the write lock at once, so a busy database waits or fails here rather than
    // at a later write.
    m_db.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!m_done) {
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit() {
    m_db.execute("COMMIT");
    m_done = true;
}

}  // namespace palvex
