/*
 * Packs floating-point samples into the device's 12-bit graph format. toRaw rounds and clamps each
 * sample to a 12-bit pattern, and packGraph lays two patterns into three bytes, high bits first.
 * An odd trailing sample takes two bytes, with the low nibble of the second byte zero.
 */
#include "graph_pack.h"

#include <algorithm>
#include <cmath>

namespace palvex::emulator {
namespace {

// 4096 codes per sample: signed -2048..2047, unsigned 0..4095.
constexpr int kSampleRange = 1 << 12;
constexpr int kSignedMin = -kSampleRange / 2;
constexpr int kSignedMax = kSampleRange / 2 - 1;
constexpr int kUnsignedMax = kSampleRange - 1;

// The 12-bit pattern of one sample.
unsigned toRaw(double sample, SampleSign sign) {
    int value = static_cast<int>(std::lround(sample));
    if (sign == SampleSign::Signed) {
        value = std::clamp(value, kSignedMin, kSignedMax);
        // Negative values become 12-bit two's complement: -1 gives 4095 and -2048 gives 2048.
        return static_cast<unsigned>(value < 0 ? value + kSampleRange : value);
    }
    return static_cast<unsigned>(std::clamp(value, 0, kUnsignedMax));
}

}  // namespace

std::string packGraph(std::span<const double> samples, SampleSign sign) {
    std::string packed;
    packed.reserve((samples.size() * 3 + 1) / 2);
    std::size_t i = 0;
    for (; i + 2 <= samples.size(); i += 2) {
        unsigned s0 = toRaw(samples[i], sign);
        unsigned s1 = toRaw(samples[i + 1], sign);
        packed.push_back(static_cast<char>(s0 >> 4));
        // The middle byte holds the low nibble of s0 above the top nibble of s1; s0 0xABC and s1
        // 0x123 give the bytes 0xAB, 0xC1, 0x23.
        packed.push_back(static_cast<char>((s0 & 0x0F) << 4 | s1 >> 8));
        packed.push_back(static_cast<char>(s1 & 0xFF));
    }
    if (i < samples.size()) {
        unsigned s0 = toRaw(samples[i], sign);
        packed.push_back(static_cast<char>(s0 >> 4));
        packed.push_back(static_cast<char>((s0 & 0x0F) << 4));
    }
    return packed;
}

}  // namespace palvex::emulator
