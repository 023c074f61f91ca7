#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace palvex {

// How the 12-bit samples of a packed graph are read: the oscillation graph is two's
// complement (-2048..2047), the decoder graph unsigned (0..4095).
enum class SampleSign { Signed, Unsigned };

// Unpacks 12-bit samples, two per 3 bytes (s0 = b0<<4 | b1>>4, s1 = (b1&15)<<8 | b2).
// A trailing pair of bytes gives one more sample; a single trailing byte is ignored.
// Empty input gives no samples (the caller treats that as a failed unpacking).
std::vector<double> unpackGraph(std::span<const uint8_t> packed, SampleSign sign);

}  // namespace palvex
