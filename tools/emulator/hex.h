#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace palvex::emulator {

// Lower-case hex digits, two per byte, no separators.
std::string toHex(std::span<const uint8_t> bytes);
std::string toHex(std::string_view bytes);

// The bytes of a hex text; throws std::invalid_argument for an odd length or a non-hex digit.
std::string fromHex(std::string_view hex);

}  // namespace palvex::emulator
