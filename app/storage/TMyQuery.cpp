#include "TMyQuery.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "TMyBase.h"
#include "variant_values.h"

namespace palvex {

bool isSqlIdentifier(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

TMyQuery::TMyQuery(const QString& tableName, TMyBase* connection, const char* className)
    : TSafeObject(className),
      connection_(connection ? connection : PalvexDBConn),
      tableName_(tableName.trimmed()) {
    if (!connection_) {
        ErrorReport(QStringLiteral("Global variable \"PalvexDBConn\" is not initialized"),
                    QStringLiteral("TMyQuery construction failed"));
    } else if (!connection_->Connected()) {
        ErrorReport(QStringLiteral("Global variable \"PalvexDBConn\" is not connected to database"),
                    QStringLiteral("TMyQuery construction failed"));
    }
}

void TMyQuery::Reset(bool clearLines) {
    if (clearLines) {
        lines_.clear();
        values_.clear();
    }
}

void TMyQuery::SetStatement(const QString& sql, const QVariantList& values) {
    lines_ = sql.trimmed().isEmpty() ? QStringList() : QStringList{sql.trimmed()};
    values_ = values;
}

bool TMyQuery::Connected() const {
    return connection_ && connection_->Connected();
}

QSqlDatabase TMyQuery::database() const {
    return connection_ ? connection_->database() : QSqlDatabase();
}

bool TMyQuery::prepare(QSqlQuery& query) const {
    if (!query.prepare(statement())) {
        ErrorReport(query.lastError().text(), QStringLiteral("SQL Execution failed"));
        return false;
    }
    for (const QVariant& value : values_) {
        query.addBindValue(toBindValue(value));
    }
    return true;
}

}  // namespace palvex
