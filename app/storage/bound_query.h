#pragma once

#include <QSqlQuery>
#include <QVariantList>

namespace palvex {

// Prepares the statement on the query, binds the values in order and runs it;
// a failure is logged under `name` with the driver's text.
bool RunBound(QSqlQuery& query, const char* name, const char* sql, const QVariantList& values = {});

// A query on the program's connection (PalvexDBConn; none when it is not set).
QSqlQuery MainConnectionQuery();
// Runs one statement with its values bound on the program's connection.
bool ExecBound(const char* name, const char* sql, const QVariantList& values = {});

}  // namespace palvex
