/*
 * Keeps one protocol under construction: its key, place and operator, plus the ordered subject and
 * pattern entry lists held in the store. The header row is written lazily, and writeRow draws a
 * new id when the key is zero. In Settings memory, writeRow also mirrors the key, place and
 * operator into settings so the constructor can resume them. Each list edit reads the stored
 * entries, changes the vector in memory and stores the whole list back. Free helpers sort rows by
 * a chosen list order, map that order to and from setting text, and build the pattern names shown
 * in lists.
 */
#include "ProtocolBuilder.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <algorithm>
#include <climits>

#include "log_message.h"
#include "new_id.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

const char* kMaxSubjectsText = "Maximum %s subjects allowed to upload.";
const char* kMaxPatternsText = "Maximum %s patterns allowed to upload.";

// Translates first and then swaps %s for the number, so the marker has to survive translation; a
// limit of 50 gives "Maximum 50 patterns allowed to upload."
void tellLimit(const char* text, int limit) {
    LogMessage(QObject::tr(text).replace(QStringLiteral("%s"), QString::number(limit)), mlApp,
               mmInf);
}

// Only the text 1, after trimming, counts as on; empty or any other value is off.
bool setting(const char* key) {
    return ReadSetting(QString::fromLatin1(key)).trimmed() == QLatin1String("1");
}

// Both sides are lowercased before the locale comparison, so "abc" and "ABC" compare equal. The
// result is negative, zero or positive.
int compareText(const QString& a, const QString& b) {
    return QString::localeAwareCompare(a.toLower(), b.toLower());
}

// Sorts by name (then key) or key, either way; Custom by the custom position.
template <class Row, class NameLess, class Key, class Position>
void sortRows(std::vector<Row>& rows, ListOrder order, NameLess nameLess, Key key,
              Position position) {
    // Query keeps the fetched order. Every other branch uses stable_sort, so rows that tie keep
    // their fetched order.
    switch (order) {
        case ListOrder::Query:
            return;
        case ListOrder::AtoZ:
            std::stable_sort(rows.begin(), rows.end(), nameLess);
            return;
        case ListOrder::ZtoA:
            // Z->A swaps the arguments of nameLess rather than negating it, which keeps a strict
            // ordering for the sort.
            std::stable_sort(rows.begin(), rows.end(),
                             [&](const Row& a, const Row& b) { return nameLess(b, a); });
            return;
        case ListOrder::CreationDate:
            // Ascending by the key the caller passes; here that is the person id or the pattern
            // id.
            std::stable_sort(rows.begin(), rows.end(),
                             [&](const Row& a, const Row& b) { return key(a) < key(b); });
            return;
        case ListOrder::CreationDateDesc:
            std::stable_sort(rows.begin(), rows.end(),
                             [&](const Row& a, const Row& b) { return key(a) > key(b); });
            return;
        case ListOrder::Custom:
            // Rows without a position come last, as in the query.
            std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
                // A position of zero or below maps to INT_MAX. For example, positions 2, 0, 1 sort
                // as 1, 2, then the row with 0.
                const int pa = position(a) > 0 ? position(a) : INT_MAX;
                const int pb = position(b) > 0 ? position(b) : INT_MAX;
                return pa < pb;
            });
            return;
    }
}

}  // namespace

// Surrounding spaces are ignored, and unknown or empty text falls back to Query.
ListOrder ListOrderFromSetting(const QString& text) {
    const QString value = text.trimmed();
    if (value == QLatin1String("A->Z")) {
        return ListOrder::AtoZ;
    }
    if (value == QLatin1String("Z->A")) {
        return ListOrder::ZtoA;
    }
    if (value == QLatin1String("CreationDate")) {
        return ListOrder::CreationDate;
    }
    if (value == QLatin1String("CreationDateDesc")) {
        return ListOrder::CreationDateDesc;
    }
    if (value == QLatin1String("Custom")) {
        return ListOrder::Custom;
    }
    return ListOrder::Query;
}

