/*
 * Opens the database read-only and runs single queries, each returning at most its first row as
 * texts. The busy timeout of 5000 ms makes a read wait while another connection holds a lock,
 * instead of failing at once.
 */
#include "DatabaseReader.h"

#include "CommandLine.h"

namespace palvexctl {

DatabaseReader::DatabaseReader(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        throw UsageError("cannot read the database " + path);
    }
    sqlite3_busy_timeout(m_db, 5000);
}

std::optional<std::vector<std::string>> DatabaseReader::firstRow(const std::string& sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        throw UsageError(std::string("database query failed: ") + sqlite3_errmsg(m_db));
    }
    std::optional<std::vector<std::string>> row;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        row.emplace();
        // Every column is read as text, so numbers arrive as decimal strings and NULL as "". Rows
        // after the first are never stepped to.
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto* text = sqlite3_column_text(stmt, i);
            row->push_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(stmt);
    return row;
}

}  // namespace palvexctl
