// Commands that change the device's settings and calibration, test it, and move files.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "DatabaseReader.h"
#include "DeviceSession.h"
#include "commands.h"
#include "numbers.h"

namespace palvexctl {
namespace {

// The ranges of the program's test fields: tap time in milliseconds, delay in seconds, the
// highest spectrum frequency in hertz.
constexpr int64_t kTapMinMs = 5, kTapMaxMs = 30, kTapDefaultMs = 15;
constexpr double kDelayMinS = 0.1, kDelayMaxS = 5.0;
constexpr int64_t kSpectrumMinHz = 100, kSpectrumMaxHz = 8000;
constexpr int64_t kMaxTaps = 1000000;
// The --timeout ceiling: 24 * 60 * 60 = 86400 seconds.
constexpr int64_t kMaxCalibrationWaitS = 24 * 60 * 60;
constexpr int32_t kTapTimeUnitsPerMs = 10;  // the library takes tenths of a millisecond
constexpr double kMsPerSecond = 1000.0;

int32_t integer(const std::string& text, const std::string& what) {
    // wholeNumber's default range is the int32_t range, so any value that passed fits the cast
    // unchanged.
    return static_cast<int32_t>(wholeNumber(text, what));
}

// The positional arguments after the sub-command, as numbers, exactly `names.size()` of them.
std::vector<int32_t> numbers(const CommandLine& line, std::size_t from,
                             const std::vector<std::string>& names) {
    // The count must match exactly, with `from` counting the leading words such as the group name,
    // so too few and too many both fail. The message lists the expected names, for example
    // "expected: DIM OFF SUSPEND POWER-DOWN". Each value is then parsed with its own name, so a
    // bad number is reported by field.
    if (line.arguments().size() != from + names.size()) {
        std::string expected;
        for (const auto& n : names) {
            expected += " " + n;
        }
        throw UsageError("expected:" + expected);
    }
    std::vector<int32_t> values;
    for (std::size_t i = 0; i < names.size(); ++i) {
        values.push_back(integer(line.arguments()[from + i], names[i]));
    }
    return values;
}

void expectStored(int32_t result, const char* what) {
    // Only 1 counts as stored. -2 and every other value each throw their own UsageError message
    // naming `what`.
    switch (result) {
        case 1:
            std::printf("%s stored.\n", what);
            return;
        case -2:
            throw UsageError(std::string("the device gave no ") + what + " to change");
        default:
            throw UsageError(std::string("the device did not store the ") + what);
    }
}

int setClock(CommandLine& line) {
    DeviceSession device(line);
    // Any result other than 1 is a failure.
    if (PalvexDeviceSetTime(device.handle()) != 1) {
        throw UsageError("the device did not take the time");
    }
    std::printf("Clock set.\n");
    return 0;
}

int settings(CommandLine& line) {
    DeviceSession device(line);
    // The group is the first positional argument, empty when there is none. An empty or unknown
    // group falls through to the error below.
    const std::string group = line.arguments().empty() ? "" : line.arguments()[0];
    if (group == "power") {
        auto v = numbers(line, 1, {"DIM", "OFF", "SUSPEND", "POWER-DOWN"});
        expectStored(PalvexDeviceSetPowerSettings(device.handle(), v[0], v[1], v[2], v[3]),
                     "power settings");
    } else if (group == "temp") {
        auto v = numbers(line, 1, {"ENABLED", "MAX-OFF", "MAX-WARN", "MIN-OFF", "MIN-WARN"});
        expectStored(PalvexDeviceSetTempSettings(device.handle(), v[0], v[1], v[2], v[3], v[4]),
                     "temperature settings");
    } else if (group == "warnings") {
        auto v = numbers(line, 1, {"NOISE", "TAP-TIME-TOO-LONG", "PROBE-JUMP"});
        expectStored(PalvexDeviceSetWarnings(device.handle(), v[0], v[1], v[2]),
                     "warning thresholds");
    } else {
        throw UsageError("settings needs power, temp or warnings (see palvexctl settings --help)");
    }
    return 0;
}

int calibrationGet(const DeviceSession& device, const std::string& database) {
    // Only 1 goes on to read the database. -2 has its own message, and every other value is
    // reported as a failure to write into the database named by --db.
    switch (PalvexDeviceGetCalibration(device.handle())) {
        case 1:
            break;
        case -2:
            throw UsageError("the device gave no calibration");
        default:
            throw UsageError("cannot write into the database " + database);
    }
    // The select lists eleven columns in the same order as `names`, which gives each printed
    // label. With no row nothing is printed and the command still returns 0.
    auto row = DatabaseReader(database).firstRow(
        "select static_prld, dyn_prld, tap_force, probe_mass, g0, g1, gx0, gx1, gz0, gz1, "
        "pf_comp_1c from device_info");
    const char* names[] = {"Preload force",
                           "Dynamic preload",
                           "Tap force",
                           "Probe mass",
                           "g0",
                           "g1",
                           "gx0",
                           "gx1",
                           "gz0",
                           "gz1",
                           "Preload compensation"};
    for (std::size_t i = 0; row && i < row->size(); ++i) {
        std::printf("%-22s %s\n", names[i], (*row)[i].c_str());
    }
    return 0;
}

int calibrationRun(const DeviceSession& device, const CommandLine& line) {
    // The wait defaults to 120 seconds and must be 1 to 86400. The start call must return a
    // positive key, which is kept for the cancel below.
    const int64_t seconds =
        wholeNumber(line.option("timeout").value_or("120"), "--timeout", 1, kMaxCalibrationWaitS);
    const int64_t key = PalvexDeviceStartCalibrate(device.handle());
    if (key <= 0) {
        throw UsageError("the device did not start the calibration");
    }
    std::printf("Calibrating...\n");
    // steady_clock keeps the deadline independent of changes to the system clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Polls without sleeping between calls. A non-negative result is the calibration force and
    // ends with success. -2 ends with failure. Any other negative value keeps polling until the
    // deadline.
    while (std::chrono::steady_clock::now() < deadline) {
        int32_t force = PalvexDeviceLookForCalibrationEnd(device.handle());
        if (force >= 0) {
            std::printf("Calibration succeeded: force %d\n", force);
            return 0;
        }
        if (force == -2) {
            throw UsageError("the calibration did not succeed");
        }
    }
    // The 64-bit key is passed as its low and high 32 bits. For example, key 0x0000000500000007
    // gives 7 and 5.
    PalvexDeviceCancelCalibration(device.handle(), static_cast<uint32_t>(key),
                                  static_cast<uint32_t>(static_cast<uint64_t>(key) >> 32));
    throw UsageError("no calibration result within " + std::to_string(seconds) + " s");
}

int calibration(CommandLine& line) {
    // The device session is opened before the action is checked, so even an unknown action opens
    // it first.
    DeviceSession device(line);
    const std::string action = line.arguments().empty() ? "" : line.arguments()[0];
    if (action == "get") {
        // get needs --db, because the calibration is read back from that database file.
        return calibrationGet(device, line.required("db"));
    }
    if (action == "set") {
        // set takes exactly eleven whole numbers, passed to the library in the order listed here.
        auto v = numbers(line, 1,
                         {"PRELOAD", "DYN-PRELOAD", "TAP-FORCE", "PROBE-MASS", "G0", "G1", "GX0",
                          "GX1", "GZ0", "GZ1", "PRELOAD-COMP"});
        expectStored(PalvexDeviceSetCalibration(device.handle(), v[0], v[1], v[2], v[3], v[4], v[5],
                                                v[6], v[7], v[8], v[9], v[10]),
                     "calibration");
        return 0;
    }
    if (action == "run") {
        // The returned value is not used. The call is made for what `required` does when --db is
        // missing, before the calibration starts.
        line.required("db");
        return calibrationRun(device, line);
    }
    throw UsageError("calibration needs get, set or run (see palvexctl calibration --help)");
}

void printTap(const DatabaseReader& db, int tap) {
    // Reads one row of test_measurement. f, d and c are scaled by 0.01, r by 0.1, and s is
    // unscaled; for example a stored f of 1523 prints as 15.2 Hz. The sub-select takes the
    // frequency with the largest fft_mag_lin among rows with a positive position. With no row the
    // tap is silently not printed.
    auto row = db.firstRow(
        "select 0.01 * f, 0.01 * d, s, 0.1 * r, 0.01 * c, "
        "(select freqency from test_spekter where position > 0 order by fft_mag_lin desc "
        "limit 1) from test_measurement");
    if (!row) {
        return;
    }
    const auto& v = *row;
    std::printf("Tap %d: F %.1f Hz  D %.2f  S %.0f N/m  R %.1f ms  C %.2f  peak %.1f Hz\n", tap,
                std::atof(v[0].c_str()), std::atof(v[1].c_str()), std::atof(v[2].c_str()),
                std::atof(v[3].c_str()), std::atof(v[4].c_str()), std::atof(v[5].c_str()));
}

int testMeasuring(CommandLine& line) {
    // --db is read before the device session opens.
    const std::string database = line.required("db");
    DeviceSession device(line);
    const int64_t tapMs = wholeNumber(line.option("tap").value_or(std::to_string(kTapDefaultMs)),
                                      "--tap", kTapMinMs, kTapMaxMs);
    const double delayS =
        decimalNumber(line.option("delay").value_or("1"), "--delay", kDelayMinS, kDelayMaxS);
    const auto maxFrequency = static_cast<int32_t>(wholeNumber(
        line.option("max-freq").value_or("200"), "--max-freq", kSpectrumMinHz, kSpectrumMaxHz));
    const int64_t taps = wholeNumber(line.option("taps").value_or("0"), "--taps", 0, kMaxTaps);
    // Within the ranges above neither product can leave 32 bits.
    const auto tapTime = static_cast<int32_t>(tapMs * kTapTimeUnitsPerMs);
    const auto delayMs = static_cast<int32_t>(std::lround(delayS * kMsPerSecond));
    int64_t uid = PalvexDeviceStartTestMeasuring(device.handle(), tapTime, delayMs, 0, 0, 0, 0);
    // A uid of zero or below means the test did not start. A positive uid is kept for the cancel
    // below.
    if (uid <= 0) {
        throw UsageError("the device did not start test measuring");
    }
    DatabaseReader reader(database);
    int stored = 0;
    // The loop ends on a -10 result, after three results other than 1 (failures never resets, so
    // they need not be consecutive), or once `taps` results of 1 are stored. `taps` 0 means no
    // limit. Each success reads the newest tap back from the database and prints it.
    for (int failures = 0; failures < 3 && (taps == 0 || stored < taps);) {
        int32_t result =
            PalvexDeviceLookForTestMeasuringEnd(device.handle(), delayMs, maxFrequency);
        if (result == -10) {
            break;
        }
        if (result == 1) {
            printTap(reader, ++stored);
        } else {
            ++failures;
        }
    }
    // The cancel is sent only when the loop ended by reaching the requested count. The uid is
    // split into its low and high 32 bits, as for the calibration key.
    if (taps != 0 && stored >= taps) {
        PalvexDeviceCancelTestMeasuring(device.handle(), static_cast<uint32_t>(uid),
                                        static_cast<uint32_t>(uid >> 32));
    }
    std::printf("%d tap%s stored.\n", stored, stored == 1 ? "" : "s");
    // The exit status is 0 only if at least one tap was stored.
    return stored > 0 ? 0 : 1;
}

// Shows FW_progress while the upload runs on another thread.
int firmware(CommandLine& line) {
    // The argument count is checked before --db and before the device session opens.
    if (line.arguments().size() != 1) {
        throw UsageError("expected: FILE");
    }
    const std::string database = line.required("db");
    DeviceSession device(line);
    const std::string image = line.arguments()[0];
    // The lambda captures `device` and `image` by reference. `upload` is declared after both, so
    // it is destroyed first. The destructor of a std::async future waits for the task, so the
    // thread never outlives them, even if an exception leaves this function.
    auto upload = std::async(
        std::launch::async, [&] { return PalvexDeviceMain_fwupd(device.handle(), image.c_str()); });
    // The bar uses "\r" to redraw one line, so it is drawn only when stdout is a terminal. In a
    // pipe only the result lines are printed.
    const bool terminal = ::isatty(STDOUT_FILENO);
    DatabaseReader reader(database);
    // Every 200 ms the highest FW_progress in the database becomes a 50-character bar. 64% prints
    // 32 '#' characters. An empty result draws nothing.
    while (upload.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready) {
        auto row = reader.firstRow("select max(FW_progress) from myomeeter");
        if (terminal && row && !(*row)[0].empty()) {
            const int percent = std::atoi((*row)[0].c_str());
            std::printf("\r[%-50s] %3d%%",
                        std::string(static_cast<std::size_t>(percent / 2), '#').c_str(), percent);
            std::fflush(stdout);
        }
    }
    if (terminal) {
        std::printf("\n");
    }
    // get() returns the library's result; anything other than 1 is a failure.
    if (upload.get() != 1) {
        throw UsageError("the device did not accept the firmware image " + image);
    }
    std::printf("Firmware sent.\n");
    return 0;
}

int saveLog(CommandLine& line) {
    if (line.arguments().size() != 1) {
        throw UsageError("expected: FILE");
    }
    DeviceSession device(line);
    // Unlike the other calls here, this one signals success with 0.
    if (PalvexDeviceSaveLog(device.handle(), line.arguments()[0].c_str()) != 0) {
        throw UsageError("could not save the device log to " + line.arguments()[0]);
    }
    std::printf("Device log saved to %s\n", line.arguments()[0].c_str());
    return 0;
}

}  // namespace

// The same five-field entries as in identity_commands.cpp. The usage texts spell out the
// positional arguments that `numbers` checks.
std::vector<Command> maintenanceCommands() {
    return {
        {"time", "", "Set the device's clock and time zone from this computer",
         "Sends the current time and the zone rule of TZ (or /etc/localtime).", setClock},
        {"settings",
         "power DIM OFF SUSPEND POWER-DOWN | temp ENABLED MAX-OFF MAX-WARN MIN-OFF MIN-WARN | "
         "warnings NOISE TAP-TIME-TOO-LONG PROBE-JUMP",
         "Change the device's power, temperature or warning settings",
         "Power times (DIM, OFF, SUSPEND, POWER-DOWN) are seconds; temperatures degrees\n"
         "Celsius; ENABLED is 1 or 0; the warning thresholds are in the device's own units\n"
         "(shown divided by 1000). Every setting not named keeps its value.",
         settings},
        {"calibration",
         "get | set PRELOAD DYN-PRELOAD TAP-FORCE PROBE-MASS G0 G1 GX0 GX1 GZ0 GZ1 PRELOAD-COMP | "
         "run [--timeout S]",
         "Read, store or run the device's calibration",
         "get writes the calibration into the database (--db) and prints it; run starts a\n"
         "calibration and waits up to --timeout seconds (default 120) for its result (stored\n"
         "in the database). PROBE-MASS is in tenths of a gram; the forces, the g values and\n"
         "PRELOAD-COMP are in the device's own units.",
         calibration},
        {"test", "--db FILE [--tap MS] [--delay S] [--max-freq HZ] [--taps N]",
         "Run test taps and print each tap's parameters and spectrum peak",
         "--tap is the tap time in milliseconds (5 to 30, default 15); --delay the delay in\n"
         "seconds, decimals allowed (0.1 to 5, default 1); --max-freq the highest spectrum\n"
         "frequency stored, in hertz (100 to 8000, default 200); --taps the number of taps.\n"
         "Taps are stored in the database's test tables; without --taps the device decides\n"
         "when the test ends.",
         testMeasuring},
        {"firmware", "--db FILE IMAGE", "Send a firmware image to the device",
         "Shows the progress the library records in the database while it sends. The library\n"
         "refuses an image above 16 MiB.",
         firmware},
        {"log", "FILE", "Save the device's log into a text file", "", saveLog},
    };
}

}  // namespace palvexctl
