/*
 * Assembles the shared SQL texts from fixed column lists and join chains, so the profile, measure
 * and series queries return the same aliased columns. measureColumns ends with a comma and is
 * always followed by profileColumns. profileColumns ends with a space, so the join chain or extra
 * columns can follow directly. Each text takes only positional ? values.
 */
#include "data_module.h"

namespace palvex {
namespace {

// Profile columns carry aliases such as prof_id, so they do not clash with the measurement columns
// in the same row. The trailing space separates them from the from clause.
const char* const profileColumns =
    "l.lihas_id, l.nimetus, l.kirjeldus, l.esialgne, l.lemmik, p.profiil_id as prof_prof, "
    "p.kehapool as prof_kehapool, p.seisund as prof_seisund, p.asend as prof_asend, "
    "p.asukoht as prof_asukoht, pp.profiil_patternis_id as prof_id, pp.pattern as prof_pattern, "
    "pp.indeks as prof_positsioon, pp.graafikuga as prof_graafikuga, "
    "pp.taptime as prof_taptime, pp.interval as prof_interval, pp.delay as prof_delay, "
    "mg.nimetus as materjaligrupp ";

// These are inner joins: an object without a profile, a pattern entry or a material group yields
// no row.
const char* const profileJoins =
    "from lihas l join profiil p on l.lihas_id = p.lihas "
    "join profiil_patternis pp on p.profiil_id = pp.profiil "
    "join materjaligrupp mg on l.materjaligrupp = mg.materjaligrupp_id ";

// The list ends with a comma, so it forms valid SQL only when profileColumns follows it.
const char* const measureColumns =
    "t.tulemus_id as mes_id, t.aeg as mes_time, t.kordsus as mes_iter, "
    "g.graafik_id as mes_grph, t.kestvus as mes_duration, t.kehtiv as mes_valid, "
    "t.taptime as mes_taptime, t.dekrement as mes_dek, t.jaikus as mes_stf, "
    "t.sagedus as mes_frq, t.roomavus as mes_creep, t.loogastus as mes_relax, "
    "t.x as mes_x, t.y as mes_y, t.z as mes_z, s.patsient_protokollis as mes_patient, "
    "s.pattern_protokollis as mes_pattern, t.profiil_patternis as mes_profile, "
    "s.m66detud_pattern_id as mes_series, ";

// graafik is the only left join, so a measurement without a graph still appears with a NULL
// mes_grph; every other link must exist. The aliases l, p, pp and mg are the ones profileColumns
// reads.
const char* const measureJoins =
    "from tulemus t left join graafik g on g.tulemus = t.tulemus_id "
    "join m66detud_pattern s on s.m66detud_pattern_id = t.m66detud_pattern "
    "join pattern_protokollis ptp on ptp.pattern_protokollis_id = s.pattern_protokollis "
    "join profiil_patternis pp on pp.profiil_patternis_id = t.profiil_patternis "
    "join profiil p on p.profiil_id = pp.profiil "
    "join pattern pt on pt.pattern_id = pp.pattern "
    "join patsient_protokollis pap on pap.patsient_protokollis_id = s.patsient_protokollis "
    "join patsiendiomadused po on po.patsiendiomadused_id = pap.patsiendiomadused "
    "join lihas l on l.lihas_id = p.lihas "
    "join materjaligrupp mg on l.materjaligrupp = mg.materjaligrupp_id ";

}  // namespace

QString ProfileQuery() {
    return QLatin1String("select ") + QLatin1String(profileColumns) + QLatin1String(profileJoins) +
           QLatin1String("where pp.profiil_patternis_id = ? order by prof_positsioon");
}

QString ProfileListQuery() {
    return QLatin1String("select ") + QLatin1String(profileColumns) + QLatin1String(profileJoins) +
           QLatin1String("where pp.pattern = ? order by prof_positsioon");
}

QString BaseProfileQuery() {
    return QStringLiteral(
        "select profiil_id from profiil where lihas = ? and kehapool = ? and seisund = ? "
        "and asend = ? and asukoht = ?");
}

QString MaterialGroupQuery() {
    return QStringLiteral(
        "select mg.nimetus from materjaligrupp mg, lihas l "
        "where l.materjaligrupp = mg.materjaligrupp_id and l.lihas_id = ?");
}

QString MeasureQuery() {
    return QLatin1String("select ") + QLatin1String(measureColumns) +
           QLatin1String(profileColumns) + QLatin1String(measureJoins) +
           QLatin1String("where t.tulemus_id = ?");
}

QString SeriesQuery() {
    // The entry key is bound twice in "(t.profiil_patternis = ? or ? = 0)", and 0 turns off the
    // entry filter. Example: values (12, 0, 0) give every live measurement of series 12, while
    // (12, 5, 5) give only those of entry 5. Series, patterns and objects with a kustutatud value
    // are left out.
    return QLatin1String("select distinct ") + QLatin1String(measureColumns) +
           QLatin1String(profileColumns) +
           QLatin1String(
               ", (select min(t2.aeg) from tulemus t2 where t2.m66detud_pattern = "
               "s.m66detud_pattern_id) as first_mes_time, s.kirje_loodud as downloaded, "
               "p.profiil_id, p.lihas, p.kehapool, p.seisund, p.asend, p.asukoht, "
               "l.nimetus as lihas_nimetus ") +
           QLatin1String(measureJoins) +
           QLatin1String(
               "where s.m66detud_pattern_id = ? and (t.profiil_patternis = ? or ? = 0) "
               "and s.kustutatud is null and pt.kustutatud is null and l.kustutatud is null "
               "order by t.aeg");
}

}  // namespace palvex
