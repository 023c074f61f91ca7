#include "maintenance.h"

#include <cstdio>

namespace palvex {

int32_t deletePerson(DeviceCommands& device, uint64_t uid) {
    bool deleted = false;
    device.enterRwMode();
    try {
        device.deletePerson(uid);
        deleted = true;
    } catch (const LinkError&) {
    }
    device.leaveRwMode();
    return deleted ? 1 : -2;
}

int32_t erasePatterns(DeviceCommands& device) {
    PatternList list;
    try {
        list = device.getPatternList();
    } catch (const LinkError&) {
        return -2;
    }
    bool allDeleted = true;
    device.enterRwMode();
    for (const auto& item : list.pattern()) {
        try {
            device.deletePattern(item.uid());
        } catch (const LinkError&) {
            allDeleted = false;
        }
    }
    device.leaveRwMode();
    return allDeleted ? 1 : -1;
}

int32_t rebootDevice(DeviceCommands& device) {
    try {
        if (device.reboot() == 0) {
            return 1;
        }
        std::fputs("Error requesting reboot\n", stderr);
    } catch (const LinkError&) {
    }
    return -1;
}

}  // namespace palvex
