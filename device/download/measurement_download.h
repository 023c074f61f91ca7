#pragma once

#include <cstdint>

#include "download/Database.h"
#include "link/DeviceCommands.h"

namespace palvex {

// How a measurement joins its protocol in the database.
struct MeasurementTarget {
    int64_t protocolKey;
    // The device's protocol: a subject new to the protocol gets its place in this person list.
    // Without it (or when the subject is not listed) the subject goes after the greatest place.
    const Protocol* deviceProtocol = nullptr;
    // The pattern must already be in the protocol; otherwise it is added at place 0.
    bool patternMustBeInProtocol = false;
};

// Stores one measurement of the device whole, in one transaction: its series, the subject's
// and the pattern's places in the protocol where missing, its results with their validity
// marks, and their graphs. Returns the measured subject's key; a series stored before returns
// its subject at once. Returns 0 when the device does not give the measurement. Throws
// DatabaseError (nothing of the measurement is then stored), also when a result's position
// is not in the database.
int64_t downloadMeasurement(DeviceCommands& device, Database& db, uint64_t measurementUid,
                            const MeasurementTarget& target);

// Stores a measurement read from the device, as downloadMeasurement does after reading it.
void storeMeasurement(Database& db, const Measurement& measurement,
                      const MeasurementTarget& target);

// Whether the series of this measurement is stored, with or without its subject.
bool isSeriesStored(Database& db, uint64_t measurementUid);

// The subject of a stored series, none when the series is not stored.
std::optional<int64_t> storedSeriesSubject(Database& db, uint64_t measurementUid);

}  // namespace palvex
