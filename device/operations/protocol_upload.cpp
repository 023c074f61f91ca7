/*
 * Writes a protocol from the database to the device with its persons and patterns, merging with
 * what the device already holds. uploadProtocol reads the device's protocol, overlays the database
 * fields, clears its person list and stores it. For each person and pattern it then reads the
 * device's copy or starts a new one, fills it, stores it, and stores the protocol again with that
 * uid added. A refused read means the record is new; any other link failure aborts, so a blank
 * record never overwrites what the device alone holds. The other exports change only the
 * protocol's uid or its add-persons flag.
 */
#include "protocol_upload.h"

#include "download/Database.h"
#include "download/upload_rows.h"
#include "link/diagnostics.h"
#include "link/profile_flags.h"
#include "palvexPC.pb.h"

namespace palvex {
namespace {

// Manual tap-time bounds and step, sent unchanged in every profile.
constexpr int kManualTapTimeMin = 70;
constexpr int kManualTapTimeMax = 150;
constexpr int kManualTapTimeStep = 30;

// The device's protocol, or an empty one when the device has none (it refuses the request).
// Any other failure is thrown: a protocol that was not read must not be replaced by an empty
// one, which would wipe what only the device holds.
Protocol deviceProtocolOrEmpty(DeviceCommands& device) {
    try {
        return device.getProtocol();
    } catch (const RefusedError&) {
        return Protocol();
    }
}

void setAddPersonsFlag(Protocol& protocol, bool allow) {
    // Clearing the disable bit allows adding persons, setting it forbids that; all other flag bits
    // are kept.
    const int flags = protocol.flags();
    protocol.set_flags(allow ? flags & ~PROTOCOL_DISABLE_ADD_PERSONS
                             : flags | PROTOCOL_DISABLE_ADD_PERSONS);
}

// RW begin and the store; false when the store is refused or unanswered.
template <class Store>
bool storeInRwMode(DeviceCommands& device, Store&& store) {
    // enterRwMode is called before every store, also when an earlier store already entered it; the
    // mode is left once, at the end of uploadProtocol.
    device.enterRwMode();
    try {
        store();
    } catch (const LinkError& e) {
        return failedWith(false, "Upload", e);
    }
    return true;
}

// Bit 7 is always set, each display bit follows its show switch, and rotation detection is
// disabled when rotateControl is false. Only showFrequency with rotateControl off gives 128 |
// PROFILE_DISPLAY_F | PROFILE_DISABLE_ROTATE_DETECT, the letter code "GFg".
int profileFlags(const ProfileRow& row, bool rotateControl) {
    int flags = kProfileBaseFlag;
    flags |= row.showFrequency ? PROFILE_DISPLAY_F : 0;
    flags |= row.showDecrement ? PROFILE_DISPLAY_D : 0;
    flags |= row.showCreep ? PROFILE_DISPLAY_C : 0;
    flags |= row.showRelaxation ? PROFILE_DISPLAY_R : 0;
    flags |= row.showStiffness ? PROFILE_DISPLAY_S : 0;
    flags |= rotateControl ? 0 : PROFILE_DISABLE_ROTATE_DETECT;
    return flags;
}

void fillProfile(Pattern::Profile& p, const ProfileRow& row, const PatternRow& pattern,
                 bool rotateControl) {
    p.set_uid(static_cast<uint64_t>(row.profileUid));
    p.set_mname(row.muscleName);
    p.set_info(row.info);
    p.set_taptime(row.tapTime);
    p.set_delay(row.delay);
    p.set_interval(row.interval);
    p.set_mode(pattern.mode);
    p.set_wrnexcessivenoise(pattern.warnNoise);
    p.set_wrntaptimetoolong(pattern.warnTapTime);
    p.set_wrnprobejump(pattern.warnProbeJump);
    p.set_manttmin(kManualTapTimeMin);
    p.set_manttmax(kManualTapTimeMax);
    p.set_manttstep(kManualTapTimeStep);
    p.set_flags(profileFlags(row, rotateControl));
    p.SetExtension(muscle_uid, static_cast<uint64_t>(row.muscleUid));
    p.SetExtension(muscle_short, row.muscleShort);
    p.SetExtension(with_graph, row.withGraph);
    p.SetExtension(tissue_group_uid, static_cast<uint64_t>(row.tissueUid));
    p.SetExtension(tissue_group_name, row.tissueName);
    p.SetExtension(tissue_group_index, row.tissueIndex);
    // A zero region uid means no region, so the three region extensions stay as they were (unset
    // on a new profile).
    if (row.regionUid != 0) {
        p.SetExtension(region_group_uid, static_cast<uint64_t>(row.regionUid));
        p.SetExtension(region_group_name, row.regionName);
        p.SetExtension(region_group_index, row.regionIndex);
    }
    p.SetExtension(profile_side, row.side);
    p.SetExtension(profile_state, row.state);
    p.SetExtension(profile_position, row.posture);
    p.SetExtension(profile_location, row.location);
    p.SetExtension(profile_pattern_index, row.positionIndex);
    p.SetExtension(profile_pattern_uid, static_cast<uint64_t>(row.positionUid));
}

// The device's pattern updated from the database: a pattern new to the device takes the
// database's name, an existing one keeps its name and gains the positions it lacks.
Pattern patternFor(DeviceCommands& device, const PatternRow& row, bool rotateControl) {
    Pattern pattern;
    try {
        pattern = device.getPattern(static_cast<uint64_t>(row.uid));
    } catch (const RefusedError&) {
        // New to the device. Other failures are thrown: a pattern built from the database
        // alone would drop the positions only the device has.
        pattern.Clear();
        pattern.set_uid(static_cast<uint64_t>(row.uid));
        pattern.set_name(row.name);
    }
    pattern.SetExtension(pattern_protocol_uid, static_cast<uint64_t>(row.inProtocolUid));
    for (const ProfileRow& profileRow : row.profiles) {
        Pattern::Profile* profile = nullptr;
        // Profiles are matched by uid: a row without a match is appended, and device profiles
        // without a row are kept.
        for (auto& existing : *pattern.mutable_profile()) {
            if (existing.uid() == static_cast<uint64_t>(profileRow.profileUid)) {
                profile = &existing;
                break;
            }
        }
        if (profile == nullptr) {
            profile = pattern.add_profile();
        }
        fillProfile(*profile, profileRow, row, rotateControl);
    }
    return pattern;
}

Person personFor(DeviceCommands& device, const PersonRow& row) {
    Person person;
    try {
        person = device.getPerson(static_cast<uint64_t>(row.uid));
    } catch (const RefusedError&) {
        // New to the device. Other failures are thrown: a person built from the database
        // alone would drop the property sets only the device has.
        person.Clear();
        person.set_uid(static_cast<uint64_t>(row.uid));
    }
    fillPerson(person, row);
    return person;
}

}  // namespace

int32_t uploadProtocol(DeviceCommands& device, const std::string& databasePath,
                       uint64_t protocolUid, bool allowAddingPersons, int64_t now) {
    Protocol protocol;
    try {
        protocol = deviceProtocolOrEmpty(device);
    } catch (const LinkError& e) {
        return failedWith(-1, "Protocol", e);
    }
    std::optional<UploadRows> rows;
    {
        Database db(databasePath);
        rows = readUploadRows(db, static_cast<int64_t>(protocolUid));
    }
    // No rows means the protocol is not in the database; nothing has been sent yet.
    if (!rows) {
        return 0;
    }
    if (protocol.uid() != protocolUid) {
        protocol.set_uid(protocolUid);
    }
    protocol.set_name(rows->name);
    protocol.set_operator_(rows->operatorName);
    protocol.SetExtension(address, rows->place);
    protocol.SetExtension(uploaded, static_cast<int32_t>(now));
    // The person list is rebuilt with one uid per stored person, so the stored protocol lists only
    // persons already on the device.
    protocol.clear_persons();
    setAddPersonsFlag(protocol, allowAddingPersons);
    // Each call stores the current state of `protocol`, so after a failure the device holds a
    // protocol listing only the records stored so far.
    auto sendProtocol = [&] {
        return storeInRwMode(device, [&] { device.setProtocol(protocol); });
    };
    if (!sendProtocol()) {
        return -1;
    }
    for (const PersonRow& row : rows->persons) {
        Person person;
        try {
            person = personFor(device, row);
        } catch (const LinkError& e) {
            // A person that could not be read aborts the upload with -2; the stores made before it
            // stay.
            return failedWith(-2, "Person " + std::to_string(row.uid), e);
        }
        if (!storeInRwMode(device, [&] { device.putPerson(person); })) {
            return -2;
        }
        protocol.add_persons(person.uid());
        if (!sendProtocol()) {
            return -1;
        }
    }
    // Patterns are cleared only after all persons are in, and that state is stored before the
    // first pattern.
    protocol.clear_patterns();
    if (!sendProtocol()) {
        return -1;
    }
    for (const PatternRow& row : rows->patterns) {
        Pattern pattern;
        try {
            pattern = patternFor(device, row, rows->rotateControl);
        } catch (const LinkError& e) {
            return failedWith(-2, "Pattern " + std::to_string(row.uid), e);
        }
        if (!storeInRwMode(device, [&] { device.putPattern(pattern); })) {
            return -2;
        }
        protocol.add_patterns(pattern.uid());
        if (!sendProtocol()) {
            return -1;
        }
    }
    device.leaveRwMode();
    return 1;
}

int32_t copyEmptyProtocol(DeviceCommands& device, uint64_t protocolUid) {
    try {
        // Only the uid changes. The rest stays as the device had it, or the protocol is empty but
        // for the uid when the device refuses the read.
        Protocol protocol = deviceProtocolOrEmpty(device);
        protocol.set_uid(protocolUid);
        device.inRwMode([&] { device.setProtocol(protocol); });
    } catch (const LinkError& e) {
        return failedWith(-1, "Protocol copy", e);
    }
    return 1;
}

int32_t setProtocolAddUser(DeviceCommands& device, bool allow) {
    Protocol protocol;
    try {
        // Unlike copyEmptyProtocol, a refused read is a failure here (-2), because storing a
        // default protocol would lose the device's content.
        protocol = device.getProtocol();
    } catch (const LinkError& e) {
        return failedWith(-2, "Protocol", e);
    }
    setAddPersonsFlag(protocol, allow);
    try {
        device.inRwMode([&] { device.setProtocol(protocol); });
    } catch (const LinkError& e) {
        return failedWith(-3, "Protocol store", e);
    }
    return 1;
}

}  // namespace palvex
