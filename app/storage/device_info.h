#pragma once

#include <QString>

#include <optional>

// The device's settings as the library last read them (table device_info) and
// the firmware transfer progress it keeps in the device's row.
namespace palvex {

struct DeviceInfo {
    int preloadForce = 0;         // static_prld
    int gravityCompensation = 0;  // dyn_prld
    int tapForce = 0;
    int probeMass = 0;                                               // tenths of a gram
    int dimDisplay = 0, displayOff = 0, suspend = 0, powerDown = 0;  // seconds
    int g0 = 0, g1 = 0, gx0 = 0, gx1 = 0, gz0 = 0, gz1 = 0;
    int tempEnabled = 0, tempMaxOff = 0, tempMaxWarn = 0, tempMinOff = 0, tempMinWarn = 0;
    int preloadForceCompensation = 0;                           // pf_comp_1c
    int excessiveNoise = 0, tapTimeTooLong = 0, probeJump = 0;  // wrn*
};

// The one row; none when the library has not written it or it cannot be read.
std::optional<DeviceInfo> ReadDeviceInfo();

// The result of the last calibration run (table calibration_info).
struct CalibrationInfo {
    int gravityCompensation = 0;  // gcforce
    int tapForceMeasure = 0;      // gcforcem
    int g0 = 0, g1 = 0, gx0 = 0, gx1 = 0, gz0 = 0, gz1 = 0;
};
std::optional<CalibrationInfo> ReadCalibrationInfo();

// "Disable rotate check": the device checks its rotation unless the option row
// says "0". None when the row cannot be read.
std::optional<bool> ReadRotateCheckDisabled();
bool WriteRotateCheckDisabled(bool disabled);

// Sets the transfer progress of the device with this serial number to 0.
bool ResetFirmwareProgress(const QString& serial);
// The transfer progress in percent; -1 when unknown.
int ReadFirmwareProgress(const QString& serial);

}  // namespace palvex
