/*
 * Reads and writes patterns, their entries, base profiles and pattern groups with bound SQL
 * statements on the main connection. Most functions run one statement and turn a failure into
 * nullopt, an empty vector, 0 or false. StorePattern and DeletePatternGroup run several statements
 * inside one DbTransaction and reach Commit only when every step has succeeded. StorePattern
 * writes the pattern row, then deleteDroppedEntries removes the stored entries missing from the
 * new list, then storeEntry upserts each listed entry by its key. New keys for base profiles,
 * memberships and groups are drawn with NewId before the insert, so the caller gets the key back
 * without reading it from the database.
 */
#include "pattern_store.h"

#include <QSqlQuery>

#include <set>

#include "DbTransaction.h"
#include "bound_query.h"
#include "choice_word_sql.h"
#include "dbtime.h"
#include "new_id.h"
#include "variant_values.h"

namespace palvex {
namespace {

// An invalid time, which a live PatternRow holds, becomes a null QVariant, so kustutatud is
// written as NULL; a valid time is written in formatDbTime's text form.
QVariant timeOrNull(const QDateTime& time) {
    return time.isValid() ? QVariant(formatDbTime(time)) : QVariant();
}

// Narrows the 64-bit column value to the int fields of PatternRow and PatternEntry with a plain
// cast.
int asInt(const QVariant& value) {
    return static_cast<int>(valueAsInt64(value));
}

// Columns are read by position as id, group, name. GroupsOfPattern puts the membership key first,
// while GroupsAvailableToPattern selects the group key for both of the first two.
std::vector<PatternGroupRow> readGroups(QSqlQuery& query) {
    std::vector<PatternGroupRow> rows;
    while (query.next()) {
        rows.push_back({valueAsInt64(query.value(0)), valueAsInt64(query.value(1)),
                        valueAsString(query.value(2))});
    }
    return rows;
}

// An upsert keyed by profiil_patternis_id: an unknown key inserts a row, and a known key rewrites
// every column, including pattern and indeks, so a reordered list only changes indeks. The pattern
// key comes from the argument, not from the entry. Each flag is bound as 1 or 0.
bool storeEntry(const PatternEntry& entry, qint64 patternId) {
    return ExecBound(
        "store pattern entry",
        "insert into profiil_patternis (profiil_patternis_id, profiil, pattern, indeks, "
        "graafikuga, taptime, delay, interval, showfrequency, showdecrement, showstiffness, "
        "showcreepability, showrelaxation) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "on conflict (profiil_patternis_id) do update set profiil = excluded.profiil, "
        "pattern = excluded.pattern, indeks = excluded.indeks, graafikuga = excluded.graafikuga, "
        "taptime = excluded.taptime, delay = excluded.delay, interval = excluded.interval, "
        "showfrequency = excluded.showfrequency, showdecrement = excluded.showdecrement, "
        "showstiffness = excluded.showstiffness, showcreepability = excluded.showcreepability, "
        "showrelaxation = excluded.showrelaxation",
        {entry.id, entry.profile, patternId, entry.position, entry.withGraph ? 1 : 0, entry.tapTime,
         entry.delay, entry.interval, entry.showFrequency ? 1 : 0, entry.showDecrement ? 1 : 0,
         entry.showStiffness ? 1 : 0, entry.showCreepability ? 1 : 0,
         entry.showRelaxation ? 1 : 0});
}

// Deletes the stored entries of the pattern that the new list no longer holds.
bool deleteDroppedEntries(qint64 patternId, const std::vector<PatternEntry>& entries) {
    // Duplicate ids in the new list collapse into one key here.
    std::set<qint64> kept;
    for (const PatternEntry& entry : entries) {
        kept.insert(entry.id);
    }
    // All dropped keys are collected before the first delete, so the select's result is not read
    // while rows of the same table are being removed.
    QSqlQuery stored = MainConnectionQuery();
    if (!RunBound(stored, "stored entries",
                  "select profiil_patternis_id from profiil_patternis where pattern = ?",
                  {patternId})) {
        return false;
    }
    std::vector<qint64> dropped;
    while (stored.next()) {
        const qint64 id = valueAsInt64(stored.value(0));
        if (kept.count(id) == 0) {
            dropped.push_back(id);
        }
    }
    // Stops at the first failed delete; StorePattern then returns false without reaching Commit.
    for (const qint64 id : dropped) {
        if (!ExecBound("delete pattern entry",
                       "delete from profiil_patternis where profiil_patternis_id = ?", {id})) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The last column counts the pattern_protokollis rows that point to the pattern, which fills
// protocolUses in the same query. A failed query and a missing row both give nullopt.
std::optional<PatternRow> LoadPattern(qint64 id) {
    QSqlQuery query = MainConnectionQuery();
    if (!RunBound(query, "load pattern",
                  "select pattern_id, nimetus, tuletatud, kirjeldus, saab_muuta, kordsus, viide, "
                  "kustutatud, wrnexcessivenoise, wrnplasticdef, wrnprobejump, "
                  "(select count(*) from pattern_protokollis where pattern = pattern.pattern_id) "
                  "from pattern where pattern_id = ?",
                  {id}) ||
        !query.next()) {
        return std::nullopt;
    }
    PatternRow row;
    row.id = valueAsInt64(query.value(0));
    row.name = valueAsString(query.value(1));
    // A NULL tuletatud stays an invalid QVariant rather than 0, and StorePattern binds derived as
    // it is, so the NULL survives a load and store.
    row.derived = query.value(2).isNull() ? QVariant() : QVariant(valueAsInt64(query.value(2)));
    row.description = valueAsString(query.value(3));
    row.changeable = valueAsBoolean(query.value(4));
    row.tapQuantity = asInt(query.value(5));
    row.delayCode = asInt(query.value(6));
    row.deletedAt = valueAsDateTime(query.value(7));
    row.excessiveNoise = asInt(query.value(8));
    row.plasticDeformation = asInt(query.value(9));
    row.probeJump = asInt(query.value(10));
    row.protocolUses = asInt(query.value(11));
    return row;
}

// The statement does not depend on the pattern, so it is built once in a function-local static.
// The word columns come from ChoiceWordSql in the order posture, side, location, state, which the
// reads of columns 15 to 18 follow. The left join keeps an entry whose object has no matching
// tissue row. Ordering by the entry key after indeks gives entries with equal indeks a fixed
// order.
std::vector<PatternEntry> LoadPatternEntries(qint64 patternId) {
    QSqlQuery query = MainConnectionQuery();
    static const QByteArray sql =
        (QStringLiteral("select e.profiil_patternis_id, e.profiil, e.indeks, e.graafikuga, "
                        "e.taptime, e.delay, e.interval, e.showfrequency, e.showdecrement, "
                        "e.showstiffness, e.showcreepability, e.showrelaxation, l.lihas_id, "
                        "l.nimetus, m.nimetus, ") +
         ChoiceWordSql("profiil_asend", "p.asend") + QStringLiteral(", ") +
         ChoiceWordSql("profiil_kehapool", "p.kehapool") + QStringLiteral(", ") +
         ChoiceWordSql("profiil_asukoht", "p.asukoht") + QStringLiteral(", ") +
         ChoiceWordSql("profiil_seisund", "p.seisund") +
         QStringLiteral(" from profiil_patternis e join profiil p on p.profiil_id = e.profiil "
                        "join lihas l on l.lihas_id = p.lihas "
                        "left join materjaligrupp m on m.materjaligrupp_id = l.materjaligrupp "
                        "where e.pattern = ? order by e.indeks, e.profiil_patternis_id"))
            .toUtf8();
    // A failed query gives an empty list, the same as a pattern without entries.
    if (!RunBound(query, "pattern entries", sql.constData(), {patternId})) {
        return {};
    }
    std::vector<PatternEntry> entries;
    while (query.next()) {
        PatternEntry entry;
        entry.id = valueAsInt64(query.value(0));
        entry.profile = valueAsInt64(query.value(1));
        entry.position = asInt(query.value(2));
        entry.withGraph = valueAsBoolean(query.value(3));
        entry.tapTime = asInt(query.value(4));
        entry.delay = asInt(query.value(5));
        entry.interval = asInt(query.value(6));
        entry.showFrequency = valueAsBoolean(query.value(7));
        entry.showDecrement = valueAsBoolean(query.value(8));
        entry.showStiffness = valueAsBoolean(query.value(9));
        entry.showCreepability = valueAsBoolean(query.value(10));
        entry.showRelaxation = valueAsBoolean(query.value(11));
        entry.objectId = valueAsInt64(query.value(12));
        // The object and tissue names are trimmed; the four choice words are kept as read.
        entry.objectName = valueAsString(query.value(13)).trimmed();
        entry.tissue = valueAsString(query.value(14)).trimmed();
        entry.postureWord = valueAsString(query.value(15));
        entry.sideWord = valueAsString(query.value(16));
        entry.locationWord = valueAsString(query.value(17));
        entry.stateWord = valueAsString(query.value(18));
        entries.push_back(entry);
    }
    return entries;
}

bool StorePattern(const PatternRow& pattern, bool insert,
                  const std::vector<PatternEntry>& entries) {
    // The nine shared values are in column order. The insert appends pattern_id only, so
    // saab_muuta is not named there. The update appends saab_muuta and then pattern_id for its
    // where clause, so changeable is written only on update.
    const QVariantList values{pattern.name,           pattern.derived,
                              pattern.description,    pattern.tapQuantity,
                              pattern.delayCode,      timeOrNull(pattern.deletedAt),
                              pattern.excessiveNoise, pattern.plasticDeformation,
                              pattern.probeJump};
    // Nothing is written unless the transaction is active; every early return below skips Commit.
    DbTransaction transaction;
    if (!transaction.Active()) {
        return false;
    }
    // The row is found by its key: two patterns may share their creation second.
    const bool rowStored =
        insert
            ? ExecBound("insert pattern",
                        "insert into pattern (nimetus, tuletatud, kirjeldus, kordsus, viide, "
                        "kustutatud, wrnexcessivenoise, wrnplasticdef, wrnprobejump, pattern_id) "
                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        QVariantList(values) << pattern.id)
            : ExecBound(
                  "update pattern",
                  "update pattern set nimetus = ?, tuletatud = ?, kirjeldus = ?, kordsus = ?, "
                  "viide = ?, kustutatud = ?, wrnexcessivenoise = ?, wrnplasticdef = ?, "
                  "wrnprobejump = ?, saab_muuta = ? where pattern_id = ?",
                  QVariantList(values) << (pattern.changeable ? 1 : 0) << pattern.id);
    // Example: stored entries 5, 6 and 7 with a new list holding 6 and a new 8 delete 5 and 7,
    // then update 6 and insert 8. A key in the list is never deleted, because it is in the kept
    // set.
    if (!rowStored || !deleteDroppedEntries(pattern.id, entries)) {
        return false;
    }
    for (const PatternEntry& entry : entries) {
        if (!storeEntry(entry, pattern.id)) {
            return false;
        }
    }
    // The result of the whole store is that of Commit.
    return transaction.Commit();
}

// The left join keeps live patterns with no entries at a count of 0. Ties on the count go to the
// larger pattern_id. Example: patterns 10 and 12 with three entries each and 15 with one give 12.
// A failed query also gives 0.
qint64 FullestLivePattern() {
    QSqlQuery query = MainConnectionQuery();
    if (!RunBound(query, "fullest pattern",
                  "select pattern.pattern_id from pattern left join profiil_patternis e "
                  "on e.pattern = pattern.pattern_id where pattern.kustutatud is null "
                  "group by pattern.pattern_id "
                  "order by count(e.profiil_patternis_id) desc, pattern.pattern_id desc") ||
        !query.next()) {
        return 0;
    }
    return valueAsInt64(query.value(0));
}

// Counts exact name matches among rows whose kustutatud is NULL; a failed query also gives 0.
int CountLivePatternsNamed(const QString& name) {
    QSqlQuery query = MainConnectionQuery();
    if (!RunBound(query, "patterns named",
                  "select count(*) from pattern where kustutatud is null and nimetus = ?",
                  {name}) ||
        !query.next()) {
        return 0;
    }
    return asInt(query.value(0));
}

// When several profiles share all five codes, ordering by profiil_id returns the lowest key.
qint64 FindBaseProfile(qint64 objectId, int side, int state, int posture, int place) {
    QSqlQuery query = MainConnectionQuery();
    if (!RunBound(query, "find base profile",
                  "select profiil_id from profiil where lihas = ? and kehapool = ? and "
                  "seisund = ? and asend = ? and asukoht = ? order by profiil_id",
                  {objectId, side, state, posture, place}) ||
        !query.next()) {
        return 0;
    }
    return valueAsInt64(query.value(0));
}

// The key is drawn before the insert and returned only when the insert succeeded.
qint64 InsertBaseProfile(qint64 objectId, int side, int state, int posture, int place) {
    const qint64 id = NewId();
    return ExecBound("insert base profile",
                     "insert into profiil (profiil_id, lihas, kehapool, seisund, asend, asukoht) "
                     "values (?, ?, ?, ?, ?, ?)",
                     {id, objectId, side, state, posture, place})
               ? id
               : 0;
}

// Each row's id is the pattern_grupis key, which RemovePatternGroupMembership takes as it is.
std::vector<PatternGroupRow> GroupsOfPattern(qint64 patternId) {
    QSqlQuery query = MainConnectionQuery();
    return RunBound(query, "groups of pattern",
                    "select m.pattern_grupis_id, g.patternidegrupp_id, g.nimetus "
                    "from pattern_grupis m join patternidegrupp g "
                    "on g.patternidegrupp_id = m.patternidegrupp where m.pattern = ? "
                    "order by g.nimetus, m.pattern_grupis_id",
                    {patternId})
               ? readGroups(query)
               : std::vector<PatternGroupRow>{};
}

// The group key fills both id and group. The not exists clause leaves out every group that already
// holds the pattern.
std::vector<PatternGroupRow> GroupsAvailableToPattern(qint64 patternId) {
    QSqlQuery query = MainConnectionQuery();
    return RunBound(query, "groups available to pattern",
                    "select g.patternidegrupp_id, g.patternidegrupp_id, g.nimetus "
                    "from patternidegrupp g where not exists (select 1 from pattern_grupis m "
                    "where m.patternidegrupp = g.patternidegrupp_id and m.pattern = ?) "
                    "order by g.nimetus, g.patternidegrupp_id",
                    {patternId})
               ? readGroups(query)
               : std::vector<PatternGroupRow>{};
}

// Each call draws a fresh membership key from NewId.
bool AddPatternToGroup(qint64 patternId, qint64 groupId) {
    return ExecBound("add pattern to group",
                     "insert into pattern_grupis (pattern_grupis_id, patternidegrupp, pattern) "
                     "values (?, ?, ?)",
                     {NewId(), groupId, patternId});
}

// Removes one membership by its own key, not by pattern and group.
bool RemovePatternGroupMembership(qint64 membershipId) {
    return ExecBound("remove pattern from group",
                     "delete from pattern_grupis where pattern_grupis_id = ?", {membershipId});
}

// Returns the new key, or 0 when the insert failed.
qint64 InsertPatternGroup(const QString& name) {
    const qint64 id = NewId();
    return ExecBound("insert pattern group",
                     "insert into patternidegrupp (patternidegrupp_id, nimetus) values (?, ?)",
                     {id, name})
               ? id
               : 0;
}

bool RenamePatternGroup(qint64 groupId, const QString& name) {
    return ExecBound("rename pattern group",
                     "update patternidegrupp set nimetus = ? where patternidegrupp_id = ?",
                     {name, groupId});
}

// Memberships go before the group row. The && chain stops at the first failure, so Commit is
// reached only when both deletes succeeded.
bool DeletePatternGroup(qint64 groupId) {
    DbTransaction transaction;
    return transaction.Active() &&
           ExecBound("delete pattern group memberships",
                     "delete from pattern_grupis where patternidegrupp = ?", {groupId}) &&
           ExecBound("delete pattern group",
                     "delete from patternidegrupp where patternidegrupp_id = ?", {groupId}) &&
           transaction.Commit();
}

}  // namespace palvex
