#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "filters.h"
#include "smoothing.h"

// The whole filter chain of a test-tap graph.
namespace palvex::signal {

// A test tap's graph holds this many samples; the chain reads and writes exactly this many.
inline constexpr std::size_t kTapSamples = kZeroPhaseSamples;

struct FilteredGraph {
    std::array<double, kTapSamples> samples{};
    // NoStartPoint: the smoothing was left out, the rest of the chain ran.
    SmoothingStatus smoothing = SmoothingStatus::Applied;
};

// Filters a zero-shifted test graph: zero-phase high-pass, FIR19, smoothing of the decay, FIR19
// again, then samples 0..9 set to the mean of the first 10 input samples (the filters' start-up
// would otherwise show there).
// The input is taken as exactly kTapSamples samples: a longer graph is cut after them, a shorter
// one is extended with zeros, its resting level after the zero shift. The result always holds
// kTapSamples samples; a caller with a shorter graph uses only its own count of them.
FilteredGraph filterTestGraph(std::span<const double> graph);

}  // namespace palvex::signal
