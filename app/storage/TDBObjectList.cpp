/*
 * An owning list of persistent objects, each held by unique_ptr. Item checks the index range, and
 * RemoveById deletes the row and drops the object.
 */
#include "TDBObjectList.h"

#include <algorithm>

namespace palvex {

TDBObjectList::TDBObjectList(const QString& tableName, TMyBase* connection, const char* className)
    : TSafeObject(className), select_(tableName, connection) {}

TDBObject* TDBObjectList::Item(int index) const {
    if (index < 0 || index >= Count()) {
        ErrorReport(QStringLiteral("Index out of range"),
                    QStringLiteral("Reading item %1 failed").arg(index));
        return nullptr;
    }
    return items_[static_cast<std::size_t>(index)].get();
}

void TDBObjectList::Add(std::unique_ptr<TDBObject> item) {
    items_.push_back(std::move(item));
}

int TDBObjectList::RemoveById(qint64 id) {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [id](const auto& item) { return item->GetId() == id; });
    if (found == items_.end()) {
        return -1;
    }
    (*found)->Delete();
    items_.erase(found);
    return Count();
}

}  // namespace palvex
