#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "download/Database.h"
#include "palvex/device.h"

namespace palvex::test {

// A fixture with some of its parts replaced.
inline nlohmann::json with(nlohmann::json base, const nlohmann::json& change) {
    base.merge_patch(change);
    return base;
}

inline uint32_t lowHalf(uint64_t v) {
    return static_cast<uint32_t>(v);
}
inline uint32_t highHalf(uint64_t v) {
    return static_cast<uint32_t>(v >> 32);
}

// The queued measurement uids, in queue order.
inline std::vector<uint64_t> queuedUids(const std::string& databasePath) {
    Database db(databasePath);
    Statement s = db.prepare("select uid from download_queue order by seq");
    std::vector<uint64_t> uids;
    while (s.step()) {
        uids.push_back(static_cast<uint64_t>(s.int64At(0)));
    }
    return uids;
}

// The program's protocol download through the exports: registration, information, the
// persons (accepting subjects made on the device as they are), preparation, then every queued
// measurement, stopping at the first that fails as the program's download does. Returns how
// many measurements were stored.
inline int runProtocolDownload(PalvexDeviceHandle device, const std::string& databasePath,
                               const char* operatorName = "Tester") {
    PalvexDeviceDetectAndSaveDevice(device);
    PalvexDeviceGetDownloadInfo(device);
    int64_t previous = 0;
    while ((previous = PalvexDeviceDetectAndSavePersons(device, lowHalf(previous),
                                                        highHalf(previous))) > 0) {
    }
    const int64_t protocol = PalvexDevicePrepareProtocolDownload(device, operatorName);
    if (protocol <= 0) {
        return 0;
    }
    int stored = 0;
    for (uint64_t uid : queuedUids(databasePath)) {
        const auto key = static_cast<uint64_t>(protocol);
        if (PalvexDeviceDownloadMeasurement(device, lowHalf(uid), highHalf(uid), lowHalf(key),
                                            highHalf(key)) <= 0) {
            break;
        }
        ++stored;
    }
    return stored;
}

}  // namespace palvex::test
