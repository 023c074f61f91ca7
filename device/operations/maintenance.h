#pragma once

#include <cstdint>

#include "link/DeviceCommands.h"

namespace palvex {

// Deletes a person on the device: 1 deleted, -2 refused or no reply. RW mode always ends.
int32_t deletePerson(DeviceCommands& device, uint64_t uid);

// Deletes every pattern on the device: 1 all deleted; -1 the device refused a delete (the
// others are still deleted); -2 no pattern list. RW mode always ends.
int32_t erasePatterns(DeviceCommands& device);

// Asks the device to restart: 1 accepted, -1 refused or no reply.
int32_t rebootDevice(DeviceCommands& device);

}  // namespace palvex
