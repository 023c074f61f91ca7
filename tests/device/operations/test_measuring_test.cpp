// Test measuring end to end against the emulator's scripted taps, and the processing of one
// tap from a graph built here.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ConnectedDevice.h"
#include "TestDatabase.h"
#include "download/Database.h"
#include "operations/test_tap.h"

namespace palvex::test {
namespace {

using nlohmann::json;
using Names = std::vector<std::string>;

// Builds an emulator fixture: system info, plus a test run with the given number of scripted taps,
// 30 ms between them, and whether a decoder graph is sent.
json testRun(int taps, bool decoder = false) {
    return {{"systemInfo", {{"version", 1}, {"sernum", "PLV-7"}, {"swvers", "2.4.1"}}},
            {"testRun", {{"taps", taps}, {"intervalMs", 30}, {"withDecoderGraph", decoder}}}};
}

int64_t count(const TestDatabase& database, const std::string& sql) {
    // Opens the database file afresh and returns the query's first value, or -1 when the query
    // yields none.
    return Database(database.path()).queryInt64(sql).value_or(-1);
}

// Bins from 0 Hz up to the highest frequency, at fs / 16384 Hz each.
int64_t binsUpTo(double highest, double fs) {
    // For example, at 4000 Hz a limit of 1000 Hz gives floor(4096) + 1 = 4097 bins, and a limit of
    // 0 gives one bin.
    return static_cast<int64_t>(std::floor(highest * 16384 / fs)) + 1;
}

TEST(TestMeasuring, ThreeTapsThenTheEnd) {
    TestDatabase database;
    EmulatorProcess emulator(testRun(3));
    ConnectedDevice device(emulator, database.path());
    ASSERT_EQ(PalvexDeviceStartTestMeasuring(*device, 1500, 1000, 0, 0, 0, 1), 1);
    std::vector<int32_t> results;
    for (int i = 0; i < 4; ++i) {
        // With three scripted taps, each of the first three polls reports a tap, and the fourth
        // reports -10 once none remain.
        results.push_back(PalvexDeviceLookForTestMeasuringEnd(*device, 1000, 1000));
    }
    EXPECT_EQ(results, (std::vector<int32_t>{1, 1, 1, -10}));

    // The stored sampling frequency drives the expected bin count, so the test does not assume a
    // fixed rate.
    const double fs =
        static_cast<double>(count(database, "select samplfreq from test_measurement"));
    ASSERT_GT(fs, 0);
    EXPECT_EQ(count(database, "select count(*) from test_measurement"), 1);
    // After three taps, one measurement row and one tap of 1280 raw samples remain.
    EXPECT_EQ(count(database, "select count(*) from raw_graph"), 1280);
    // Without a decoder graph, every row holds -100000 in decoder_signal. The decoder test below
    // checks the reverse.
    EXPECT_EQ(count(database, "select count(*) from raw_graph where decoder_signal <> -100000"), 0);
    EXPECT_EQ(count(database, "select count(*) from test_spekter"), binsUpTo(1000, fs));
    // No stored bin sits at the -300 log floor that silence produces.
    EXPECT_EQ(count(database, "select count(*) from test_spekter where fft_mag_log < -299"), 0);

    // The first frame the emulator received is the start command. taptime echoes the first
    // argument, and flags can be compared with 415 in the rotation test.
    json start = emulator.frames()[0]["message"];
    EXPECT_EQ(start["taptime"], 1500);
    EXPECT_EQ(start["interval"], 700);
    EXPECT_EQ(start["flags"], 159);
    EXPECT_EQ(start["midpled"], true);
}

TEST(TestMeasuring, LowestHighestFrequencyKeepsOneBinAndDecoderIsStored) {
    TestDatabase database;
    EmulatorProcess emulator(testRun(1, true));
    ConnectedDevice device(emulator, database.path());
    ASSERT_EQ(PalvexDeviceStartTestMeasuring(*device, 1500, 1000, 0, 0, 0, 0), 1);
    EXPECT_EQ(PalvexDeviceLookForTestMeasuringEnd(*device, 1000, 0), 1);
    EXPECT_EQ(count(database, "select count(*) from test_spekter"), 1);
    // The single remaining bin is the 0 Hz one.
    EXPECT_EQ(count(database, "select freqency from test_spekter"), 0);
    EXPECT_EQ(count(database, "select count(*) from raw_graph where decoder_signal = -100000"), 0);
}

TEST(TestMeasuring, RotationChoiceTurnsDetectionOff) {
    TestDatabase database;
    // The option is changed in the database before the device is connected and the test started.
    Database(database.path())
        .execute(
            "update valik set sisemine_vaartus = 'false' where liik = 'device_rotate_control'");
    EmulatorProcess emulator(testRun(1));
    ConnectedDevice device(emulator, database.path());
    ASSERT_EQ(PalvexDeviceStartTestMeasuring(*device, 1500, 1000, 0, 0, 0, 0), 1);
    EXPECT_EQ(emulator.frames()[0]["message"]["flags"], 415);
}

TEST(TestMeasuring, TapArrivingDuringTheStartIsNotLost) {
    TestDatabase database;
    // testRun(0) scripts no taps, so the tap found below and its 1280 stored samples come from the
    // emulator's behaviour around the start command. The start must keep that tap.
    EmulatorProcess emulator(testRun(0),
                             {"--completion-before-reply", "--fault-on", "CMD_START_TEST"});
    ConnectedDevice device(emulator, database.path());
    ASSERT_EQ(PalvexDeviceStartTestMeasuring(*device, 1500, 1000, 0, 0, 0, 0), 1);
    EXPECT_EQ(PalvexDeviceLookForTestMeasuringEnd(*device, 1000, 500), 1);
    EXPECT_EQ(count(database, "select count(*) from raw_graph"), 1280);
}

// A cancelled test's end notice, read while the next start awaits its reply, belongs to the
// cancelled test: the new test must not end with it.
TEST(TestMeasuring, ACancelledTestsEndDoesNotEndTheNextTest) {
    TestDatabase database;
    EmulatorProcess emulator(testRun(3));
    ConnectedDevice device(emulator, database.path());
    ASSERT_EQ(PalvexDeviceStartTestMeasuring(*device, 1500, 1000, 0, 0, 0, 0), 1);
    // One tap is read before the cancel, so the cancelled test is mid-run when its end notice
    // arrives.
    ASSERT_EQ(PalvexDeviceLookForTestMeasuringEnd(*device, 1000, 500), 1);
    ASSERT_EQ(PalvexDeviceCancelTestMeasuring(*device, 1, 0), 0);
    ASSERT_EQ(PalvexDeviceStartTestMeasuring(*device, 1500, 1000, 0, 0, 0, 0), 1);
    // Returning 1 shows a tap of the new test, not the end left over from the cancelled one.
    EXPECT_EQ(PalvexDeviceLookForTestMeasuringEnd(*device, 1000, 500), 1);
}

TEST(TestMeasuring, RefusedStartAndCancel) {
    EmulatorProcess emulator(testRun(1),
                             {"--refuse", "CMD_START_TEST=4", "--refuse", "CMD_CANCEL_TEST=2"});
    ConnectedDevice device(emulator);
    // A start refused with code 4 yields -4, while a refused cancel returns the code itself, 2.
    EXPECT_EQ(PalvexDeviceStartTestMeasuring(*device, 1500, 1000, 0, 0, 0, 0), -4);
    EXPECT_EQ(PalvexDeviceCancelTestMeasuring(*device, 1, 0), 2);

    EmulatorProcess silent(testRun(1), {"--silent"});
    ConnectedDevice other(silent);
    // A device that never answers gives 0 for start and -1 for cancel.
    EXPECT_EQ(PalvexDeviceStartTestMeasuring(*other, 1500, 1000, 0, 0, 0, 0), 0);
    EXPECT_EQ(PalvexDeviceCancelTestMeasuring(*other, 1, 0), -1);
}

TEST(TestPreparation, OnlyTheTestPatternStaysListed) {
    json fixture = testRun(0);
    fixture["patterns"] = {{{"uid", "11"}, {"name", "Old A"}}, {{"uid", "12"}, {"name", "Old B"}}};
    // The protocol lists both old patterns, so the check below shows they are dropped from it too.
    fixture["protocol"] = {{"uid", "5"}, {"patterns", {"11", "12"}}};
    EmulatorProcess emulator(fixture);
    ConnectedDevice device(emulator);
    EXPECT_EQ(PalvexDeviceInitTest(*device, "150", "2000"), 1);
    json dump = emulator.stopAndDump();
    ASSERT_EQ(dump["patterns"].size(), 1u);
    json pattern = dump["patterns"][0];
    EXPECT_EQ(pattern["name"], "Test pattern");
    ASSERT_EQ(pattern["profile"].size(), 1u);
    // taptime and delay are the two texts read as numbers.
    EXPECT_EQ(pattern["profile"][0]["taptime"], 150);
    EXPECT_EQ(pattern["profile"][0]["delay"], 2000);
    EXPECT_EQ(pattern["profile"][0]["flags"], 159);
    EXPECT_EQ(dump["protocol"]["patterns"], json::array({pattern["uid"]}));
}

TEST(TestPreparation, ProtocolStoreRefused) {
    json fixture = testRun(0);
    fixture["protocol"] = {{"uid", "5"}};
    EmulatorProcess emulator(fixture, {"--refuse", "CMD_SET_PROTOCOL=1"});
    ConnectedDevice device(emulator);
    // A refused protocol store gives -3, which is distinct from the -1 of unreadable texts.
    EXPECT_EQ(PalvexDeviceInitTest(*device, "150", "2000"), -3);
}

TEST(TestPreparation, TextsThatAreNoNumbersAreRefusedBeforeAnythingIsSent) {
    struct Row {
        const char* tapTime;
        const char* delay;
    };
    // Each row has exactly one bad text: empty, trailing letters, a unit, 4294967296 (which is
    // 2^32), a leading space, or a hex prefix.
    const Row rows[] = {{"", "2000"},          {"15x", "2000"},  {"150", "2 s"},
                        {"150", "4294967296"}, {" 150", "2000"}, {"0x96", "2000"}};
    EmulatorProcess emulator(testRun(0));
    ConnectedDevice device(emulator);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.tapTime) + " / " + row.delay);
        EXPECT_EQ(PalvexDeviceInitTest(*device, row.tapTime, row.delay), -1);
    }
    // Every refusal happens before any frame reaches the emulator.
    EXPECT_TRUE(emulator.frames().empty());
}

