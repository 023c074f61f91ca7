/*
 * Picks sample data from the open database for graph demonstrations. Both functions build their
 * SQL from kLiveResults, which joins each tulemus through its series, subject and profile and
 * drops rows whose series or patsient is marked kustutatud. FirstResultWithGraph returns one
 * result key. FirstProfileMeasurements runs two queries in order on one TMySelectQuery and closes
 * it between them: the first finds the most-measured profile group, and the second lists that
 * group's series and entry pairs.
 */
#include "graph_examples.h"

#include "TMySelectQuery.h"

namespace palvex {
namespace {

// The fragment ends inside an open where clause with a trailing space, so every part appended to
// it has to begin with "and", "group by" or "order by".
const char* const kLiveResults =
    "from tulemus t "
    "join m66detud_pattern s on s.m66detud_pattern_id = t.m66detud_pattern "
    "join patsient_protokollis pap on pap.patsient_protokollis_id = s.patsient_protokollis "
    "join patsiendiomadused po on po.patsiendiomadused_id = pap.patsiendiomadused "
    "join patsient pa on pa.patsient_id = po.patsient "
    "join profiil_patternis pp on pp.profiil_patternis_id = t.profiil_patternis "
    "join profiil p on p.profiil_id = pp.profiil "
    "where s.kustutatud is null and pa.kustutatud is null ";

}  // namespace

std::optional<qint64> FirstResultWithGraph() {
    TMySelectQuery query(QStringLiteral("tulemus"));
    // The exists test keeps only results with at least one gpunkt row under one of their graafik
    // rows; ordering by key after t.aeg makes the choice stable when two results share a time.
    if (!query.Open(QStringLiteral("select t.tulemus_id ") + QLatin1String(kLiveResults) +
                    QStringLiteral("and exists (select 1 from graafik g join gpunkt gp on "
                                   "gp.graafik = g.graafik_id where g.tulemus = t.tulemus_id) "
                                   "order by t.aeg, t.tulemus_id limit 1")) ||
        !query.Next()) {
        return std::nullopt;
    }
    return query.Field(QStringLiteral("tulemus_id")).AsInt64();
}

std::optional<ProfileMeasurements> FirstProfileMeasurements(bool bothSidesAndStates) {
    TMySelectQuery query(QStringLiteral("tulemus"));
    // kehapool * 2 + seisund gives each side and state pair its own number: (1,0)=2, (1,1)=3,
    // (2,0)=4, (2,1)=5. Four distinct numbers therefore mean all four combinations were measured.
    const QString fourGroups = QStringLiteral(
        "having count(distinct case when p.kehapool in (1, 2) and p.seisund in (0, 1) "
        "then p.kehapool * 2 + p.seisund end) = 4 ");
    // The grouping leaves out side and state, so all of them merge into one group per subject,
    // lihas, asend and asukoht; ties on the count go to the lowest patsient_id.
    if (!query.Open(QStringLiteral("select pa.patsient_id, pa.eesnimi, pa.perenimi, p.lihas, "
                                   "p.asend, p.asukoht, count(*) as measured ") +
                    QLatin1String(kLiveResults) +
                    QStringLiteral("group by pa.patsient_id, pa.eesnimi, pa.perenimi, "
                                   "p.lihas, p.asend, p.asukoht ") +
                    (bothSidesAndStates ? fourGroups : QString()) +
                    QStringLiteral("order by measured desc, pa.patsient_id limit 1")) ||
        !query.Next()) {
        return std::nullopt;
    }
    ProfileMeasurements found;
    found.subjectName = (query.Field(QStringLiteral("eesnimi")).AsString() + QLatin1Char(' ') +
                         query.Field(QStringLiteral("perenimi")).AsString())
                            .trimmed();
    // The order of these values must match the four ? placeholders of the second query.
    const QVariantList group = {query.Field(QStringLiteral("patsient_id")).AsInt64(),
                                query.Field(QStringLiteral("lihas")).AsInt64(),
                                query.Field(QStringLiteral("asend")).AsInt64(),
                                query.Field(QStringLiteral("asukoht")).AsInt64()};
    query.Close();
    // Each (series, entry) pair appears once, ordered by the time of its earliest result.
    if (!query.Open(QStringLiteral("select t.m66detud_pattern as series, t.profiil_patternis as "
                                   "entry, min(t.aeg) as first_time ") +
                        QLatin1String(kLiveResults) +
                        QStringLiteral("and pa.patsient_id = ? and p.lihas = ? and p.asend = ? "
                                       "and p.asukoht = ? group by t.m66detud_pattern, "
                                       "t.profiil_patternis order by first_time"),
                    group)) {
        return std::nullopt;
    }
    // If no rows come back, the result still has the subject name and an empty entries list.
    while (query.Next()) {
        found.entries.push_back({query.Field(QStringLiteral("series")).AsInt64(),
                                 query.Field(QStringLiteral("entry")).AsInt64()});
    }
    return found;
}

}  // namespace palvex
