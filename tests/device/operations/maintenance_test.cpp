// Settings, clock, calibration and maintenance exports end to end: the emulator's frame
// log and store dump show what reached the device, a database file what was stored.
#include <gtest/gtest.h>

#include "ConnectedDevice.h"
#include "ScopedTimeZone.h"
#include "TestDatabase.h"
#include "download/Database.h"

namespace palvex::test {
namespace {

using nlohmann::json;
using Names = std::vector<std::string>;

const json kDevice = {
    {"systemInfo", {{"version", 1}, {"sernum", "PLV-42"}, {"swvers", "2.4.1"}}},
    {"settings", {{"pwr_ui_dim", 30}, {"brightness", 99}, {"_unknown", "a8032a"}}},
    {"calibration", {{"tapforce", 900}, {"midp_pos", 2100}, {"_unknown", "a8032a"}}},
    {"systemControl", {{"s2_lut_weight", 80}}},
};

// Returns a copy of base with change applied as a JSON merge patch, so nested fields that change
// does not name are kept.
json with(json base, const json& change) {
    base.merge_patch(change);
    return base;
}

// The settings are read before RW mode and written back whole. Arguments 11 and 44 land in
// pwr_ui_dim and pwr_shdwn, while brightness and the unknown bytes keep the device's values.
TEST(DeviceSettings, PowerStoreChangesOnlyItsFields) {
    EmulatorProcess emulator(kDevice);
    ConnectedDevice device(emulator);
    EXPECT_EQ(PalvexDeviceSetPowerSettings(*device, 11, 22, 33, 44), 1);
    EXPECT_EQ(requestNames(emulator),
              (Names{"CMD_GET_SETTINGS", "CMD_RW_BEGIN", "CMD_SET_SETTINGS", "CMD_RW_END"}));
    json settings = emulator.stopAndDump()["settings"];
    EXPECT_EQ(settings["pwr_ui_dim"], 11);
    EXPECT_EQ(settings["pwr_shdwn"], 44);
    EXPECT_EQ(settings["brightness"], 99);
    EXPECT_EQ(settings["_unknown"], "a8032a");
}

// For each store, the last request is the refused store itself, so after a refusal no CMD_RW_END
// follows and the device stays in RW mode.
TEST(DeviceSettings, RefusedStoreLeavesRwModeOpen) {
    struct Row {
        const char* name;
        std::function<int32_t(PalvexDeviceHandle)> call;
        const char* store;
    };
    const Row rows[] = {
        {"power", [](PalvexDeviceHandle d) { return PalvexDeviceSetPowerSettings(d, 1, 2, 3, 4); },
         "CMD_SET_SETTINGS"},
        {"temperature",
         [](PalvexDeviceHandle d) { return PalvexDeviceSetTempSettings(d, 1, 60, 55, -5, 5); },
         "CMD_SET_SETTINGS"},
        {"warnings", [](PalvexDeviceHandle d) { return PalvexDeviceSetWarnings(d, 1, 2, 3); },
         "CMD_SET_SYSTEM_CONTROL"},
        {"clock", [](PalvexDeviceHandle d) { return PalvexDeviceSetTime(d); }, "CMD_SET_SETTINGS"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The refuse fault names a request and the code the emulator answers it with, here 1.
        EmulatorProcess emulator(kDevice, {"--refuse", std::string(row.store) + "=1"});
        ConnectedDevice device(emulator);
        EXPECT_EQ(row.call(*device), -1);
        Names sent = requestNames(emulator);
        EXPECT_EQ(sent.back(), row.store);
    }
}

TEST(DeviceSettings, ClockCarriesTimeAndZoneOnly) {
    test::ScopedTimeZone zone("Europe/Berlin");
    EmulatorProcess emulator(kDevice);
    ConnectedDevice device(emulator);
    const auto before = std::time(nullptr);
    EXPECT_EQ(PalvexDeviceSetTime(*device), 1);
    EXPECT_EQ(requestNames(emulator), (Names{"CMD_RW_BEGIN", "CMD_SET_SETTINGS", "CMD_RW_END"}));
    // The frame log holds both directions, so index 2 is the store request that follows RW begin's
    // request and reply. It must carry exactly two fields.
    json sent = emulator.frames()[2]["message"];
    EXPECT_EQ(sent.size(), 2u) << sent.dump();
    // With Europe/Berlin set, the zone goes out as a POSIX TZ rule, with standard and summer
    // offsets and switches on the last Sunday of March and of October, not as the zone's name.
    EXPECT_EQ(sent["timezone"], "XXX-1YYY-2,M3.5.0/2:0:0,M10.5.0/3:0:0");
    EXPECT_GE(sent["time"].get<int64_t>(), before);
}

// When reading the device's system control values is refused, storing warnings gives -2.
TEST(DeviceSettings, WarningsNeedTheDevicesThresholds) {
    EmulatorProcess emulator(kDevice, {"--refuse", "CMD_GET_SYSTEM_CONTROL=1"});
    ConnectedDevice device(emulator);
    EXPECT_EQ(PalvexDeviceSetWarnings(*device, 1, 2, 3), -2);
}

TEST(Calibration, ReadOutFillsTheOneDeviceInfoRow) {
    TestDatabase database;
    // Both runs share one database, so a count of 1 shows that a second read-out updates the
    // device_info row instead of adding one. Without system control values, the noise warning
    // column is 0.
    for (bool withThresholds : {true, false}) {
        SCOPED_TRACE(withThresholds);
        std::vector<std::string> faults;
        if (!withThresholds) {
            faults = {"--refuse", "CMD_GET_SYSTEM_CONTROL=1"};
        }
        EmulatorProcess emulator(kDevice, faults);
        ConnectedDevice device(emulator, database.path());
        EXPECT_EQ(PalvexDeviceGetCalibration(*device), 1);
        Database db(database.path());
        EXPECT_EQ(db.queryInt64("select count(*) from device_info"), 1);
        EXPECT_EQ(db.queryInt64("select tap_force from device_info"), 900);
        EXPECT_EQ(db.queryInt64("select dim_display from device_info"), 30);
        EXPECT_EQ(db.queryInt64("select temp_enabled from device_info"), 1);
        EXPECT_EQ(db.queryInt64("select wrnexcessivenoise from device_info"),
                  withThresholds ? 60000 : 0);
    }
}

// A database path that does not exist gives 0, and a refused calibration read gives -2.
TEST(Calibration, ReadOutWithoutDatabaseOrCalibration) {
    EmulatorProcess emulator(kDevice);
    ConnectedDevice noDatabase(emulator, "/tmp/palvex-no-such.sdf");
    EXPECT_EQ(PalvexDeviceGetCalibration(*noDatabase), 0);

    EmulatorProcess refusing(kDevice, {"--refuse", "CMD_GET_CALIBRATION=1"});
    ConnectedDevice device(refusing, "/tmp/palvex-no-such.sdf");
    EXPECT_EQ(PalvexDeviceGetCalibration(*device), -2);
}

TEST(Calibration, StoreKeepsTheOtherFields) {
    EmulatorProcess emulator(kDevice);
    ConnectedDevice device(emulator);
    // Of the eleven values, the third becomes tapforce, the tenth gz0 and the last pf_comp_1c.
    // midp_pos and the unknown bytes come from the device's copy, and the store sets calibtime.
    EXPECT_EQ(
        PalvexDeviceSetCalibration(*device, 300, 301, 880, 141, -1, 251, -2, 252, -3, 253, 671), 1);
    // Calibration is read once before RW mode begins and again inside it, before the store.
    EXPECT_EQ(requestNames(emulator),
              (Names{"CMD_GET_CALIBRATION", "CMD_RW_BEGIN", "CMD_GET_CALIBRATION",
                     "CMD_SET_CALIBRATION", "CMD_RW_END"}));
    json calibration = emulator.stopAndDump()["calibration"];
    EXPECT_EQ(calibration["tapforce"], 880);
    EXPECT_EQ(calibration["gz0"], -3);
    EXPECT_EQ(calibration["pf_comp_1c"], 671);
    EXPECT_EQ(calibration["midp_pos"], 2100);
    EXPECT_EQ(calibration["_unknown"], "a8032a");
    EXPECT_GT(calibration["calibtime"].get<int64_t>(), 0);
}

// This is kDevice plus a calibration run the emulator finishes after 50 ms with the given result.
// uid is text here and lands in the database as the integer 2.
json calibrationRun(bool successful) {
    return with(kDevice, {{"calibrationRun",
                           {{"delayMs", 50},
                            {"result",
                             {{"uid", "2"},
                              {"successful", successful},
                              {"gcforce", 812},
                              {"gcforcem", 799},
                              {"g0", -4},
                              {"g1", 251}}}}}});
}

// Each run gets a fresh database. Either way one calibration_info row is written, but only a
// successful run returns gcforce, 812; a failed one returns -2.
TEST(Calibration, RunEndsWithTheForceOnlyWhenSuccessful) {
    for (bool successful : {true, false}) {
        SCOPED_TRACE(successful);
        TestDatabase database;
        EmulatorProcess emulator(calibrationRun(successful));
        ConnectedDevice device(emulator, database.path());
        EXPECT_EQ(PalvexDeviceStartCalibrate(*device), 2);
        EXPECT_EQ(PalvexDeviceLookForCalibrationEnd(*device), successful ? 812 : -2);
        Database db(database.path());
        EXPECT_EQ(db.queryInt64("select count(*) from calibration_info"), 1);
        EXPECT_EQ(db.queryInt64("select successful from calibration_info"), successful ? 1 : 0);
        EXPECT_EQ(db.queryInt64("select g0 from calibration_info"), -4);
        EXPECT_EQ(db.queryInt64("select uid from calibration_info"), 2);
    }
}

TEST(Calibration, WaitReadsExactlyOneFrame) {
    TestDatabase database;
    // A test-state frame arrives first: that wait fails, the next one gets the result.
    EmulatorProcess emulator(calibrationRun(true),
                             {"--completion-before-reply", "--fault-on", "CMD_START_CALIBRATION"});
    ConnectedDevice device(emulator, database.path());
    EXPECT_EQ(PalvexDeviceStartCalibrate(*device), 2);
    // Each wait reads one frame, and a frame that is not the result gives -1, so only the third
    // call reaches the result.
    EXPECT_EQ(PalvexDeviceLookForCalibrationEnd(*device), -1);
    EXPECT_EQ(PalvexDeviceLookForCalibrationEnd(*device), -1);
    EXPECT_EQ(PalvexDeviceLookForCalibrationEnd(*device), 812);
}

// A refused start gives -1 whatever the code, while a refused cancel passes the device's code 7
// back. An accepted cancel gives 1 and sends its first argument as the request's value.
TEST(Calibration, StartAndCancelResults) {
    EmulatorProcess refusing(
        kDevice, {"--refuse", "CMD_START_CALIBRATION=3", "--refuse", "CMD_CANCEL_CALIBRATION=7"});
    ConnectedDevice device(refusing);
    EXPECT_EQ(PalvexDeviceStartCalibrate(*device), -1);
    EXPECT_EQ(PalvexDeviceCancelCalibration(*device, 2, 0), 7);

    EmulatorProcess accepting(kDevice);
    ConnectedDevice other(accepting);
    EXPECT_EQ(PalvexDeviceCancelCalibration(*other, 2, 0), 1);
    EXPECT_EQ(accepting.frames()[0]["value"], 2);
}

// Adds three patterns and one person to kDevice, for the erase and delete tests.
const json kWithPatterns = with(kDevice, {{"patterns",
                                           {{{"uid", "11"}, {"name", "A"}},
                                            {{"uid", "12"}, {"name", "B"}},
                                            {{"uid", "13"}, {"name", "C"}}}},
                                          {"persons", {{{"uid", "77"}, {"fname", "Ann"}}}}});

TEST(Maintenance, ErasePatternsReportsEachOutcome) {
    struct Row {
        const char* name;
        std::vector<std::string> faults;
        int32_t expected;
        std::size_t patternsLeft;
    };
    // When one delete is refused, the others still go through, and -1 comes back with one pattern
    // left. Without the pattern list nothing is deleted and -2 comes back.
    const Row rows[] = {
        {"all deleted", {}, 1, 0},
        {"one delete refused", {"--refuse", "CMD_DELETE_PATTERN=1", "--fault-count", "1"}, -1, 1},
        {"no list", {"--refuse", "CMD_GET_PATTERN_LIST=1"}, -2, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EmulatorProcess emulator(kWithPatterns, row.faults);
        ConnectedDevice device(emulator);
        EXPECT_EQ(PalvexDeviceErasePatterns(*device), row.expected);
        // CMD_RW_END is checked as the final request only when the list was read.
        if (row.expected != -2) {
            EXPECT_EQ(requestNames(emulator).back(), "CMD_RW_END");
        }
        EXPECT_EQ(emulator.stopAndDump()["patterns"].size(), row.patternsLeft);
    }
}

// Whether the person is known or not, each delete sits between its own RW begin and RW end.
TEST(Maintenance, DeletePersonAlwaysEndsRwMode) {
    EmulatorProcess emulator(kWithPatterns);
    ConnectedDevice device(emulator);
    EXPECT_EQ(PalvexDeviceDeletePerson(*device, 78, 0), -2);  // unknown: refused
    EXPECT_EQ(PalvexDeviceDeletePerson(*device, 77, 0), 1);
    EXPECT_EQ(requestNames(emulator), (Names{"CMD_RW_BEGIN", "CMD_DELETE_PERSON", "CMD_RW_END",
                                             "CMD_RW_BEGIN", "CMD_DELETE_PERSON", "CMD_RW_END"}));
}

// Reboot gives 1 when accepted and -1 when the device refuses.
TEST(Maintenance, Reboot) {
    EmulatorProcess accepting(kDevice);
    ConnectedDevice device(accepting);
    EXPECT_EQ(PalvexDeviceMain_reboot(*device), 1);
    EmulatorProcess refusing(kDevice, {"--refuse", "CMD_REBOOT=1"});
    ConnectedDevice other(refusing);
    EXPECT_EQ(PalvexDeviceMain_reboot(*other), -1);
}

}  // namespace
}  // namespace palvex::test
