// Registration, download information, persons and measurements into the database.
#include "download/Database.h"
#include "download/measurement_download.h"
#include "download/person_download.h"
#include "download/protocol_download.h"
#include "download/registration.h"
#include "guarded.h"

using namespace palvex;

namespace {

// Joins the two 32-bit halves into the previous uid and runs the person download with the state
// kept on the Device. An empty-person name is stored only when one is found, so a call that finds
// none leaves the earlier name in place.
int64_t savePersons(Device& d, uint32_t low, uint32_t high, PersonSource source) {
    Database db(d.databasePath());
    PersonDownloadResult result =
        detectAndSavePersons(d.commands(), db, d.personDownload, joinUid(low, high), source);
    if (result.emptyPersonName) {
        d.lastEmptyPersonName = std::move(result.emptyPersonName);
    }
    return result.code;
}

}  // namespace

extern "C" {

int64_t PalvexDeviceDetectAndSaveDevice(PalvexDeviceHandle device) {
    // Each export passes guarded its own name, the handle, a value of its return type and a lambda
    // that works on the Device. Here the lambda returns -1 when no serial is read, and otherwise
    // what registerDevice returns.
    return guarded(__func__, device, int64_t{0}, [](Device& d) -> int64_t {
        auto serial = deviceSerial(d.commands());
        if (!serial) {
            return -1;
        }
        // A new Database is built on each call from the stored path.
        Database db(d.databasePath());
        return registerDevice(db, *serial);
    });
}

int64_t PalvexDeviceGetDownloadInfo(PalvexDeviceHandle device) {
    return guarded(__func__, device, int64_t{0}, [](Device& d) {
        Database db(d.databasePath());
        return writeDownloadInfo(d.commands(), db);
    });
}

int64_t PalvexDeviceGetFullDataDownloadInfo(PalvexDeviceHandle device) {
    return guarded(__func__, device, int64_t{0}, [](Device& d) {
        Database db(d.databasePath());
        // Any result other than kDeviceUnreadable becomes 0, so the caller learns only whether the
        // device could be read.
        return writeFullDataDownloadInfo(d.commands(), db) == kDeviceUnreadable ? kDeviceUnreadable
                                                                                : int64_t{0};
    });
}

int32_t PalvexDeviceGetFullEraseInfo(PalvexDeviceHandle device) {
    return guarded(__func__, device, int32_t{-1}, [](Device& d) {
        Database db(d.databasePath());
        // Cast to the int32 type that this export returns.
        return static_cast<int32_t>(writeFullEraseInfo(d.commands(), db));
    });
}

int32_t PalvexDeviceCheckActiveMeasurements(PalvexDeviceHandle device) {
    // Uses no database and works only through the device commands.
    return guarded(__func__, device, int32_t{-1},
                   [](Device& d) { return checkActiveMeasurements(d.commands()); });
}

int64_t PalvexDeviceDetectAndSavePersons(PalvexDeviceHandle device, uint32_t previousLow,
                                         uint32_t previousHigh) {
    // The lambda captures by reference to read the uid halves of this call; the two person exports
    // differ only in the PersonSource they pass.
    return guarded(__func__, device, int64_t{-2}, [&](Device& d) {
        return savePersons(d, previousLow, previousHigh, PersonSource::Protocol);
    });
}

int64_t PalvexDeviceDetectAndSaveAllPersons(PalvexDeviceHandle device, uint32_t previousLow,
                                            uint32_t previousHigh) {
    return guarded(__func__, device, int64_t{-2}, [&](Device& d) {
        return savePersons(d, previousLow, previousHigh, PersonSource::WholeDevice);
    });
}

int64_t PalvexDevicePrepareProtocolDownload(PalvexDeviceHandle device, const char* operatorName) {
    return guarded(__func__, device, int64_t{-1}, [&](Device& d) {
        // A null operator name is passed on as an empty string, and the database path is passed
        // instead of a Database object.
        return prepareProtocolDownload(d.commands(), d.databasePath(),
                                       operatorName ? operatorName : "");
    });
}

int64_t PalvexDevicePrepareFullDownload(PalvexDeviceHandle device, const char* operatorName) {
    return guarded(__func__, device, int64_t{-1}, [&](Device& d) {
        return prepareFullDownload(d.commands(), d.databasePath(),
                                   operatorName ? operatorName : "");
    });
}

int64_t PalvexDeviceDownloadMeasurement(PalvexDeviceHandle device, uint32_t measurementLow,
                                        uint32_t measurementHigh, uint32_t protocolLow,
                                        uint32_t protocolHigh) {
    return guarded(__func__, device, int64_t{0}, [&](Device& d) {
        Database db(d.databasePath());
        // The protocol uid halves are joined and stored in the target as int64; the measurement
        // uid halves are joined in the same way.
        const MeasurementTarget target{static_cast<int64_t>(joinUid(protocolLow, protocolHigh))};
        return downloadMeasurement(d.commands(), db, joinUid(measurementLow, measurementHigh),
                                   target);
    });
}

int64_t PalvexDeviceDownloadProtocolMeasurements(PalvexDeviceHandle device,
                                                 const char* operatorName) {
    return guarded(__func__, device, int64_t{-1}, [&](Device& d) {
        // As in the other download exports, a null operator name becomes an empty string.
        return downloadProtocolMeasurements(d.commands(), d.databasePath(),
                                            operatorName ? operatorName : "");
    });
}

}  // extern "C"
