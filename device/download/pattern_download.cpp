#include "pattern_download.h"

#include <ctime>

#include "link/diagnostics.h"
#include "link/uid.h"
#include "palvexPC.pb.h"

namespace palvex {
namespace {

bool exists(Database& db, const char* sql, int64_t key) {
    return db.queryInt64(sql, key).has_value();
}

void downloadObject(Database& db, const Pattern::Profile& profile) {
    const auto muscle = static_cast<int64_t>(profile.GetExtension(muscle_uid));
    if (exists(db, "select lihas_id from lihas where lihas_id = ?", muscle)) {
        return;
    }
    const auto tissue = static_cast<int64_t>(profile.GetExtension(tissue_group_uid));
    if (!exists(db, "select materjaligrupp_id from materjaligrupp where materjaligrupp_id = ?",
                tissue)) {
        db.execute(
            "insert into materjaligrupp (materjaligrupp_id, nimetus, indeks) values (?, ?, ?)",
            tissue, profile.GetExtension(tissue_group_name),
            profile.GetExtension(tissue_group_index));
    }
    // Region 0 means "no body region": the object is stored without one rather than under a
    // made-up region 0.
    const auto region = static_cast<int64_t>(profile.GetExtension(region_group_uid));
    std::optional<int64_t> regionKey;
    if (region != 0) {
        regionKey = region;
        if (!exists(db, "select lihasgrupp_id from lihasgrupp where lihasgrupp_id = ?", region)) {
            db.execute(
                "insert into lihasgrupp (materjaligrupp, lihasgrupp_id, nimetus, indeks) "
                "values (?, ?, ?, ?)",
                tissue, region, profile.GetExtension(region_group_name),
                profile.GetExtension(region_group_index));
        }
    }
    db.execute(
        "insert into lihas (lihas_id, lihasgrupp, nimetus, lyhend, materjaligrupp) "
        "values (?, ?, ?, ?, ?)",
        muscle, regionKey, profile.mname(), profile.GetExtension(muscle_short), tissue);
}

// A position the device knows by key is found by it; one without a key (uploaded by an older
// program) is found by pattern, profile and place, so that a second download adds nothing.
int64_t positionKey(Database& db, int64_t patternKey, const Pattern::Profile& profile) {
    if (auto key = static_cast<int64_t>(profile.GetExtension(profile_pattern_uid)); key != 0) {
        return key;
    }
    auto found = db.queryInt64(
        "select profiil_patternis_id from profiil_patternis "
        "where pattern = ? and profiil = ? and indeks = ?",
        patternKey, static_cast<int64_t>(profile.uid()),
        profile.GetExtension(profile_pattern_index));
    return found.value_or(newKey());
}

void downloadPosition(Database& db, int64_t patternKey, const Pattern::Profile& profile) {
    const int64_t key = positionKey(db, patternKey, profile);
    if (exists(db,
               "select profiil_patternis_id from profiil_patternis where profiil_patternis_id = ?",
               key)) {
        return;
    }
    const auto profileKey = static_cast<int64_t>(profile.uid());
    if (!exists(db, "select profiil_id from profiil where profiil_id = ?", profileKey)) {
        downloadObject(db, profile);
        db.execute(
            "insert into profiil (profiil_id, lihas, kehapool, seisund, asend, asukoht) "
            "values (?, ?, ?, ?, ?, ?)",
            profileKey, static_cast<int64_t>(profile.GetExtension(muscle_uid)),
            profile.GetExtension(profile_side), profile.GetExtension(profile_state),
            profile.GetExtension(profile_position), profile.GetExtension(profile_location));
    }
    db.execute(
        "insert into profiil_patternis (profiil_patternis_id, profiil, pattern, indeks, "
        "graafikuga, taptime, delay, interval) values (?, ?, ?, ?, ?, ?, ?, ?)",
        key, profileKey, patternKey, profile.GetExtension(profile_pattern_index),
        profile.GetExtension(with_graph), profile.taptime(), profile.delay(), profile.interval());
}

}  // namespace

int64_t downloadPattern(Database& db, const Pattern& pattern) {
    const auto key = static_cast<int64_t>(pattern.uid());
    if (!exists(db, "select pattern_id from pattern where pattern_id = ?", key)) {
        const Pattern::Profile first =
            pattern.profile_size() > 0 ? pattern.profile(0) : Pattern::Profile();
        db.execute("insert into pattern (pattern_id, nimetus, kordsus, viide) values (?, ?, ?, ?)",
                   key, pattern.name(), first.mode(), first.delay());
    }
    for (const auto& profile : pattern.profile()) {
        downloadPosition(db, key, profile);
    }
    return key;
}

int64_t addPatternToProtocol(DeviceCommands& device, Database& db, uint64_t patternUid,
                             int64_t protocolKey, int position, const std::string& operatorName) {
    const char* inProtocol =
        "select pattern_protokollis_id from pattern_protokollis where pattern = ? and protokoll = "
        "?";
    // Looked up before the device is asked, so a repeated download costs no frames.
    if (auto key = db.queryInt64(inProtocol, patternUid, protocolKey)) {
        return *key;
    }
    Pattern pattern;
    try {
        pattern = device.getPattern(patternUid);
    } catch (const RefusedError& e) {
        // The device lists a pattern it does not have: the protocol goes on without it, and
        // the measurements made with it fail on their own when they are downloaded.
        return failedWith(int64_t{0}, "Pattern " + std::to_string(patternUid), e);
    }
    Transaction transaction(db);
    downloadPattern(db, pattern);
    // The device keeps one such key per pattern, from its last upload; a key already used by
    // another protocol's row (a full download after a protocol download) gets a new one.
    int64_t key = static_cast<int64_t>(pattern.GetExtension(pattern_protocol_uid));
    if (key == 0 || exists(db,
                           "select pattern_protokollis_id from pattern_protokollis "
                           "where pattern_protokollis_id = ?",
                           key)) {
        key = newKey();
    }
    db.execute(
        "insert into pattern_protokollis (pattern_protokollis_id, protokoll, pattern, indeks, "
        "operaator) values (?, ?, ?, ?, ?)",
        key, protocolKey, patternUid, position, operatorName);
    transaction.commit();
    return key;
}

void addProtocolPatterns(DeviceCommands& device, Database& db, const Protocol& protocol) {
    int position = 0;
    for (uint64_t uid : protocol.patterns()) {
        addPatternToProtocol(device, db, uid, static_cast<int64_t>(protocol.uid()), ++position,
                             protocol.operator_());
    }
}

}  // namespace palvex