TEST(SelfTest, DeletesOnlyMeasurementsTheDatabaseHolds) {
    TestDatabase database;
    json fixture = EmulatorProcess::generate(1, 1, 2);
    // The tap the self-test filters is the first of the first measurement: give it a graph.
    for (json& measurement : fixture["measurements"]) {
        json& results = measurement["result"];
        auto withGraph = std::find_if(results.begin(), results.end(),
                                      [](const json& r) { return r.contains("graph"); });
        ASSERT_NE(withGraph, results.end());
        // Swapping moves the first result that has a graph to the front, without changing the
        // other results.
        std::iter_swap(results.begin(), withGraph);
    }
    // The second measurement is recorded as downloaded by inserting its uid into m66detud_pattern.
    const std::string downloaded = fixture["measurements"][1]["uid"];
    {
        Database db(database.path());
        // Turning foreign keys off lets the row be inserted without the rows it would otherwise
        // reference.
        db.execute("PRAGMA foreign_keys = OFF");
        db.execute("insert into m66detud_pattern (m66detud_pattern_id) values (?)",
                   static_cast<int64_t>(std::stoll(downloaded)));
    }
    EmulatorProcess emulator(fixture);
    ConnectedDevice device(emulator, database.path());
    EXPECT_EQ(PalvexDeviceTest(*device, 0), 1);
    json left = emulator.stopAndDump()["measurements"];
    ASSERT_EQ(left.size(), 1u);
    // Only the downloaded measurement is deleted from the device, so the one left is the other.
    EXPECT_NE(left[0]["uid"], downloaded);
    EXPECT_EQ(count(database, "select count(*) from test_measurement"), 1);
    EXPECT_GT(count(database, "select count(*) from raw_graph"), 0);
    EXPECT_EQ(count(database, "select count(*) from graph"),
              count(database, "select count(*) from raw_graph where position < 1280"));
    // The self-test stores no smoothed values.
    EXPECT_EQ(count(database, "select count(*) from raw_graph where smooth_value is not null"), 0);
}

