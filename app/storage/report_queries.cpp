/*
 * Builds the SQL text of the report queries as Qt strings, leaving every value as a positional ?
 * marker for the caller to bind. Two helpers supply shared select-list fragments, and seriesJoins
 * supplies the from clause that links a measured series through its protocol, subject properties,
 * results and profile to the muscle and material tables. Each public function joins select,
 * fragments, joins and its own where, group and order clauses in that order. Code columns are
 * turned into words by putting ChoiceWordSql expressions into %N markers with QString::arg.
 */
#include "report_queries.h"

#include "choice_word_sql.h"

namespace palvex {
namespace {

// A word of the choice table for a code column.
constexpr auto word = &ChoiceWordSql;

// One arg call with two strings fills %1 and %2 in order. The text ends with ", ", so it must be
// followed by more columns, never directly by from.
QString subjectAndPatternColumns() {
    return QStringLiteral(
               "pa.patsient_id as pat_id, pa.eesnimi as pat_forename, pa.perenimi as pat_surname, "
               "pa.isikukood as pat_code, date(pa.synniaeg) as pat_birth, "
               "po.profesioon as pat_profession, po.pikkus as pat_height, "
               "po.kaal as pat_weight, po.BMI as pat_BMI, %1 as pat_gender, "
               "pt.nimetus as pattern_name, pt.kordsus as pattern_kordsus, pr.yles as uploaded, "
               "s.kirje_loodud as downloaded, my.regnr as myo_regnr, pr.koht as address, "
               "pr.operaator as operator, %2 as dominant_side, ")
        .arg(word("sugu", "pa.sugu"), word("profiil_kehapool", "po.dominantside"));
}

// Ends with the same trailing comma. Its four words read from the profile row p, which only
// seriesJoins brings in, so this fragment works only in front of that from clause.
QString profileWords() {
    return QStringLiteral(
               "mg.nimetus as materjal, l.nimetus as lihas, %1 as kehapool, %2 as seisund, "
               "%3 as asukoht, %4 as asend, ")
        .arg(word("profiil_kehapool", "p.kehapool"), word("profiil_seisund", "p.seisund"),
             word("profiil_asukoht", "p.asukoht"), word("profiil_asend", "p.asend"));
}

// Inner joins drop any series that lacks a protocol, properties row, result, profile, muscle or
// material group. Only myomeeter is a left join, so myo_regnr is null when the protocol names no
// device. Because tulemus is joined, each series yields one row per result before grouping. The
// text starts with from and ends with a space, ready for a where clause.
const char* const seriesJoins =
    "from m66detud_pattern s "
    "join pattern_protokollis ptp on ptp.pattern_protokollis_id = s.pattern_protokollis "
    "join pattern pt on pt.pattern_id = ptp.pattern "
    "join protokoll pr on pr.protokoll_id = ptp.protokoll "
    "left join myomeeter my on my.myomeeter_id = pr.myomeeter "
    "join patsient_protokollis pap on pap.patsient_protokollis_id = s.patsient_protokollis "
    "join patsiendiomadused po on po.patsiendiomadused_id = pap.patsiendiomadused "
    "join patsient pa on pa.patsient_id = po.patsient "
    "join tulemus t on t.m66detud_pattern = s.m66detud_pattern_id "
    "join profiil_patternis pp on pp.profiil_patternis_id = t.profiil_patternis "
    "join profiil p on p.profiil_id = pp.profiil "
    "join lihas l on l.lihas_id = p.lihas "
    "join materjaligrupp mg on mg.materjaligrupp_id = l.materjaligrupp ";

}  // namespace

// The inner select groups the one bound series' valid results. For example, two valid results of
// one muscle with equal posture, side, place, state and duration give one row whose stiff is their
// mean. The subject columns and the correlated first_result subquery are not aggregated, but the
// where clause fixes the series, so they have one value per group. The outer select * only
// reapplies the ordering by the inner aliases.
QString SymmetryReportQuery() {
    return QStringLiteral("select * from (select ") + subjectAndPatternColumns() +
           QStringLiteral(
               "t.kestvus as mes_duration, mg.nimetus as tissue, l.nimetus as object, "
               "%1 as position, p.kehapool as sidecode, %2 as side, %3 as location, "
               "%4 as state, min(t.taptime) as taptime, min(pp.interval) as interval, "
               "min(pp.delay) as delay, avg(t.roomavus) as creap, avg(t.loogastus) as relax, "
               "avg(t.dekrement) as decr, avg(t.sagedus) as freq, avg(t.jaikus) as stiff, "
               "avg(t.x) as x, avg(t.y) as y, avg(t.z) as z, "
               "(select min(t2.aeg) from tulemus t2 where t2.m66detud_pattern = "
               "s.m66detud_pattern_id and t2.kehtiv = 1) as first_result ")
               .arg(word("profiil_asend", "p.asend"), word("profiil_kehapool", "p.kehapool"),
                    word("profiil_asukoht", "p.asukoht"), word("profiil_seisund", "p.seisund")) +
           QLatin1String(seriesJoins) +
           QStringLiteral(
               "where s.m66detud_pattern_id = ? and s.kustutatud is null and t.kehtiv = 1 "
               "group by tissue, object, position, sidecode, side, location, state, "
               "mes_duration) "
               "order by tissue, object, position, location, state, side");
}

// Six markers: four in the where clause pick two (series, entry) pairs, and the last two repeat a
// pair in the order by. There the comparison is 1 for rows of that pair and desc puts 1 before 0,
// so it wins ties on first_result. Grouping by series and entry gives at most two rows. There is
// no kehtiv test, so min(t.aeg) counts every result of the entry.
QString MultiscanReportQuery() {
    return QStringLiteral("select ") + subjectAndPatternColumns() + profileWords() +
           QStringLiteral(
               "pp.interval as interval, pp.delay as delay, s.m66detud_pattern_id, "
               "pp.profiil_patternis_id, min(t.taptime) as taptime, "
               "min(t.aeg) as first_result ") +
           QLatin1String(seriesJoins) +
           QStringLiteral(
               "where s.kustutatud is null and ((s.m66detud_pattern_id = ? and "
               "pp.profiil_patternis_id = ?) or (s.m66detud_pattern_id = ? and "
               "pp.profiil_patternis_id = ?)) "
               "group by s.m66detud_pattern_id, pp.profiil_patternis_id "
               "order by first_result, (s.m66detud_pattern_id = ? and "
               "pp.profiil_patternis_id = ?) desc");
}

// No grouping: the bound key selects a single result row. This first_result subquery has no kehtiv
// test, so it is the earliest result of the series whatever its validity.
QString ComparisonReportQuery() {
    return QStringLiteral("select ") + subjectAndPatternColumns() + profileWords() +
           QStringLiteral(
               "t.aeg, t.kestvus as mes_duration, t.dekrement, t.sagedus, t.jaikus, "
               "t.roomavus, t.loogastus, pp.graafikuga, t.tulemus_id, t.x, t.y, t.z, "
               "t.taptime, pp.interval, pp.delay, "
               "(select min(t2.aeg) from tulemus t2 where t2.m66detud_pattern = "
               "s.m66detud_pattern_id) as first_result ") +
           QLatin1String(seriesJoins) + QStringLiteral("where t.tulemus_id = ?");
}

// Four markers: series and entry for the subquery, then the same two for the outer where.
// Aggregates with no group by always give exactly one row; with no matching results the averages
// are null. order by t2.aeg limit 1 picks the earliest valid result.
QString EntryAverageQuery() {
    return QStringLiteral(
        "select avg(t.dekrement) as decr, avg(t.sagedus) as freq, avg(t.jaikus) as stiff, "
        "avg(t.roomavus) as creap, avg(t.loogastus) as relax, "
        "(select t2.tulemus_id from tulemus t2 where t2.m66detud_pattern = ? and "
        "t2.profiil_patternis = ? and t2.kehtiv = 1 order by t2.aeg limit 1) as tulemus_id "
        "from tulemus t join m66detud_pattern s on s.m66detud_pattern_id = t.m66detud_pattern "
        "where t.m66detud_pattern = ? and t.profiil_patternis = ? and t.kehtiv = 1 "
        "and s.kustutatud is null");
}

// The series key breaks ties on s.esimenetulemus, so the pick is stable. Joining tulemus keeps
// only series with a valid result. No row comes back when none qualifies.
QString FirstReportableSeriesQuery() {
    return QStringLiteral(
        "select t.m66detud_pattern from tulemus t join m66detud_pattern s "
        "on s.m66detud_pattern_id = t.m66detud_pattern where s.kustutatud is null "
        "and t.kehtiv = 1 order by s.esimenetulemus, t.m66detud_pattern limit 1");
}

// pt.kordsus <> 0 keeps multiscan patterns. Grouping gives one row per (series, entry), and
// ordering by each pair's earliest aeg with limit 2 takes the two earliest. No kehtiv test applies
// here.
QString FirstMultiscanEntriesQuery() {
    return QStringLiteral(
        "select t.m66detud_pattern, t.profiil_patternis from tulemus t "
        "join m66detud_pattern s on s.m66detud_pattern_id = t.m66detud_pattern "
        "join pattern_protokollis ptp on ptp.pattern_protokollis_id = s.pattern_protokollis "
        "join pattern pt on pt.pattern_id = ptp.pattern "
        "where s.kustutatud is null and pt.kordsus <> 0 "
        "group by t.m66detud_pattern, t.profiil_patternis "
        "order by min(t.aeg) limit 2");
}

// The subquery picks the entry with more than one valid result whose earliest valid result comes
// first. The outer query returns that entry's first two valid results in series with no kustutatud
// value. When no entry has two valid results, the subquery is null and the equality matches no
// row.
QString FirstComparableResultsQuery() {
    return QStringLiteral(
        "select t.tulemus_id from tulemus t join m66detud_pattern s "
        "on s.m66detud_pattern_id = t.m66detud_pattern where s.kustutatud is null "
        "and t.kehtiv = 1 and t.profiil_patternis = (select t2.profiil_patternis from tulemus t2 "
        "where t2.kehtiv = 1 group by t2.profiil_patternis having count(*) > 1 "
        "order by min(t2.aeg) limit 1) order by t.aeg limit 2");
}

// One marker. A subject in no group gives no rows.
QString SubjectGroupNamesQuery() {
    return QStringLiteral(
        "select g.nimetus from patsient_grupis pg join patsientidegrupp g "
        "on g.patsientidegrupp_id = pg.patsientidegrupp where pg.patsient = ? "
        "order by g.nimetus");
}

}  // namespace palvex
