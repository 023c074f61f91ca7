/*
 * Builds a fresh SQLite database for one test by running the program's new-database SQL script
 * into palvex.sdf inside a private temporary folder, which the destructor deletes together with
 * its contents.
 */
#include "TestDatabase.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace palvex::test {

TestDatabase::TestDatabase() {
    char folder[] = "/tmp/palvex-db-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_folder = folder;
    m_path = m_folder + "/palvex.sdf";

    std::ifstream script(PALVEX_NEW_DATABASE_SQL);
    std::stringstream sql;
    sql << script.rdbuf();
    sqlite3* db = nullptr;
    sqlite3_open(m_path.c_str(), &db);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &error);
    // The error text is copied before sqlite3_free releases it, and the handle is closed before
    // the check, so a failed script still closes it.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        throw std::runtime_error("cannot make the test database: " + message);
    }
}

TestDatabase::~TestDatabase() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

}  // namespace palvex::test
