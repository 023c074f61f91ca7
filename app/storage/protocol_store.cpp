/*
 * Reads and writes the rows that protocol preparation works on: the source lists of subjects and
 * patterns not yet in a protocol, the protocol's own child lists, group and lookup lists, the
 * protocol row itself, and the marks of deleted subjects and patterns. Each list read joins a
 * shared column prefix (subjectColumns or kPatternColumns) to a tail of four columns and a from
 * clause. It runs the result through RunBound on the shared connection and maps each row with a
 * reader that walks the columns by position, so a prefix, its tails and its reader must stay in
 * step. Writes go through exec, and the writes that touch several rows run inside one
 * DbTransaction, returning false at the first failed statement before Commit is reached. Time
 * stamps come from now() in the database's text form.
 */
#include "protocol_store.h"

#include <QSet>
#include <QSqlQuery>

#include "DbTransaction.h"
#include "TMyBase.h"
#include "bound_query.h"
#include "choice_word_sql.h"
#include "current_properties.h"
#include "dbtime.h"
#include "new_id.h"
#include "variant_values.h"

namespace palvex {
namespace {

// The first day that counts as a given birth date (earlier ones mean "not given").
const QDate kFirstGivenBirthDate(1900, 1, 2);

// A null PalvexDBConn yields a default-constructed QSqlDatabase rather than a null dereference.
QSqlDatabase connection() {
    return PalvexDBConn ? PalvexDBConn->database() : QSqlDatabase();
}

// Runs one statement that returns no rows. RunBound takes a C string, so the SQL is passed as
// UTF-8, and the result is RunBound's success flag.
bool exec(const char* name, const QString& sql, const QVariantList& values) {
    QSqlQuery query(connection());
    return RunBound(query, name, sql.toUtf8().constData(), values);
}

// The current local time in the database's text form, used for the creation, upload and deletion
// stamps.
QString now() {
    return formatDbTime(QDateTime::currentDateTime());
}

// Short alias for splicing ChoiceWordSql expressions into SQL text: it takes a choice kind and a
// column and gives the expression for that column's display word.
constexpr auto word = &ChoiceWordSql;

// Subject columns in the order readSubject reads them; the membership table is aliased g.
QString subjectColumns() {
    // The prefix ends with a comma, so every caller appends four more columns (custom position,
    // membership key, entry key, position) in that order and then its from clause. %1 and %2
    // become the word expressions for gender and dominant side, which is why readSubject reads
    // those columns as text.
    return QStringLiteral(
               "select patsient.patsient_id, patsiendiomadused.patsiendiomadused_id, "
               "patsient.eesnimi, patsient.perenimi, %1, patsient.isikukood, "
               "patsient.synniaeg, patsiendiomadused.kaal, patsiendiomadused.pikkus, "
               "patsiendiomadused.kirjeldus, patsiendiomadused.profesioon, %2, ")
        .arg(word("sugu", "patsient.sugu"),
             word("profiil_kehapool", "patsiendiomadused.dominantside"));
}

// Reads sixteen columns strictly by position through the counter in next. Moving any column in the
// prefix or a tail shifts every field after it.
ProtocolSubjectRow readSubject(const QSqlQuery& query) {
    ProtocolSubjectRow row;
    int column = 0;
    auto next = [&] { return query.value(column++); };
    row.personId = valueAsInt64(next());
    row.propertiesId = valueAsInt64(next());
    row.firstName = valueAsString(next());
    row.surname = valueAsString(next());
    row.genderText = valueAsString(next());
    row.personalId = valueAsString(next());
    // Dates before 1900-01-02 leave birthDate invalid, so the stored placeholder for "not given"
    // is read back as empty. For example, 1899-12-31 fails the check, while 1900-01-02 passes.
    const QDate birth = valueAsDateTime(next()).date();
    if (birth.isValid() && birth >= kFirstGivenBirthDate) {
        row.birthDate = birth;
    }
    row.weight = valueAsFloat(next());
    row.height = valueAsFloat(next());
    row.description = valueAsString(next());
    row.profession = valueAsString(next());
    row.dominantSide = valueAsString(next());
    row.customPosition = static_cast<int>(valueAsInt64(next()));
    row.membershipId = valueAsInt64(next());
    row.entryId = valueAsInt64(next());
    row.position = static_cast<int>(valueAsInt64(next()));
    return row;
}

// Every row of a bound query, each read by `read`.
template <class Row>
std::vector<Row> readRows(const char* name, const QString& sql, const QVariantList& values,
                          Row (*read)(const QSqlQuery&)) {
    // A failed statement gives an empty vector, the same result as a query that finds no rows.
    QSqlQuery query(connection());
    std::vector<Row> rows;
    if (RunBound(query, name, sql.toUtf8().constData(), values)) {
        while (query.next()) {
            rows.push_back(read(query));
        }
    }
    return rows;
}

std::vector<ProtocolSubjectRow> readSubjects(const char* name, const QString& sql,
                                             const QVariantList& values) {
    return readRows(name, sql, values, &readSubject);
}

// Like subjectColumns, the text ends with a comma for a four-column tail. The exists column is
// true when the pattern is in any protocol at all, not only the one being prepared.
constexpr const char* kPatternColumns =
    "select pattern.pattern_id, pattern.nimetus, pattern.kordsus, pattern.saab_muuta, "
    "exists (select 1 from pattern_protokollis u where u.pattern = pattern.pattern_id), "
    "pattern.loodud, ";

ProtocolPatternRow readPattern(const QSqlQuery& query) {
    ProtocolPatternRow row;
    int column = 0;
    auto next = [&] { return query.value(column++); };
    row.patternId = valueAsInt64(next());
    row.name = valueAsString(next());
    row.multiplicity = static_cast<int>(valueAsInt64(next()));
    // Only the stored value 1 makes the pattern changeable, whatever the struct's default is.
    row.changeable = valueAsInt64(next()) == 1;
    row.usedInProtocol = valueAsBoolean(next());
    row.created = valueAsDateTime(next());
    row.customPosition = static_cast<int>(valueAsInt64(next()));
    row.membershipId = valueAsInt64(next());
    row.entryId = valueAsInt64(next());
    row.position = static_cast<int>(valueAsInt64(next()));
    return row;
}

std::vector<ProtocolPatternRow> readPatterns(const char* name, const QString& sql,
                                             const QVariantList& values) {
    return readRows(name, sql, values, &readPattern);
}

// The key is read from column 0 and the name from column 1. The empty default for values suits
// statements with no placeholders.
std::vector<NamedKey> readNamedKeys(const char* name, const char* sql,
                                    const QVariantList& values = {}) {
    QSqlQuery query(connection());
    std::vector<NamedKey> rows;
    if (RunBound(query, name, sql, values)) {
        while (query.next()) {
            rows.push_back({valueAsInt64(query.value(0)), valueAsString(query.value(1))});
        }
    }
    return rows;
}

// Only the first column is read, and no values are bound.
QStringList readTexts(const char* name, const char* sql) {
    QSqlQuery query(connection());
    QStringList texts;
    if (RunBound(query, name, sql)) {
        while (query.next()) {
            texts << valueAsString(query.value(0));
        }
    }
    return texts;
}

// The fixed statements of one child list of a protocol.
struct EntryTable {
    const char* keys;    // the keys of the protocol's rows
    // On an existing key the upsert changes only indeks, so an entry's protocol and reference stay
    // as they were first written.
    const char* upsert;  // key, protocol, reference, position
    const char* remove;  // key
};

// Function-local statics hold the statements of both lists. Any value other than Subjects selects
// the pattern statements.
const EntryTable& entryTable(ProtocolList list) {
    static const EntryTable subjects{
        "select patsient_protokollis_id from patsient_protokollis where protokoll = ?",
        "insert into patsient_protokollis (patsient_protokollis_id, protokoll, "
        "patsiendiomadused, indeks) values (?, ?, ?, ?) on conflict (patsient_protokollis_id) "
        "do update set indeks = excluded.indeks",
        "delete from patsient_protokollis where patsient_protokollis_id = ?"};
    static const EntryTable patterns{
        "select pattern_protokollis_id from pattern_protokollis where protokoll = ?",
        "insert into pattern_protokollis (pattern_protokollis_id, protokoll, pattern, indeks) "
        "values (?, ?, ?, ?) on conflict (pattern_protokollis_id) "
        "do update set indeks = excluded.indeks",
        "delete from pattern_protokollis where pattern_protokollis_id = ?"};
    return list == ProtocolList::Subjects ? subjects : patterns;
}

}  // namespace

// With group 0, every live subject that has current properties is listed, ordered by
// patsient.indeks. Otherwise only the group's members are listed, ordered by their membership
// indeks. A subject is left out when any of its properties snapshots, not just the newest, is in
// the protocol. Rows with no position sort last, because coalesce turns NULL into 2147483647; ties
// fall back to first name, surname and key.
std::vector<ProtocolSubjectRow> SubjectsOutsideProtocol(qint64 protocol, qint64 group) {
    const QString sql =
        subjectColumns() +
        QStringLiteral(
            "case when ? = 0 then patsient.indeks else g.indeks end, "
            "coalesce(g.patsient_grupis_id, 0), 0, 0 "
            "from patsient join patsiendiomadused on %1 "
            "left join patsient_grupis g on g.patsient = patsient.patsient_id "
            "and g.patsientidegrupp = ? "
            "where patsient.kustutatud is null and (? = 0 or g.patsient_grupis_id is not null) "
            "and not exists (select 1 from patsient_protokollis pp join patsiendiomadused o "
            "on o.patsiendiomadused_id = pp.patsiendiomadused "
            "where pp.protokoll = ? and o.patsient = patsient.patsient_id) "
            "order by coalesce(case when ? = 0 then patsient.indeks else g.indeks end, "
            "2147483647), patsient.eesnimi, patsient.perenimi, patsient.patsient_id")
            .arg(QLatin1String(currentPropertiesCondition));
    // The values follow the placeholder order: the position case, the join condition, the group
    // filter, the protocol in not-exists, and the order-by case. That gives group, group, group,
    // protocol, group.
    return readSubjects("subjects outside protocol", sql, {group, group, group, protocol, group});
}

// Joins through the snapshot each entry refers to, not the current properties. It has no
// kustutatud filter, so subjects deleted after being added are still listed. The fixed 0 is the
// membership key, since protocol rows are never listed within a group.
std::vector<ProtocolSubjectRow> SubjectsOfProtocol(qint64 protocol) {
    const QString sql =
        subjectColumns() +
        QStringLiteral(
            "patsient.indeks, 0, pp.patsient_protokollis_id, pp.indeks "
            "from patsient_protokollis pp join patsiendiomadused "
            "on patsiendiomadused.patsiendiomadused_id = pp.patsiendiomadused "
            "join patsient on patsient.patsient_id = patsiendiomadused.patsient "
            "where pp.protokoll = ? order by pp.indeks, pp.patsient_protokollis_id");
    return readSubjects("subjects of protocol", sql, {protocol});
}

// Mirrors SubjectsOutsideProtocol, with the same five bound values in the same order. Ties in
// position fall back to the pattern's name, then its key.
std::vector<ProtocolPatternRow> PatternsOutsideProtocol(qint64 protocol, qint64 group) {
    const QString sql =
        QLatin1String(kPatternColumns) +
        QStringLiteral(
            "case when ? = 0 then pattern.indeks else g.indeks end, "
            "coalesce(g.pattern_grupis_id, 0), 0, 0 from pattern "
            "left join pattern_grupis g on g.pattern = pattern.pattern_id "
            "and g.patternidegrupp = ? "
            "where pattern.kustutatud is null and (? = 0 or g.pattern_grupis_id is not null) "
            "and not exists (select 1 from pattern_protokollis pp "
            "where pp.protokoll = ? and pp.pattern = pattern.pattern_id) "
            "order by coalesce(case when ? = 0 then pattern.indeks else g.indeks end, "
            "2147483647), pattern.nimetus, pattern.pattern_id");
    return readPatterns("patterns outside protocol", sql, {group, group, group, protocol, group});
}

// Has no kustutatud filter, so a pattern deleted after being added still appears. Entries are
// ordered by their position in the protocol, then by entry key.
std::vector<ProtocolPatternRow> PatternsOfProtocol(qint64 protocol) {
    const QString sql =
        QLatin1String(kPatternColumns) +
        QStringLiteral(
            "pattern.indeks, 0, pp.pattern_protokollis_id, pp.indeks "
            "from pattern_protokollis pp join pattern on pattern.pattern_id = pp.pattern "
            "where pp.protokoll = ? order by pp.indeks, pp.pattern_protokollis_id");
    return readPatterns("patterns of protocol", sql, {protocol});
}

// The trailing 0, 0, 0 fill the membership, entry and position columns that readPattern expects. A
// deleted pattern, a missing one and a failed query all give nullopt.
std::optional<ProtocolPatternRow> LoadLivePattern(qint64 patternId) {
    const QString sql = QLatin1String(kPatternColumns) +
                        QStringLiteral(
                            "pattern.indeks, 0, 0, 0 from pattern "
                            "where pattern.pattern_id = ? and pattern.kustutatud is null");
    std::vector<ProtocolPatternRow> rows = readPatterns("live pattern", sql, {patternId});
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.front();
}

std::vector<NamedKey> SubjectGroups() {
    return readNamedKeys("subject groups",
                         "select patsientidegrupp_id, nimetus from patsientidegrupp "
                         "order by nimetus, patsientidegrupp_id");
}

std::vector<NamedKey> PatternGroups() {
    return readNamedKeys("pattern groups",
                         "select patternidegrupp_id, nimetus from patternidegrupp "
                         "order by nimetus, patternidegrupp_id");
}

// Reuses readNamedKeys and keeps only the names, ordered by name alone.
QStringList PatternGroupNames(qint64 patternId) {
    QStringList names;
    for (const NamedKey& group :
         readNamedKeys("groups of pattern",
                       "select g.patternidegrupp_id, g.nimetus from patternidegrupp g "
                       "join pattern_grupis m on m.patternidegrupp = g.patternidegrupp_id "
                       "where m.pattern = ? order by g.nimetus",
                       {patternId})) {
        names << group.name;
    }
    return names;
}

// The four %n placeholders become the word expressions for side, state, posture and location, read
// as text from columns 2 to 5. Rows follow the pattern's own indeks, then their key.
std::vector<PatternProfileRow> ProfilesOfPattern(qint64 patternId) {
    const QString sql =
        QStringLiteral(
            "select lihas.nimetus, lihas.kirjeldus, %1, %2, %3, %4, pp.graafikuga, pp.taptime, "
            "pp.delay, pp.interval from profiil_patternis pp "
            "join profiil on profiil.profiil_id = pp.profiil "
            "join lihas on lihas.lihas_id = profiil.lihas "
            "where pp.pattern = ? order by pp.indeks, pp.profiil_patternis_id")
            .arg(word("profiil_kehapool", "profiil.kehapool"),
                 word("profiil_seisund", "profiil.seisund"), word("profiil_asend", "profiil.asend"),
                 word("profiil_asukoht", "profiil.asukoht"));
    QSqlQuery query(connection());
    std::vector<PatternProfileRow> rows;
    if (RunBound(query, "profiles of pattern", sql.toUtf8().constData(), {patternId})) {
        while (query.next()) {
            PatternProfileRow row;
            row.object = valueAsString(query.value(0));
            row.description = valueAsString(query.value(1));
            row.side = valueAsString(query.value(2));
            row.state = valueAsString(query.value(3));
            row.posture = valueAsString(query.value(4));
            row.location = valueAsString(query.value(5));
            row.withGraph = valueAsBoolean(query.value(6));
            row.tapTime = static_cast<int>(valueAsInt64(query.value(7)));
            row.delay = static_cast<int>(valueAsInt64(query.value(8)));
            row.interval = static_cast<int>(valueAsInt64(query.value(9)));
            rows.push_back(row);
        }
    }
    return rows;
}

// Only protocols with alla set are counted. Coalesce makes a NULL place count as empty so it drops
// out, and trimming before distinct makes " A" and "A" one entry.
QStringList ProtocolPlaces() {
    return readTexts("protocol places",
                     "select distinct trim(koht) from protokoll where alla is not null "
                     "and trim(coalesce(koht, '')) <> '' order by 1");
}

QStringList ProtocolOperators() {
    return readTexts("protocol operators",
                     "select distinct trim(operaator) from protokoll where alla is not null "
                     "and trim(coalesce(operaator, '')) <> '' order by 1");
}

// Gives nullopt both when the statement fails and when no row has the key.
std::optional<ProtocolHeader> LoadProtocolHeader(qint64 id) {
    QSqlQuery query(connection());
    if (!RunBound(query, "load protocol",
                  "select protokoll_id, loodud, koht, operaator, nimetus, yles from protokoll "
                  "where protokoll_id = ?",
                  {id}) ||
        !query.next()) {
        return std::nullopt;
    }
    ProtocolHeader row;
    row.id = valueAsInt64(query.value(0));
    row.created = valueAsDateTime(query.value(1));
    row.place = valueAsString(query.value(2));
    row.operatorName = valueAsString(query.value(3));
    row.name = valueAsString(query.value(4));
    row.uploaded = valueAsDateTime(query.value(5));
    return row;
}

// On insert, loodud is now. On conflict, the fifth value (1 or 0) chooses between the new time and
// the existing loodud, so passing false keeps the original creation time. nimetus and yles are
// never touched here.
bool WriteProtocolHeader(qint64 id, const QString& place, const QString& operatorName,
                         bool touchCreated) {
    return exec("write protocol",
                QStringLiteral("insert into protokoll (protokoll_id, loodud, koht, operaator) "
                               "values (?, ?, ?, ?) on conflict (protokoll_id) do update set "
                               "koht = excluded.koht, operaator = excluded.operaator, "
                               "loodud = case when ? then excluded.loodud else loodud end"),
                {id, now(), place, operatorName, touchCreated ? 1 : 0});
}

// On an existing row, loodud is kept and only the place, operator and name change. The name is
// "Op. " plus the operator, so operator X gives "Op. X".
bool NameProtocolForUpload(qint64 id, const QString& place, const QString& operatorName) {
    return exec("name protocol",
                QStringLiteral("insert into protokoll (protokoll_id, loodud, koht, operaator, "
                               "nimetus) values (?, ?, ?, ?, ?) on conflict (protokoll_id) do "
                               "update set koht = excluded.koht, operaator = excluded.operaator, "
                               "nimetus = excluded.nimetus"),
                {id, now(), place, operatorName, QStringLiteral("Op. ") + operatorName});
}

// Overwrites any earlier upload time; it does not insert a row that is missing.
bool MarkProtocolUploaded(qint64 id) {
    return exec("mark protocol uploaded",
                QStringLiteral("update protokoll set yles = ? where protokoll_id = ?"),
                {now(), id});
}

// Works in four steps: collect the keys to keep, read the protocol's stored keys, delete those not
// kept, then upsert each entry in list order. Every statement runs in one transaction, and the
// first failure returns false before Commit.
bool StoreProtocolEntries(ProtocolList list, qint64 protocol,
                          const std::vector<ProtocolEntry>& ordered) {
    const EntryTable& table = entryTable(list);
    DbTransaction transaction;
    if (!transaction.Active()) {
        return false;
    }
    QSet<qint64> kept;
    for (const ProtocolEntry& entry : ordered) {
        kept.insert(entry.entryId);
    }
    QSqlQuery keys(connection());
    if (!RunBound(keys, "protocol entries", table.keys, {protocol})) {
        return false;
    }
    // Keys are collected in full before any delete runs, so the deletes do not run while the keys
    // result is still being read.
    QList<qint64> removed;
    while (keys.next()) {
        const qint64 key = valueAsInt64(keys.value(0));
        if (!kept.contains(key)) {
            removed << key;
        }
    }
    for (const qint64 key : removed) {
        if (!exec("remove protocol entry", QString::fromUtf8(table.remove), {key})) {
            return false;
        }
    }
    // Positions restart at 1 on every call, so three entries get 1, 2 and 3 whatever they held
    // before. An entry with key 0 is inserted under a fresh NewId key.
    int position = 0;
    for (const ProtocolEntry& entry : ordered) {
        const qint64 key = entry.entryId != 0 ? entry.entryId : NewId();
        if (!exec("store protocol entry", QString::fromUtf8(table.upsert),
                  {key, protocol, entry.reference, ++position})) {
            return false;
        }
    }
    return transaction.Commit();
}

// Every profiil_patternis row of the pattern gets the same five flags, stored as 1 or 0. A single
// statement covers all of them, so no transaction is opened.
bool ApplyShowFlags(qint64 patternId, const ShowFlags& flags) {
    return exec("apply show flags",
                QStringLiteral("update profiil_patternis set showfrequency = ?, "
                               "showdecrement = ?, showstiffness = ?, showcreepability = ?, "
                               "showrelaxation = ? where pattern = ?"),
                {flags.frequency ? 1 : 0, flags.decrement ? 1 : 0, flags.stiffness ? 1 : 0,
                 flags.creepability ? 1 : 0, flags.relaxation ? 1 : 0, patternId});
}

// One of four statements is chosen by list and withinGroup. The keys must match that choice:
// membership keys within a group, otherwise subject or pattern keys. Each pair is bound as
// position then key, following the placeholder order.
bool StoreCustomPositions(ProtocolList list, bool withinGroup,
                          const std::vector<std::pair<qint64, int>>& positions) {
    const char* sql = nullptr;
    if (list == ProtocolList::Subjects) {
        sql = withinGroup ? "update patsient_grupis set indeks = ? where patsient_grupis_id = ?"
                          : "update patsient set indeks = ? where patsient_id = ?";
    } else {
        sql = withinGroup ? "update pattern_grupis set indeks = ? where pattern_grupis_id = ?"
                          : "update pattern set indeks = ? where pattern_id = ?";
    }
    DbTransaction transaction;
    if (!transaction.Active()) {
        return false;
    }
    // The first failed update returns false before Commit is reached.
    for (const auto& [key, position] : positions) {
        if (!exec("store custom position", QString::fromUtf8(sql), {position, key})) {
            return false;
        }
    }
    return transaction.Commit();
}

// Marks the subject as deleted (soft delete) by setting kustutatud to now. SubjectsOutsideProtocol
// then skips the subject, but SubjectsOfProtocol still lists it.
bool MarkSubjectDeleted(qint64 personId) {
    return exec("delete subject",
                QStringLiteral("update patsient set kustutatud = ? where patsient_id = ?"),
                {now(), personId});
}

// Marks the pattern as deleted (soft delete) by setting kustutatud to now. PatternsOutsideProtocol
// and LoadLivePattern then skip it, but PatternsOfProtocol still lists it.
bool MarkPatternDeleted(qint64 patternId) {
    return exec("delete pattern",
                QStringLiteral("update pattern set kustutatud = ? where pattern_id = ?"),
                {now(), patternId});
}

}  // namespace palvex
