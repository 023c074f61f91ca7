#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "link/DeviceCommands.h"

namespace palvex {

// Reads calibration, settings and warning thresholds from the device into the one row of
// device_info. 1 written; -2 no calibration or settings from the device; 0 the database
// could not be written.
int32_t readCalibrationIntoDatabase(DeviceCommands& device, const std::string& databasePath);

struct CalibrationValues {
    int32_t preloadForce, dynamicPreload, tapForce, probeMass;
    int32_t g0, g1, gx0, gx1, gz0, gz1;
    int32_t preloadForceCompensation;
};

// Stores the values into the device's calibration, keeping its other fields; calibtime is
// set to `now`. 1 stored; -2 no calibration to change; -1 refused.
int32_t setCalibration(DeviceCommands& device, const CalibrationValues& values, std::time_t now);

// The uid of a calibration run, as the start returns it and the cancel takes it back.
inline constexpr int64_t kCalibrationRunUid =
    static_cast<int64_t>(DeviceCommands::kCalibrationValue);

// Starts a calibration run: kCalibrationRunUid when the device accepted, -1 otherwise.
int64_t startCalibration(DeviceCommands& device);

// Waits for one frame; a calibration result is written to calibration_info. Returns the
// measured force when the run succeeded, kCalibrationFailed when the device reported an
// unsuccessful run (its row is written all the same), -1 for anything else.
inline constexpr int32_t kCalibrationFailed = -2;
int32_t lookForCalibrationEnd(DeviceCommands& device, const std::string& databasePath);

// Cancels the run: the reply code (1 when accepted), 0 when no reply arrived.
int32_t cancelCalibration(DeviceCommands& device, uint64_t uid);

}  // namespace palvex
