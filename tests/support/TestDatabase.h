#pragma once

#include <string>

namespace palvex::test {

// A new database file at the current schema version in its own temporary folder, made from
// the program's schema scripts; removed with the object.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& path() const { return m_path; }
    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
    std::string m_path;
};

}  // namespace palvex::test
