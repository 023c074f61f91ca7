/*
 * Select queries that copy the whole result into memory. Open runs the statement forward-only and
 * stores the column names and every row. The QSqlQuery is then destroyed, so no result stays open
 * on the connection. Next walks the copied rows and points the fieldset at the current one.
 * position_ is -2 with no result, -1 before the first row, then the row index.
 */
#include "TMySelectQuery.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "log_message.h"

namespace palvex {

TMySelectQuery::TMySelectQuery(const QString& tableName, TMyBase* connection)
    : TMyQuery(tableName, connection, "TMySelectQuery") {}

bool TMySelectQuery::ComposeSelectByKey(const QString& keyName, qint64 id) {
    // Both names go into the statement text, so they must be identifiers. The id is bound as a
    // value.
    if (!isSqlIdentifier(tableName_) || !isSqlIdentifier(keyName)) {
        ErrorReport(QStringLiteral("A table or column name is not an identifier"),
                    QStringLiteral("Composing SELECT statement failed"));
        return false;
    }
    // This drops any earlier result. SetStatement then replaces the lines and values.
    Reset(false);
    SetStatement(QStringLiteral("SELECT * FROM ") + tableName_ + QStringLiteral(" WHERE ") +
                     keyName + QStringLiteral(" = ?"),
                 {id});
    return true;
}

bool TMySelectQuery::Open(const QString& sqlText, const QVariantList& values) {
    // A blank text reopens the statement that is already set.
    if (!sqlText.trimmed().isEmpty()) {
        SetStatement(sqlText, values);
    }
    return Open();
}

bool TMySelectQuery::Open() {
    // Rows are cleared first, so a failed open leaves no stale rows or names.
    clearRows();
    if (!Connected()) {
        LogMessage(QStringLiteral("Failed opening query as no connection is available"), mlDebug);
        return false;
    }
    if (lines_.isEmpty()) {
        LogMessage(QStringLiteral("Failed opening query as no statement is given"), mlDebug);
        return false;
    }
    QString logged = statement();
    logged.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    LogMessage(QStringLiteral("SQL read: \"") + logged + QLatin1Char('"'), mlRead);

    QSqlQuery query(database());
    // Forward-only is enough here because every row is copied into rows_.
    query.setForwardOnly(true);
    if (!prepare(query) || !query.exec()) {
        ErrorReport(query.lastError().text(), QStringLiteral("SQL Execution failed"));
        LogMessage(QStringLiteral("Failed opening query for following SQL statement: ") + logged,
                   mlDebug);
        return false;
    }
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        fields_.names_ << record.fieldName(i);
    }
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i) {
            row << query.value(i);
        }
        rows_.push_back(std::move(row));
    }
    position_ = -1;
    LogMessage(QStringLiteral("Last SQL read statement returned %1 rows").arg(rows_.size()),
               mlRead);
    return true;
}

bool TMySelectQuery::Next() {
    if (!Active() || Eof()) {
        return false;
    }
    ++position_;
    // row_ points into rows_ and stays valid until clearRows.
    fields_.row_ = &rows_[static_cast<std::size_t>(position_)];
    return true;
}

bool TMySelectQuery::Eof() const {
    // With 3 rows, Open sets position_ to -1, and Eof becomes true after the third Next (2 + 1 ==
    // 3). With 0 rows, 0 == -1 + 1, so Eof is true at once. With no result, -1 == -2 + 1 also
    // gives true.
    return RecordCount() == position_ + 1;
}

int TMySelectQuery::RecordCount() const {
    return Active() ? static_cast<int>(rows_.size()) : -1;
}

void TMySelectQuery::Close() {
    clearRows();
    Reset(true);
}

void TMySelectQuery::Reset(bool clearLines) {
    clearRows();
    TMyQuery::Reset(clearLines);
}

void TMySelectQuery::clearRows() {
    rows_.clear();
    fields_.names_.clear();
    fields_.row_ = nullptr;
    position_ = -2;
}

}  // namespace palvex
