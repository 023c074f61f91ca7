#include "graph_unpack.h"

#include <algorithm>

namespace palvex {
namespace {

constexpr int kSampleBits = 12;
constexpr int kSignBit = 1 << (kSampleBits - 1);
constexpr int kSampleRange = 1 << kSampleBits;
constexpr std::size_t kBytesPerPair = 3;

constexpr std::size_t kZeroLineSamples = 8;
constexpr std::size_t kMedianWindow = 3;
constexpr std::size_t kMedianCount = kZeroLineSamples - kMedianWindow + 1;
// The medians may spread at most this far, in the device's scaled units.
constexpr long kMaxSpreadScale = 1000;
constexpr long kMaxSpreadDivisor = 16384000;
constexpr long kMaxSpread = 80;

double toSample(int raw, SampleSign sign) {
    if (sign == SampleSign::Signed && raw >= kSignBit) {
        raw -= kSampleRange;
    }
    return raw;
}

int medianOfThree(double a, double b, double c) {
    return static_cast<int>(std::max(std::min(a, b), std::min(std::max(a, b), c)));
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

std::optional<int> zeroLine(std::span<const double> samples) {
    if (samples.size() < kZeroLineSamples) {
        return std::nullopt;
    }
    int medians[kMedianCount];
    for (std::size_t w = 0; w < kMedianCount; ++w) {
        medians[w] = medianOfThree(samples[w], samples[w + 1], samples[w + 2]);
    }
    auto [lowest, highest] = std::minmax_element(std::begin(medians), std::end(medians));
    if (static_cast<long>(*highest - *lowest) * kMaxSpreadScale / kMaxSpreadDivisor > kMaxSpread) {
        return std::nullopt;
    }
    int sum = 0;
    for (int m : medians) {
        sum += m;
    }
    return sum / static_cast<int>(kMedianCount);
}

void subtractZeroLine(std::vector<double>& samples) {
    if (auto zero = zeroLine(samples)) {
        for (double& s : samples) {
            s -= *zero;
        }
    }
}

}  // namespace palvex
