/*
 * Carries out the device's test-tap operations over DeviceCommands. They start a test with a
 * profile built from settings, wait for each tap and store it, cancel a test, set up a single test
 * pattern, and run a self-test that stores one measured result and deletes already downloaded
 * measurements. Device and database calls sit in try blocks. Each LinkError or DatabaseError goes
 * to failedWith together with the code the function returns. prepareTestPattern and selfTest set
 * the device time after entering the device's writable mode.
 */
#include "test_measuring.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>

#include "download/Database.h"
#include "download/choice.h"
#include "download/measurement_download.h"
#include "download/on_off_choice.h"
#include "link/diagnostics.h"
#include "link/profile_flags.h"
#include "link/uid.h"
#include "operations/device_settings.h"
#include "operations/test_tap.h"
#include "operations/zone_rule.h"
#include "palvexPC.pb.h"

namespace palvex {
namespace {

constexpr int32_t kTestInterval = 700;
constexpr int32_t kTestMode = 1;
constexpr int32_t kTestProfileFlags = profileFlagsFromLetters("FDCRSG");
constexpr int32_t kPreparedInterval = 800;
constexpr uint64_t kTestProfileUid = 1;

// A choice is off when its stored value reads as off; a missing or unreadable one is not.
bool readsAsFalse(const std::string& value) {
    return choiceIsOn(value) == false;
}

// The test profile's flags: rotation detection switched off when the database says so.
int32_t testProfileFlags(const std::string& databasePath) {
    // The database is opened on every call. The setting can only add
    // PROFILE_DISABLE_ROTATE_DETECT, never remove a letter of kTestProfileFlags.
    try {
        Database db(databasePath);
        auto choice = choiceValue(db, "device_rotate_control");
        // An empty choice, meaning no stored setting, keeps the default flags.
        if (choice && readsAsFalse(*choice)) {
            return kTestProfileFlags | PROFILE_DISABLE_ROTATE_DETECT;
        }
    } catch (const DatabaseError& e) {
        // No database: the device keeps its rotation detection.
        writeDiagnostic("Rotation control setting not read", e.what());
    }
    return kTestProfileFlags;
}

// A whole decimal number that fits the profile's 32-bit field; none for any other text.
std::optional<int32_t> decimalInt32(std::string_view text) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes an optional minus sign but no plus or spaces. For "12a", end stops short of
    // the text; "3000000000" gives an out-of-range error. Both yield none.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The system information a stored tap needs; none unless it is valid and of version 1.
std::optional<SystemInfo> validSystemInfo(DeviceCommands& device) {
    try {
        SystemInfo info = device.getSystemInfo();
        if (info.version() == DeviceCommands::kSystemInfoVersion) {
            return info;
        }
        // Another version is reported with its number and gives none, which both callers return as
        // -1.
        writeDiagnostic("System information", "unknown version " + std::to_string(info.version()));
        return std::nullopt;
    } catch (const LinkError& e) {
        return failedWith(std::optional<SystemInfo>(), "System information", e);
    }
}

}  // namespace

int64_t startTestMeasuring(DeviceCommands& device, const std::string& databasePath,
                           const TestTapSettings& settings) {
    // A fresh profile on each start: uid, interval, mode and flags are fixed here, the name and
    // info are blank, and the rest comes from settings.
    Pattern::Profile profile;
    profile.set_uid(kTestProfileUid);
    profile.set_mname("");
    profile.set_info("");
    profile.set_taptime(settings.tapTime);
    profile.set_delay(settings.delay);
    profile.set_interval(kTestInterval);
    profile.set_mode(kTestMode);
    profile.set_flags(testProfileFlags(databasePath));
    profile.set_wrnexcessivenoise(settings.excessiveNoise);
    profile.set_wrntaptimetoolong(settings.tapTimeTooLong);
    profile.set_wrnprobejump(settings.probeJump);
    profile.set_midpled(settings.midpointLed);
    try {
        // The uint8_t code 1..255 becomes -1..-255, so it never equals kTestRunUid (1) or the 0 of
        // a failed link.
        uint8_t code = device.startTest(profile);
        // A refusal must never look like the uid of a started test.
        return code == 0 ? kTestRunUid : -static_cast<int64_t>(code);
    } catch (const LinkError& e) {
        return failedWith(int64_t{0}, "Test start", e);
    }
}

int32_t lookForTestMeasuringEnd(DeviceCommands& device, const std::string& databasePath,
                                int32_t delay, int32_t highestFrequency) {
    try {
        Frame frame = device.awaitCompletion();
        // Frames that are neither a test end nor a test result are skipped. Any awaitCompletion
        // may throw TimeoutError, which ends the call with -1.
        for (;; frame = device.awaitCompletion()) {
            if (DeviceCommands::isTestEnd(frame)) {
                return kTestEnded;
            }
            if (frame.type == FrameType::EvtTestResult) {
                break;
            }
        }
        const Result result = device.completionMessage<Result>(frame);
        TestTapContext context;
        // Calibration and system information are read only after a result has arrived, so a poll
        // without a tap sends nothing more to the device.
        context.calibration = device.getCalibration();
        auto info = validSystemInfo(device);
        if (!info) {
            // The tap is dropped here; validSystemInfo has already reported why.
            return -1;
        }
        context.systemInfo = *info;
        context.delay = delay;
        context.highestFrequency = highestFrequency;
        // Processing happens before the database is opened, so a DatabaseError can only come from
        // opening or storing.
        const ProcessedTap tap = processTestTap(result);
        Database db(databasePath);
        storeTestTap(db, tap, context);
        return 1;
    } catch (const TimeoutError&) {
        // No tap yet: the caller asks again, so this is not worth a line each time.
        return -1;
    } catch (const LinkError& e) {
        return failedWith(-1, "Test tap", e);
    } catch (const DatabaseError& e) {
        return failedWith(-1, "Test tap not stored", e);
    }
}

int32_t cancelTestMeasuring(DeviceCommands& device, uint64_t uid) {
    try {
        return device.cancelTest(uid);
    } catch (const LinkError& e) {
        return failedWith(-1, "Test cancel", e);
    }
}

int32_t prepareTestPattern(DeviceCommands& device, const std::string& tapTime,
                           const std::string& delay, std::time_t now) {
    // Both texts are checked before any device call, so bad input leaves the device untouched.
    const auto tapTimeValue = decimalInt32(tapTime);
    const auto delayValue = decimalInt32(delay);
    if (!tapTimeValue || !delayValue) {
        return kTestTextNotANumber;
    }
    PatternList old;
    try {
        // The old list is kept because its uids select both the patterns to delete and the
        // protocol entries to drop.
        old = device.getPatternList();
    } catch (const LinkError& e) {
        return failedWith(-2, "Pattern list", e);
    }
    device.enterRwMode();
    setDeviceTime(device, now, systemDeviceZoneRule());
    try {
        for (const auto& item : old.pattern()) {
            device.deletePattern(item.uid());
        }
        Pattern pattern;
        pattern.set_uid(makeUid(now));
        pattern.set_name("Test pattern");
        pattern.set_info("Only for testing");
        device.putPattern(pattern);

        // The stored pattern is read back so the profile is added to the device's own copy, then
        // stored again.
        pattern = device.getPattern(pattern.uid());
        Pattern::Profile* profile = pattern.add_profile();
        profile->set_uid(makeUid(now));
        profile->set_mname("Testing");
        profile->set_info("Test measuring");
        profile->set_taptime(*tapTimeValue);
        profile->set_delay(*delayValue);
        profile->set_interval(kPreparedInterval);
        profile->set_mode(kTestMode);
        profile->set_flags(kTestProfileFlags);
        device.putPattern(pattern);

        Protocol protocol = device.getProtocol();
        // The deleted patterns leave the protocol's list with the patterns themselves.
        auto* listed = protocol.mutable_patterns();
        // Erase-remove keeps the order of the remaining uids; the new pattern's uid is appended
        // after them.
        listed->erase(std::remove_if(listed->begin(), listed->end(),
                                     [&](uint64_t uid) {
                                         return std::any_of(
                                             old.pattern().begin(), old.pattern().end(),
                                             [uid](const auto& item) { return item.uid() == uid; });
                                     }),
                      listed->end());
        protocol.add_patterns(pattern.uid());
        try {
            // Its own try block gives a refused protocol store -3 rather than the outer -2.
            device.setProtocol(protocol);
        } catch (const LinkError& e) {
            return failedWith(-3, "Protocol store", e);
        }
    } catch (const LinkError& e) {
        return failedWith(-2, "Test pattern", e);
    }
    device.leaveRwMode();
    return 1;
}

int32_t selfTest(DeviceCommands& device, const std::string& databasePath, std::time_t now) {
    Calibration calibration;
    try {
        // The RefusedError handler comes first, so a refusal continues with a default-constructed
        // calibration while other link errors return -2.
        calibration = device.getCalibration();
    } catch (const RefusedError& e) {
        // A device without a calibration: the tap row carries the calibration defaults.
        writeDiagnostic("Calibration", e.what());
    } catch (const LinkError& e) {
        return failedWith(-2, "Calibration", e);
    }
    auto info = validSystemInfo(device);
    if (!info) {
        return -1;
    }
    try {
        MeasurementList list = device.getMeasurementList();
        // An empty list, like a measurement without results below, returns -2 before anything is
        // stored or deleted.
        if (list.measurement_size() == 0) {
            return -2;
        }
        Measurement measurement = device.getMeasurement(list.measurement(0).uid());
        if (measurement.result_size() == 0) {
            return -2;
        }
        const Result& result = measurement.result(0);
        Pattern pattern = device.getPattern(measurement.pattern());
        auto profile = std::find_if(pattern.profile().begin(), pattern.profile().end(),
                                    [&](const auto& p) { return p.uid() == result.profile(); });
        // When no profile of the pattern has the result's profile uid, the stored delay is 0.
        const int32_t delay = profile != pattern.profile().end() ? profile->delay() : 0;
        const ProcessedTap tap = processTestTap(result);

        Database db(databasePath);
        // The tap is stored before any deletion, so a database failure leaves every measurement on
        // the device.
        storeTestTap(db, tap, {*info, calibration, delay, 0}, TestTapKind::SelfTest);

        device.rwBegin();
        setDeviceTime(device, now, systemDeviceZoneRule());
        // Only measurements already downloaded may go: the rest exist nowhere else.
        for (const auto& item : list.measurement()) {
            // Each uid is checked against the same open database before it is deleted.
            if (isSeriesStored(db, item.uid())) {
                device.deleteMeasurement(item.uid());
            }
        }
        device.rwEnd();
        return 1;
    } catch (const LinkError& e) {
        return failedWith(-2, "Self-test", e);
    } catch (const DatabaseError& e) {
        return failedWith(-2, "Self-test not stored", e);
    }
}

}  // namespace palvex
