/*
 * Builds a reproducible device store from a seeded random source and a simulated lab clock. One
 * Generator owns both. run() creates the group uids and the protocol first, then persons, then
 * patterns, then measurements. Every uid, name and time is drawn from that shared state in call
 * order, so changing the order or number of draws changes everything generated after it for a
 * given seed. Measurements point back at persons, patterns and profiles already made, and their
 * per-tap results come from synthesizeTap.
 */
#include "FixtureGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Random.h"
#include "dob.h"
#include "tap_synthesis.h"

namespace palvex::emulator {
namespace {

// 2025-01-06 08:00 UTC: the generated lab starts work then, whatever the seed.
constexpr uint32_t kStartTime = 1736150400;
constexpr int kProfileFlags = 159;  // F, D, C, R, S and the G bit
constexpr int kTripleScanTaps = 3;

// Names with letters beyond ASCII that the device's code page (windows-1252) has.
constexpr const char* kFirstNames[] = {"Åse",   "Jürgen", "Märta", "Søren", "François", "Renée",
                                       "Björn", "Ingrid", "José",  "Zoë",   "Mari",     "Peter"};
constexpr const char* kLastNames[] = {"Müller",   "Sørensen", "Lefèvre", "Ångström", "García",
                                      "Nieminen", "Koch",     "Tamm",    "O'Brien",  "Dvořák"};

constexpr const char* kTissueGroups[] = {"Muscle", "Tendon"};
constexpr const char* kRegionGroups[] = {"Lower limb", "Upper limb", "Trunk"};

// tissueGroup and regionGroup must stay valid indices, because makeProfile indexes both the uid
// arrays and the name arrays with them.
struct Muscle {
    const char* name;
    const char* shortName;
    int tissueGroup;  // index into kTissueGroups
    int regionGroup;  // index into kRegionGroups
};
constexpr Muscle kMuscles[] = {
    {"Gastrocnemius", "GM", 0, 0},   {"Tibialis anterior", "TA", 0, 0},
    {"Rectus femoris", "RF", 0, 0},  {"Biceps brachii", "BB", 0, 1},
    {"Deltoideus", "DE", 0, 1},      {"Trapezius", "TR", 0, 2},
    {"Erector spinae", "ES", 0, 2},  {"Achilles tendon", "AT", 1, 0},
    {"Patellar tendon", "PT", 1, 0},
};

constexpr const char* kSides[] = {"Left", "Right"};
constexpr const char* kStates[] = {"Relaxed", "Contracted"};
constexpr const char* kPositions[] = {"Lying", "Sitting", "Standing"};
constexpr const char* kLocations[] = {"Belly", "Proximal", "Distal"};
constexpr const char* kPatternNames[] = {"Lower limb screening", "Back and shoulders",
                                         "Athlete follow-up", "Knee rehabilitation", "Posture"};

// Holds the only random source and clock for one run; it is used once and then discarded.
class Generator {
public:
    explicit Generator(const GeneratorOptions& options)
        : m_options(options), m_random(options.seed) {}

