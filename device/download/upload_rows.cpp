/*
 * Reads a stored protocol back into UploadRows for sending to the device. readUploadRows reads the
 * protocol row and two choices, then takes the subjects from protocolPersonRows and the patterns
 * from patternRows. patternRows in turn runs profileRows once per pattern, and each list keeps the
 * indeks order of its link table.
 */
#include "upload_rows.h"

#include "download/choice.h"
#include "download/on_off_choice.h"

namespace palvex {
namespace {

// Empty parts are skipped without leaving a separator: posture Lying, an empty side, location Calf
// and state Relaxed give "Lying, Calf, Relaxed".
std::string joined(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (part.empty()) {
            continue;
        }
        text += text.empty() ? part : ", " + part;
    }
    return text;
}

// Positions come in pp.indeks order. The inner joins on profiil and lihas drop a position whose
// profile or muscle row is missing, and the where clause drops one whose muscle is marked deleted.
// A NULL show flag reads as on, and the tissue group falls back to the muscle's own
// materjaligrupp.
std::vector<ProfileRow> profileRows(Database& db, int64_t patternKey) {
    // Outer joins throughout: a position whose choice text or group is missing is still sent.
    Statement s = db.prepare(
        "select p.profiil_id, l.lihas_id, coalesce(l.nimetus, ''), coalesce(l.lyhend, ''), "
        "p.kehapool, coalesce(p.seisund, 0), p.asend, p.asukoht, "
        "coalesce(v_asend.valimine_vaartus, ''), coalesce(v_pool.valimine_vaartus, ''), "
        "coalesce(v_koht.valimine_vaartus, ''), coalesce(v_seisund.valimine_vaartus, ''), "
        "pp.taptime, pp.delay, pp.interval, coalesce(pp.showfrequency, 1), "
        "coalesce(pp.showdecrement, 1), coalesce(pp.showstiffness, 1), "
        "coalesce(pp.showcreepability, 1), coalesce(pp.showrelaxation, 1), "
        "coalesce(m.materjaligrupp_id, l.materjaligrupp), coalesce(m.nimetus, ''), "
        "coalesce(m.indeks, 0), coalesce(lg.lihasgrupp_id, 0), coalesce(lg.nimetus, ''), "
        "coalesce(lg.indeks, 0), pp.graafikuga, pp.profiil_patternis_id, pp.indeks "
        "from profiil_patternis pp "
        "join profiil p on p.profiil_id = pp.profiil "
        "join lihas l on l.lihas_id = p.lihas "
        "left join valik v_pool on v_pool.liik = 'profiil_kehapool' "
        "  and v_pool.sisemine_vaartus = cast(p.kehapool as text) "
        "left join valik v_asend on v_asend.liik = 'profiil_asend' "
        "  and v_asend.sisemine_vaartus = cast(p.asend as text) "
        "left join valik v_koht on v_koht.liik = 'profiil_asukoht' "
        "  and v_koht.sisemine_vaartus = cast(p.asukoht as text) "
        "left join valik v_seisund on v_seisund.liik = 'profiil_seisund' "
        "  and v_seisund.sisemine_vaartus = cast(coalesce(p.seisund, 0) as text) "
        "left join materjaligrupp m on m.materjaligrupp_id = l.materjaligrupp "
        "left join lihasgrupp lg on lg.lihasgrupp_id = l.lihasgrupp "
        "where l.kustutatud is null and pp.pattern = ? order by pp.indeks");
    s.bind(patternKey);
    std::vector<ProfileRow> rows;
    while (s.step()) {
        ProfileRow r;
        r.profileUid = s.int64At(0);
        r.muscleUid = s.int64At(1);
        r.muscleName = s.textAt(2);
        r.muscleShort = s.textAt(3);
        r.side = s.intAt(4);
        r.state = s.intAt(5);
        r.posture = s.intAt(6);
        r.location = s.intAt(7);
        // Columns 8 to 11 are the posture, side, location and state texts, joined in that order.
        r.info = joined({s.textAt(8), s.textAt(9), s.textAt(10), s.textAt(11)});
        r.tapTime = s.intAt(12);
        r.delay = s.intAt(13);
        r.interval = s.intAt(14);
        // Each flag is tested against zero, so any stored value other than 0 turns it on.
        r.showFrequency = s.int64At(15) != 0;
        r.showDecrement = s.int64At(16) != 0;
        r.showStiffness = s.int64At(17) != 0;
        r.showCreep = s.int64At(18) != 0;
        r.showRelaxation = s.int64At(19) != 0;
        r.tissueUid = s.int64At(20);
        r.tissueName = s.textAt(21);
        r.tissueIndex = s.intAt(22);
        r.regionUid = s.int64At(23);
        r.regionName = s.textAt(24);
        r.regionIndex = s.intAt(25);
        r.withGraph = s.intAt(26);
        r.positionUid = s.int64At(27);
        r.positionIndex = s.intAt(28);
        rows.push_back(std::move(r));
    }
    return rows;
}

// Only patterns not marked deleted are read, in the protocol's pp.indeks order, and kordsus
// becomes mode.
std::vector<PatternRow> patternRows(Database& db, int64_t protocolKey) {
    Statement s = db.prepare(
        "select p.pattern_id, p.nimetus, p.kordsus, pp.pattern_protokollis_id, "
        "coalesce(p.wrnexcessivenoise, 0), coalesce(p.wrnplasticdef, 0), "
        "coalesce(p.wrnprobejump, 0) from pattern p "
        "join pattern_protokollis pp on pp.pattern = p.pattern_id "
        "where p.kustutatud is null and pp.protokoll = ? order by pp.indeks");
    s.bind(protocolKey);
    std::vector<PatternRow> rows;
    while (s.step()) {
        PatternRow r;
        r.uid = s.int64At(0);
        r.name = s.textAt(1);
        r.mode = s.intAt(2);
        r.inProtocolUid = s.int64At(3);
        r.warnNoise = s.intAt(4);
        r.warnTapTime = s.intAt(5);
        r.warnProbeJump = s.intAt(6);
        rows.push_back(std::move(r));
    }
    // Positions are read in a second pass, one query per pattern, after the pattern statement has
    // been stepped to its end.
    for (PatternRow& r : rows) {
        r.profiles = profileRows(db, r.uid);
    }
    return rows;
}

}  // namespace

// The protocol's own row is read in an inner scope, so its statement ends before the other
// queries. An unknown key returns none before any choice, subject or pattern is read. A NULL name,
// operator or place becomes an empty text.
std::optional<UploadRows> readUploadRows(Database& db, int64_t protocolKey) {
    UploadRows rows;
    {
        Statement s = db.prepare(
            "select coalesce(nimetus, ''), coalesce(operaator, ''), coalesce(koht, '') "
            "from protokoll where protokoll_id = ?");
        s.bind(protocolKey);
        if (!s.step()) {
            return std::nullopt;
        }
        rows.name = s.textAt(0);
        rows.operatorName = s.textAt(1);
        rows.place = s.textAt(2);
        s.run();
    }
    // A missing or unreadable choice leaves rotation detection off on every position.
    rows.rotateControl =
        choiceIsOn(choiceValue(db, "device_rotate_control").value_or("")).value_or(false);
    // Only an exact match of the rakendus_liik choice selects the animal edition; a missing choice
    // compares as empty and does not.
    const bool animalEdition = choiceValue(db, "rakendus_liik").value_or("") == "Anipalvex";
    rows.persons = protocolPersonRows(db, protocolKey, animalEdition);
    rows.patterns = patternRows(db, protocolKey);
    return rows;
}

}  // namespace palvex
