// palvexctl as a lab script runs it: the real binary against the emulator.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "EmulatorProcess.h"
#include "TestDatabase.h"
#include "download/Database.h"
#include "run_palvexctl.h"

namespace palvex::test {
namespace {

// Identity fields shared by these tests; they reappear in info's output, the empty btmac as
// "Bluetooth: no" and window 3 as the home-screen line.
const nlohmann::json kFixture = {
    {"systemInfo",
     {{"version", 1}, {"sernum", "PLV-777"}, {"swvers", "3.1.4"}, {"hwvers", "4"}, {"btmac", ""}}},
    {"window", 3}};

// Runs without --db, so info succeeds with the port alone.
TEST(Palvexctl, InfoPrintsTheDeviceIdentity) {
    EmulatorProcess emulator(kFixture);
    CommandResult run = palvexctl("--port " + emulator.port() + " info");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Serial number:    PLV-777\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Firmware version: 3.1.4\n"), std::string::npos);
    EXPECT_NE(run.output.find("Bluetooth:        no\n"), std::string::npos);
    EXPECT_NE(run.output.find("Screen:           3 (home screen)\n"), std::string::npos);
}

TEST(Palvexctl, FailuresExitNonZeroWithAMessage) {
    struct Row {
        std::string arguments;
        std::string message;
    };
    // Each row fails at a different point: no port given, a port that cannot be opened, an unknown
    // command, and an option with no value after it.
    const Row rows[] = {
        {"info", "missing --port"},
        {"--port /dev/palvex-no-such-port info", "cannot open the device port"},
        {"--port /dev/null frobnicate", "unknown command 'frobnicate'"},
        {"--port", "option --port needs a value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        CommandResult run = palvexctl(row.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(row.message), std::string::npos) << run.output;
    }
}

TEST(Palvexctl, MaintenanceCommandsAsAScriptRunsThem) {
    TestDatabase database;
    nlohmann::json fixture = kFixture;
    // testRun and logFile give the emulator its answers for the test and log commands.
    fixture["testRun"] = {{"taps", 5}, {"intervalMs", 20}};
    fixture["logFile"] = "b2sK";  // "ok\n"
    EmulatorProcess emulator(fixture);
    const std::string device = "--port " + emulator.port() + " --db " + database.path() + " ";
    struct Row {
        std::string arguments;
        int exitCode;
        std::string output;
    };
    // The rows share one emulator and one database and run in order. The rejected numbers cover a
    // letter, a value above the 32-bit range, a tap count far outside 5 to 30, a comma as decimal
    // separator, exponent notation and trailing characters.
    const Row rows[] = {
        {"settings power 10 20 30 40", 0, "power settings stored."},
        {"settings power 10 20 x 40", 1, "SUSPEND must be a whole number"},
        {"settings volume 3", 1, "settings needs power, temp or warnings"},
        {"settings power 10 20 4294967326 40", 1, "SUSPEND must be a whole number from"},
        {"test --tap 429496730", 1, "--tap must be a whole number from 5 to 30"},
        {"test --delay 0,7", 1, "--delay must be a number from 0.1 to 5"},
        {"test --delay 1e9", 1, "--delay must be a number from 0.1 to 5"},
        {"test --max-freq 100x", 1, "--max-freq must be a whole number"},
        {"test --taps 2 --max-freq 100 --delay 0.7", 0, "2 taps stored."},
        {"calibration get", 0, "Tap force"},
        {"log " + database.folder() + "/device.log", 0, "Device log saved"},
        {"firmware /tmp/palvex-no-such.img", 1, "did not accept the firmware image"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        CommandResult run = palvexctl(device + row.arguments);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.output;
        EXPECT_NE(run.output.find(row.output), std::string::npos) << run.output;
    }
    // The delay in seconds with decimals reached the library in milliseconds.
    EXPECT_EQ(Database(database.path()).queryInt64("select delay from test_measurement"), 700);
}

// The commands as `palvexctl --help` lists them: one indented name per line after
// "Commands:".
std::vector<std::string> listedCommands() {
    // A failed --help fails the calling test through EXPECT_EQ, but the output is still parsed.
    CommandResult run = palvexctl("--help");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Starting one past the newline makes the first line "Commands:", which the first getline
    // skips; each later line that holds a word adds its first word, and blank lines are passed
    // over.
    std::istringstream lines(run.output.substr(run.output.find("\nCommands:\n") + 1));
    std::vector<std::string> names;
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        if (words >> name) {
            names.push_back(name);
        }
    }
    return names;
}

TEST(Palvexctl, EveryListedCommandHasHelp) {
    const std::vector<std::string> commands = listedCommands();
    // A lower bound rather than an exact count, so adding a command needs no change here.
    EXPECT_GE(commands.size(), 10u) << "the list of commands was not found";
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        // Each command's own --help must exit 0 and print a usage line that names it.
        CommandResult run = palvexctl(command + " --help");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.output.find("Usage: palvexctl [options] " + command), std::string::npos)
            << run.output;
    }
}

}  // namespace
}  // namespace palvex::test
