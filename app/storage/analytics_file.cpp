/*
 * Derives the export workbook's path from the database path, and reads or stores that path in the
 * valik row whose liik is 'analytics_file'.
 */
#include "analytics_file.h"

#include <QDir>
#include <QFileInfo>

#include "TMySelectQuery.h"
#include "TMyUpdateQuery.h"
#include "new_id.h"

namespace palvex {

QString WorkbookPathFor(const QString& databasePath) {
    const QFileInfo database(databasePath.trimmed());
    // completeBaseName drops only the last suffix. For example, "/data/x.v2.sdf" gives
    // "/data/x.v2.xlsx".
    return QDir(database.path()).filePath(database.completeBaseName() + QStringLiteral(".xlsx"));
}

QString ReadAnalyticsFile() {
    TMySelectQuery query(QStringLiteral("valik"));
    if (query.Open(QStringLiteral("select sisemine_vaartus from valik where liik = ?"),
                   {QStringLiteral("analytics_file")}) &&
        query.Next()) {
        // Only the first matching row is read.
        return query.Field(QStringLiteral("sisemine_vaartus")).AsString();
    }
    return {};
}

bool StoreAnalyticsFile(const QString& path) {
    TMyUpdateQuery update(QStringLiteral("valik"));
    const int changed =
        update.Execute(QStringLiteral("update valik set sisemine_vaartus = ? where liik = ?"),
                       {path, QStringLiteral("analytics_file")});
    // Zero rows changed means the row does not exist yet, so the insert follows. A negative value
    // is an execute result code from a failure; it returns false without trying the insert.
    if (changed != 0) {
        return changed > 0;
    }
    return update.Execute(QStringLiteral("insert into valik (id, liik, sisemine_vaartus) "
                                         "values (?, ?, ?)"),
                          {NewId(), QStringLiteral("analytics_file"), path}) > 0;
}

}  // namespace palvex