// Custom and Query both write "Custom", so a Query order read back from this text becomes Custom.
QString ListOrderSetting(ListOrder order) {
    switch (order) {
        case ListOrder::AtoZ:
            return QStringLiteral("A->Z");
        case ListOrder::ZtoA:
            return QStringLiteral("Z->A");
        case ListOrder::CreationDate:
            return QStringLiteral("CreationDate");
        case ListOrder::CreationDateDesc:
            return QStringLiteral("CreationDateDesc");
        case ListOrder::Custom:
        case ListOrder::Query:
            break;
    }
    return QStringLiteral("Custom");
}

void SortSubjects(std::vector<ProtocolSubjectRow>& rows, ListOrder order) {
    sortRows(
        rows, order,
        [](const ProtocolSubjectRow& a, const ProtocolSubjectRow& b) {
            // Equal names fall back to the person id, so the order is total; Z->A reverses this
            // tie too.
            const int byName = compareText(a.FullName(), b.FullName());
            return byName != 0 ? byName < 0 : a.personId < b.personId;
        },
        [](const ProtocolSubjectRow& row) { return row.personId; },
        [](const ProtocolSubjectRow& row) { return row.customPosition; });
}

void SortPatterns(std::vector<ProtocolPatternRow>& rows, ListOrder order) {
    sortRows(
        rows, order,
        [](const ProtocolPatternRow& a, const ProtocolPatternRow& b) {
            // Equal names fall back to the pattern id, as for subjects.
            const int byName = compareText(a.name, b.name);
            return byName != 0 ? byName < 0 : a.patternId < b.patternId;
        },
        [](const ProtocolPatternRow& row) { return row.patternId; },
        [](const ProtocolPatternRow& row) { return row.customPosition; });
}

// Appends '*' for any non-zero multiplicity and a suffix for rows that can't be changed. For
// example, "Leg" with multiplicity 2, not changeable and in a protocol becomes "Leg* (closed)".
QString PatternDisplayName(const ProtocolPatternRow& row, bool inProtocol) {
    QString name = row.name;
    if (row.multiplicity != 0) {
        name += QLatin1Char('*');
    }
    if (!row.changeable) {
        name += inProtocol ? QStringLiteral(" (closed)") : QStringLiteral(" (default)");
    }
    return name;
}

// Only Settings memory resumes the last unfinished key, place and operator; a missing or
// non-numeric key reads as zero.
ProtocolBuilder::ProtocolBuilder(Memory memory) : memory_(memory) {
    if (memory_ == Memory::Settings) {
        key_ = ReadSetting(keys::uitweaks::LastUnfinishedProtocol).trimmed().toLongLong();
        place_ = ReadSetting(keys::uitweaks::LastUsedLocation);
        operator_ = ReadSetting(keys::uitweaks::LastUsedOperator);
    }
}

// Each change of place or operator writes the header at once, creating the protocol row if there
// is none yet.
bool ProtocolBuilder::ChoosePlace(const QString& place) {
    place_ = place;
    return writeRow(false);
}

bool ProtocolBuilder::ChooseOperator(const QString& name) {
    operator_ = name;
    return writeRow(false);
}

std::vector<ProtocolSubjectRow> ProtocolBuilder::Subjects() const {
    // With no key yet, both lists are empty without asking the store.
    return key_ != 0 ? SubjectsOfProtocol(key_) : std::vector<ProtocolSubjectRow>{};
}

std::vector<ProtocolPatternRow> ProtocolBuilder::Patterns() const {
    return key_ != 0 ? PatternsOfProtocol(key_) : std::vector<ProtocolPatternRow>{};
}

// The key is kept only after the header write succeeds, so a failed first write leaves the key at
// zero and the next write draws another id. Settings are updated only on success.
bool ProtocolBuilder::writeRow(bool touchCreated) {
    const qint64 key = key_ != 0 ? key_ : NewId();
    if (!WriteProtocolHeader(key, place_, operator_, touchCreated)) {
        return false;
    }
    key_ = key;
    if (memory_ == Memory::Settings) {
        WriteSetting(keys::uitweaks::LastUnfinishedProtocol, QString::number(key_));
        WriteSetting(keys::uitweaks::LastUsedLocation, place_);
        WriteSetting(keys::uitweaks::LastUsedOperator, operator_);
    }
    return true;
}

