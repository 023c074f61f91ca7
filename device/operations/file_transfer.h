#pragma once

#include <cstdint>
#include <string>

#include "link/DeviceCommands.h"

namespace palvex {

// Bytes of firmware per data frame.
inline constexpr std::size_t kFirmwareChunkSize = 4096;

// Sends a firmware image in chunks, announcing its length and CRC-32 first, and writes the
// percentage sent into the device's myomeeter row each time it changes. 1 when the device
// accepted the whole image, its end included; -1 otherwise (an empty or unreadable image is
// refused before anything is sent).
int32_t uploadFirmware(DeviceCommands& device, const std::string& databasePath,
                       const std::string& imagePath);

// Fetches the device's log into a text file: 0 written, -1 otherwise.
int32_t saveDeviceLog(DeviceCommands& device, const std::string& outputPath);

}  // namespace palvex
