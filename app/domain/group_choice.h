#pragma once

#include <QString>

#include <functional>
#include <vector>

// How a group window reads and changes the groups of one subject or pattern:
// the window shows the lists and calls these; each change is stored at once.
namespace palvex {

struct GroupChoiceItem {
    qint64 id = 0;
    QString name;
};

struct GroupChoiceStore {
    // The groups the item is not in (id: the group's key), by name.
    std::function<std::vector<GroupChoiceItem>()> available;
    // The item's groups (id: what `unselect` takes), by name.
    std::function<std::vector<GroupChoiceItem>()> selected;
    std::function<bool(qint64 group)> select;
    std::function<bool(qint64 selectedId)> unselect;
    // A new group's key, 0 on failure.
    std::function<qint64(const QString& name)> insert;
    std::function<bool(qint64 group, const QString& name)> rename;
    // Deletes the group with every membership.
    std::function<bool(qint64 group)> remove;
    // Shown when a change failed.
    QString failureText;
};

}  // namespace palvex
