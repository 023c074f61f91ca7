#pragma once

#include "TMySelectQuery.h"
#include "TMyUpdateQuery.h"
#include "TSafeObject.h"
#include "db_result.h"

namespace palvex {

// Base of the persistent objects: a row of one table, loaded through its select
// query and saved through its update query. Operations return a DbResult.
class TDBObject : public TSafeObject {
public:
    // The select query reads selectTableName when given, else tableName.
    TDBObject(const QString& tableName, const QString& selectTableName = {},
              TMyBase* connection = nullptr, const char* className = "TDBObject");

    virtual void LoadFromFields(const TMyFieldset& fields) = 0;
    virtual void SetId(qint64 id) { id_ = id; }
    virtual qint64 GetId() const { return id_; }
    virtual int Load(qint64 id) = 0;
    virtual int Save() = 0;
    // Deletes the row named by the update query's key parameter.
    virtual int Delete();
    // Forgets the row: the id becomes -1.
    virtual qint64 Clear();

protected:
    int RunSelect();
    int RunUpdate();
    // Loads the row whose keyName column equals id.
    int LoadByKey(const QString& keyName, qint64 id);
    // Loads the first row of a prepared statement (values bound in order).
    int LoadWithQuery(const QString& sql, const QVariantList& values, const QString& keyName);
    // Saves the update query's parameters: an insert takes the new key as the id.
    int SaveStatement();
    int DeleteStatement();

    TMySelectQuery& SelectQuery() { return select_; }
    TMyUpdateQuery& UpdateQuery() { return update_; }

private:
    int loadFirstRow(const QString& keyName);

    qint64 id_ = -1;
    TMySelectQuery select_;
    TMyUpdateQuery update_;
};

}  // namespace palvex
