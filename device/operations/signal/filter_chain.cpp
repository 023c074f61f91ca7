/*
 * Runs the whole test-tap chain over a fixed 1280-sample copy of the graph. The decay smoothing
 * sits between the two FIR19 passes and its status is kept in the result.
 */
#include "filter_chain.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace palvex::signal {

namespace {

constexpr std::size_t kRestingSamples = 10;

}  // namespace

FilteredGraph filterTestGraph(std::span<const double> graph) {
    std::array<double, kTapSamples> g{};
    std::copy_n(graph.begin(), std::min(graph.size(), kTapSamples), g.begin());

    std::vector<double> samples = fir19(zeroPhaseHighPass(g));
    FilteredGraph result;
    result.smoothing = smoothDecay(samples);
    samples = fir19(samples);

    // The mean is taken from the unfiltered copy g, so the first ten outputs show the graph's own
    // resting level.
    const double resting =
        std::accumulate(g.begin(), g.begin() + kRestingSamples, 0.0) / kRestingSamples;
    std::fill_n(samples.begin(), kRestingSamples, resting);
    std::copy(samples.begin(), samples.end(), result.samples.begin());
    return result;
}

}  // namespace palvex::signal
