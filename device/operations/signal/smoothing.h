#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// Smoothing of the decaying part of a test-tap graph.
namespace palvex::signal {

enum class SmoothingStatus {
    Applied,
    // No usable start point: the graph is left as it was.
    NoStartPoint,
};

// What the test-measuring code logs when the smoothing is left out.
inline constexpr std::string_view kNoStartPointMessage =
    "Error. Could not find starting point for smoothing.";

// Where smoothing starts: scanning from index 15 and keeping the largest positive sample seen
// since then (the current one included), the first positive sample below 60 % of that maximum.
// The segment from the start to the end must hold at least the 30 samples the edge fits need, so
// a start later than size - 30 counts as none. None also when the graph is that short.
std::optional<std::size_t> findSmoothingStart(std::span<const double> samples);

// Replaces samples[start..] by a locally weighted linear fit (tricube weights, bandwidth 15 inside,
// widening fits over the first and last 15 samples of the segment) scaled by 1.02. Samples before
// the start keep their values. NoStartPoint when findSmoothingStart finds none.
SmoothingStatus smoothDecay(std::span<double> samples);

}  // namespace palvex::signal
