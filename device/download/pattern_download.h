#pragma once

#include <cstdint>
#include <string>

#include "download/Database.h"
#include "link/DeviceCommands.h"

namespace palvex {

// Stores a device pattern with every object, tissue kind, body region, profile and position it
// refers to, creating only the rows that are missing; an existing pattern row keeps its name
// and multiplicity but gains the positions it lacks. Throws DatabaseError.
int64_t downloadPattern(Database& db, const Pattern& pattern);

// Puts a device pattern into a protocol at `position` (from 1), downloading it first, all in
// one transaction. Returns the pattern_protokollis key (the existing one when the pattern is
// already in the protocol), or 0 when the device refuses the pattern. Throws LinkError when
// the device does not answer or its reply is spoiled: a pattern not read is not a pattern
// the device lacks.
int64_t addPatternToProtocol(DeviceCommands& device, Database& db, uint64_t patternUid,
                             int64_t protocolKey, int position, const std::string& operatorName);

// Adds every pattern of the protocol in its list order; failures of single patterns are
// skipped, since each measurement later finds its own pattern or fails on its own.
void addProtocolPatterns(DeviceCommands& device, Database& db, const Protocol& protocol);

}  // namespace palvex
