// The measurement download end to end: a generated device on the emulator, a database made by
// the program's schema scripts, and a cable cut in the middle of the download.
#include <gtest/gtest.h>

#include "ConnectedDevice.h"
#include "TestDatabase.h"
#include "download_run.h"

namespace palvex::test {
namespace {

using nlohmann::json;

// 50 measurements of one triple-scan pattern with 3 positions, graphs on the first.
const json& labFixture() {
    // Built once by the emulator's generator and kept in a function-local static, so every test
    // sees the same uids and data.
    static const json fixture =
        EmulatorProcess::generate(5, 1, 50, 7, {"--profiles", "3", "--mode", "0", "--graphs", "0"});
    return fixture;
}

// A snapshot of row counts; the defaulted == compares whole snapshots and operator<< prints them
// when an expectation fails.
struct Counts {
    int64_t series, results, valid, interim, graphs, points, incompleteSeries;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "series " << c.series << ", results " << c.results << ", valid " << c.valid
               << ", interim " << c.interim << ", graphs " << c.graphs << ", points " << c.points
               << ", incomplete series " << c.incompleteSeries;
}

// Each count falls back to -1 when the query gives no row, so a failed query never matches a real
// zero; the last counts series whose result count is not 9.
Counts countsOf(const std::string& path) {
    Database db(path);
    auto count = [&](const char* sql) { return db.queryInt64(sql).value_or(-1); };
    return {count("select count(*) from m66detud_pattern"),
            count("select count(*) from tulemus"),
            count("select count(*) from tulemus where kehtiv = 1"),
            count("select count(*) from tulemus where kehtiv = 3"),
            count("select count(*) from graafik"),
            count("select count(*) from gpunkt"),
            count("select count(*) from m66detud_pattern mp where (select count(*) from tulemus "
                  "where tulemus.m66detud_pattern = mp.m66detud_pattern_id) <> 9")};
}

// 50 series with 3 positions and 3 results each: 50 × 9 = 450 results, one valid per position
// gives 150, and 150 graphs of 1280 points each.
const Counts kComplete{50, 450, 150, 0, 150, 150 * 1280, 0};

TEST(MeasurementDownload, StoresEverySeriesOnceWithOneValidTapPerPosition) {
    TestDatabase database;
    EmulatorProcess emulator(labFixture());
    ConnectedDevice device(emulator, database.path());
    EXPECT_EQ(runProtocolDownload(*device, database.path()), 50);
    EXPECT_EQ(countsOf(database.path()), kComplete);

    // A second run finds every series stored and adds nothing.
    EXPECT_EQ(runProtocolDownload(*device, database.path()), 50);
    // Counts still equal to kComplete show that the second run stored nothing twice.
    EXPECT_EQ(countsOf(database.path()), kComplete);

    Database db(database.path());
    // Every stored result's kordsus must be 1, 2 or 3.
    EXPECT_EQ(db.queryInt64("select count(*) from tulemus t where kordsus not in (1, 2, 3)"), 0);
    // Groups valid results by series and position and counts groups with other than one row, so 0
    // means exactly one valid result per position.
    EXPECT_EQ(db.queryInt64("select count(*) from (select 1 from tulemus where kehtiv = 1 "
                            "group by m66detud_pattern, profiil_patternis having count(*) <> 1)"),
              0);
}

// The first emulator stops partway; whatever was stored must consist of whole series only, with 9
// results and 3 × 1280 points each. A second emulator on the same database must then bring the
// counts to kComplete.
TEST(MeasurementDownload, CutCableLeavesWholeMeasurementsAndARerunCompletesThem) {
    TestDatabase database;
    {
        // Cut after the preparation and a few measurements.
        EmulatorProcess emulator(labFixture(), {"--stop-after", "40"});
        ConnectedDevice device(emulator, database.path());
        const int stored = runProtocolDownload(*device, database.path());
        EXPECT_LT(stored, 50);
        const Counts partial = countsOf(database.path());
        EXPECT_EQ(partial.results, partial.series * 9) << partial;
        EXPECT_EQ(partial.incompleteSeries, 0) << partial;
        EXPECT_EQ(partial.points, partial.series * 3 * 1280) << partial;
    }
    EmulatorProcess emulator(labFixture());
    ConnectedDevice device(emulator, database.path());
    EXPECT_EQ(runProtocolDownload(*device, database.path()), 50);
    EXPECT_EQ(countsOf(database.path()), kComplete);
}

TEST(MeasurementDownload, FullDownloadAfterAProtocolDownloadStoresNothingTwice) {
    TestDatabase database;
    EmulatorProcess emulator(labFixture());
    ConnectedDevice device(emulator, database.path());
    ASSERT_EQ(runProtocolDownload(*device, database.path()), 50);

    // The device's patterns carry the first protocol's link keys; the new protocol needs its own.
    PalvexDeviceGetFullDataDownloadInfo(*device);
    // The new protocol's key is above 0 on success and, like every key given to the exports, is
    // passed as its low and high 32-bit halves.
    const int64_t full = PalvexDevicePrepareFullDownload(*device, "Tester");
    ASSERT_GT(full, 0);
    const auto key = static_cast<uint64_t>(full);
    for (uint64_t uid : queuedUids(database.path())) {
        EXPECT_GT(PalvexDeviceDownloadMeasurement(*device, lowHalf(uid), highHalf(uid),
                                                  lowHalf(key), highHalf(key)),
                  0);
    }
    EXPECT_EQ(countsOf(database.path()), kComplete);
    Database db(database.path());
    // The new protocol gets exactly one pattern_protokollis row, while the table counts stay at
    // kComplete.
    EXPECT_EQ(db.queryInt64("select count(*) from pattern_protokollis where protokoll = ?", full),
              1);
}

// After preparation, the position with indeks 1 is deleted, so a result has no position to join.
// The download then returns 0 and leaves every table count and patsient_protokollis at zero: a
// measurement is stored whole or not at all.
TEST(MeasurementDownload, ResultWithoutItsPositionFailsTheWholeMeasurement) {
    TestDatabase database;
    EmulatorProcess emulator(
        EmulatorProcess::generate(1, 1, 1, 3, {"--profiles", "2", "--mode", "1"}));
    ConnectedDevice device(emulator, database.path());
    PalvexDeviceGetDownloadInfo(*device);
    // 0 means no subject on the device stopped the person loop.
    ASSERT_EQ(PalvexDeviceDetectAndSavePersons(*device, 0, 0), 0);
    const int64_t protocol = PalvexDevicePrepareProtocolDownload(*device, "Tester");
    ASSERT_GT(protocol, 0);
    Database db(database.path());
    db.execute("delete from profiil_patternis where indeks = 1");
    const uint64_t uid = queuedUids(database.path()).at(0);
    const auto key = static_cast<uint64_t>(protocol);
    EXPECT_EQ(PalvexDeviceDownloadMeasurement(*device, lowHalf(uid), highHalf(uid), lowHalf(key),
                                              highHalf(key)),
              0);
    EXPECT_EQ(countsOf(database.path()), (Counts{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(db.queryInt64("select count(*) from patsient_protokollis"), 0);
}

// The combined export prepares and downloads in one call and returns the protocol uid from the
// fixture; a second call must add nothing.
TEST(MeasurementDownload, CombinedDownloadStoresTheProtocolsMeasurements) {
    TestDatabase database;
    EmulatorProcess emulator(labFixture());
    ConnectedDevice device(emulator, database.path());
    ASSERT_EQ(PalvexDeviceDetectAndSavePersons(*device, 0, 0), 0);
    const int64_t protocol = std::stoll(labFixture()["protocol"]["uid"].get<std::string>());
    EXPECT_EQ(PalvexDeviceDownloadProtocolMeasurements(*device, "Tester"), protocol);
    EXPECT_EQ(countsOf(database.path()), kComplete);
    EXPECT_EQ(PalvexDeviceDownloadProtocolMeasurements(*device, "Tester"), protocol);
    EXPECT_EQ(countsOf(database.path()), kComplete);
}

// The first measurement request gets no reply, so the combined call returns -1. The fault applies
// only once, so the next call returns the protocol uid and stores all 50.
TEST(MeasurementDownload, CombinedDownloadReportsAMeasurementItCouldNotRead) {
    TestDatabase database;
    EmulatorProcess emulator(
        labFixture(), {"--silent", "--fault-on", "CMD_GET_MEASUREMENT", "--fault-count", "1"});
    ConnectedDevice device(emulator, database.path());
    ASSERT_EQ(PalvexDeviceDetectAndSavePersons(*device, 0, 0), 0);
    EXPECT_EQ(PalvexDeviceDownloadProtocolMeasurements(*device, "Tester"), -1);
    const int64_t protocol = std::stoll(labFixture()["protocol"]["uid"].get<std::string>());
    EXPECT_EQ(PalvexDeviceDownloadProtocolMeasurements(*device, "Tester"), protocol);
    EXPECT_EQ(countsOf(database.path()), kComplete);
}

// A subject measured with an older property set: the series keeps the set in force then, not
// the newest one, so the results stay with the body data they were measured with.
TEST(MeasurementDownload, SeriesKeepsThePropertySetInForceWhenMeasured) {
    // The subject has two property sets, 21 and 22, and the measurement names 21; the series must
    // link to 21, not to the newer 22.
    const json fixture = {
        {"persons",
         {{{"uid", "11"},
           {"fname", "Mari"},
           {"dob", 1990 * 512 + 5 * 32 + 1},
           {"properties", {{{"uid", "21"}, {"weight", 60}}, {{"uid", "22"}, {"weight", 64}}}}}}},
        {"patterns",
         {{{"uid", "31"},
           {"name", "One"},
           {"profile",
            {{{"uid", "41"},
              {"mname", "Gastrocnemius"},
              {"mode", 1},
              {"[muscle_uid]", "900051"},
              {"[tissue_group_uid]", "1"},
              {"[profile_pattern_uid]", "61"}}}}}}},
        {"protocol", {{"uid", "71"}, {"persons", {"11"}}, {"patterns", {"31"}}}},
        {"measurements",
         {{{"uid", "81"},
           {"person", "11"},
           {"personproperties", "21"},
           {"pattern", "31"},
           {"protocol", "71"},
           {"result",
            {{{"uid", std::to_string(uint64_t{1736150400} << 32 | 1)},
              {"profile", "41"},
              {"f", 1500}}}}}}},
    };
    TestDatabase database;
    EmulatorProcess emulator(fixture);
    ConnectedDevice device(emulator, database.path());
    EXPECT_EQ(runProtocolDownload(*device, database.path()), 1);
    Database db(database.path());
    EXPECT_EQ(db.queryInt64("select pp.patsiendiomadused from m66detud_pattern mp "
                            "join patsient_protokollis pp "
                            "on pp.patsient_protokollis_id = mp.patsient_protokollis"),
              21);
    // The fixture's f of 1500 must be stored as sagedus 15.
    EXPECT_EQ(db.queryInt64("select count(*) from tulemus where kehtiv = 1 and sagedus = 15"), 1);
    EXPECT_EQ(
        db.queryInt64("select count(*) from lihas where lihas_id = 900051 and lihasgrupp is null"),
        1)
        << "an object without body region is stored without one";
}

}  // namespace
}  // namespace palvex::test
