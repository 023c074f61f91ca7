/*
 * Base statements: a table name, the connection, statement lines and positional values. prepare
 * joins the lines with newlines, prepares them on the connection and binds the values to the "?"
 * placeholders in order. isSqlIdentifier guards the names that subclasses write into statement
 * text.
 */
#include "TMyQuery.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include "TMyBase.h"
#include "variant_values.h"

namespace palvex {

// Only ASCII letters, digits and '_' pass, and the name must not start with a digit. "item_2"
// passes, while "2item", "a-b" and "" fail.
bool isSqlIdentifier(const QString& name) {
    // Checked for every column of every statement, so by hand rather than by a regular expression.
    const auto letter = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
    };
    if (name.isEmpty() || !letter(name.front())) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [&](QChar c) {
        return letter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
}

TMyQuery::TMyQuery(const QString& tableName, TMyBase* connection, const char* className)
    : TSafeObject(className),
      connection_(connection ? connection : PalvexDBConn),
      tableName_(tableName.trimmed()) {
    // Construction still completes. Without a connection, Connected() returns false and database()
    // is invalid.
    if (!connection_) {
        ErrorReport(QStringLiteral("Global variable \"PalvexDBConn\" is not initialized"),
                    QStringLiteral("TMyQuery construction failed"));
    } else if (!connection_->Connected()) {
        ErrorReport(QStringLiteral("Global variable \"PalvexDBConn\" is not connected to database"),
                    QStringLiteral("TMyQuery construction failed"));
    }
}

void TMyQuery::Reset(bool clearLines) {
    // Reset(false) does nothing at this level.
    if (clearLines) {
        lines_.clear();
        values_.clear();
    }
}

void TMyQuery::SetStatement(const QString& sql, const QVariantList& values) {
    // A blank text leaves no lines, which Open treats as "no statement".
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
    bindValues(query);
    return true;
}

void TMyQuery::bindValues(QSqlQuery& query) const {
    for (qsizetype i = 0; i < values_.size(); ++i) {
        // The values are bound by position: the first value goes to the first "?".
        query.bindValue(static_cast<int>(i), toBindValue(values_[i]));
    }
}

}  // namespace palvex
