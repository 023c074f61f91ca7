// Registration and the download information end to end: what the program's download window
// reads from myomeeter, device_message and download_queue.
#include <gtest/gtest.h>

#include "ConnectedDevice.h"
#include "TestDatabase.h"
#include "download/Database.h"
#include "download_run.h"

namespace palvex::test {
namespace {

using nlohmann::json;

// The emulated device has two persons and protocol 500, which lists both persons and pattern 21.
// Measurements 901 and 903 name protocol 500, while 902 names 499. The serial holds a single quote
// and a semicolon, so its stored and queried forms must survive SQL quoting.
const json kDevice = {
    {"systemInfo", {{"version", 1}, {"sernum", "PLV-'7;"}}},
    {"persons", {{{"uid", "11"}, {"fname", "A"}, {"dob", 1}}, {{"uid", "12"}, {"fname", "B"}}}},
    {"protocol", {{"uid", "500"}, {"persons", {"11", "12"}}, {"patterns", {"21"}}}},
    {"measurements",
     {{{"uid", "901"},
       {"person", "11"},
       {"personproperties", "0"},
       {"pattern", "21"},
       {"protocol", "500"}},
      {{"uid", "902"},
       {"person", "11"},
       {"personproperties", "0"},
       {"pattern", "21"},
       {"protocol", "499"}},
      {{"uid", "903"},
       {"person", "12"},
       {"personproperties", "0"},
       {"pattern", "21"},
       {"protocol", "500"}}}},
};

// Expects exactly one device_message row and returns its text.
std::string message(Database& db) {
    Statement s = db.prepare("select tekst from device_message");
    EXPECT_TRUE(s.step());
    std::string text = s.textAt(0);
    EXPECT_FALSE(s.step()) << "more than one message row";
    return text;
}

// Returns the queued uids in seq order. On the way it checks that seq runs 1, 2, 3 without gaps
// and that no row is marked downloaded.
std::vector<int64_t> queue(Database& db) {
    Statement s = db.prepare("select uid, seq, downloaded from download_queue order by seq");
    std::vector<int64_t> uids;
    for (int64_t seq = 1; s.step(); ++seq) {
        EXPECT_EQ(s.int64At(1), seq);
        EXPECT_EQ(s.int64At(2), 0);
        uids.push_back(s.int64At(0));
    }
    return uids;
}

TEST(Registration, SameSerialGivesTheSameRow) {
    TestDatabase database;
    EmulatorProcess emulator(kDevice);
    ConnectedDevice device(emulator, database.path());
    // Detection stores the device in myomeeter and returns the row key, which is positive on
    // success.
    const int64_t key = PalvexDeviceDetectAndSaveDevice(*device);
    EXPECT_GT(key, 0);
    // A second detection of the same serial must return the same key and add no row.
    EXPECT_EQ(PalvexDeviceDetectAndSaveDevice(*device), key);
    Database db(database.path());
    EXPECT_EQ(db.queryInt64("select count(*) from myomeeter"), 1);
    // The serial is matched through its doubled-quote SQL literal, and the registreeritud and
    // viimati columns must be equal after both calls.
    EXPECT_EQ(db.queryInt64("select myomeeter_id from myomeeter where regnr = 'PLV-''7;' "
                            "and registreeritud = viimati"),
              key);
}

TEST(Registration, DeviceAndDatabaseFailuresHaveTheirOwnResults) {
    TestDatabase database;
    // The emulator refuses the system-info request, so detection fails with -1 rather than 0.
    EmulatorProcess refusing(kDevice, {"--refuse", "CMD_GET_SYSTEM_INFO=1"});
    ConnectedDevice refused(refusing, database.path());
    EXPECT_EQ(PalvexDeviceDetectAndSaveDevice(*refused), -1);

    // A device that reports system-info version 2 is also rejected with -1.
    EmulatorProcess newer(with(kDevice, {{"systemInfo", {{"version", 2}}}}));
    ConnectedDevice unknownVersion(newer, database.path());
    EXPECT_EQ(PalvexDeviceDetectAndSaveDevice(*unknownVersion), -1);

    EmulatorProcess emulator(kDevice);
    // A database path that does not exist gives 0 from detection and from download info, but -1
    // from the full-erase info. A null device also gives 0.
    ConnectedDevice noDatabase(emulator, database.folder() + "/missing.sdf");
    EXPECT_EQ(PalvexDeviceDetectAndSaveDevice(*noDatabase), 0);
    EXPECT_EQ(PalvexDeviceGetDownloadInfo(*noDatabase), 0);
    EXPECT_EQ(PalvexDeviceGetFullEraseInfo(*noDatabase), -1);
    EXPECT_EQ(PalvexDeviceDetectAndSaveDevice(nullptr), 0);
}

TEST(DownloadInfo, QueuesTheProtocolsMeasurementsInListOrder) {
    TestDatabase database;
    EmulatorProcess emulator(kDevice);
    ConnectedDevice device(emulator, database.path());
    Database db(database.path());
    // A stale queue row, already marked downloaded. The checks below show it is replaced, because
    // queue() would otherwise see uid 1 with downloaded 1.
    db.execute("insert into download_queue (uid, seq, downloaded) values (1, 1, 1)");

    // The result is the active protocol's uid. Only 901 and 903 name protocol 500, so two
    // measurements are counted and queued in the device's list order. Subjects and patterns come
    // from the protocol's own lists.
    EXPECT_EQ(PalvexDeviceGetDownloadInfo(*device), 500);
    EXPECT_EQ(message(db), "Active subjects:2<br>Active patterns:1<br>Active measurements:2<br>");
    EXPECT_EQ(queue(db), (std::vector<int64_t>{901, 903}));
    // The check gives 1 with measurements queued and 0 with none.
    EXPECT_EQ(PalvexDeviceCheckActiveMeasurements(*device), 1);

    // Full data download ignores the protocol: all three measurements are queued and the call
    // returns 0.
    EXPECT_EQ(PalvexDeviceGetFullDataDownloadInfo(*device), 0);
    EXPECT_EQ(message(db), "Selected measurements :3<br>");
    EXPECT_EQ(queue(db), (std::vector<int64_t>{901, 902, 903}));

    // Full erase queues the persons' uids, 11 and 12, and returns their count.
    EXPECT_EQ(PalvexDeviceGetFullEraseInfo(*device), 2);
    EXPECT_EQ(message(db), "Selected persons :2<br>");
    EXPECT_EQ(queue(db), (std::vector<int64_t>{11, 12}));
}

TEST(DownloadInfo, OtherProtocolsMeasurementsAreNotActive) {
    TestDatabase database;
    // The device reports protocol 777. Subjects and patterns still count 2 and 1, but no
    // measurement names 777.
    EmulatorProcess emulator(with(kDevice, {{"protocol", {{"uid", "777"}}}}));
    ConnectedDevice device(emulator, database.path());
    EXPECT_EQ(PalvexDeviceGetDownloadInfo(*device), 777);
    Database db(database.path());
    EXPECT_EQ(message(db), "Active subjects:2<br>Active patterns:1<br>Active measurements:0<br>");
    EXPECT_TRUE(queue(db).empty());
    EXPECT_EQ(PalvexDeviceCheckActiveMeasurements(*device), 0);
}

// The information of an earlier call must not stand in for a protocol the device cannot give.
TEST(DownloadInfo, UnreadableProtocolCountsAsNone) {
    TestDatabase database;
    {
        EmulatorProcess emulator(kDevice);
        ConnectedDevice device(emulator, database.path());
        EXPECT_EQ(PalvexDeviceGetDownloadInfo(*device), 500);
    }
    // A refused protocol read must clear the message and queue that the earlier session left in
    // the same database.
    EmulatorProcess emulator(kDevice, {"--refuse", "CMD_GET_PROTOCOL=1"});
    ConnectedDevice device(emulator, database.path());
    EXPECT_EQ(PalvexDeviceGetDownloadInfo(*device), 0);
    Database db(database.path());
    EXPECT_EQ(message(db), "Active subjects:0<br>Active patterns:0<br>Active measurements:0<br>");
    EXPECT_TRUE(queue(db).empty());
    EXPECT_EQ(PalvexDeviceCheckActiveMeasurements(*device), 0);
}

}  // namespace
}  // namespace palvex::test
