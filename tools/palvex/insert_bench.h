#pragma once

#include <QString>
#include <QTextStream>

namespace palvex {

// Inserts the same rows into two new databases in FOLDER, once through the
// query layer in one transaction and once by the sqlite3 shell from a SQL file,
// and prints the rows per second of each.
bool runInsertBench(const QString& folder, int rows, QTextStream& out);

}  // namespace palvex
