// palvexctl's download commands as a lab script runs them: the real binary, the emulator and
// a database made by the program's scripts.
#include <gtest/gtest.h>

#include "EmulatorProcess.h"
#include "TestDatabase.h"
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

}  // namespace
}  // namespace palvex::test
