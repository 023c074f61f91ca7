/*
 * Converts bytes to lower-case hex text and back. toHex writes two digits per byte from a lookup
 * string; fromHex reads digit pairs in either case and throws invalid_argument for an odd length
 * or a non-hex character.
 */
#include "hex.h"

#include <stdexcept>

namespace palvex::emulator {
namespace {

constexpr char kDigits[] = "0123456789abcdef";

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    throw std::invalid_argument(std::string("not a hex digit: ") + c);
}

}  // namespace

std::string toHex(std::span<const uint8_t> bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High nibble first: 0x3F gives "3f".
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}

std::string toHex(std::string_view bytes) {
    return toHex(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        throw std::invalid_argument("hex text of odd length");
    }
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        // Each pair becomes one byte with the first digit high: "A0" and "a0" both give 0xA0.
        bytes.push_back(static_cast<char>(digitValue(hex[i]) << 4 | digitValue(hex[i + 1])));
    }
    return bytes;
}

}  // namespace palvex::emulator
