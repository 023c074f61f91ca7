/*
 * Reads and writes protokoll measuring sets on PalvexDBConn, using QSqlQuery with RunBound. Each
 * public function first checks connected() and returns its failure value without a connection: an
 * empty set, -1, false or 0. RepeatNewestMeasuringSet copies the newest protokoll row under a new
 * key, then copies its patsient_protokollis and pattern_protokollis rows through copyMembers, all
 * inside one DbTransaction that is committed only at the end.
 */
#include "measuring_set_store.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "DbTransaction.h"
#include "TMyBase.h"
#include "bound_query.h"
#include "dbtime.h"
#include "new_id.h"

namespace palvex {
namespace {

bool connected() {
    return PalvexDBConn && PalvexDBConn->Connected();
}

// Returns -1 both without a connection and when the query fails or returns no row, so 0 is always
// a real count.
int countOf(const char* name, const char* sql, qint64 key) {
    if (!connected()) {
        return -1;
    }
    QSqlQuery query(PalvexDBConn->database());
    if (!RunBound(query, name, sql, {key}) || !query.next()) {
        return -1;
    }
    return query.value(0).toInt();
}

// Copies the rows `select` reads from the set `from` into the set `to` with
// `insert`, which takes a new key, the set's key and the selected columns.
// Each row gets a key of its own; NewId never repeats within the process.
bool copyMembers(const char* name, const char* select, const char* insert, qint64 from, qint64 to) {
    // Uses PalvexDBConn without checking it, so the caller must already have checked connected().
    QSqlQuery members(PalvexDBConn->database());
    if (!RunBound(members, name, select, {from})) {
        return false;
    }
    QSqlQuery query(PalvexDBConn->database());
    while (members.next()) {
        // Values go in this order: new key, target set, then the selected columns in select order.
        // This order must match the insert's placeholders; for subjects, {NewId, to,
        // patsiendiomadused, indeks} fills the four ?.
        QVariantList values{NewId(), to};
        for (int column = 0; column < members.record().count(); ++column) {
            values << members.value(column);
        }
        // Stops at the first failed insert; the false return lets the caller skip Commit.
        if (!RunBound(query, name, insert, values)) {
            return false;
        }
    }
    return true;
}

}  // namespace

MeasuringSet ReadUnfinishedMeasuringSet() {
    MeasuringSet set;
    if (!connected()) {
        return set;
    }
    QSqlQuery query(PalvexDBConn->database());
    // Picks the highest protokoll_id among the sets with an empty yles, and only if that key is
    // positive; otherwise the set keeps key 0.
    if (!RunBound(query, "Unfinished measuring set",
                  "select protokoll_id, nimetus, koht, operaator, yles from protokoll "
                  "where protokoll_id = (select max(protokoll_id) from protokoll "
                  "where yles is null) and protokoll_id > 0") ||
        !query.next()) {
        return set;
    }
    set.key = query.value(0).toLongLong();
    set.name = query.value(1).toString();
    set.place = query.value(2).toString();
    set.operatorName = query.value(3).toString();
    set.uploadedAt = parseDbTime(query.value(4).toString());
    return set;
}

int CountMeasuringSetSubjects(qint64 key) {
    return countOf("Measuring set subjects",
                   "select count(patsient_protokollis_id) from patsient_protokollis "
                   "where protokoll = ?",
                   key);
}

int CountMeasuringSetPatterns(qint64 key) {
    return countOf("Measuring set patterns",
                   "select count(pattern_protokollis_id) from pattern_protokollis "
                   "where protokoll = ?",
                   key);
}

bool MarkMeasuringSetUploaded(qint64 key, const QDateTime& when) {
    if (!connected()) {
        return false;
    }
    QSqlQuery query(PalvexDBConn->database());
    // The new name is "Op. " followed by operaator, or just "Op. " when the operator is null.
    // Success requires exactly one changed row, so an unknown key returns false.
    return RunBound(query, "Measuring set uploaded",
                    "update protokoll set nimetus = 'Op. ' || coalesce(operaator, ''), yles = ? "
                    "where protokoll_id = ?",
                    {formatDbTime(when), key}) &&
           query.numRowsAffected() == 1;
}

qint64 RepeatNewestMeasuringSet() {
    if (!connected()) {
        return 0;
    }
    QSqlQuery query(PalvexDBConn->database());
    // The maximum covers uploaded sets too. On an empty table the null maximum reads as 0, so the
    // function returns 0.
    if (!RunBound(query, "Newest measuring set", "select max(protokoll_id) from protokoll") ||
        !query.next() || query.value(0).toLongLong() <= 0) {
        return 0;
    }
    const qint64 from = query.value(0).toLongLong();
    const qint64 key = NewId();
    DbTransaction transaction;
    // The insert leaves out nimetus and yles, so the copy is not marked uploaded.
    if (!RunBound(query, "Repeated measuring set",
                  "insert into protokoll (protokoll_id, myomeeter, koht, operaator) "
                  "select ?, myomeeter, koht, operaator from protokoll where protokoll_id = ?",
                  {key, from})) {
        // Every early return skips Commit, so nothing of the copy is committed.
        return 0;
    }
    if (!copyMembers(
            "Repeated set's subjects",
            "select patsiendiomadused, indeks from patsient_protokollis where protokoll = ?",
            "insert into patsient_protokollis (patsient_protokollis_id, protokoll, "
            "patsiendiomadused, indeks) values (?, ?, ?, ?)",
            from, key) ||
        !copyMembers(
            "Repeated set's patterns",
            "select pattern, indeks, operaator from pattern_protokollis where protokoll = ?",
            "insert into pattern_protokollis (pattern_protokollis_id, protokoll, pattern, "
            "indeks, operaator) values (?, ?, ?, ?, ?)",
            from, key)) {
        return 0;
    }
    // A failed Commit also returns 0, so a nonzero key means everything was committed.
    return transaction.Commit() ? key : 0;
}

}  // namespace palvex
