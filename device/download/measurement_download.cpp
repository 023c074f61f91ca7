/*
 * Downloads one measurement from the device unless its series is already stored, and writes it in
 * a single transaction. The subject and the pattern are first tied to the target protocol, reusing
 * link rows or inserting them. The series row then refers to both, and each result not yet in
 * tulemus is stored with its position, its repeat count, a validity mark and, where asked for, its
 * graph. Any DatabaseError rolls the whole measurement back.
 */
#include "measurement_download.h"

#include <ctime>
#include <stdexcept>
#include <vector>

#include "download/graph_rows.h"
#include "download/local_time.h"
#include "download/person_rows.h"
#include "download/result_row.h"
#include "download/validity.h"
#include "link/diagnostics.h"
#include "link/uid.h"

namespace palvex {
namespace {

// The property set the subject had when measured, when the database holds it; otherwise the
// subject's newest one.
int64_t propertySetOf(Database& db, const Measurement& m) {
    // Used only when that property set belongs to the same subject.
    if (auto set = db.queryInt64("select patsiendiomadused_id from patsiendiomadused "
                                 "where patsiendiomadused_id = ? and patsient = ?",
                                 m.personproperties(), m.person())) {
        return *set;
    }
    if (auto newest = newestPropertySet(db, static_cast<int64_t>(m.person()))) {
        return *newest;
    }
    // Throwing here rolls back everything stored for the measurement so far.
    throw DatabaseError("subject " + std::to_string(m.person()) + " has no property set");
}

// Index choice: the subject's existing index in this protocol under any property set, else its
// 1-based place in the device's protocol, else one past the greatest index; with 1, 2 and 5 used
// that gives 6, and with none, 1.
int64_t subjectPlace(Database& db, const Measurement& m, const MeasurementTarget& target) {
    if (auto place =
            db.queryInt64("select pp.indeks from patsient_protokollis pp join patsiendiomadused po "
                          "on po.patsiendiomadused_id = pp.patsiendiomadused "
                          "where po.patsient = ? and pp.protokoll = ? limit 1",
                          m.person(), target.protocolKey)) {
        return *place;
    }
    if (target.deviceProtocol) {
        const auto& persons = target.deviceProtocol->persons();
        for (int i = 0; i < persons.size(); ++i) {
            if (persons[i] == m.person()) {
                return i + 1;
            }
        }
    }
    return db.queryInt64(
                 "select coalesce(max(indeks), 0) from patsient_protokollis where protokoll = ?",
                 target.protocolKey)
               .value_or(0) +
           1;
}

int64_t subjectInProtocol(Database& db, const Measurement& m, const MeasurementTarget& target) {
    const int64_t propertySet = propertySetOf(db, m);
    if (auto key = db.queryInt64("select patsient_protokollis_id from patsient_protokollis "
                                 "where patsiendiomadused = ? and protokoll = ?",
                                 propertySet, target.protocolKey)) {
        return *key;
    }
    // A new link row gets a fresh key and the index chosen by subjectPlace.
    const int64_t key = newKey();
    db.execute(
        "insert into patsient_protokollis (patsient_protokollis_id, protokoll, "
        "patsiendiomadused, indeks) values (?, ?, ?, ?)",
        key, target.protocolKey, propertySet, subjectPlace(db, m, target));
    return key;
}

int64_t patternInProtocol(Database& db, const Measurement& m, const MeasurementTarget& target) {
    if (auto key = db.queryInt64("select pattern_protokollis_id from pattern_protokollis "
                                 "where pattern = ? and protokoll = ?",
                                 m.pattern(), target.protocolKey)) {
        return *key;
    }
    // When the target requires the pattern to be in the protocol already, a missing link fails the
    // measurement instead of being added.
    if (target.patternMustBeInProtocol) {
        throw DatabaseError("pattern " + std::to_string(m.pattern()) + " is not in protocol " +
                            std::to_string(target.protocolKey));
    }
    const int64_t key = newKey();
    db.execute(
        "insert into pattern_protokollis (pattern_protokollis_id, protokoll, pattern, indeks, "
        "operaator) values (?, ?, ?, 0, '')",
        key, target.protocolKey, m.pattern());
    return key;
}

// withGraph comes from graafikuga equal to 1, and tripleScan is true when the pattern's kordsus is
// 0.
struct Position {
    int64_t key;
    bool withGraph;
    bool tripleScan;
};

class PositionFinder {
public:
    // Prepared once per measurement and rebound for each result; the profile's first position by
    // index is taken.
    PositionFinder(Database& db, uint64_t pattern)
        : m_query(db.prepare(
              "select profiil_patternis_id, graafikuga, pattern.kordsus from profiil_patternis "
              "join pattern on pattern.pattern_id = profiil_patternis.pattern "
              "where profiil_patternis.pattern = ? and profiil_patternis.profiil = ? "
              "order by profiil_patternis.indeks limit 1")),
          m_pattern(pattern) {}

