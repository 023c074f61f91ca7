/*
 * Builds record keys from the current time and 32 bits read with getrandom, retrying the random
 * read once before throwing.
 */
#include "uid.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace palvex {

uint32_t secureRandom32() {
    uint32_t value = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) {
            return value;
        }
    }
    throw std::system_error(errno, std::generic_category(), "secure random source failed");
}

uint64_t makeUid(std::time_t now) {
    // Only the low 32 bits of the time are kept, so the random low half never overlaps it.
    return static_cast<uint64_t>(static_cast<uint32_t>(now)) << 32 | secureRandom32();
}

int64_t newKey() {
    return static_cast<int64_t>(makeUid(std::time(nullptr)));
}

}  // namespace palvex
