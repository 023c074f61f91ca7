// palvexctl as a lab script runs it: the real binary against the emulator.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "EmulatorProcess.h"
#include "TestDatabase.h"
#include "run_palvexctl.h"

namespace palvex::test {
namespace {

const nlohmann::json kFixture = {
    {"systemInfo",
     {{"version", 1}, {"sernum", "PLV-777"}, {"swvers", "3.1.4"}, {"hwvers", "4"}, {"btmac", ""}}},
    {"window", 3}};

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
    fixture["testRun"] = {{"taps", 5}, {"intervalMs", 20}};
    fixture["logFile"] = "b2sK";  // "ok\n"
    EmulatorProcess emulator(fixture);
    const std::string device = "--port " + emulator.port() + " --db " + database.path() + " ";
    struct Row {
        std::string arguments;
        int exitCode;
        std::string output;
    };
    const Row rows[] = {
        {"settings power 10 20 30 40", 0, "power settings stored."},
        {"settings power 10 20 x 40", 1, "SUSPEND must be a whole number"},
        {"settings volume 3", 1, "settings needs power, temp or warnings"},
        {"test --taps 2 --max-freq 100", 0, "2 taps stored."},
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
}

TEST(Palvexctl, EveryCommandHasHelp) {
    for (const char* command :
         {"info", "rw", "operator", "time", "settings", "calibration", "test", "firmware", "log"}) {
        SCOPED_TRACE(command);
        CommandResult run = palvexctl(std::string(command) + " --help");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.output.find("Usage: palvexctl [options] " + std::string(command)),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace palvex::test
