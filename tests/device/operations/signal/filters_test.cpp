#include "operations/signal/filters.h"

#include <gtest/gtest.h>

#include "operations/signal/coefficients.h"

namespace palvex::signal {
namespace {

// The start state is the steady state of a constant input, so a constant passes as zero from the
// first sample on rather than as a step response as large as the constant. The state is held to
// 15 digits, which leaves a residue near 1e-11 of the level.
TEST(Filters, HighPassTurnsAConstantIntoZeroFromTheFirstSample) {
    constexpr double kLevel = 812.0;
    const std::vector<double> constant(2000, kLevel);
    const std::vector<double> y = highPass(constant);
    ASSERT_EQ(y.size(), constant.size());
    for (std::size_t n = 0; n < y.size(); ++n) {
        ASSERT_NEAR(y[n], 0.0, 1e-10 * kLevel) << "sample " << n;
    }
}

// An input shorter than the filter: each output takes only the taps that land inside it.
TEST(Filters, Fir19AssumesZerosOutsideTheInput) {
    const std::vector<double> impulseFirst = {1, 0, 0, 0, 0};
    const std::vector<double> impulseLast = {0, 0, 0, 0, 1};
    const std::vector<double> first = fir19(impulseFirst);
    const std::vector<double> last = fir19(impulseLast);
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(last.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(first[i], kFir19[9 - i]) << "output " << i;
        EXPECT_DOUBLE_EQ(last[i], kFir19[13 - i]) << "output " << i;
    }
}

}  // namespace
}  // namespace palvex::signal
