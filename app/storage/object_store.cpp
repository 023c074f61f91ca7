/*
 * Reads and writes lihas objects and the pick lists around them on the main connection.
 * StoreObject updates an existing object, or inserts a new one together with its grid of base
 * profiil rows in one DbTransaction. MarkObjectDeleted only stamps kustutatud. Tissues and
 * BodyRegions produce pick lists through readNamedKeys, and ObjectTree returns a flat list that
 * the caller can nest by parent key.
 */
#include "object_store.h"

#include <QSqlError>
#include <QSqlQuery>

#include "DbTransaction.h"
#include "bound_query.h"
#include "log_message.h"
#include "new_id.h"
#include "variant_values.h"

namespace palvex {
namespace {

// Expects the key in column 0 and the name in column 1; names are trimmed.
std::vector<NamedKey> readNamedKeys(QSqlQuery& query) {
    std::vector<NamedKey> rows;
    while (query.next()) {
        rows.push_back({valueAsInt64(query.value(0)), valueAsString(query.value(1)).trimmed()});
    }
    return rows;
}

// The sides, states, postures and places every object has a base profile for.
constexpr int kSides = 4;
constexpr int kStates = 2;
constexpr int kPostures = 3;
constexpr int kPlaces = 5;

bool insertBaseProfiles(qint64 objectId) {
    LogMessage(QStringLiteral("Creating profiles for just inserted muscle"), mlData);
    QSqlQuery insert = MainConnectionQuery();
    // One prepared statement is reused for every profile, with six positional values bound before
    // each exec.
    if (!insert.prepare(QStringLiteral(
            "insert into profiil (profiil_id, lihas, kehapool, seisund, asend, asukoht) "
            "values (?, ?, ?, ?, ?, ?)"))) {
        LogMessage(QStringLiteral("Base profiles: ") + insert.lastError().text(), mlData);
        return false;
    }
    // This makes 4 * 2 * 3 * 5 = 120 profiles per object, each with its own NewId key; all codes
    // start at 0.
    for (int side = 0; side < kSides; ++side) {
        for (int state = 0; state < kStates; ++state) {
            for (int posture = 0; posture < kPostures; ++posture) {
                for (int place = 0; place < kPlaces; ++place) {
                    for (const QVariant& value :
                         {QVariant(NewId()), QVariant(objectId), QVariant(side), QVariant(state),
                          QVariant(posture), QVariant(place)}) {
                        insert.addBindValue(value);
                    }
                    // The first failure stops the loop; the profiles already inserted are left to
                    // the caller's transaction, which is then not committed.
                    if (!insert.exec()) {
                        LogMessage(QStringLiteral("Base profiles: ") + insert.lastError().text(),
                                   mlData);
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

}  // namespace

std::optional<ObjectRow> LoadObject(qint64 id) {
    QSqlQuery query = MainConnectionQuery();
    // A null lihasgrupp reads as 0, the same value StoreObject turns back into null.
    if (!RunBound(query, "load object",
                  "select lihas_id, nimetus, materjaligrupp, coalesce(lihasgrupp, 0), lemmik, "
                  "esialgne from lihas where lihas_id = ?",
                  {id}) ||
        !query.next()) {
        return std::nullopt;
    }
    ObjectRow row;
    row.id = valueAsInt64(query.value(0));
    row.name = valueAsString(query.value(1)).trimmed();
    row.tissue = valueAsInt64(query.value(2));
    row.bodyRegion = valueAsInt64(query.value(3));
    row.favourite = valueAsBoolean(query.value(4));
    row.initial = valueAsBoolean(query.value(5));
    return row;
}

bool StoreObject(const ObjectRow& object, bool isNew) {
    // A bodyRegion of 0 or below is stored as NULL; for example, 0 is written as null and loads
    // back as 0.
    const QVariant region = object.bodyRegion > 0 ? QVariant(object.bodyRegion) : QVariant();
    if (!isNew) {
        // An update leaves esialgne and kustutatud as they are.
        return ExecBound(
            "update object",
            "update lihas set lihasgrupp = ?, nimetus = ?, lemmik = ?, materjaligrupp = ? "
            "where lihas_id = ?",
            {region, object.name, object.favourite ? 1 : 0, object.tissue, object.id});
    }
    // The object and its profiles are written together or not at all: an object
    // without its profiles could not be measured.
    DbTransaction transaction;
    // The && chain short-circuits: with no active transaction nothing is written, and Commit runs
    // only after the object and all its profiles succeeded.
    return transaction.Active() &&
           ExecBound("insert object",
                     "insert into lihas (lihas_id, lihasgrupp, nimetus, lemmik, materjaligrupp) "
                     "values (?, ?, ?, ?, ?)",
                     {object.id, region, object.name, object.favourite ? 1 : 0, object.tissue}) &&
           insertBaseProfiles(object.id) && transaction.Commit();
}

bool MarkObjectDeleted(qint64 id) {
    // Rows with esialgne set, or already marked deleted, do not match the condition and are left
    // unchanged.
    return ExecBound(
        "delete object",
        "update lihas set kustutatud = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') "
        "where lihas_id = ? and esialgne = 0 and kustutatud is null",
        {id});
}

int ObjectUsesInPatterns(qint64 id) {
    QSqlQuery query = MainConnectionQuery();
    // Counts profiil_patternis rows through patterns that are not deleted; a query failure also
    // returns 0, so it cannot be told apart from no uses.
    if (!RunBound(query, "object uses",
                  "select count(*) from lihas join profiil on profiil.lihas = lihas.lihas_id "
                  "join profiil_patternis on profiil_patternis.profiil = profiil.profiil_id "
                  "join pattern on pattern.pattern_id = profiil_patternis.pattern "
                  "where pattern.kustutatud is null and lihas.lihas_id = ?",
                  {id}) ||
        !query.next()) {
        return 0;
    }
    return static_cast<int>(valueAsInt64(query.value(0)));
}

std::vector<NamedKey> Tissues(bool byName) {
    QSqlQuery query = MainConnectionQuery();
    // Keys of 0 and below are left out of the list; byName only changes the sort order.
    const char* sql = byName ? "select materjaligrupp_id, nimetus from materjaligrupp "
                               "where materjaligrupp_id > 0 order by nimetus, materjaligrupp_id"
                             : "select materjaligrupp_id, nimetus from materjaligrupp "
                               "where materjaligrupp_id > 0 order by indeks, materjaligrupp_id";
    return RunBound(query, "tissues", sql) ? readNamedKeys(query) : std::vector<NamedKey>{};
}

std::vector<NamedKey> BodyRegions(qint64 tissue) {
    QSqlQuery query = MainConnectionQuery();
    return RunBound(query, "body regions",
                    "select lihasgrupp_id, nimetus from lihasgrupp "
                    "where lihasgrupp_id > 0 and materjaligrupp = ? order by indeks, lihasgrupp_id",
                    {tissue})
               ? readNamedKeys(query)
               : std::vector<NamedKey>{};
}

std::vector<ObjectTreeRow> ObjectTree(qint64 tissue, bool favouritesOnly) {
    QSqlQuery query = MainConnectionQuery();
    // Three unioned parts: objects (parent is lihasgrupp, or -1 when none), groups (parent 0) and
    // a fixed Unspecified row with key -1 and indeks 99999. Objects get indeks 0, so they sort
    // first, then groups by indeks, then Unspecified. Objects with a norm row get '[*]' appended.
    // tissue is bound three times, around the favourites flag. Groups and Unspecified appear even
    // when only favourites are requested.
    if (!RunBound(
            query, "objects tree",
            "select lihas_id, coalesce(lihasgrupp, -1) as parent, lemmik, "
            "nimetus || case when exists (select 1 from norm join profiil "
            "on profiil.profiil_id = norm.profiil where profiil.lihas = lihas.lihas_id) "
            "then '[*]' else '' end as nimi, 0 as indeks, esialgne, materjaligrupp "
            "from lihas where kustutatud is null and materjaligrupp > 0 and materjaligrupp = ? "
            "and (lihasgrupp is null or lihasgrupp > 0) and (? = 0 or lemmik = 1) "
            "union all select lihasgrupp_id, 0, 0, nimetus, indeks, 1, materjaligrupp "
            "from lihasgrupp where lihasgrupp_id > 0 and materjaligrupp = ? "
            "union all select -1, 0, 0, 'Unspecified', 99999, 1, ? "
            "order by indeks, nimi",
            {tissue, favouritesOnly ? 1 : 0, tissue, tissue})) {
        return {};
    }
    std::vector<ObjectTreeRow> rows;
    while (query.next()) {
        ObjectTreeRow row;
        row.id = valueAsInt64(query.value(0));
        row.parent = valueAsInt64(query.value(1));
        row.favourite = valueAsBoolean(query.value(2));
        row.name = valueAsString(query.value(3)).trimmed();
        // Column 4, indeks, is used only for sorting and is not read.
        row.initial = valueAsBoolean(query.value(5));
        row.tissue = valueAsInt64(query.value(6));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace palvex
