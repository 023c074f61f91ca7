#pragma once

#include <span>
#include <string>

#include "graph_unpack.h"

namespace palvex::emulator {

// Packs samples as the device does, two 12-bit samples per 3 bytes; the inverse of
// unpackGraph. Samples are rounded and clamped to the range of `sign` (-2048..2047 as two's
// complement, or 0..4095). An odd last sample takes 2 bytes.
std::string packGraph(std::span<const double> samples, SampleSign sign);

}  // namespace palvex::emulator
