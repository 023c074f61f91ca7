#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace palvexctl {

// Read-only look at the database file the library writes, to show what it stored.
class DatabaseReader {
public:
    explicit DatabaseReader(const std::string& path);
    ~DatabaseReader() { sqlite3_close_v2(m_db); }
    DatabaseReader(const DatabaseReader&) = delete;
    DatabaseReader& operator=(const DatabaseReader&) = delete;

    // The first row of a query without parameters, as texts (NULL as ""); none without a row.
    std::optional<std::vector<std::string>> firstRow(const std::string& sql) const;

private:
    sqlite3* m_db = nullptr;
};

}  // namespace palvexctl
