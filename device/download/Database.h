#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace palvex {

// A failure of the database: its file cannot be opened, or a statement fails.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A prepared statement. Values are only ever bound, never spliced into SQL text.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);

    // Binds the arguments to the parameters 1, 2, ... in order.
    template <class... Values>
    Statement& bind(const Values&... values) {
        int index = 0;
        (bindOne(++index, values), ...);
        return *this;
    }

    // Runs one step: true while a row is there to read.
    bool step();
    // Runs a statement that returns no rows.
    void run() {
        while (step()) {
        }
    }

    int64_t int64At(int column) const { return sqlite3_column_int64(m_stmt.get(), column); }
    int32_t intAt(int column) const { return sqlite3_column_int(m_stmt.get(), column); }
    double doubleAt(int column) const { return sqlite3_column_double(m_stmt.get(), column); }
    std::string textAt(int column) const;
    bool isNullAt(int column) const {
        return sqlite3_column_type(m_stmt.get(), column) == SQLITE_NULL;
    }

private:
    void bindOne(int index, int64_t value);
    void bindOne(int index, int value) { bindOne(index, static_cast<int64_t>(value)); }
    void bindOne(int index, uint64_t value) { bindOne(index, static_cast<int64_t>(value)); }
    void bindOne(int index, double value);
    void bindOne(int index, std::string_view value);
    void bindOne(int index, const std::string& value) { bindOne(index, std::string_view(value)); }
    void bindOne(int index, const char* value) { bindOne(index, std::string_view(value)); }
    void bindOne(int index, std::nullptr_t);
    template <class T>
    void bindOne(int index, const std::optional<T>& value) {
        if (value) {
            bindOne(index, *value);
        } else {
            bindOne(index, nullptr);
        }
    }
    void check(int rc, const char* what) const;

    sqlite3* m_db;
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> m_stmt;
};

class Transaction;

// The library's connection to the program's database file. Opening never creates a missing
// file; every connection has foreign keys on, the WAL journal and a busy time-out so that
// it waits for the program's own connection instead of failing.
class Database {
public:
    // Throws DatabaseError when the file is missing or is not a database.
    explicit Database(const std::string& path);

    Statement prepare(std::string_view sql) { return Statement(m_db.get(), sql); }

    // Runs one statement with bound values.
    template <class... Values>
    void execute(std::string_view sql, const Values&... values) {
        prepare(sql).bind(values...).run();
    }

    // The first column of the first row, or none when there is no row.
    template <class... Values>
    std::optional<int64_t> queryInt64(std::string_view sql, const Values&... values) {
        Statement statement = prepare(sql);
        statement.bind(values...);
        if (!statement.step()) {
            return std::nullopt;
        }
        return statement.int64At(0);
    }

    sqlite3* handle() const { return m_db.get(); }

private:
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> m_db;
};

// Rolls back on destruction unless commit() ran, so that a failure in the middle of a
// measurement leaves nothing of it behind.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

}  // namespace palvex
