/*
 * Opens the group choice window for one subject. Open fills a GroupChoiceStore with callbacks that
 * read and change that subject's groups, and TfGroupChoice uses them to run the window.
 */
#include "TfPersonGroups.h"

#include "person_store.h"

using namespace palvex;

namespace {

// Keeps only the id and the name of each group, in the order the query returned them.
std::vector<GroupChoiceItem> items(const std::vector<PersonGroup>& groups) {
    std::vector<GroupChoiceItem> rows;
    for (const PersonGroup& group : groups) {
        rows.push_back({group.id, group.name});
    }
    return rows;
}

}  // namespace

TfPersonGroups::TfPersonGroups(QWidget* parent)
    : TfGroupChoice(QStringLiteral("fPersonGroups"), tr("Subject groups"), parent) {}

void TfPersonGroups::Edit(qint64 personId, QWidget* parent) {
    TfPersonGroups window(parent);
    window.Open(personId);
    // The result is ignored; each change is already stored through the store callbacks when it is
    // made.
    window.exec();
}

void TfPersonGroups::Open(qint64 personId) {
    GroupChoiceStore store;
    // personId is captured by value, so the callbacks still work after Open returns.
    store.available = [personId] { return items(GroupsAvailableTo(personId)); };
    store.selected = [personId] { return items(GroupsOfPerson(personId)); };
    store.select = [personId](qint64 group) { return AddToGroup(personId, group); };
    store.unselect = [personId](qint64 group) { return RemoveFromGroup(personId, group); };
    // Inserting, renaming and deleting act on the groups themselves, not on the subject.
    store.insert = [](const QString& name) { return InsertGroup(name); };
    store.rename = [](qint64 group, const QString& name) { return RenameGroup(group, name); };
    store.remove = [](qint64 group) { return DeleteGroup(group); };
    store.failureText = tr("The subject groups could not be changed (see the data log).");
    OpenStore(std::move(store));
}
