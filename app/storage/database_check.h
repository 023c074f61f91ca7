#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace palvex {

// What "db check" prints: the database version, SQLite's integrity verdict and
// the number of rows in every table.
struct DatabaseReport {
    bool opened = false;
    QString error;
    QString version;
    QString integrity;
    std::vector<std::pair<QString, long long>> rowCounts;
};

DatabaseReport CheckDatabase(const QString& path);

}  // namespace palvex
