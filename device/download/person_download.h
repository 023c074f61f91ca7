#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "download/Database.h"
#include "link/DeviceCommands.h"

namespace palvex {

// What the person download keeps on the device object between the calls of one loop.
struct PersonDownloadState {
    // Index into the device's list at which the next call starts.
    std::size_t resumePosition = 0;
};

inline constexpr int64_t kPersonDownloadFailed = -2;

struct PersonDownloadResult {
    // The uid of an empty person just created (> 0), 0 when the list is done, -2 on failure.
    int64_t code = 0;
    // "first name surname" of that empty person.
    std::optional<std::string> emptyPersonName;
};

enum class PersonSource { Protocol, WholeDevice };

// Stores the device's persons that the database lacks, one transaction per person (a database
// error rolls that person back and is thrown), and stops
// at the first empty person (created on the device with a name only) so that the caller can
// have it completed. `previous` is the uid the last call returned, 0 on a loop's first call:
// that subject is written back to the device first, and 0 restarts the list from its start.
// A person the device refuses is skipped; one it does not answer for fails the call.
PersonDownloadResult detectAndSavePersons(DeviceCommands& device, Database& db,
                                          PersonDownloadState& state, uint64_t previous,
                                          PersonSource source);

}  // namespace palvex
