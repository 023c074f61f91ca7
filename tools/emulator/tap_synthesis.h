#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Random.h"
#include "palvex.pb.h"

namespace palvex::emulator {

// A tap's graph as the device records it: 1280 samples at 3200 Hz.
inline constexpr int kGraphSamples = 1280;
inline constexpr int kSamplingFrequency = 3200;

struct TapSpec {
    uint64_t profileUid = 0;
    uint32_t tapTime = 0;  // Unix seconds, the high half of the result uid
    bool withGraph = true;
    bool withDecoderGraph = false;
    std::string swvers;
};

// One tap's result with plausible parameters (F 11-20 Hz, D 0.8-1.6, C 0.9-1.5, R 15-30 ms,
// S 200-450 N/m, stiffer tissue oscillating faster and relaxing sooner) and, when asked, the
// packed graphs of that oscillation.
Result synthesizeTap(Random& random, const TapSpec& spec);

// The oscillation graph of a tap: a resting level of a few units, the tap impulse, then the
// free damped oscillation A·e^(−d·f·t)·sin(2π·f·t), which loses the factor e^(−d) per period
// as a logarithmic decrement d says.
std::vector<double> tapOscillation(Random& random, double frequencyHz, double decrement);

}  // namespace palvex::emulator
