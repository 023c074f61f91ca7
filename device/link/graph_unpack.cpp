/*
 * Unpacks a byte stream of packed 12-bit samples into doubles, two samples per three bytes, each
 * read as two's complement or unsigned as the SampleSign argument asks.
 */
#include "graph_unpack.h"

namespace palvex {
namespace {

constexpr int kSampleBits = 12;
constexpr int kSignBit = 1 << (kSampleBits - 1);
constexpr int kSampleRange = 1 << kSampleBits;
constexpr std::size_t kBytesPerPair = 3;

double toSample(int raw, SampleSign sign) {
    // With bit 11 set, a signed sample is negative: 0xABC = 2748 becomes 2748 - 4096 = -1348.
    if (sign == SampleSign::Signed && raw >= kSignBit) {
        raw -= kSampleRange;
    }
    return raw;
}

}  // namespace

std::vector<double> unpackGraph(std::span<const uint8_t> packed, SampleSign sign) {
    std::vector<double> samples;
    samples.reserve(packed.size() * 2 / kBytesPerPair);
    std::size_t i = 0;
    for (; i + kBytesPerPair <= packed.size(); i += kBytesPerPair) {
        samples.push_back(toSample(packed[i] << 4 | packed[i + 1] >> 4, sign));
        samples.push_back(toSample((packed[i + 1] & 0x0F) << 8 | packed[i + 2], sign));
    }
    if (packed.size() - i == 2) {
        samples.push_back(toSample(packed[i] << 4 | packed[i + 1] >> 4, sign));
    }
    return samples;
}

}  // namespace palvex
