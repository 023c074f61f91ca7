// Device settings, clock, calibration, maintenance, firmware and log.
#include <ctime>

#include "guarded.h"
#include "operations/calibration.h"
#include "operations/device_settings.h"
#include "operations/file_transfer.h"
#include "operations/maintenance.h"
#include "operations/zone_rule.h"

using namespace palvex;

extern "C" {

// Sets the device clock from the host's current time with the host system's zone rule; -1 on a
// null handle or exception.
int32_t PalvexDeviceSetTime(PalvexDeviceHandle device) {
    return guarded(__func__, device, int32_t{-1}, [](Device& d) {
        return setDeviceTime(d.commands(), std::time(nullptr), systemDeviceZoneRule());
    });
}

// The four values go in the order dim, off, suspend, power-down; the helper's result is returned
// as is, and -1 on failure.
int32_t PalvexDeviceSetPowerSettings(PalvexDeviceHandle device, int32_t dim, int32_t off,
                                     int32_t suspend, int32_t powerDown) {
    return guarded(__func__, device, int32_t{-1}, [&](Device& d) {
        return setPowerSettings(d.commands(), {dim, off, suspend, powerDown});
    });
}

// Any enabled value above zero turns the check on; zero and negative values turn it off.
int32_t PalvexDeviceSetTempSettings(PalvexDeviceHandle device, int32_t enabled, int32_t maxOff,
                                    int32_t maxWarn, int32_t minOff, int32_t minWarn) {
    return guarded(__func__, device, int32_t{-1}, [&](Device& d) {
        return setTemperatureSettings(d.commands(),
                                      {enabled > 0, maxOff, maxWarn, minOff, minWarn});
    });
}

int32_t PalvexDeviceSetWarnings(PalvexDeviceHandle device, int32_t excessiveNoise,
                                int32_t tapTimeTooLong, int32_t probeJump) {
    return guarded(__func__, device, int32_t{-1}, [&](Device& d) {
        return setWarnings(d.commands(), {excessiveNoise, tapTimeTooLong, probeJump});
    });
}

// Failure gives 0 here, not the -1 of most exports in this file, so callers must test this one
// against 0.
int32_t PalvexDeviceGetCalibration(PalvexDeviceHandle device) {
    return guarded(__func__, device, int32_t{0}, [](Device& d) {
        // The calibration read from the device is written to the database at the device's path.
        return readCalibrationIntoDatabase(d.commands(), d.databasePath());
    });
}

int32_t PalvexDeviceSetCalibration(PalvexDeviceHandle device, int32_t preloadForce,
                                   int32_t dynamicPreload, int32_t tapForce, int32_t probeMass,
                                   int32_t g0, int32_t g1, int32_t gx0, int32_t gx1, int32_t gz0,
                                   int32_t gz1, int32_t preloadForceCompensation) {
    return guarded(__func__, device, int32_t{-1}, [&](Device& d) {
        // The eleven values go in parameter order, with the host's current time passed alongside.
        return setCalibration(d.commands(),
                              {preloadForce, dynamicPreload, tapForce, probeMass, g0, g1, gx0, gx1,
                               gz0, gz1, preloadForceCompensation},
                              std::time(nullptr));
    });
}

int32_t PalvexDeviceStartCalibrate(PalvexDeviceHandle device) {
    // The helper's result is narrowed to 32 bits.
    return guarded(__func__, device, int32_t{-1},
                   [](Device& d) { return static_cast<int32_t>(startCalibration(d.commands())); });
}

int32_t PalvexDeviceLookForCalibrationEnd(PalvexDeviceHandle device) {
    // Unlike the start call, this one also passes the database path.
    return guarded(__func__, device, int32_t{-1},
                   [](Device& d) { return lookForCalibrationEnd(d.commands(), d.databasePath()); });
}

// The uid arrives as two halves, low first: low 5 and high 1 join to 4294967301. Failure gives 0.
int32_t PalvexDeviceCancelCalibration(PalvexDeviceHandle device, uint32_t uidLow,
                                      uint32_t uidHigh) {
    return guarded(__func__, device, int32_t{0}, [&](Device& d) {
        return cancelCalibration(d.commands(), joinUid(uidLow, uidHigh));
    });
}

// Failure gives -2 here and in the pattern erase below, unlike the -1 of the clock and settings
// calls.
int32_t PalvexDeviceDeletePerson(PalvexDeviceHandle device, uint32_t uidLow, uint32_t uidHigh) {
    return guarded(__func__, device, int32_t{-2},
                   [&](Device& d) { return deletePerson(d.commands(), joinUid(uidLow, uidHigh)); });
}

int32_t PalvexDeviceErasePatterns(PalvexDeviceHandle device) {
    return guarded(__func__, device, int32_t{-2},
                   [](Device& d) { return erasePatterns(d.commands()); });
}

int32_t PalvexDeviceMain_reboot(PalvexDeviceHandle device) {
    return guarded(__func__, device, int32_t{-1},
                   [](Device& d) { return rebootDevice(d.commands()); });
}

// A null image path becomes an empty string; the database path is passed along too.
int32_t PalvexDeviceMain_fwupd(PalvexDeviceHandle device, const char* imagePath) {
    return guarded(__func__, device, int32_t{-1}, [&](Device& d) {
        return uploadFirmware(d.commands(), d.databasePath(), imagePath ? imagePath : "");
    });
}

// A null output path becomes an empty string.
int32_t PalvexDeviceSaveLog(PalvexDeviceHandle device, const char* outputPath) {
    return guarded(__func__, device, int32_t{-1}, [&](Device& d) {
        return saveDeviceLog(d.commands(), outputPath ? outputPath : "");
    });
}

}  // extern "C"
