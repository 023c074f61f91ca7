/*
 * Estimates a graph's resting level from its first eight samples. Each 3-sample median, truncated
 * to int, suppresses a single spike. No level is given when those medians spread past the limit,
 * and the shift is applied only when a level exists.
 */
#include "zero_line.h"

#include <algorithm>
#include <iterator>

namespace palvex::signal {
namespace {

constexpr std::size_t kZeroLineSamples = 8;
constexpr std::size_t kMedianWindow = 3;
constexpr std::size_t kMedianCount = kZeroLineSamples - kMedianWindow + 1;
// The medians may spread at most this far, in the device's scaled units.
constexpr long kMaxSpreadScale = 1000;
constexpr long kMaxSpreadDivisor = 16384000;
constexpr long kMaxSpread = 80;

int medianOfThree(double a, double b, double c) {
    // Example: a=5, b=1, c=3 gives max(1, min(5, 3)) = 3. The cast then truncates toward zero.
    return static_cast<int>(std::max(std::min(a, b), std::min(std::max(a, b), c)));
}

}  // namespace

std::optional<int> zeroLine(std::span<const double> samples) {
    if (samples.size() < kZeroLineSamples) {
        return std::nullopt;
    }
    int medians[kMedianCount];
    for (std::size_t w = 0; w < kMedianCount; ++w) {
        medians[w] = medianOfThree(samples[w], samples[w + 1], samples[w + 2]);
    }
    auto [lowest, highest] = std::minmax_element(std::begin(medians), std::end(medians));
    // With integer division, a spread of 1327103 gives 1327103000 / 16384000 = 80 and passes. A
    // spread of 1327104 gives 81 and is rejected.
    if (static_cast<long>(*highest - *lowest) * kMaxSpreadScale / kMaxSpreadDivisor > kMaxSpread) {
        return std::nullopt;
    }
    int sum = 0;
    for (int m : medians) {
        sum += m;
    }
    // Integer division truncates toward zero: medians summing to -7 give -1, not -2.
    return sum / static_cast<int>(kMedianCount);
}

void subtractZeroLine(std::vector<double>& samples) {
    if (auto zero = zeroLine(samples)) {
        for (double& s : samples) {
            s -= *zero;
        }
    }
}

}  // namespace palvex::signal
