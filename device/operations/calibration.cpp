#include "calibration.h"

#include <cstdio>

#include "download/Database.h"
#include "download/calibration_rows.h"

namespace palvex {
namespace {

constexpr std::size_t kCodeByteSize = 1;

// A settings message whose thresholds read as 0, for a device that has none.
SystemControl systemControlOrZeros(DeviceCommands& device) {
    try {
        return device.getSystemControl();
    } catch (const LinkError&) {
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
    try {
        c = device.getCalibration();
        s = device.getSettings();
    } catch (const LinkError&) {
        return -2;
    }
    const SystemControl w = systemControlOrZeros(device);
    try {
        Database db(databasePath);
        replaceDeviceInfo(db, c, s, w);
        return 1;
    } catch (const DatabaseError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 0;
    }
}

int32_t setCalibration(DeviceCommands& device, const CalibrationValues& v, std::time_t now) {
    try {
        device.getCalibration();
    } catch (const LinkError&) {
        std::fputs("Failed loading calibration.\n", stderr);
        return -2;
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
    } catch (const LinkError&) {
        std::fputs("Failed saving calibration.\n", stderr);
        return -1;
    }
}

int64_t startCalibration(DeviceCommands& device) {
    try {
        return device.startCalibration() == 0 ? kCalibrationRunUid : -1;
    } catch (const LinkError&) {
        return -1;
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
    } catch (const LinkError&) {
        return -1;
    } catch (const DatabaseError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return -1;
    }
}

int32_t cancelCalibration(DeviceCommands& device, uint64_t uid) {
    try {
        uint8_t code = device.cancelCalibration(uid);
        return code == 0 ? 1 : code;
    } catch (const LinkError&) {
        return 0;
    }
}

}  // namespace palvex