    Store run() {
        // Everything not set below, such as the system info, comes from the default store; only
        // the timezone is replaced.
        Store store = defaultStore();
        store.settings.set_timezone("EET-2EEST,M3.5.0/3,M10.5.0/4");
        // Group and muscle uids are drawn before the protocol's uid, so every profile can point at
        // them.
        m_tissueUids = newUids(std::size(kTissueGroups));
        m_regionUids = newUids(std::size(kRegionGroups));
        m_muscleUids = newUids(std::size(kMuscles));
        Protocol protocol;
        protocol.set_uid(newUid());
        protocol.set_name("Spring screening 2025");
        protocol.set_operator_("Dr. Søren Lefèvre");
        protocol.SetExtension(address, "Tartu, Ülikooli 18");
        // The protocol's upload time is the clock before any person is made.
        protocol.SetExtension(uploaded, static_cast<int32_t>(m_clock));
        for (int i = 0; i < m_options.persons; ++i) {
            store.persons.push_back(makePerson());
            protocol.add_persons(store.persons.back().uid());
        }
        for (int i = 0; i < m_options.patterns; ++i) {
            store.patterns.push_back(makePattern(i, protocol.uid()));
            protocol.add_patterns(store.patterns.back().uid());
        }
        store.protocol = protocol;
        // With no persons or no patterns, no measurement is made, whatever the option says.
        if (!store.persons.empty() && !store.patterns.empty()) {
            for (int i = 0; i < m_options.measurements; ++i) {
                // Persons and patterns are paired round-robin: with 3 persons, 2 patterns and 4
                // measurements the pairs are (0,0), (1,1), (2,0), (0,1).
                store.measurements.push_back(
                    makeMeasurement(store.persons[i % store.persons.size()],
                                    store.patterns[i % store.patterns.size()], protocol.uid(),
                                    store.systemInfo.swvers()));
            }
        }
        store.logFile = "2025-01-06 08:00:00 power on\n2025-01-06 08:00:02 calibration ok\n";
        return store;
    }

private:
    // The upper 32 bits hold the clock at creation and the lower 32 a random value, so uids made
    // at a later clock value sort higher.
    uint64_t newUid() { return uint64_t{m_clock} << 32 | m_random.next32(); }

    std::vector<uint64_t> newUids(std::size_t count) {
        std::vector<uint64_t> uids(count);
        for (auto& uid : uids) {
            uid = newUid();
        }
        return uids;
    }

    // Moves the lab's clock on by a number of seconds in [low, high].
    void wait(int low, int high) { m_clock += static_cast<uint32_t>(m_random.between(low, high)); }

    Person makePerson() {
        Person person;
        person.set_uid(newUid());
        person.set_fname(m_random.pick(kFirstNames));
        person.set_lname(m_random.pick(kLastNames));
        person.set_gender(m_random.chance(0.5));
        person.set_dob(packDob(m_random.between(1950, 2010), m_random.between(1, 12),
                               m_random.between(1, 28)));
        // One or two property sets, never zero, so makeMeasurement can always take the last one.
        const int sets = m_random.between(1, 2);
        for (int i = 0; i < sets; ++i) {
            auto* properties = person.add_properties();
            properties->set_uid(newUid());
            const int weight = m_random.between(50, 110);
            const int length = m_random.between(150, 200);
            properties->set_weight(weight);
            properties->set_length(length);
            // BMI is weight over height in metres squared, rounded: 70 kg and 175 cm give 22.86,
            // stored as 23.
            properties->set_bmi(
                static_cast<int>(std::lround(weight / std::pow(length / 100.0, 2))));
            wait(60, 3600);
        }
        return person;
    }

    Pattern makePattern(int index, uint64_t protocolUid) {
        Pattern pattern;
        pattern.set_uid(newUid());
        pattern.set_name(kPatternNames[index % std::size(kPatternNames)]);
        pattern.SetExtension(pattern_protocol_uid, protocolUid);
        // Every third pattern is a triple scan, the others scan once or three times.
        const int mode =
            m_options.mode.value_or(index % 3 == 2 ? 0 : (m_random.chance(0.5) ? 1 : 3));
        const int profiles = m_options.profiles.value_or(m_random.between(1, 6));
        for (int i = 0; i < profiles; ++i) {
            makeProfile(*pattern.add_profile(), i, mode);
        }
        wait(60, 600);
        return pattern;
    }

