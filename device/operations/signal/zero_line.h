#pragma once

#include <optional>
#include <span>
#include <vector>

// The resting level of an unpacked graph.
namespace palvex::signal {

// The resting level of a graph: the mean of the medians of the six 3-sample windows over the
// first 8 samples, truncated toward zero. None when there are fewer than 8 samples or the
// medians spread too far for a resting level.
std::optional<int> zeroLine(std::span<const double> samples);

// Shifts the graph so that its resting level is 0 (unchanged when none can be estimated).
void subtractZeroLine(std::vector<double>& samples);

}  // namespace palvex::signal
