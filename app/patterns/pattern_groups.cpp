/*
 * Builds the set of callbacks the group-choice window uses for one pattern, each lambda forwarding
 * to a pattern-store call, and joins the pattern's group names into one line of text. The two list
 * callbacks read the store again on every call, so each refresh sees the current rows.
 */
#include "pattern_groups.h"

#include <QObject>
#include <QStringList>

#include "pattern_store.h"

namespace palvex {
namespace {

std::vector<GroupChoiceItem> items(const std::vector<PatternGroupRow>& rows) {
    std::vector<GroupChoiceItem> result;
    for (const PatternGroupRow& row : rows) {
        result.push_back({row.id, row.name});
    }
    return result;
}

}  // namespace

GroupChoiceStore PatternGroupChoice(qint64 patternId) {
    GroupChoiceStore store;
    store.available = [patternId] { return items(GroupsAvailableToPattern(patternId)); };
    store.selected = [patternId] { return items(GroupsOfPattern(patternId)); };
    store.select = [patternId](qint64 group) { return AddPatternToGroup(patternId, group); };
    // Takes the membership key rather than a group key, so this lambda needs no pattern id.
    store.unselect = [](qint64 membership) { return RemovePatternGroupMembership(membership); };
    store.insert = [](const QString& name) { return InsertPatternGroup(name); };
    store.rename = [](qint64 group, const QString& name) {
        return RenamePatternGroup(group, name);
    };
    store.remove = [](qint64 group) { return DeletePatternGroup(group); };
    // Shown by the window when one of the store calls reports failure.
    store.failureText = QObject::tr("The pattern groups could not be changed (see the data log).");
    return store;
}

QString PatternGroupsText(qint64 patternId) {
    QStringList names;
    for (const PatternGroupRow& row : GroupsOfPattern(patternId)) {
        names << row.name;
    }
    // A pattern in no group gives an empty string.
    return names.join(QStringLiteral("; "));
}

}  // namespace palvex