    void makeProfile(Pattern::Profile& profile, int index, int mode) {
        // Each profile draws muscle, side, state, position and location in this order, and each
        // index stays within its table.
        const int muscleIndex = m_random.between(0, static_cast<int>(std::size(kMuscles)) - 1);
        const Muscle& muscle = kMuscles[muscleIndex];
        const int side = m_random.between(0, 1);
        const int state = m_random.between(0, 1);
        const int position = m_random.between(0, 2);
        const int location = m_random.between(0, 2);
        profile.set_uid(newUid());
        profile.set_mname(muscle.name);
        profile.set_info(std::string(kPositions[position]) + ", " + kSides[side] + ", " +
                         kLocations[location] + ", " + kStates[state]);
        profile.set_taptime(150);
        profile.set_delay(1000);
        profile.set_interval(1000);
        profile.set_mode(mode);
        profile.set_flags(kProfileFlags);
        profile.SetExtension(muscle_uid, m_muscleUids[muscleIndex]);
        profile.SetExtension(muscle_name, muscle.name);
        profile.SetExtension(with_graph, recordsGraph(index) ? 1 : 0);
        profile.SetExtension(tissue_group_uid, m_tissueUids[muscle.tissueGroup]);
        profile.SetExtension(tissue_group_name, kTissueGroups[muscle.tissueGroup]);
        profile.SetExtension(tissue_group_index, muscle.tissueGroup);
        profile.SetExtension(region_group_uid, m_regionUids[muscle.regionGroup]);
        profile.SetExtension(region_group_name, kRegionGroups[muscle.regionGroup]);
        profile.SetExtension(region_group_index, muscle.regionGroup);
        profile.SetExtension(muscle_short, muscle.shortName);
        // Side is stored from 1 (1 Left, 2 Right), while state, position and location keep their
        // 0-based indices.
        profile.SetExtension(profile_side, side + 1);
        profile.SetExtension(profile_state, state);
        profile.SetExtension(profile_position, position);
        profile.SetExtension(profile_location, location);
        profile.SetExtension(profile_pattern_index, index);
        // Each profile gets a fresh uid in this extension, distinct from pattern.uid().
        profile.SetExtension(profile_pattern_uid, newUid());
    }

    bool recordsGraph(int position) {
        // When positions are given, no random number is drawn here, so the rest of the run differs
        // from a run with random graphs.
        if (!m_options.graphPositions) {
            return m_random.chance(0.7);
        }
        const auto& chosen = *m_options.graphPositions;
        return std::find(chosen.begin(), chosen.end(), position) != chosen.end();
    }

    Measurement makeMeasurement(const Person& person, const Pattern& pattern, uint64_t protocolUid,
                                const std::string& swvers) {
        // The clock moves 600 to 7200 s before each measurement, 2 to 5 s before each tap and 10
        // to 30 s after each profile, so tap times rise through the store.
        wait(600, 7200);
        Measurement measurement;
        measurement.set_uid(newUid());
        measurement.set_person(person.uid());
        // The measurement points at the person's latest property set.
        measurement.set_personproperties(person.properties(person.properties_size() - 1).uid());
        measurement.set_pattern(pattern.uid());
        measurement.set_protocol(protocolUid);
        for (const auto& profile : pattern.profile()) {
            // Mode 0 (triple scan) gives kTripleScanTaps taps; any other mode is itself the tap
            // count, which is 1 or 3 from makePattern unless an option sets it.
            const int taps = profile.mode() == 0 ? kTripleScanTaps : profile.mode();
            const bool withGraph = profile.GetExtension(with_graph) == 1;
            for (int tap = 0; tap < taps; ++tap) {
                wait(2, 5);
                // The 30% chance is drawn only for profiles with a graph, because && skips it
                // otherwise.
                TapSpec spec{profile.uid(), m_clock, withGraph, withGraph && m_random.chance(0.3),
                             swvers};
                *measurement.add_result() = synthesizeTap(m_random, spec);
            }
            wait(10, 30);
        }
        return measurement;
    }

    GeneratorOptions m_options;
    Random m_random;
    uint32_t m_clock = kStartTime;
    std::vector<uint64_t> m_tissueUids;
    std::vector<uint64_t> m_regionUids;
    std::vector<uint64_t> m_muscleUids;
};

}  // namespace

// Each call builds a new Generator, so equal options give an equal store.
Store generateFixture(const GeneratorOptions& options) {
    return Generator(options).run();
}

}  // namespace palvex::emulator
