/*
 * Checks TRealStatsResult::Compute on series of zero to four values, the caption and coefficient
 * it derives, and that each Compute starts over rather than adding to the earlier series.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TRealStatsResult.h"

namespace palvex {
namespace {

TEST(TRealStatsResult, DescribesSeriesOfEveryLength) {
    const struct {
        const char* name;
        TFloatValues values;
        int count;
        double mean, stdDev, median, min, max;
    } cases[] = {
        {"empty", {}, 0, 0, 0, 0, 0, 0},
        {"one value", {4.5}, 1, 4.5, 0, 4.5, 4.5, 4.5},
        {"two values: median is their mean", {1, 4}, 2, 2.5, 1.5, 2.5, 1, 4},
        {"odd count, unsorted", {3, 1, 2}, 3, 2, std::sqrt(2.0 / 3), 2, 1, 3},
        {"even count", {4, 1, 3, 2}, 4, 2.5, std::sqrt(1.25), 2.5, 1, 4},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TRealStatsResult stats;
        stats.Compute(row.values);
        EXPECT_EQ(stats.Count(), row.count);
        EXPECT_DOUBLE_EQ(stats.Mean(), row.mean);
        EXPECT_DOUBLE_EQ(stats.StdDev(), row.stdDev);
        EXPECT_DOUBLE_EQ(stats.Median(), row.median);
        EXPECT_DOUBLE_EQ(stats.Min(), row.min);
        EXPECT_DOUBLE_EQ(stats.Max(), row.max);
    }
}

TEST(TRealStatsResult, CaptionAndCoefficientOfVariation) {
    TRealStatsResult stats;
    stats.Compute({1, 4});
    // The caption joins mean and deviation with '+/-'. The coefficient is deviation over mean in
    // percent: 1.5 / 2.5 * 100 = 60.
    EXPECT_EQ(stats.Caption(), QStringLiteral("2.5+/-1.5"));
    EXPECT_DOUBLE_EQ(stats.CoefOfVariation(), 60);
}

TEST(TRealStatsResult, ARecomputationForgetsTheEarlierSeries) {
    TRealStatsResult stats;
    stats.Compute({10, 20, 30});
    stats.Compute({});
    EXPECT_EQ(stats.Count(), 0);
    EXPECT_DOUBLE_EQ(stats.Max(), 0);
}

}  // namespace
}  // namespace palvex
