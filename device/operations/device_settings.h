#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "link/DeviceCommands.h"

namespace palvex {

// Changes of the device's own settings. Each returns the result code of its export:
// 1 stored, -1 refused or no reply, -2 the device gave no message to change.

// Sets the clock and the time-zone rule (a device rule text, see deviceZoneRule).
int32_t setDeviceTime(DeviceCommands& device, std::time_t now, const std::string& zoneRule);

struct PowerSettings {
    int32_t dimAfter, offAfter, suspendAfter, powerDownAfter;  // seconds
};
int32_t setPowerSettings(DeviceCommands& device, const PowerSettings& power);

struct TemperatureSettings {
    bool enabled;
    int32_t maxOff, maxWarn, minOff, minWarn;  // degrees Celsius
};
int32_t setTemperatureSettings(DeviceCommands& device, const TemperatureSettings& temperature);

struct WarningThresholds {
    int32_t excessiveNoise, tapTimeTooLong, probeJump;
};
int32_t setWarnings(DeviceCommands& device, const WarningThresholds& warnings);

}  // namespace palvex
