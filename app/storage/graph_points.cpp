/*
 * Reads the oscillation graph of one result and the details its export prints, both through
 * TMySelectQuery. LoadResultGraph runs two queries in order on one query object: it takes the
 * result's graafik row with the smallest key, closes the query, and then reads that graph's gpunkt
 * rows. LoadResultExportDetails is a single joined query in which coded choices become words
 * through valik rows, and its fields are copied into ResultExportDetails.
 */
#include "graph_points.h"

#include "TMySelectQuery.h"

namespace palvex {
namespace {

// Birth dates before this day mean "not specified".
const QDate kFirstSpecifiedBirthDate(1900, 1, 2);

}  // namespace

std::optional<ResultGraph> LoadResultGraph(qint64 resultId) {
    TMySelectQuery query(QStringLiteral("graafik"));
    // When a result has several graafik rows, only the one with the smallest key is used.
    if (!query.Open(QStringLiteral("select graafik_id, nulltelg from graafik where tulemus = ? "
                                   "order by graafik_id"),
                    {resultId}) ||
        !query.Next()) {
        return std::nullopt;
    }
    ResultGraph graph;
    graph.graphId = query.Field(QStringLiteral("graafik_id")).AsInt64();
    graph.zeroLine = query.Field(QStringLiteral("nulltelg")).AsFloat();
    query.Close();

    // Points are sorted by indeks and then gpunkt_id, so repeated indices keep key order. A
    // failure here discards the header that was already read, but a graph without points still
    // comes back with empty samples.
    if (!query.Open(QStringLiteral("select indeks, vaartus from gpunkt where graafik = ? "
                                   "order by indeks, gpunkt_id"),
                    {graph.graphId})) {
        return std::nullopt;
    }
    // RecordCount is used only to reserve space; the loop decides how many samples are actually
    // added.
    graph.samples.reserve(static_cast<std::size_t>(query.RecordCount()));
    while (query.Next()) {
        graph.samples.push_back({static_cast<int>(query.Field(QStringLiteral("indeks")).AsInt64()),
                                 query.Field(QStringLiteral("vaartus")).AsFloat()});
    }
    return graph;
}

std::optional<ResultExportDetails> LoadResultExportDetails(qint64 resultId) {
    TMySelectQuery query(QStringLiteral("tulemus"));
    // Inner joins mean a result without its series, pattern, subject, profile or lihas yields no
    // row and therefore nullopt. Protocol, device, tissue and every valik word are left-joined so
    // that a missing one does not drop the row. Codes are cast to text to match sisemine_vaartus,
    // and a null sugu is matched as 0.
    const QString sql = QStringLiteral(
        "select pa.eesnimi, pa.perenimi, sg.valimine_vaartus as gender_word, pa.synniaeg, "
        "po.pikkus, po.kaal, po.BMI, pt.kordsus as pat_kordsus, t.aeg, "
        "mg.nimetus as tissue, l.nimetus as object, kp.valimine_vaartus as side_word, "
        "se.valimine_vaartus as state_word, av.valimine_vaartus as posture_word, "
        "ak.valimine_vaartus as place_word, t.sagedus, t.jaikus, t.dekrement, t.loogastus, "
        "t.roomavus, t.kestvus, t.probemass, t.temperature, m.regnr "
        "from tulemus t "
        "join m66detud_pattern s on s.m66detud_pattern_id = t.m66detud_pattern "
        "join pattern_protokollis ptp on ptp.pattern_protokollis_id = s.pattern_protokollis "
        "join pattern pt on pt.pattern_id = ptp.pattern "
        "left join protokoll pr on pr.protokoll_id = ptp.protokoll "
        "left join myomeeter m on m.myomeeter_id = pr.myomeeter "
        "join patsient_protokollis pap on pap.patsient_protokollis_id = s.patsient_protokollis "
        "join patsiendiomadused po on po.patsiendiomadused_id = pap.patsiendiomadused "
        "join patsient pa on pa.patsient_id = po.patsient "
        "join profiil_patternis pp on pp.profiil_patternis_id = t.profiil_patternis "
        "join profiil p on p.profiil_id = pp.profiil "
        "join lihas l on l.lihas_id = p.lihas "
        "left join materjaligrupp mg on mg.materjaligrupp_id = l.materjaligrupp "
        "left join valik sg on sg.liik = 'sugu' "
        "  and sg.sisemine_vaartus = cast(coalesce(pa.sugu, 0) as text) "
        "left join valik kp on kp.liik = 'profiil_kehapool' "
        "  and kp.sisemine_vaartus = cast(p.kehapool as text) "
        "left join valik se on se.liik = 'profiil_seisund' "
        "  and se.sisemine_vaartus = cast(p.seisund as text) "
        "left join valik av on av.liik = 'profiil_asend' "
        "  and av.sisemine_vaartus = cast(p.asend as text) "
        "left join valik ak on ak.liik = 'profiil_asukoht' "
        "  and ak.sisemine_vaartus = cast(p.asukoht as text) "
        "where t.tulemus_id = ? and s.kustutatud is null");
    if (!query.Open(sql, {resultId}) || !query.Next()) {
        return std::nullopt;
    }
    // Both helpers read the current row by column alias, so they are only valid after the
    // successful Next above.
    const auto text = [&](const char* name) { return query.Field(QLatin1String(name)).AsString(); };
    const auto number = [&](const char* name) {
        return query.Field(QLatin1String(name)).AsFloat();
    };
    ResultExportDetails details;
    details.firstName = text("eesnimi");
    details.lastName = text("perenimi");
    details.genderWord = text("gender_word");
    // Only the date part of the stored time is kept; an invalid date, or one before
    // kFirstSpecifiedBirthDate, leaves birthDate as a default, invalid QDate.
    const QDate birth = query.Field(QStringLiteral("synniaeg")).AsDateTime().date();
    if (birth.isValid() && birth >= kFirstSpecifiedBirthDate) {
        details.birthDate = birth;
    }
    details.height = number("pikkus");
    details.weight = number("kaal");
    details.bmi = number("BMI");
    // Any nonzero pattern kordsus counts as multiscan.
    details.multiscan = query.Field(QStringLiteral("pat_kordsus")).AsInt64() != 0;
    details.time = query.Field(QStringLiteral("aeg")).AsDateTime();
    details.tissue = text("tissue");
    details.object = text("object");
    details.sideWord = text("side_word");
    details.stateWord = text("state_word");
    details.postureWord = text("posture_word");
    details.placeWord = text("place_word");
    details.frequency = number("sagedus");
    details.stiffness = number("jaikus");
    details.decrement = number("dekrement");
    details.relaxation = number("loogastus");
    details.creep = number("roomavus");
    // kestvus and probemass are read as integers, while the other parameters are read as floats.
    details.duration = query.Field(QStringLiteral("kestvus")).AsInt64();
    details.probeMass = query.Field(QStringLiteral("probemass")).AsInt64();
    details.temperature = number("temperature");
    details.deviceSerial = text("regnr");
    return details;
}

}  // namespace palvex