// Subject entries refer to the properties row and pattern entries to the pattern itself; the first
// field is the entry's own id.
std::vector<ProtocolEntry> ProtocolBuilder::entries(ProtocolList list) const {
    std::vector<ProtocolEntry> found;
    if (list == ProtocolList::Subjects) {
        for (const ProtocolSubjectRow& row : Subjects()) {
            found.push_back({row.entryId, row.propertiesId});
        }
    } else {
        for (const ProtocolPatternRow& row : Patterns()) {
            found.push_back({row.entryId, row.patternId});
        }
    }
    return found;
}

bool ProtocolBuilder::insertEntries(ProtocolList list, std::vector<ProtocolEntry> current,
                                    const std::vector<ProtocolEntry>& added, int afterRow) {
    // An afterRow of -1 or past the end appends. Otherwise the additions go right after that row,
    // so afterRow 0 on three entries puts them second.
    const auto at = afterRow >= 0 && afterRow < static_cast<int>(current.size())
                        ? current.begin() + afterRow + 1
                        : current.end();
    current.insert(at, added.begin(), added.end());
    // Existing entries keep their ids, and added ones carry id 0.
    return StoreProtocolEntries(list, key_, current);
}

bool ProtocolBuilder::AddSubject(qint64 personId, int afterRow) {
    return addSubjectsAt({personId}, afterRow);
}

bool ProtocolBuilder::AddSubjects(const std::vector<qint64>& personIds) {
    return addSubjectsAt(personIds, -1);
}

std::optional<std::vector<ProtocolEntry>> ProtocolBuilder::checkedAdditions(
    ProtocolList list, const std::vector<qint64>& keys) const {
    // An empty request counts as failure, so adding nothing returns false.
    if (keys.empty()) {
        return std::nullopt;
    }
    const bool subjects = list == ProtocolList::Subjects;
    const int limit = subjects ? kMaxSubjects : kMaxPatterns;
    // The limit counts current plus requested entries; with 48 stored, 3 requested and a limit of
    // 50, the whole batch is refused.
    if (entries(list).size() + keys.size() > static_cast<std::size_t>(limit)) {
        tellLimit(subjects ? kMaxSubjectsText : kMaxPatternsText, limit);
        return std::nullopt;
    }
    // What each key that may still be added would refer to.
    QHash<qint64, qint64> references;
    if (subjects) {
        // Only rows outside the protocol are candidates, so a key already in the list fails the
        // check below.
        for (const ProtocolSubjectRow& row : SubjectsOutsideProtocol(key_, 0)) {
            references.insert(row.personId, row.propertiesId);
        }
    } else {
        for (const ProtocolPatternRow& row : PatternsOutsideProtocol(key_, 0)) {
            references.insert(row.patternId, row.patternId);
        }
    }
    std::vector<ProtocolEntry> added;
    QSet<qint64> seen;
    for (const qint64 key : keys) {
        // A key not on offer, or given twice, rejects the whole batch. Nothing is stored, and only
        // that first bad key is logged.
        if (!references.contains(key) || seen.contains(key)) {
            const char* text = subjects ? "The subject %1 can not be added to the measuring set."
                                        : "The pattern %1 can not be added to the measuring set.";
            LogMessage(QObject::tr(text).arg(key), mlApp, mmInf);
            return std::nullopt;
        }
        seen.insert(key);
        added.push_back({0, references.value(key)});
    }
    return added;
}

bool ProtocolBuilder::addSubjectsAt(const std::vector<qint64>& personIds, int afterRow) {
    const auto added = checkedAdditions(ProtocolList::Subjects, personIds);
    // writeRow runs before the entries are read and stored, so a new protocol has a key to store
    // under. Subjects refresh the header's creation stamp and patterns do not.
    return added && writeRow(true) &&
           insertEntries(ProtocolList::Subjects, entries(ProtocolList::Subjects), *added, afterRow);
}

