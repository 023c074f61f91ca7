// Test measuring and calibration: started by a request, finished by completion frames that
// the loop sends later on its own.
#include <chrono>

#include "handlers.h"
#include "tap_synthesis.h"

namespace palvex::emulator {
namespace {

// State byte of an EvtTestState payload: 1 while taps remain, 0 once the run has ended.
constexpr uint8_t kTestRunning = 1;
constexpr uint8_t kTestEnded = 0;

// Queues testRun.taps taps: each tap due at start + tap × interval gets a result frame and then a
// running-state frame, and the ended-state frame shares the last due time. Example: taps 3 and
// interval 500 ms give taps at 500, 1000 and 1500 ms and the end at 1500 ms; taps 0 queues only
// the ended frame, due at once.
void scheduleTestRun(DeviceContext& device, const Pattern::Profile& profile) {
    const TestRun& run = device.store.testRun;
    const Milliseconds interval = run.interval.value_or(Milliseconds(profile.interval()));
    const auto start = Clock::now();
    // Wall-clock start, kept apart from Clock, so each result carries a calendar time for its tap.
    const auto wallStart = std::chrono::system_clock::now();
    Clock::time_point due = start;
    for (int tap = 1; tap <= run.taps; ++tap) {
        due = start + tap * interval;
        auto tapTime = std::chrono::system_clock::to_time_t(wallStart + tap * interval);
        // Payloads are built here at scheduling time, so every tap's graph is drawn from
        // device.random before the first frame goes out.
        device.schedule.add({due, Run::Test, FrameType::EvtTestResult,
                             testResultPayload(device, profile.uid(), tapTime)});
        device.schedule.add(
            {due, Run::Test, FrameType::EvtTestState, testStatePayload(kTestRunning)});
    }
    device.schedule.add({due, Run::Test, FrameType::EvtTestState, testStatePayload(kTestEnded)});
}

}  // namespace

std::string testResultPayload(DeviceContext& device, uint64_t profileUid, std::time_t tapTime) {
    // The decoder-graph flag and firmware version are read from the store when the payload is
    // built; tapTime is narrowed to 32 bits.
    TapSpec spec{profileUid, static_cast<uint32_t>(tapTime), true,
                 device.store.testRun.withDecoderGraph, device.store.systemInfo.swvers()};
    return payloadWithCode(kAccepted, synthesizeTap(device.random, spec), device.codec);
}

std::string testStatePayload(uint8_t state) {
    // Two bytes: the accepted code, then the state.
    return {static_cast<char>(kAccepted), static_cast<char>(state)};
}

void addRunHandlers(HandlerTable& table) {
    // A new start replaces a run still going.
    table[FrameType::CmdStartTest] = [](DeviceContext& device, std::span<const uint8_t> request) {
        auto profile = parseRequest<Pattern::Profile>(request, device.codec);
        if (!profile) {
            return refuse();
        }
        // Cancelling first drops the frames still queued from an earlier run, so they do not mix
        // with the new one.
        device.schedule.cancel(Run::Test);
        scheduleTestRun(device, *profile);
        return accept();
    };
    // The final state frame follows the reply, as it would when the device stops.
    table[FrameType::CmdCancelTest] = [](DeviceContext& device, std::span<const uint8_t>) {
        device.schedule.cancel(Run::Test);
        device.schedule.add(
            {Clock::now(), Run::Test, FrameType::EvtTestState, testStatePayload(kTestEnded)});
        return accept();
    };
    table[FrameType::CmdStartCalibration] = [](DeviceContext& device,
                                               std::span<const uint8_t> request) {
        // The request must be exactly the 8-byte little-endian uid; any other length is refused.
        auto uid = parseValue(request);
        if (!uid) {
            return refuse();
        }
        // A copy of the fixture's result, so the stored template keeps its own uid for later
        // starts.
        CalibrationResult result = device.store.calibrationRun.result;
        result.set_uid(*uid);
        // A second start replaces a pending result instead of queuing two.
        device.schedule.cancel(Run::Calibration);
        device.schedule.add({Clock::now() + device.store.calibrationRun.delay, Run::Calibration,
                             FrameType::EvtCalibrationResult,
                             payloadWithCode(kAccepted, result, device.codec)});
        return accept();
    };
    table[FrameType::CmdCancelCalibration] = [](DeviceContext& device, std::span<const uint8_t>) {
        // Unlike a test cancel, no completion frame follows a calibration cancel.
        device.schedule.cancel(Run::Calibration);
        return accept();
    };
}

}  // namespace palvex::emulator
