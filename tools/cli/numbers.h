#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace palvexctl {

// Numbers typed on the command line. Each takes the whole text or throws UsageError naming
// `what` and the range; nothing wraps around or is cut off silently.

// A whole decimal number in [lowest, highest].
int64_t wholeNumber(std::string_view text, const std::string& what,
                    int64_t lowest = std::numeric_limits<int32_t>::min(),
                    int64_t highest = std::numeric_limits<int32_t>::max());

// A decimal number with "." as separator ("0.7", "2"), in [lowest, highest].
double decimalNumber(std::string_view text, const std::string& what, double lowest, double highest);

// A 64-bit uid, decimal or hexadecimal with "0x".
uint64_t uidNumber(std::string_view text, const std::string& what);

}  // namespace palvexctl
