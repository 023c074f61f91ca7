#include "smoothing.h"

#include <vector>

#include "coefficients.h"

namespace palvex::signal {

namespace {

// The peak before this index is the tap itself, not the tissue's oscillation.
constexpr std::size_t kSearchFrom = 15;
constexpr double kStartFraction = 0.6;
// Compensates the amplitude the fit takes off the oscillation's peaks.
constexpr double kSmoothingGain = 1.02;

// The fit over segment: the kernel inside, the edge rows over the first and last kEdgeRows
// outputs. Needs segment.size() >= kEdgeWindow; reads the input before any output is written.
void fitSegment(std::span<double> segment) {
    const std::vector<double> in(segment.begin(), segment.end());
    const std::size_t length = in.size();
    for (std::size_t i = kEdgeRows; i + kEdgeRows < length; ++i) {
        double sum = 0.0;
        for (std::size_t k = 0; k < kSmoothingKernel.size(); ++k) {
            sum += kSmoothingKernel[k] * in[i + k - kSmoothingHalfWidth];
        }
        segment[i] = sum;
    }
    for (std::size_t r = 0; r < kEdgeRows; ++r) {
        double head = 0.0;
        double tail = 0.0;
        for (std::size_t k = 0; k < kEdgeWindow; ++k) {
            head += kEdgeWeights[r][k] * in[k];
            tail += kEdgeWeights[r][k] * in[length - 1 - k];
        }
        segment[r] = head;
        segment[length - 1 - r] = tail;
    }
    for (double& value : segment) {
        value *= kSmoothingGain;
    }
}

}  // namespace

std::optional<std::size_t> findSmoothingStart(std::span<const double> samples) {
    if (samples.size() < kSearchFrom + kEdgeWindow) {
        return std::nullopt;
    }
    const std::size_t lastStart = samples.size() - kEdgeWindow;
    double largest = 0.0;
    for (std::size_t i = kSearchFrom; i <= lastStart; ++i) {
        if (samples[i] > largest) {
            largest = samples[i];
        }
        if (samples[i] > 0.0 && samples[i] < kStartFraction * largest) {
            return i;
        }
    }
    return std::nullopt;
}

SmoothingStatus smoothDecay(std::span<double> samples) {
    const std::optional<std::size_t> start = findSmoothingStart(samples);
    if (!start) {
        return SmoothingStatus::NoStartPoint;
    }
    fitSegment(samples.subspan(*start));
    return SmoothingStatus::Applied;
}

}  // namespace palvex::signal
