#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "link/DeviceCommands.h"

namespace palvex {

// The uid of a running test measurement, as the start returns it and the cancel takes it back.
inline constexpr int64_t kTestRunUid = 1;
// What lookForTestMeasuringEnd returns when the device has ended the test.
inline constexpr int32_t kTestEnded = -10;

struct TestTapSettings {
    int32_t tapTime;  // tenths of a millisecond
    int32_t delay;    // milliseconds before the first tap
    int32_t excessiveNoise, tapTimeTooLong, probeJump;
    bool midpointLed;
};

// Starts test taps: kTestRunUid when the device accepted; minus its reply code when it
// refused; 0 when no reply arrived.
int64_t startTestMeasuring(DeviceCommands& device, const std::string& databasePath,
                           const TestTapSettings& settings);

// Handles one tap: 1 stored, kTestEnded when the device ended the test, -1 otherwise.
int32_t lookForTestMeasuringEnd(DeviceCommands& device, const std::string& databasePath,
                                int32_t delay, int32_t highestFrequency);

// The reply code of the cancel (0 accepted); -1 when no reply arrived.
int32_t cancelTestMeasuring(DeviceCommands& device, uint64_t uid);

// What prepareTestPattern returns, without talking to the device, when the tap time or the
// delay is no whole decimal number within 32 bits.
inline constexpr int32_t kTestTextNotANumber = -1;

// Replaces the device's patterns by one test pattern with one test profile and lists it in
// the protocol: 1 prepared; kTestTextNotANumber; -2 no pattern list or protocol, or a delete
// or store refused; -3 the protocol store refused.
int32_t prepareTestPattern(DeviceCommands& device, const std::string& tapTime,
                           const std::string& delay, std::time_t now);

// Filters the first result of the first measurement on the device into the test tables,
// then deletes the device's measurements that the database already holds: 1 done; -1 no
// valid system information; -2 no measurement or a step failed.
int32_t selfTest(DeviceCommands& device, const std::string& databasePath, std::time_t now);

}  // namespace palvex
