#pragma once

#include <memory>
#include <vector>

#include "TDBObject.h"

namespace palvex {

// An owning list of persistent objects with the select query that fills it.
class TDBObjectList : public TSafeObject {
public:
    explicit TDBObjectList(const QString& tableName, TMyBase* connection = nullptr,
                           const char* className = "TDBObjectList");

    QString Caption() const override { return QStringLiteral("unknown"); }
    int Count() const { return static_cast<int>(items_.size()); }
    // The item at index, or nullptr (reported) when there is none.
    TDBObject* Item(int index) const;
    void Add(std::unique_ptr<TDBObject> item);
    // Deletes the first item with that id and drops it from the list: the new
    // count, or -1 when no item has the id.
    int RemoveById(qint64 id);
    void Clear() { items_.clear(); }

protected:
    TMySelectQuery& SelectQuery() { return select_; }

private:
    TMySelectQuery select_;
    std::vector<std::unique_ptr<TDBObject>> items_;
};

}  // namespace palvex
