// palvexctl's download commands as a lab script runs them: the real binary, the emulator and
// a database made by the program's scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "ConnectedDevice.h"
#include "EmulatorProcess.h"
#include "TestDatabase.h"
#include "download/Database.h"
#include "run_palvexctl.h"

namespace palvex::test {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(PalvexctlDownload, WholeDownloadOrderThenUploadBack) {
    TestDatabase database;
    EmulatorProcess emulator(EmulatorProcess::generate(2, 1, 4, 5, {"--profiles", "2"}));
    const std::string device = "--port " + emulator.port() + " --db '" + database.path() + "' ";

    CommandResult info = palvexctl(device + "download-info");
    EXPECT_EQ(info.exitCode, 0) << info.output;
    EXPECT_TRUE(contains(info.output, "Active measurements:4\n")) << info.output;

    CommandResult run = palvexctl(device + "download --operator \"Dr. O'Neil\"");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "4 of 4 measurements stored, 0 missing")) << run.output;

    CommandResult again = palvexctl(device + "download --operator Tester");
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_TRUE(contains(again.output, "4 of 4 measurements stored")) << again.output;

    const std::string protocol = emulator.stopAndDump()["protocol"]["uid"].get<std::string>();
    EmulatorProcess empty(nlohmann::json{{"protocol", nullptr}});
    CommandResult upload = palvexctl("--port " + empty.port() + " --db '" + database.path() +
                                     "' upload --protocol " + protocol + " --allow-add");
    EXPECT_EQ(upload.exitCode, 0) << upload.output;
    const nlohmann::json store = empty.stopAndDump();
    EXPECT_EQ(store["persons"].size(), 2u);
    EXPECT_EQ(store["patterns"].size(), 1u);
}

TEST(PalvexctlDownload, FailuresExitNonZero) {
    TestDatabase database;
    EmulatorProcess emulator(nlohmann::json{{"protocol", nullptr}});
    const std::string device = "--port " + emulator.port() + " --db '" + database.path() + "' ";
    struct Row {
        std::string arguments;
        std::string message;
    };
    const Row rows[] = {
        {"download", "missing --operator"},
        {"download --operator X", "gives no protocol"},
        {"upload --protocol 42", "protocol 42 is not in the database"},
        {"upload --protocol x1", "--protocol: not a uid"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        CommandResult run = palvexctl(device + row.arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(contains(run.output, row.message)) << run.output;
    }
}

// The diagnostic lines of the library while one object lives.
class CapturedLog {
public:
    CapturedLog() {
        PalvexDeviceSetLogSink(
            [](void* lines, const char* line) {
                static_cast<std::vector<std::string>*>(lines)->push_back(line);
            },
            &m_lines);
    }
    ~CapturedLog() { PalvexDeviceSetLogSink(nullptr, nullptr); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    bool has(const std::string& part) const {
        for (const std::string& line : m_lines) {
            if (contains(line, part)) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::string> m_lines;
};

// What a download window reads after an information call: the message rows and the queue.
std::pair<int64_t, int64_t> serviceRows(const std::string& databasePath) {
    Database db(databasePath);
    return {db.queryInt64("select count(*) from device_message").value_or(-1),
            db.queryInt64("select count(*) from download_queue").value_or(-1)};
}

// A device that cannot say what it holds (no reply, a damaged reply, half a reply) must never
// look empty: the call reports failure, no queue or message of an earlier call stands, the
// command-line download exits 1, and a clean run afterwards brings everything.
TEST(PalvexctlDownload, UnreadableListIsAFailureNeverAnEmptyDevice) {
    const nlohmann::json fixture = EmulatorProcess::generate(2, 1, 3, 7, {"--profiles", "2"});
    // palvexctl runs at the line's real time-outs (seconds per silent request), so it meets the
    // fault that costs no waiting; the library's rows show that every fault gives the same -1.
    struct Fault {
        const char* option;
        const char* reason;  // in the library's diagnostic line
        bool withPalvexctl;
    };
    const Fault faults[] = {
        {"--silent", "no answer", false},
        {"--bad-checksum", "bad checksum", true},
        {"--header-then-silence", "no answer", false},
    };
    struct Operation {
        const char* name;
        const char* faultOn;
        std::function<int64_t(PalvexDeviceHandle)> call;
        int64_t cleanResult;
        bool fillsServiceTables;
        const char* palvexctlArguments;  // null: the call has no command of its own
    };
    const Operation operations[] = {
        {"download information", "CMD_GET_MEASUREMENT_LIST", PalvexDeviceGetDownloadInfo,
         std::stoll(fixture["protocol"]["uid"].get<std::string>()), true,
         "download --operator Tester"},
        {"full download information", "CMD_GET_MEASUREMENT_LIST",
         PalvexDeviceGetFullDataDownloadInfo, 0, true, "download --full --operator Tester"},
        {"active-measurement check", "CMD_GET_MEASUREMENT_LIST",
         PalvexDeviceCheckActiveMeasurements, 1, false, nullptr},
        {"active-measurement check, protocol", "CMD_GET_PROTOCOL",
         PalvexDeviceCheckActiveMeasurements, 1, false, nullptr},
        {"erase information", "CMD_GET_PERSON_LIST", PalvexDeviceGetFullEraseInfo, 2, true,
         nullptr},
    };
    // Made once and copied per row: building a database from the scripts takes seconds.
    TestDatabase empty;
    int row = 0;
    for (const Fault& fault : faults) {
        for (const Operation& operation : operations) {
            SCOPED_TRACE(std::string(operation.name) + " with " + fault.option);
            const std::string databasePath = empty.folder() + "/row" + std::to_string(++row);
            std::filesystem::copy_file(empty.path(), databasePath);
            {
                Database db(databasePath);
                db.execute("insert into device_message (tekst) values ('earlier call')");
                db.execute("insert into download_queue (uid, seq, downloaded) values (5, 1, 0)");
            }
            const bool withPalvexctl = fault.withPalvexctl && operation.palvexctlArguments;
            // The library's call meets the fault first, palvexctl the second time.
            EmulatorProcess emulator(fixture, {fault.option, "--fault-on", operation.faultOn,
                                               "--fault-count", withPalvexctl ? "2" : "1"});
            {
                CapturedLog log;
                ConnectedDevice device(emulator, databasePath);
                EXPECT_EQ(operation.call(*device), -1);
                EXPECT_TRUE(log.has(fault.reason));
                // Emptied by an information call, untouched by the check.
                const int64_t rowsLeft = operation.fillsServiceTables ? 0 : 1;
                EXPECT_EQ(serviceRows(databasePath),
                          (std::pair<int64_t, int64_t>{rowsLeft, rowsLeft}));
                if (!withPalvexctl) {
                    EXPECT_EQ(operation.call(*device), operation.cleanResult);
                    continue;
                }
            }
            const std::string device =
                "--port " + emulator.port() + " --db '" + databasePath + "' ";
            CommandResult failed = palvexctl(device + operation.palvexctlArguments);
            EXPECT_EQ(failed.exitCode, 1) << failed.output;
            EXPECT_TRUE(contains(failed.output, "cannot read the device's measurement list"))
                << failed.output;
            EXPECT_EQ(Database(databasePath).queryInt64("select count(*) from m66detud_pattern"),
                      0);
            CommandResult clean = palvexctl(device + operation.palvexctlArguments);
            EXPECT_EQ(clean.exitCode, 0) << clean.output;
            EXPECT_TRUE(contains(clean.output, "3 of 3 measurements stored, 0 missing"))
                << clean.output;
        }
    }
}

}  // namespace
}  // namespace palvex::test
