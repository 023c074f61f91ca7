/*
 * Checks findSmoothingStart and smoothDecay on graphs built here. A table of cases pairs each
 * graph maker with its expected start and covers the search rules. Nothing before index 15 counts,
 * and a start must lie strictly below 60 % of the running maximum. Negative samples are skipped,
 * and 30 samples must remain for the edge fit. The same cases check that smoothDecay reports the
 * status and leaves the samples before the start alone. A second test checks that a straight line
 * comes back multiplied by 1.02.
 */
#include "operations/signal/smoothing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace palvex::signal {
namespace {

// Every case but the last uses this length, which fixes where the 30-sample edge fit stops
// fitting.
constexpr std::size_t kGraph = 1280;

// A graph at 10 with a peak of 100 at `peak` and a drop to 50 at `drop`.
std::vector<double> peakThenDrop(std::size_t peak, std::size_t drop) {
    std::vector<double> g(kGraph, 10.0);
    for (std::size_t i = peak; i < drop; ++i) {
        g[i] = 100.0;
    }
    // 50 is below 60 % of 100 and the background of 10 lies after it, so drop is the first index
    // that qualifies.
    g[drop] = 50.0;
    return g;
}

struct StartCase {
    const char* name;
    std::function<std::vector<double>()> graph;
    std::optional<std::size_t> start;
};

const StartCase kStartCases[] = {
    {"never below 60 % of the running maximum",
     [] {
         std::vector<double> g(kGraph);
         for (std::size_t i = 0; i < kGraph; ++i) {
             // The values 1, 2, 3, … rise throughout, so each sample is the running maximum and
             // none falls below 60 % of it.
             g[i] = 1.0 + static_cast<double>(i);
         }
         return g;
     },
     std::nullopt},
    {"a peak before index 15 does not count",
     [] {
         std::vector<double> g(kGraph, 10.0);
         g[3] = 1000.0;
         // With index 3 ignored, the 100 at index 20 is the maximum, and the 10 at index 21 falls
         // below 60.
         g[20] = 100.0;
         return g;
     },
     21},
    {"a drop right after a peak at index 15", [] { return peakThenDrop(15, 16); }, 16},
    {"exactly 60 % is not below it",
     [] {
         std::vector<double> g = peakThenDrop(15, 17);
         // 60 equals exactly 60 % of 100, so the start moves on to the 50 at index 17.
         g[16] = 60.0;
         return g;
     },
     17},
    {"negative samples are skipped",
     [] {
         std::vector<double> g = peakThenDrop(15, 16);
         // The -50 would be below 60 but is skipped, so the start becomes the 10 at index 17.
         g[16] = -50.0;
         return g;
     },
     17},
    {"last start that leaves the 30 samples of the edge fit", [] { return peakThenDrop(15, 1250); },
     1250},
    {"a later start would leave too short a segment", [] { return peakThenDrop(15, 1251); },
     std::nullopt},
    {"a graph too short for the search and the edge fit",
     [] { return std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 50}; },
     std::nullopt},
};

TEST(Smoothing, FindsTheStartOrLeavesTheGraphAlone) {
    for (const StartCase& row : kStartCases) {
        SCOPED_TRACE(row.name);
        const std::vector<double> original = row.graph();
        EXPECT_EQ(findSmoothingStart(original), row.start);

        std::vector<double> smoothed = original;
        const SmoothingStatus status = smoothDecay(smoothed);
        // When there is no start, the whole graph must stay unchanged.
        const std::size_t untouched = row.start.value_or(original.size());
        EXPECT_EQ(status, row.start ? SmoothingStatus::Applied : SmoothingStatus::NoStartPoint);
        // Only the prefix before the start is compared, because smoothing is expected to change
        // everything from the start on.
        EXPECT_TRUE(std::equal(original.begin(), original.begin() + untouched, smoothed.begin()));
    }
}

// A local linear fit reproduces a straight line exactly, inside and at both edges of the segment;
// only the 1.02 gain remains.
TEST(Smoothing, ReproducesAStraightLineTimesTheGain) {
    // The drops are the earliest possible start, one in the middle, and the last start that still
    // leaves 30 samples.
    for (const std::size_t drop : {16u, 700u, 1250u}) {
        SCOPED_TRACE(::testing::Message() << "segment from " << drop);
        std::vector<double> g = peakThenDrop(15, drop);
        for (std::size_t i = drop; i < kGraph; ++i) {
            // The line falls 0.03 per sample from 50. From drop 1250 it ends at 50 - 0.03 * 29 =
            // 49.13.
            g[i] = 50.0 - 0.03 * static_cast<double>(i - drop);
        }
        std::vector<double> smoothed = g;
        ASSERT_EQ(smoothDecay(smoothed), SmoothingStatus::Applied);
        for (std::size_t i = 0; i < kGraph; ++i) {
            ASSERT_NEAR(smoothed[i], i < drop ? g[i] : 1.02 * g[i], 1e-9) << "sample " << i;
        }
    }
}

}  // namespace
}  // namespace palvex::signal
