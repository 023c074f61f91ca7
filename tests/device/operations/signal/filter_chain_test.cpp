/*
 * Checks filterTestGraph against reference outputs and against two of its rules. The parameterised
 * test compares each filtered sample and the smoothing status with the reference. It also rebuilds
 * the smoothing start by running zeroPhaseHighPass, then fir19, then findSmoothingStart. The other
 * tests pin that the first ten outputs are the mean of the raw first ten, and that the chain reads
 * exactly kTapSamples of input.
 */
#include "operations/signal/filter_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "operations/signal/filters.h"
#include "reference_data.h"

namespace palvex::signal {
namespace {

using reference::Reference;

class FilterChainReference : public ::testing::TestWithParam<const char*> {};

TEST_P(FilterChainReference, MatchesTheIndependentComputation) {
    const Reference ref = reference::loadReference(GetParam());
    ASSERT_EQ(ref.input.size(), kTapSamples);
    ASSERT_EQ(ref.filtered.size(), kTapSamples);

    const FilteredGraph result = filterTestGraph(ref.input);
    // The expected status follows from whether the reference file names a start or says none.
    EXPECT_EQ(result.smoothing,
              ref.smoothingStart ? SmoothingStatus::Applied : SmoothingStatus::NoStartPoint);
    EXPECT_EQ(findSmoothingStart(fir19(zeroPhaseHighPass(
                  std::span<const double, kTapSamples>(ref.input.data(), kTapSamples)))),
              ref.smoothingStart);

    // The tolerance scales with the largest absolute filtered value, so samples near zero are
    // judged against the size of the graph rather than their own.
    double largest = 0.0;
    for (double v : ref.filtered) {
        largest = std::max(largest, std::abs(v));
    }
    for (std::size_t i = 0; i < kTapSamples; ++i) {
        ASSERT_NEAR(result.samples[i], ref.filtered[i], 1e-9 * largest) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Taps, FilterChainReference,
                         ::testing::ValuesIn(reference::kReferenceFiles));

TEST(FilterChain, FirstTenSamplesAreTheMeanOfTheUnfilteredOnes) {
    // A real tap keeps the rest of the chain on realistic data; only the first ten samples are
    // replaced.
    std::vector<double> g = reference::loadReference(reference::kReferenceFiles[0]).input;
    std::iota(g.begin(), g.begin() + 10, 1.0);  // mean 5.5
    const FilteredGraph result = filterTestGraph(g);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(result.samples[i], 5.5) << "sample " << i;
    }
    // Sample 10 differs, so the replacement stops after exactly ten samples.
    EXPECT_NE(result.samples[10], 5.5);
}

// The chain reads exactly kTapSamples: a longer graph is cut, a shorter one extended with zeros.
// Run under the address sanitizer, a read past a short graph fails here.
TEST(FilterChain, TakesExactlyOneTapOfSamples) {
    const std::vector<double> tap = reference::loadReference(reference::kReferenceFiles[0]).input;
    // The lengths cover an empty graph, fewer than ten samples, lengths just around a tap, and
    // ones far past it.
    for (const std::size_t length : {0u, 9u, 1000u, 1279u, 1281u, 3000u}) {
        SCOPED_TRACE(::testing::Message() << length << " samples");
        // Up to kTapSamples the graph is a prefix of the tap; beyond that, resize pads it with
        // 5000.
        std::vector<double> graph(tap.begin(), tap.begin() + std::min(length, kTapSamples));
        graph.resize(length, 5000.0);  // past the tap: must not reach the result
        std::vector<double> asTap(graph.begin(), graph.begin() + std::min(length, kTapSamples));
        // asTap is what the chain should see: the same prefix, padded with zeros to kTapSamples.
        asTap.resize(kTapSamples, 0.0);

        const FilteredGraph result = filterTestGraph(graph);
        const FilteredGraph expected = filterTestGraph(asTap);
        EXPECT_EQ(result.smoothing, expected.smoothing);
        // Both runs should see identical input, so the samples are compared exactly rather than
        // within a tolerance.
        EXPECT_EQ(result.samples, expected.samples);
    }
}

}  // namespace
}  // namespace palvex::signal
