#pragma once

#include "TMyParameterSet.h"
#include "TMyQuery.h"
#include "db_result.h"

namespace palvex {

// An INSERT, UPDATE or DELETE composed from named parameters, or any statement
// given with its values.
class TMyUpdateQuery : public TMyQuery {
public:
    explicit TMyUpdateQuery(const QString& tableName, TMyBase* connection = nullptr);

    TMyParameterSet& Params() { return params_; }
    // With a key parameter: whether its value is NULL; else whether the statement is an INSERT.
    bool IsInsert() const;

    // INSERT (NULL key: a new key from NewId is written) or UPDATE of every
    // parameter by the key; the text replaces the lines. Empty text when nothing
    // could be composed.
    QString ComposeStatement();
    // DELETE of the row named by the key parameter.
    QString ComposeDelete();

    // Runs the lines: the count of rows affected, or an ExecuteResult. After an
    // insert with detectInsertId, the new key is LastInsertedId() and the key's value.
    int Execute(bool detectInsertId = false);
    int Execute(const QString& sqlText, const QVariantList& values, bool detectInsertId = false);

    qint64 LastInsertedId() const { return lastInsertedId_; }
    int RowsAffected() const { return rowsAffected_; }

    // Clears the statement (when asked) and every parameter but the key.
    void Reset(bool clearLines) override;

private:
    TMyParameterSet params_;
    qint64 pendingId_ = -1;
    qint64 lastInsertedId_ = -1;
    int rowsAffected_ = -1;
};

}  // namespace palvex
