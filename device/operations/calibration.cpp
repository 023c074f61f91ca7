#include "calibration.h"

#include <string>

#include "download/Database.h"
#include "download/calibration_rows.h"
#include "link/diagnostics.h"

namespace palvex {
namespace {

constexpr std::size_t kCodeByteSize = 1;

// A settings message whose thresholds read as 0, for a device that has none (it refuses the
// request). Any other failure is thrown: made-up zeros must not replace readable thresholds.
SystemControl systemControlOrZeros(DeviceCommands& device) {
    try {
        return device.getSystemControl();
    } catch (const RefusedError& e) {
        writeDiagnostic("System control", e.what());
        SystemControl zeros;
        zeros.set_wrnexcessivenoise(0);
        zeros.set_wrntaptimetoolong(0);
        zeros.set_wrnprobejump(0);
        return zeros;
    }
}

}  // namespace

int32_t readCalibrationIntoDatabase(DeviceCommands& device, const std::string& databasePath) {
    Calibration c;
    Settings s;
    SystemControl w;
    try {
        c = device.getCalibration();
        s = device.getSettings();
        w = systemControlOrZeros(device);
    } catch (const LinkError& e) {
        return failedWith(-2, "Calibration", e);
    }
    try {
        Database db(databasePath);
        replaceDeviceInfo(db, c, s, w);
        return 1;
    } catch (const DatabaseError& e) {
        return failedWith(0, "Calibration not stored", e);
    }
}

int32_t setCalibration(DeviceCommands& device, const CalibrationValues& v, std::time_t now) {
    try {
        device.getCalibration();
    } catch (const LinkError& e) {
        return failedWith(-2, "Failed loading calibration", e);
    }
    try {
        device.inRwMode([&] {
            // The copy changed is the one read inside RW mode.
            Calibration c = device.getCalibration();
            c.set_calibtime(static_cast<int32_t>(now));
            c.set_preloadforce(v.preloadForce);
            c.set_preloadgcomp(v.dynamicPreload);
            c.set_tapforce(v.tapForce);
            c.set_probemass(v.probeMass);
            c.set_g0(v.g0);
            c.set_g1(v.g1);
            c.set_gx0(v.gx0);
            c.set_gx1(v.gx1);
            c.set_gz0(v.gz0);
            c.set_gz1(v.gz1);
            c.set_pf_comp_1c(v.preloadForceCompensation);
            device.setCalibration(c);
        });
        return 1;
    } catch (const LinkError& e) {
        return failedWith(-1, "Failed saving calibration", e);
    }
}

int64_t startCalibration(DeviceCommands& device) {
    try {
        if (const uint8_t code = device.startCalibration(); code != 0) {
            writeDiagnostic("Calibration start", "refused with code " + std::to_string(code));
            return -1;
        }
        return kCalibrationRunUid;
    } catch (const LinkError& e) {
        return failedWith(int64_t{-1}, "Calibration start", e);
    }
}

int32_t lookForCalibrationEnd(DeviceCommands& device, const std::string& databasePath) {
    try {
        // Opened first, so that a result never arrives with nowhere to store it.
        Database db(databasePath);
        Frame frame = device.awaitCompletion();
        if (frame.type != FrameType::EvtCalibrationResult ||
            frame.payload.size() <= kCodeByteSize) {
            return -1;
        }
        CalibrationResult result;
        if (!result.ParsePartialFromArray(frame.payload.data() + kCodeByteSize,
                                          static_cast<int>(frame.payload.size() - kCodeByteSize)) ||
            !result.has_successful()) {
            return -1;
        }
        replaceCalibrationInfo(db, result);
        // An unsuccessful run's force must never reach the device's calibration.
        return result.successful() ? result.gcforce() : kCalibrationFailed;
    } catch (const TimeoutError&) {
        // No result yet: the caller asks again, so this is not worth a line each time.
        return -1;
    } catch (const LinkError& e) {
        return failedWith(-1, "Calibration result", e);
    } catch (const DatabaseError& e) {
        return failedWith(-1, "Calibration result not stored", e);
    }
}

int32_t cancelCalibration(DeviceCommands& device, uint64_t uid) {
    try {
        uint8_t code = device.cancelCalibration(uid);
        return code == 0 ? 1 : code;
    } catch (const LinkError& e) {
        return failedWith(0, "Calibration cancel", e);
    }
}

}  // namespace palvex
