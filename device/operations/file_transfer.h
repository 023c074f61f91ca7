#pragma once

#include <cstdint>
#include <string>

#include "link/DeviceCommands.h"

namespace palvex {

// Bytes of firmware per data frame.
inline constexpr std::size_t kFirmwareChunkSize = 4096;

// The largest firmware image sent. The device's images are far smaller; a larger file is
// not an image for it and is refused before it is read whole.
inline constexpr std::size_t kMaxFirmwareImageSize = 16u * 1024 * 1024;

// Sends a firmware image in chunks, announcing its length and CRC-32 first, and writes the
// percentage sent into the device's myomeeter row each time it changes. 1 when the device
// accepted the whole image, its end included; -1 otherwise (an empty, unreadable or
// oversized image is refused before anything is sent).
int32_t uploadFirmware(DeviceCommands& device, const std::string& databasePath,
                       const std::string& imagePath);

// Fetches the device's log into a text file: 0 written, -1 otherwise.
int32_t saveDeviceLog(DeviceCommands& device, const std::string& outputPath);

}  // namespace palvex
