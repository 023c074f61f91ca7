/*
 * Device housekeeping: deleting a person or every pattern inside RW mode, and asking for a reboot.
 * Each failure is logged and turned into a result code.
 */
#include "maintenance.h"

#include <string>

#include "link/diagnostics.h"

namespace palvex {

int32_t deletePerson(DeviceCommands& device, uint64_t uid) {
    int32_t result = 1;
    // The error is caught rather than returned, so RW mode is left whether or not the delete
    // succeeded.
    device.enterRwMode();
    try {
        device.deletePerson(uid);
    } catch (const LinkError& e) {
        result = failedWith(-2, "Person " + std::to_string(uid) + " not deleted", e);
    }
    device.leaveRwMode();
    return result;
}

int32_t erasePatterns(DeviceCommands& device) {
    PatternList list;
    // The list is read before RW mode begins, so a missing list leaves the mode untouched.
    try {
        list = device.getPatternList();
    } catch (const LinkError& e) {
        return failedWith(-2, "Pattern list", e);
    }
    // A pattern whose delete fails sets this to false, and the loop goes on with the next one.
    bool allDeleted = true;
    device.enterRwMode();
    for (const auto& item : list.pattern()) {
        try {
            device.deletePattern(item.uid());
        } catch (const LinkError& e) {
            // The other patterns are still deleted; the result says that one stayed.
            allDeleted = failedWith(false, "Pattern " + std::to_string(item.uid()), e);
        }
    }
    device.leaveRwMode();
    return allDeleted ? 1 : -1;
}

int32_t rebootDevice(DeviceCommands& device) {
    try {
        if (const uint8_t code = device.reboot(); code != 0) {
            writeDiagnostic("Error requesting reboot", "refused with code " + std::to_string(code));
            return -1;
        }
        return 1;
    } catch (const LinkError& e) {
        return failedWith(-1, "Error requesting reboot", e);
    }
}

}  // namespace palvex
