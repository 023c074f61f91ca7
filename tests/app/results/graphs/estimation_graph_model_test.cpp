// Means, spreads, axes and footer of the estimation graph.
#include <gtest/gtest.h>

#include "estimation_graph_model.h"
#include "measure_list_builder.h"
#include "settings.h"

namespace palvex {
namespace {

using test::makeFourGroupList;

// makeFourGroupList has two left-relaxed readings (1.0 with 14 and 1.2 with 16), so that group is
// 1.1 ± 0.1 and 15 ± 1. The spread 0.1 is the population deviation; a sample deviation would give
// about 0.141.
TEST(EstimationGraph, GroupsMeansAndSpreads) {
    const EstimationGraphModel model =
        BuildEstimationGraph(*makeFourGroupList(), QStringLiteral("Mari"));
    const struct {
        EstimationGroupIndex index;
        const char* code;
        const char* sdTitle;
        int count;
        double decrement, decrementSd, frequency, frequencySd;
    } cases[] = {
        {egLeftRelaxed, "LR", "SD Left-Relaxed", 2, 1.1, 0.1, 15, 1},
        {egRightRelaxed, "RR", "SD Right-Relaxed", 1, 1.1, 0, 15, 0},
        {egLeftContracted, "LC", "SD Left-Contracted", 1, 1.5, 0, 20, 0},
        {egRightContracted, "RC", "SD Right-Contracted", 2, 1.7, 0.1, 23, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.code);
        // Groups are looked up by EstimationGroupIndex, not by the order in which the measurements
        // arrive.
        const EstimationGroup& group = model.groups[row.index];
        EXPECT_EQ(group.code, QLatin1String(row.code));
        EXPECT_EQ(group.sdTitle, QLatin1String(row.sdTitle));
        EXPECT_EQ(group.count, row.count);
        EXPECT_NEAR(group.decrementMean, row.decrement, 1e-9);
        EXPECT_NEAR(group.decrementSd, row.decrementSd, 1e-9);
        EXPECT_NEAR(group.frequencyMean, row.frequency, 1e-9);
        EXPECT_NEAR(group.frequencySd, row.frequencySd, 1e-9);
    }
    // Frequency spread 14..24 and decrement spread 1.0..1.8, each widened by 10 %.
    EXPECT_NEAR(model.frequencyRange.min, 13, 1e-9);
    EXPECT_NEAR(model.frequencyRange.max, 25, 1e-9);
    EXPECT_NEAR(model.decrementRange.min, 0.92, 1e-9);
    EXPECT_NEAR(model.decrementRange.max, 1.88, 1e-9);

    EXPECT_EQ(model.footer.at(0), QStringLiteral("Subject:       Mari         Object: Longis Cap "
                                                 "[Sitting, Superior]         From 05.01.2026 "
                                                 "10:00 to 05.01.2026 10:06"));
    // Decrements print with two decimals and frequencies with one, so a single-reading group still
    // shows its spread as 0.00 and 0.0.
    EXPECT_EQ(model.footer.at(1),
              QStringLiteral("Left-Relax:   Decr = 1.10 ± 0.10     Freq = 15.0 ± 1.0     Measure "
                             "qty = 2          Left-Contr:  Decr = 1.50 ± 0.00     Freq = 20.0 ± "
                             "0.0     Measure qty = 1"));
    // The third footer line pairs the right-side groups, with relaxed first and contracted after a
    // fixed gap.
    EXPECT_TRUE(model.footer.at(2).startsWith(QStringLiteral("Right-Relax: Decr = 1.10 ± 0.00")));
    EXPECT_TRUE(model.footer.at(2).contains(QStringLiteral("          Right-Contr: Decr = 1.70")));
}

// The automatic flag goes back to "1" right after the model is built, so the stored setting is
// restored before any expectation is checked.
TEST(EstimationGraph, ManualFrequencyAxisComesFromTheSettings) {
    WriteSetting(QStringLiteral("uitweaks.EstimationGraphAxisAutomatic"), QStringLiteral("0"));
    const EstimationGraphModel model =
        BuildEstimationGraph(*makeFourGroupList(), QStringLiteral("Mari"));
    WriteSetting(QStringLiteral("uitweaks.EstimationGraphAxisAutomatic"), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(model.frequencyRange.min, 10);
    EXPECT_DOUBLE_EQ(model.frequencyRange.max, 30);
    // The decrement axis ignores this flag and keeps its automatic 0.92 minimum.
    EXPECT_NEAR(model.decrementRange.min, 0.92, 1e-9);
}

}  // namespace
}  // namespace palvex
