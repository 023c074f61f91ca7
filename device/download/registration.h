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

// Fills download_queue with the measurements of the device's current protocol and
// device_message with the protocol's counts. Returns the protocol's uid; 0 with zero counts
// when the device gives no protocol.
int64_t writeDownloadInfo(DeviceCommands& device, Database& db);

// Queues every measurement on the device. Returns the number queued.
int64_t writeFullDataDownloadInfo(DeviceCommands& device, Database& db);

// Queues every person on the device, as shown before erasing them. Returns the number queued.
int64_t writeFullEraseInfo(DeviceCommands& device, Database& db);

// Whether a measurement on the device belongs to its current protocol; false when either list
// cannot be read.
bool hasActiveMeasurements(DeviceCommands& device);

}  // namespace palvex