// Packs samples as the device does: two 12-bit two's-complement samples per 3 bytes.
std::string packTwelveBit(const std::vector<int>& samples) {
    std::string packed;
    // The loop stops at the last full pair, so an odd trailing sample is dropped. For example, the
    // pair 1, -1 becomes the bytes 0x00, 0x1F, 0xFF.
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        const unsigned a = static_cast<unsigned>(samples[i]) & 0xFFF;
        const unsigned b = static_cast<unsigned>(samples[i + 1]) & 0xFFF;
        packed += static_cast<char>(a >> 4);
        packed += static_cast<char>((a & 0xF) << 4 | b >> 8);
        packed += static_cast<char>(b & 0xFF);
    }
    return packed;
}

TEST(TestTap, PureToneHasItsSpectrumPeakAtItsFrequency) {
    const double fs = 4000;
    std::vector<int> samples(1280);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // An offset of 20 and an amplitude of 500 stay inside the 12-bit range of -2048 to 2047.
        samples[i] = static_cast<int>(std::lround(
            20 + 500 * std::sin(2 * std::numbers::pi * 25 * static_cast<double>(i) / fs)));
    }
    Result result;
    result.set_uid(1);
    result.set_profile(1);
    result.set_samplfreq(static_cast<int32_t>(fs));
    result.set_graph(packTwelveBit(samples));

    ProcessedTap tap = processTestTap(result);
    ASSERT_EQ(tap.graph.size(), 1280u);
    const auto& m = tap.spectrum.magnitude;
    // The search starts at bin 1, so the 0 Hz bin cannot be taken as the peak.
    const std::size_t peak =
        static_cast<std::size_t>(std::max_element(m.begin() + 1, m.end()) - m.begin());
    // 25 Hz falls at 25 * 16384 / 4000 = 102.4 bins, between two bins, so the peak may be off by
    // up to one bin width, fs / 16384.
    EXPECT_NEAR(tap.spectrum.frequency[peak], 25.0, fs / 16384);
}

}  // namespace
}  // namespace palvex::test
