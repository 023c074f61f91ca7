#pragma once

#include <cstdint>
#include <string>

#include "download/Database.h"
#include "link/DeviceCommands.h"

namespace palvex {

// Names the operator in the device's protocol, registers the device, stores the protocol (or
// updates its operator, name and download time) and its patterns. Returns the protocol uid;
// -1 when the device gives no protocol or refuses the changed one. The device stays in RW mode
// until the first measurement download ends it.
int64_t prepareProtocolDownload(DeviceCommands& device, const std::string& databasePath,
                                const std::string& operatorName);

// Creates a new protocol for everything on the device and adds every device pattern to it.
// Returns its key; -1 when the device gives no pattern list.
int64_t prepareFullDownload(DeviceCommands& device, const std::string& databasePath,
                            const std::string& operatorName);

// The protocol preparation and every measurement of the protocol not yet stored, in one call.
// Returns the protocol uid; 0 when the device lists no measurements; -1 when the protocol, the
// measurement list or one of the measurements cannot be read (those before it are stored);
// -2 when the device refuses the protocol.
int64_t downloadProtocolMeasurements(DeviceCommands& device, const std::string& databasePath,
                                     const std::string& operatorName);

}  // namespace palvex
