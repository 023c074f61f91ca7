#pragma once

#include <cstdint>
#include <ctime>

namespace palvex {

// A record uid as the device and the database share them: Unix seconds (UTC) in the high
// half, a number from the system's secure random source in the low half.
// Throws std::system_error when the random source fails twice.
uint64_t makeUid(std::time_t now);

// A new key for a row the library creates: a uid made now, as the signed 64-bit value the
// database stores.
int64_t newKey();

// 32 bits from the system's secure random source (one retry on failure).
uint32_t secureRandom32();

}  // namespace palvex
