#pragma once

#include <cstdint>
#include <string>

#include "link/DeviceCommands.h"

namespace palvex {

// Sends a protocol of the database to the device: the protocol, each subject with its newest
// property set and each pattern with its positions, the protocol growing by one entry after
// each stored record. 1 sent; 0 the protocol is not in the database (or the database cannot
// be read); -1 a protocol store refused; -2 a person or pattern store refused.
int32_t uploadProtocol(DeviceCommands& device, const std::string& databasePath,
                       uint64_t protocolUid, bool allowAddingPersons, int64_t now);

// Gives the device's protocol a new uid and nothing else. 1 stored, -1 refused.
int32_t copyEmptyProtocol(DeviceCommands& device, uint64_t protocolUid);

// Allows or forbids adding persons on the device. 1 stored; -2 no protocol; -3 refused.
int32_t setProtocolAddUser(DeviceCommands& device, bool allow);

}  // namespace palvex
