// The peaks and warnings of a test tap, on hand-made signals.
#include <gtest/gtest.h>

#include "calibration_values.h"
#include "test_signal.h"

namespace palvex {
namespace {

// Smoothed samples 0, 1, ... with the given values; the search starts at the 8th.
std::vector<TestSample> signalOf(const std::vector<int>& values) {
    // Sample i gets (i − 7) · 400/1272 in its second field, so sample 7 gets 0 and sample 8 about
    // 0.31.
    std::vector<TestSample> samples;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int sample = static_cast<int>(i);
        samples.push_back({sample, (sample - 7) * (400.0 / 1272.0), 0, values[i], 0});
    }
    return samples;
}

TEST(TestSignal, PeaksTurnOnlyMoreThan100AwayFromTheExtreme) {
    // Seven zeros fill samples 0 to 6, and with() appends the tail from sample 7 on.
    const std::vector<int> lead(7, 0);  // before the search starts
    const auto with = [&](std::vector<int> tail) {
        std::vector<int> values = lead;
        values.insert(values.end(), tail.begin(), tail.end());
        return values;
    };
    // In the expected lists, the first searched sample is a peak, as is each extreme followed by a
    // turn of more than 100, and the last extreme counts even without a later turn. E.g. 0, −50,
    // −400, −300, 200, 250, 100, 149 at samples 7 to 14 gives 7, 9 (−400), 12 (250) and 13 (100,
    // after which 149 rises only 49).
    const struct {
        const char* rule;
        std::vector<int> values;
        std::vector<int> peakSamples;
    } cases[] = {
        {"too short a signal has no peaks", {0, 1, 2}, {}},
        {"exactly 100 above the minimum is no turn", with({500, 400, 300, 400}), {7, 9}},
        {"101 above the minimum is a turn", with({500, 400, 300, 401}), {7, 9, 10}},
        {"a falling, rising, falling tap",
         with({0, -50, -400, -300, 200, 250, 100, 149}),
         {7, 9, 12, 13}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        std::vector<int> found;
        for (const SignalPeak& peak : FindPeaks(signalOf(row.values), SmoothValue)) {
            found.push_back(peak.sample);
        }
        EXPECT_EQ(found, row.peakSamples);
    }
    const auto peaks = FindPeaks(signalOf(with({500, 400, 300, 401})), SmoothValue);
    // peaks[1] is sample 9, whose value is 300.
    EXPECT_EQ(peaks[1].label, QStringLiteral("300mG/1ms"));
}

TEST(TestSignal, AWarningNeedsItsLimitExceededBy10000) {
    const QVariantMap record{{QStringLiteral("excessivenoise"), 70001},
                             {QStringLiteral("plasticdef"), 30000},
                             {QStringLiteral("probejump"), 10001}};
    // Against limits 60000, 20000 and 0, the values exceed by 10001, 10000 and 10001. Only the
    // first and last flags are expected set, so exceeding by exactly 10000 is not enough.
    const TestWarnings warnings = WarningsOf(record, 60000, 20000, 0);
    EXPECT_TRUE(warnings.excessiveNoise);
    EXPECT_FALSE(warnings.tapTimeTooLong);
    EXPECT_TRUE(warnings.probeJump);
}

// The expected rows fit sum = gravity + preload + tap, tap maximum = 2040 − gravity − preload, and
// preload maximum = the smaller of 1440 and 2040 − gravity − tap. E.g. 296, 148, 430 gives 874,
// 1596 and 1314, and 100, 0, 0 gives 1940 capped to 1440.
TEST(CalibrationForces, PercentagesAndLimitsFollowTheGravityCompensation) {
    const struct {
        const char* rule;
        int gravity, preload, tap;
        ForceLabels expected;
    } cases[] = {
        {"a device not yet read shows 0%",
         0,
         300,
         100,
         {"0%", "0%", "PC+PF+TF:400 of 2040max", 1740, 1440}},
        {"percentages round half away",
         296,
         148,
         430,
         {"50%", "50%", "PC+PF+TF:874 of 2040max", 1596, 1314}},
        {"1440 bounds the preload even with room left",
         100,
         0,
         0,
         {"0%", "0%", "PC+PF+TF:100 of 2040max", 1940, 1440}},
    };
    // With gravity 0 both percentages are expected to be 0%. Preload 148 against gravity 296 is
    // expected to be 50%.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        const ForceLabels labels = ForceLabelsOf(row.gravity, row.preload, row.tap);
        EXPECT_EQ(labels.preloadPercent, row.expected.preloadPercent);
        EXPECT_EQ(labels.tapPercent, row.expected.tapPercent);
        EXPECT_EQ(labels.sum, row.expected.sum);
        EXPECT_EQ(labels.tapForceMaximum, row.expected.tapForceMaximum);
        EXPECT_EQ(labels.preloadMaximum, row.expected.preloadMaximum);
    }
}

}  // namespace
}  // namespace palvex
