/*
 * Persistent objects built on a pair of queries: the select query reads a row into the object
 * through LoadFromFields, and the update query writes its parameters back. Loads go through
 * loadFirstRow, which runs RunSelect, moves to the first row and, when the update query has a key,
 * sets that key from the row so a later save updates the same row. Saves and deletes run
 * RunUpdate, which clears the update statement afterwards. Every step returns a DbResult code.
 */
#include "TDBObject.h"

namespace palvex {

// A select name that is blank, or only spaces, falls back to tableName.
TDBObject::TDBObject(const QString& tableName, const QString& selectTableName, TMyBase* connection,
                     const char* className)
    : TSafeObject(className),
      select_(selectTableName.trimmed().isEmpty() ? tableName : selectTableName, connection),
      update_(tableName, connection) {}

qint64 TDBObject::Clear() {
    id_ = -1;
    return id_;
}

int TDBObject::RunSelect() {
    if (!select_.Connected()) {
        return dbNoConnection;
    }
    if (!select_.Open()) {
        return dbFailed;
    }
    // dbNothing means the query ran but matched no row, which is different from the dbFailed code.
    return select_.RecordCount() > 0 ? dbDone : dbNothing;
}

int TDBObject::RunUpdate() {
    update_.Reset(false);
    if (!update_.Connected()) {
        return dbNoConnection;
    }
    const int rows = update_.Execute(true);
    // The lines and values are cleared after each run, so the next save or delete composes its
    // statement again.
    update_.Reset(true);
    if (rows < 0) {
        return dbFailed;
    }
    // Zero rows changed gives dbNothing. For example, an update whose key matches no row returns
    // dbNothing, not dbFailed.
    return rows == 0 ? dbNothing : dbDone;
}

int TDBObject::LoadByKey(const QString& keyName, qint64 id) {
    // Composed for every load: an earlier load must not decide which row is read.
    if (!select_.ComposeSelectByKey(keyName, id)) {
        return dbNothingToDo;
    }
    return loadFirstRow(keyName);
}

int TDBObject::LoadWithQuery(const QString& sql, const QVariantList& values,
                             const QString& keyName) {
    select_.SetStatement(sql, values);
    return loadFirstRow(keyName);
}

int TDBObject::loadFirstRow(const QString& keyName) {
    const int result = RunSelect();
    if (result != dbDone) {
        return result;
    }
    select_.Next();
    // Other parameters are dropped and only the key is kept, with its value set from the loaded
    // row. A save that follows then names this row.
    if (TMyParameter* key = update_.Params().KeyParameter(); key && !keyName.isEmpty()) {
        update_.Params().RemoveAll(true);
        key->SetValue(select_.Field(keyName).AsInt64());
    }
    LoadFromFields(select_.Fields());
    return dbDone;
}

int TDBObject::SaveStatement() {
    // Statement lines that are already there are used as they are. Only an empty update query is
    // composed here.
    if (update_.Lines().isEmpty() && update_.ComposeStatement().isEmpty()) {
        ErrorReport(QStringLiteral("No SQL statement"),
                    QStringLiteral("There is no statement to execute"));
        return dbNothingToDo;
    }
    // This is read before RunUpdate, because RunUpdate resets the update query.
    const bool inserting = update_.IsInsert();
    const int result = RunUpdate();
    if (inserting && result == dbDone) {
        SetId(update_.LastInsertedId());
    }
    return result;
}

int TDBObject::DeleteStatement() {
    if (update_.Lines().isEmpty() && update_.ComposeDelete().isEmpty()) {
        return dbNothingToDo;
    }
    const int result = RunUpdate();
    if (result == dbDone) {
        // The key becomes NULL after the row is gone, so a later save of this object inserts.
        update_.Params().KeyParameter()->SetValue(QVariant());
    }
    return result;
}

int TDBObject::Delete() {
    if (update_.TableName().isEmpty() || !update_.Params().KeyParameter()) {
        return dbNothingToDo;
    }
    return DeleteStatement();
}

}  // namespace palvex
