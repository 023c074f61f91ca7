#include "maintenance.h"

#include <cstdio>

namespace palvex {
namespace {

// Runs deletes inside RW mode and ends it whatever the deletes did.
template <class Deletes>
void withRwModeEnded(DeviceCommands& device, Deletes&& deletes) {
    try {
        device.rwBegin();
    } catch (const LinkError&) {
    }
    deletes();
    try {
        device.rwEnd();
    } catch (const LinkError&) {
    }
}

}  // namespace

int32_t deletePerson(DeviceCommands& device, uint64_t uid) {
    bool deleted = false;
    withRwModeEnded(device, [&] {
        try {
            device.deletePerson(uid);
            deleted = true;
        } catch (const LinkError&) {
        }
    });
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
    withRwModeEnded(device, [&] {
        for (const auto& item : list.pattern()) {
            try {
                device.deletePattern(item.uid());
            } catch (const LinkError&) {
                allDeleted = false;
            }
        }
    });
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
