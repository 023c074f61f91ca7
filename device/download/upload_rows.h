#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "download/Database.h"
#include "download/person_rows.h"

namespace palvex {

// One measuring position of a pattern with everything the device shows and sends back.
struct ProfileRow {
    int64_t profileUid = 0;                              // profiil_id
    int64_t muscleUid = 0;                               // lihas_id
    std::string muscleName;                              // lihas.nimetus
    std::string muscleShort;                             // lyhend
    int side = 0, state = 0, posture = 0, location = 0;  // kehapool, seisund, asend, asukoht
    std::string info;  // the texts of posture, side, location and state
    int tapTime = 0, delay = 0, interval = 0;
    bool showFrequency = true, showDecrement = true, showStiffness = true, showCreep = true,
         showRelaxation = true;
    int64_t tissueUid = 0;  // materjaligrupp_id
    std::string tissueName;
    int tissueIndex = 0;
    int64_t regionUid = 0;  // lihasgrupp_id, 0 for none
    std::string regionName;
    int regionIndex = 0;
    int withGraph = 0;        // graafikuga
    int64_t positionUid = 0;  // profiil_patternis_id
    int positionIndex = 0;    // profiil_patternis.indeks
};

struct PatternRow {
    int64_t uid = 0;            // pattern_id
    std::string name;           // nimetus
    int mode = 0;               // kordsus
    int64_t inProtocolUid = 0;  // pattern_protokollis_id
    int warnNoise = 0, warnTapTime = 0, warnProbeJump = 0;
    std::vector<ProfileRow> profiles;
};

// A protocol as the upload sends it.
struct UploadRows {
    std::string name;            // protokoll.nimetus
    std::string operatorName;    // operaator
    std::string place;           // koht
    bool rotateControl = false;  // the device_rotate_control choice
    std::vector<PersonRow> persons;
    std::vector<PatternRow> patterns;
};

// Reads the protocol with its subjects, patterns and positions in protocol order; none when
// the protocol is not in the database. Every position is read, also one whose choice texts
// are missing.
std::optional<UploadRows> readUploadRows(Database& db, int64_t protocolKey);

}  // namespace palvex
