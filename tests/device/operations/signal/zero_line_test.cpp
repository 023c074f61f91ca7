/*
 * Checks that zeroLine is the truncated mean of the medians of consecutive triples within the
 * first eight samples, with none for shorter graphs. Also checks that subtractZeroLine shifts
 * every sample, or none.
 */
#include "operations/signal/zero_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace palvex::signal {
namespace {

using Samples = std::vector<double>;

TEST(ZeroLine, MeanOfTheMediansOfTheFirstEightSamples) {
    // The medians 11, 12, 12, 13, 13, 14 sum to 75, and 75 / 6 truncates to 12. The 112 and -88
    // lie past the eighth sample, so only the subtraction reaches them.
    Samples graph{10, 12, 11, 13, 12, 14, 13, 15, 112, -88};
    EXPECT_EQ(zeroLine(graph), 12);
    subtractZeroLine(graph);
    EXPECT_EQ(graph, (Samples{-2, 0, -1, 1, 0, 2, 1, 3, 100, -100}));
}

TEST(ZeroLine, TruncatesTowardZero) {
    // Medians -11, -12, -12, -13, -13, -14: sum -75, so -12 rather than -13.
    EXPECT_EQ(zeroLine(Samples{-10, -12, -11, -13, -12, -14, -13, -15}), -12);
}

TEST(ZeroLine, NoneForAShortGraph) {
    Samples graph{5, 5, 5, 5, 5, 5, 5};
    EXPECT_FALSE(zeroLine(graph));
    subtractZeroLine(graph);
    EXPECT_EQ(graph, Samples(7, 5));
}

}  // namespace
}  // namespace palvex::signal
