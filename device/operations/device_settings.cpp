/*
 * Changes the device's settings and warning thresholds, each write made inside RW mode and each
 * failure turned into a result code with a diagnostic. changeSettings and setWarnings read the
 * current message first and change only their fields. setDeviceTime instead sends a new Settings
 * message holding just the time and the zone rule.
 */
#include "device_settings.h"

#include "link/diagnostics.h"

namespace palvex {
namespace {

constexpr int32_t kStored = 1;
constexpr int32_t kNotStored = -1;
constexpr int32_t kNothingToChange = -2;

// Stores inside RW mode: kStored, or kNotStored when the device refused or did not answer.
template <class Store>
int32_t storeInRwMode(DeviceCommands& device, Store&& store) {
    try {
        // Any LinkError thrown out of inRwMode, whether from the mode change or the store, becomes
        // kNotStored.
        device.inRwMode(store);
        return kStored;
    } catch (const LinkError& e) {
        return failedWith(kNotStored, "Failed saving settings", e);
    }
}

// Read-modify-write of the device's settings: every field not changed here, unknown ones
// included, goes back as the device sent it.
template <class Change>
int32_t changeSettings(DeviceCommands& device, Change&& change) {
    Settings settings;
    try {
        settings = device.getSettings();
    } catch (const LinkError& e) {
        // Without the device's message nothing is written, since a default Settings would reset
        // every field the device holds.
        return failedWith(kNothingToChange, "Settings", e);
    }
    change(settings);
    return storeInRwMode(device, [&] { device.setSettings(settings); });
}

}  // namespace

int32_t setDeviceTime(DeviceCommands& device, std::time_t now, const std::string& zoneRule) {
    Settings settings;
    // The time passes through uint32_t, so the signed field holds the low 32 bits of the Unix
    // time.
    settings.set_time(static_cast<int32_t>(static_cast<uint32_t>(now)));
    settings.set_timezone(zoneRule);
    return storeInRwMode(device, [&] { device.setSettings(settings); });
}

int32_t setPowerSettings(DeviceCommands& device, const PowerSettings& power) {
    return changeSettings(device, [&](Settings& s) {
        s.set_pwr_ui_dim(power.dimAfter);
        s.set_pwr_ui_off(power.offAfter);
        s.set_pwr_susp(power.suspendAfter);
        s.set_pwr_shdwn(power.powerDownAfter);
    });
}

int32_t setTemperatureSettings(DeviceCommands& device, const TemperatureSettings& temperature) {
    return changeSettings(device, [&](Settings& s) {
        s.set_temp_enabled(temperature.enabled);
        s.set_temp_max_off(temperature.maxOff);
        s.set_temp_max_warn(temperature.maxWarn);
        s.set_temp_min_off(temperature.minOff);
        s.set_temp_min_warn(temperature.minWarn);
    });
}

int32_t setWarnings(DeviceCommands& device, const WarningThresholds& warnings) {
    SystemControl control;
    try {
        control = device.getSystemControl();
    } catch (const LinkError& e) {
        // The thresholds are changed only on the message the device sent; a failed read stops here
        // before RW mode.
        return failedWith(kNothingToChange, "System control", e);
    }
    control.set_wrnexcessivenoise(warnings.excessiveNoise);
    control.set_wrntaptimetoolong(warnings.tapTimeTooLong);
    control.set_wrnprobejump(warnings.probeJump);
    return storeInRwMode(device, [&] { device.setSystemControl(control); });
}

}  // namespace palvex
