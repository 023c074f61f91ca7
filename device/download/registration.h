#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "download/Database.h"
#include "link/DeviceCommands.h"

namespace palvex {

// The device's serial number, or none when the device does not answer, refuses, or gives
// system information of a version other than 1.
std::optional<std::string> deviceSerial(DeviceCommands& device);

// The key of the device's myomeeter row, found by its serial number; a missing row is created
// with the registration time as both its registration and its last-seen time.
int64_t registerDevice(Database& db, const std::string& serial);

// The result of an information call whose device request failed: no answer, a spoiled or
// unparsable reply, or a refused list. Both service tables are then left empty, without a
// message, so that no earlier or empty queue can stand for what the device holds.
inline constexpr int64_t kDeviceUnreadable = -1;

// Fills download_queue with the measurements of the device's current protocol and
// device_message with the protocol's counts. Returns the protocol's uid; 0 with zero counts
// when the device refuses the protocol request (it holds none); kDeviceUnreadable.
int64_t writeDownloadInfo(DeviceCommands& device, Database& db);

// Queues every measurement on the device. Returns the number queued, or kDeviceUnreadable.
int64_t writeFullDataDownloadInfo(DeviceCommands& device, Database& db);

// Queues every person on the device, as shown before erasing them. Returns the number queued,
// or kDeviceUnreadable.
int64_t writeFullEraseInfo(DeviceCommands& device, Database& db);

// 1 when a measurement on the device belongs to its current protocol, 0 when none does or the
// device refuses the protocol request (it holds none), kDeviceUnreadable ("cannot tell").
int32_t checkActiveMeasurements(DeviceCommands& device);

// The device's current protocol; none when the device refuses the request, which is how it
// says that it holds none. Any other failure is thrown.
std::optional<Protocol> currentProtocol(DeviceCommands& device);

}  // namespace palvex
