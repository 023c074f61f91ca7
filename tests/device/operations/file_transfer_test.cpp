// Firmware upload and log download end to end against the emulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ConnectedDevice.h"
#include "TestDatabase.h"
#include "download/Database.h"
#include "operations/file_transfer.h"

namespace palvex::test {
namespace {

using nlohmann::json;

// The serial number equals the regnr that SetUp gives the myomeeter row, the row whose FW_progress
// the upload updates.
const json kDevice = {{"systemInfo", {{"version", 1}, {"sernum", "PLV-42"}}},
                      // "line one\nline two" then a zero byte and bytes that must not be kept
                      {"logFile", "bGluZSBvbmUKbGluZSB0d28AZ2FyYmFnZQ=="}};

// A database whose device row records every progress value written into it.
class FirmwareTest : public ::testing::Test {
protected:
    // The trigger copies every new FW_progress into progress_seen, so tests see each value in
    // turn, not just the last.
    void SetUp() override {
        Database db(database.path());
        db.execute("insert into myomeeter (myomeeter_id, regnr) values (1, 'PLV-42')");
        db.execute("create table progress_seen (percent int)");
        db.execute(
            "create trigger remember_progress after update of FW_progress on myomeeter "
            "begin insert into progress_seen values (new.FW_progress); end");
    }
    std::vector<int64_t> progressSeen() {
        Database db(database.path());
        Statement read = db.prepare("select percent from progress_seen order by rowid");
        std::vector<int64_t> seen;
        while (read.step()) {
            seen.push_back(read.int64At(0));
        }
        return seen;
    }
    std::string image(std::size_t size) {
        const std::string path = database.folder() + "/fwupdate.img";
        std::ofstream file(path, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i) {
            file.put(static_cast<char>(i * 13 + 5));
        }
        return path;
    }
    // Counts the payload bytes of each upload-data request the emulator received. The hex text
    // holds two characters per byte, and 8 bytes are framing: start, type, four length bytes,
    // checksum and end.
    static std::vector<std::size_t> chunkSizes(const EmulatorProcess& emulator) {
        std::vector<std::size_t> sizes;
        for (const auto& frame : emulator.frames()) {
            if (frame.value("dir", "") == "rx" && frame.value("name", "") == "CMD_UPLOAD_DATA") {
                sizes.push_back(frame.value("hex", "").size() / 2 - 8);
            }
        }
        return sizes;
    }

    TestDatabase database;
};

TEST_F(FirmwareTest, ImageGoesInChunksWithItsProgress) {
    struct Row {
        std::size_t size;
        std::vector<std::size_t> chunks;
        std::vector<int64_t> progress;
    };
    // 10000 bytes go as 4096, 4096 and 1808. Progress is the sent share rounded down, so 8192 /
    // 10000 gives 81, and an image of exactly one chunk reports only 100.
    const Row rows[] = {{10000, {4096, 4096, 1808}, {40, 81, 100}}, {4096, {4096}, {100}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        EmulatorProcess emulator(kDevice);
        ConnectedDevice device(emulator, database.path());
        // The database and its trigger outlive each row, so progress from earlier rows is cleared
        // first.
        Database(database.path()).execute("delete from progress_seen");
        EXPECT_EQ(PalvexDeviceMain_fwupd(*device, image(row.size).c_str()), 1);
        EXPECT_EQ(chunkSizes(emulator), row.chunks);
        EXPECT_EQ(progressSeen(), row.progress);
        EXPECT_EQ(requestNames(emulator).back(), "CMD_RW_END");
    }
}

TEST_F(FirmwareTest, RefusedImageIsNoUpdate) {
    struct Row {
        const char* name;
        std::vector<std::string> faults;
        std::size_t chunksSent;
    };
    // The chunk counts show where the upload stops: after one chunk when the first data chunk is
    // refused, and after all three when the end is refused. No chunk goes out when the
    // announcement or the system information request fails.
    const Row rows[] = {
        {"announcement refused", {"--refuse", "CMD_UPLOAD_BEGIN=1"}, 0},
        {"data refused", {"--refuse", "CMD_UPLOAD_DATA=1"}, 1},
        {"end refused (bad CRC)", {"--refuse", "CMD_UPLOAD_END=1"}, 3},
        {"no system information", {"--refuse", "CMD_GET_SYSTEM_INFO=1"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EmulatorProcess emulator(kDevice, row.faults);
        ConnectedDevice device(emulator, database.path());
        EXPECT_EQ(PalvexDeviceMain_fwupd(*device, image(10000).c_str()), -1);
        EXPECT_EQ(chunkSizes(emulator).size(), row.chunksSent);
        // In none of these failures is CMD_RW_END the last request.
        EXPECT_NE(requestNames(emulator).back(), "CMD_RW_END");
    }
}

TEST_F(FirmwareTest, EmptyMissingOrOversizedImageSendsNothing) {
    EmulatorProcess emulator(kDevice);
    ConnectedDevice device(emulator, database.path());
    // Each bad image is rejected before any frame goes out: a zero-length file, a missing path, a
    // folder, and a file one byte over kMaxFirmwareImageSize.
    EXPECT_EQ(PalvexDeviceMain_fwupd(*device, image(0).c_str()), -1);
    EXPECT_EQ(PalvexDeviceMain_fwupd(*device, "/tmp/palvex-no-such.img"), -1);
    EXPECT_EQ(PalvexDeviceMain_fwupd(*device, database.folder().c_str()), -1);
    const std::string oversized = image(0);
    std::filesystem::resize_file(oversized, kMaxFirmwareImageSize + 1);  // sparse: no disk used
    EXPECT_EQ(PalvexDeviceMain_fwupd(*device, oversized.c_str()), -1);
    EXPECT_TRUE(emulator.frames().empty());
}

// Only the log text before its first zero byte reaches the file, and the call reports success as
// 0.
TEST(DeviceLog, WrittenUpToItsFirstZeroByte) {
    TestDatabase folder;
    EmulatorProcess emulator(kDevice);
    ConnectedDevice device(emulator);
    const std::string path = folder.folder() + "/device.log";
    EXPECT_EQ(PalvexDeviceSaveLog(*device, path.c_str()), 0);
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "line one\nline two\n");
}

// A refused download and an output folder that does not exist both give -1.
TEST(DeviceLog, Failures) {
    EmulatorProcess refusing(kDevice, {"--refuse", "CMD_DOWNLOAD_FILE=1"});
    ConnectedDevice device(refusing);
    EXPECT_EQ(PalvexDeviceSaveLog(*device, "/tmp/palvex-log-unused.txt"), -1);

    EmulatorProcess answering(kDevice);
    ConnectedDevice other(answering);
    EXPECT_EQ(PalvexDeviceSaveLog(*other, "/tmp/palvex-no-such-folder/device.log"), -1);
}

}  // namespace
}  // namespace palvex::test
