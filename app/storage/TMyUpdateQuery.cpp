/*
 * Builds and runs the data-changing statements of one table. ComposeStatement turns the parameter
 * set into an INSERT or an UPDATE, and ComposeDelete into a DELETE by key; both store the text and
 * its values with SetStatement. Execute then prepares that stored statement on the connection,
 * binds the values, runs it and records the rows affected. The key parameter ties the steps
 * together: a NULL key marks an insert, ComposeStatement draws a new id into pendingId_, and
 * Execute with detectInsertId writes that id back into the key once the insert has run. Every
 * failure is passed to ErrorReport and comes back as empty text or an execute result code.
 */
#include "TMyUpdateQuery.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "TMyBase.h"
#include "log_message.h"
#include "new_id.h"

namespace palvex {

TMyUpdateQuery::TMyUpdateQuery(const QString& tableName, TMyBase* connection)
    : TMyQuery(tableName, connection, "TMyUpdateQuery") {}

// The key decides first: a NULL key value means the row does not exist yet. Only when there is no
// key parameter is the statement text tested for a leading INSERT keyword, ignoring case.
bool TMyUpdateQuery::IsInsert() const {
    if (const TMyParameter* key = params_.KeyParameter()) {
        return key->IsNull();
    }
    static const QRegularExpression insert(QStringLiteral("^\\s*INSERT\\s+"),
                                           QRegularExpression::CaseInsensitiveOption);
    return insert.match(statement()).hasMatch();
}

QString TMyUpdateQuery::ComposeStatement() {
    // Table and column names are joined into the SQL text, and only values are bound. Every name
    // must therefore pass isSqlIdentifier before any text is built.
    bool namesValid = isSqlIdentifier(tableName_);
    for (int i = 0; i < params_.Count(); ++i) {
        namesValid = namesValid && isSqlIdentifier(params_.Item(i)->Name());
    }
    if (!namesValid) {
        ErrorReport(QStringLiteral("A table or column name is not an identifier"),
                    QStringLiteral("Composing Update statement from fields failed. Statement "
                                   "reached: \"\""));
        return {};
    }
    const TMyParameter* key = params_.KeyParameter();
    QStringList names;
    QStringList placeholders;
    QVariantList values;
    QString sql;
    if (IsInsert()) {
        // The id is drawn before the insert runs, so it can be bound as the key's value. It is -1
        // when there is no key, which leaves Execute with no id to report.
        pendingId_ = key ? NewId() : -1;
        for (int i = 0; i < params_.Count(); ++i) {
            const TMyParameter* parameter = params_.Item(i);
            names << parameter->Name();
            placeholders << QStringLiteral("?");
            // Example: parameters id (a NULL key), nimi and aeg give "INSERT INTO t (id, nimi,
            // aeg) VALUES (?, ?, ?)", with pendingId_ bound in the key's slot.
            values << (parameter == key ? QVariant(pendingId_) : parameter->Value());
        }
        sql = QStringLiteral("INSERT INTO ") + tableName_ + QStringLiteral(" (") +
              names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
              placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
    } else if (!key) {
        ErrorReport(QStringLiteral("Key field not found from query object"),
                    QStringLiteral("Could not build a SQL query for data update as "
                                   "identification field is not present"));
        return {};
    } else {
        for (int i = 0; i < params_.Count(); ++i) {
            const TMyParameter* parameter = params_.Item(i);
            if (parameter != key) {
                names << parameter->Name() + QStringLiteral(" = ?");
                values << parameter->Value();
            }
        }
        // The key's value goes last, to match the single placeholder of the WHERE clause after the
        // SET list. Example: key id with nimi and aeg gives "UPDATE t SET nimi = ?, aeg = ? WHERE
        // id = ?".
        values << key->Value();
        sql = QStringLiteral("UPDATE ") + tableName_ + QStringLiteral(" SET ") +
              names.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + key->Name() +
              QStringLiteral(" = ?");
    }
    SetStatement(sql, values);
    return sql;
}

QString TMyUpdateQuery::ComposeDelete() {
    const TMyParameter* key = params_.KeyParameter();
    // A missing key and a table or key name that is not an identifier are reported alike, and no
    // statement is stored.
    if (!key || !isSqlIdentifier(tableName_) || !isSqlIdentifier(key->Name())) {
        ErrorReport(QStringLiteral("Key field not found from query object"),
                    QStringLiteral("DELETE statement construction failed"));
        return {};
    }
    const QString sql = QStringLiteral("DELETE FROM ") + tableName_ + QStringLiteral(" WHERE ") +
                        key->Name() + QStringLiteral(" = ?");
    SetStatement(sql, {key->Value()});
    return sql;
}

int TMyUpdateQuery::Execute(const QString& sqlText, const QVariantList& values,
                            bool detectInsertId) {
    // Blank text keeps the statement already stored, and the given values are then ignored as
    // well. This lets a composed statement run through this overload.
    if (!sqlText.trimmed().isEmpty()) {
        SetStatement(sqlText, values);
    }
    return Execute(detectInsertId);
}

int TMyUpdateQuery::Execute(bool detectInsertId) {
    if (!Connected()) {
        ErrorReport(QStringLiteral("No database connection"),
                    QStringLiteral("Can not execute a query if no database is connected"));
        return execNoConnection;
    }
    // With no statement set, the call is logged only at debug level and returns a result code
    // rather than reporting an error.
    if (lines_.isEmpty()) {
        LogMessage(QStringLiteral("No SQL statement to execute"), mlDebug);
        return execNoStatement;
    }
    // Line breaks are removed so that each statement takes one line in the data log.
    QString logged = statement();
    logged.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    LogMessage(QStringLiteral("SQL-data: ") + logged, mlData);

    QString error;
    QSqlQuery* query = connection_->preparedStatement(statement(), &error);
    if (!query) {
        ErrorReport(error, QStringLiteral("SQL Execution failed"));
        return execFailed;
    }
    bindValues(*query);
    const bool executed = query->exec();
    if (!executed) {
        ErrorReport(query->lastError().text(), QStringLiteral("SQL Execution failed"));
    } else {
        // Rows are counted only on success. After a failure, rowsAffected_ keeps its previous
        // value.
        rowsAffected_ = query->numRowsAffected();
    }
    // Resets the statement, so that it holds nothing of the database until its next use.
    query->finish();
    if (!executed) {
        return execFailed;
    }
    TMyParameter* key = params_.KeyParameter();
    // The id is published only when the insert ran, a key exists and ComposeStatement drew an id.
    // Clearing pendingId_ afterwards stops a second Execute from reporting the same id again.
    if (detectInsertId && key && pendingId_ != -1 && IsInsert()) {
        lastInsertedId_ = pendingId_;
        key->SetValue(lastInsertedId_);
        pendingId_ = -1;
        LogMessage(QStringLiteral("Last query affected %1 rows. Record with ID = %2 was created")
                       .arg(rowsAffected_)
                       .arg(lastInsertedId_),
                   mlData);
    } else {
        // With a key present, lastInsertedId_ keeps the id of the last detected insert.
        if (!key) {
            lastInsertedId_ = -1;
        }
        LogMessage(QStringLiteral("Last query affected %1 rows").arg(rowsAffected_), mlData);
    }
    return rowsAffected_;
}

void TMyUpdateQuery::Reset(bool clearLines) {
    TMyQuery::Reset(clearLines);
    params_.RemoveAll(true);
    rowsAffected_ = -1;
}

}  // namespace palvex
