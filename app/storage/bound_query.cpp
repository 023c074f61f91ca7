/*
 * Runs one-off statements with positional bound values, either on a given query or on a fresh
 * query of the main connection, and logs each failure.
 */
#include "bound_query.h"

#include <QSqlError>

#include "TMyBase.h"
#include "log_message.h"

namespace palvex {

bool RunBound(QSqlQuery& query, const char* name, const char* sql, const QVariantList& values) {
    // A failed prepare skips binding and running, and falls through to the same log line as a
    // failed exec.
    if (query.prepare(QString::fromUtf8(sql))) {
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        if (query.exec()) {
            return true;
        }
    }
    LogMessage(QString::fromUtf8(name) + QStringLiteral(": ") + query.lastError().text(), mlDebug);
    return false;
}

QSqlQuery MainConnectionQuery() {
    // Without PalvexDBConn the query gets a default QSqlDatabase that is not valid, so the later
    // prepare fails and is logged.
    return QSqlQuery(PalvexDBConn ? PalvexDBConn->database() : QSqlDatabase());
}

bool ExecBound(const char* name, const char* sql, const QVariantList& values) {
    QSqlQuery query = MainConnectionQuery();
    return RunBound(query, name, sql, values);
}

}  // namespace palvex