    // A result without its position would be lost to every report: it fails the measurement.
    Position find(uint64_t profile) {
        m_query.bind(m_pattern, profile);
        if (!m_query.step()) {
            throw DatabaseError("no position of profile " + std::to_string(profile) +
                                " in pattern " + std::to_string(m_pattern));
        }
        Position p{m_query.int64At(0), m_query.int64At(1) == 1, m_query.int64At(2) == 0};
        // Running to the end resets the statement so the next find can bind it again.
        m_query.run();
        return p;
    }

private:
    Statement m_query;
    uint64_t m_pattern;
};

void storeResults(Database& db, const Measurement& m) {
    PositionFinder positions(db, m.pattern());
    ResultWriter results(db);
    GraphWriter graphs(db);
    struct Pending {
        const Result* result;
        Position position;
        int iteration;
    };
    std::vector<Pending> pending;
    std::vector<TapForValidity> taps;
    int64_t current = 0;
    int iteration = 0;
    // Iteration counts consecutive results at the same position: positions A, A, B, A give 1, 2,
    // 1, 1. A result already stored is skipped but still sets the current position and its count,
    // so counting goes on across it.
    for (const Result& r : m.result()) {
        Statement found =
            db.prepare("select profiil_patternis, kordsus from tulemus where tulemus_id = ?");
        found.bind(r.uid());
        if (found.step()) {
            current = found.int64At(0);
            iteration = found.intAt(1);
            found.run();
            continue;
        }
        const Position position = positions.find(r.profile());
        iteration = position.key == current ? iteration + 1 : 1;
        current = position.key;
        pending.push_back({&r, position, iteration});
        // Only new results are collected, in the same order as pending, so validity mark i belongs
        // to pending result i.
        taps.push_back({position.key, position.tripleScan, r.f(), static_cast<int64_t>(r.uid())});
    }
    const std::vector<int> marks = validityMarks(taps);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Pending& p = pending[i];
        results.insert(*p.result,
                       {static_cast<int64_t>(m.uid()), p.position.key, p.iteration, marks[i]});
        // Graphs are written only for positions marked to carry one.
        if (p.position.withGraph) {
            graphs.insert(*p.result);
        }
    }
}

}  // namespace

// The subject and pattern links come first because the series row refers to them; the results
// follow it.
void storeMeasurement(Database& db, const Measurement& m, const MeasurementTarget& target) {
    Transaction transaction(db);
    const int64_t subject = subjectInProtocol(db, m, target);
    const int64_t pattern = patternInProtocol(db, m, target);
    // The series is as old as its first tap; one without taps as the measurement itself.
    const uint64_t firstUid = m.result_size() > 0 ? m.result(0).uid() : m.uid();
    // The uid's high 32 bits are read as Unix seconds: a uid of 1000 shifted left by 32, plus 7,
    // dates the series at second 1000.
    db.execute(
        "insert into m66detud_pattern (m66detud_pattern_id, pattern_protokollis, "
        "patsient_protokollis, esimenetulemus) values (?, ?, ?, ?)",
        m.uid(), pattern, subject, localTimeText(static_cast<int64_t>(firstUid >> 32)));
    storeResults(db, m);
    transaction.commit();
}

bool isSeriesStored(Database& db, uint64_t measurementUid) {
    return db
        .queryInt64("select 1 from m66detud_pattern where m66detud_pattern_id = ?", measurementUid)
        .has_value();
}

std::optional<int64_t> storedSeriesSubject(Database& db, uint64_t measurementUid) {
    return db.queryInt64(
        "select po.patsient from m66detud_pattern mp "
        "join patsient_protokollis pp on pp.patsient_protokollis_id = mp.patsient_protokollis "
        "join patsiendiomadused po on po.patsiendiomadused_id = pp.patsiendiomadused "
        "where mp.m66detud_pattern_id = ?",
        measurementUid);
}

int64_t downloadMeasurement(DeviceCommands& device, Database& db, uint64_t measurementUid,
                            const MeasurementTarget& target) {
    // An already stored series returns its subject without contacting the device, so repeating a
    // download adds nothing.
    if (auto subject = storedSeriesSubject(db, measurementUid)) {
        return *subject;
    }
    Measurement m;
    try {
        m = device.getMeasurement(measurementUid);
    } catch (const LinkError& e) {
        // A link failure gives 0 through failedWith; database failures while storing are not
        // caught here and propagate.
        return failedWith(int64_t{0}, "Measurement " + std::to_string(measurementUid), e);
    }
    storeMeasurement(db, m, target);
    // Read-write mode is left only after the store has committed; a store that throws skips this.
    device.leaveRwMode();
    return static_cast<int64_t>(m.person());
}

}  // namespace palvex