bool ProtocolBuilder::AddPattern(qint64 patternId, int afterRow) {
    return addPatternsAt({patternId}, afterRow);
}

bool ProtocolBuilder::AddPatterns(const std::vector<qint64>& patternIds) {
    return addPatternsAt(patternIds, -1);
}

bool ProtocolBuilder::addPatternsAt(const std::vector<qint64>& patternIds, int afterRow) {
    const auto added = checkedAdditions(ProtocolList::Patterns, patternIds);
    if (!added || !writeRow(false) ||
        !insertEntries(ProtocolList::Patterns, entries(ProtocolList::Patterns), *added, afterRow)) {
        return false;
    }
    // Show flags come from the meter settings and are applied to the requested patterns only after
    // their entries are stored.
    ShowFlags flags;
    flags.frequency = setting(keys::meter::ShowFrequency);
    flags.decrement = setting(keys::meter::ShowDecrement);
    flags.stiffness = setting(keys::meter::ShowStiffness);
    flags.creepability = setting(keys::meter::ShowCreepability);
    flags.relaxation = setting(keys::meter::ShowRelaxation);
    bool applied = true;
    for (const qint64 patternId : patternIds) {
        // Each pattern is still tried after a failure. The result is false if any one failed, even
        // though the entries stay stored.
        applied = ApplyShowFlags(patternId, flags) && applied;
    }
    return applied;
}

bool ProtocolBuilder::remove(ProtocolList list, int row) {
    std::vector<ProtocolEntry> current = entries(list);
    // Out-of-range rows fail without touching the store.
    if (row < 0 || row >= static_cast<int>(current.size())) {
        return false;
    }
    current.erase(current.begin() + row);
    return StoreProtocolEntries(list, key_, current);
}

bool ProtocolBuilder::move(ProtocolList list, int row, int step) {
    std::vector<ProtocolEntry> current = entries(list);
    // step is the offset to the swap partner; row 2 with step -1 swaps rows 2 and 1, and a move
    // past either end fails.
    const int other = row + step;
    const int count = static_cast<int>(current.size());
    if (row < 0 || row >= count || other < 0 || other >= count) {
        return false;
    }
    std::swap(current[static_cast<std::size_t>(row)], current[static_cast<std::size_t>(other)]);
    return StoreProtocolEntries(list, key_, current);
}

bool ProtocolBuilder::RemoveSubject(int row) {
    return remove(ProtocolList::Subjects, row);
}

bool ProtocolBuilder::RemoveAllSubjects() {
    // With no protocol there is nothing to clear, which counts as success.
    return key_ == 0 || StoreProtocolEntries(ProtocolList::Subjects, key_, {});
}

bool ProtocolBuilder::MoveSubject(int row, int step) {
    return move(ProtocolList::Subjects, row, step);
}

bool ProtocolBuilder::RemovePattern(int row) {
    return remove(ProtocolList::Patterns, row);
}

bool ProtocolBuilder::RemoveAllPatterns() {
    return key_ == 0 || StoreProtocolEntries(ProtocolList::Patterns, key_, {});
}

bool ProtocolBuilder::MovePattern(int row, int step) {
    return move(ProtocolList::Patterns, row, step);
}

// Forgets the protocol in memory only, leaving its stored rows as they are. In Settings memory the
// remembered key is blanked, while place and operator stay.
void ProtocolBuilder::Clear() {
    key_ = 0;
    if (memory_ == Memory::Settings) {
        WriteSetting(keys::uitweaks::LastUnfinishedProtocol, QString());
    }
}

// Like writeRow, draws an id when needed and keeps it only on success. Unlike writeRow, it sends
// trimmed place and operator and leaves settings alone.
bool ProtocolBuilder::NameForUpload() {
    const qint64 key = key_ != 0 ? key_ : NewId();
    if (!NameProtocolForUpload(key, place_.trimmed(), operator_.trimmed())) {
        return false;
    }
    key_ = key;
    return true;
}

bool ProtocolBuilder::MarkUploaded() {
    // Fails when no protocol exists yet.
    return key_ != 0 && MarkProtocolUploaded(key_);
}

}  // namespace palvex
