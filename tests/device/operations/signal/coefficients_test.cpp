/*
 * Checks the typed-in tables kEdgeWeights and kSmoothingKernel. The edge weights are compared with
 * fixed check values at both ends of two rows, and each of the kEdgeRows rows must sum to one. The
 * kernel is recomputed from tricube weights, then must match entry by entry and sum to one.
 */
#include "operations/signal/coefficients.h"

#include <gtest/gtest.h>

#include <numeric>

namespace palvex::signal {
namespace {

// One absolute tolerance serves every comparison in this file.
constexpr double kTolerance = 1e-12;

// Published check values of the edge weights, as (row, column, weight).
struct EdgeCheck {
    std::size_t row;
    std::size_t column;
    double weight;
};
constexpr EdgeCheck kEdgeChecks[] = {
    {0, 0, 0.176391201651353},   {0, 1, 0.163390795612725},   {0, 2, 0.150293028320753},
    {0, 27, -0.003465615337907}, {0, 28, -0.001222835194028}, {0, 29, -0.000180952048582},
    {14, 0, 0.001946249476083},  {14, 1, 0.005392513911375},  {14, 28, 0.00193971817705},
    {14, 29, 0.000294145443803},
};

TEST(Coefficients, EdgeWeightsMatchTheirCheckValues) {
    for (const EdgeCheck& check : kEdgeChecks) {
        SCOPED_TRACE(::testing::Message() << "E[" << check.row << "][" << check.column << "]");
        // The SCOPED_TRACE above names the row and column, so a failing entry is reported by its
        // position.
        EXPECT_NEAR(kEdgeWeights[check.row][check.column], check.weight, kTolerance);
    }
}

TEST(Coefficients, EveryEdgeRowSumsToOne) {
    for (std::size_t r = 0; r < kEdgeRows; ++r) {
        SCOPED_TRACE(::testing::Message() << "row " << r);
        // A row that sums to one passes a constant input through unchanged.
        EXPECT_NEAR(std::accumulate(kEdgeWeights[r].begin(), kEdgeWeights[r].end(), 0.0), 1.0,
                    kTolerance);
    }
}

// The kernel table is typed in; recompute it from the normalised tricube weights.
TEST(Coefficients, SmoothingKernelIsTheNormalisedTricube) {
    // For u in [0, 1] this gives 1 at u = 0 and falls to 0 at u = 1.
    auto tricube = [](double u) { return (1 - u * u * u) * (1 - u * u * u) * (1 - u * u * u); };
    std::array<double, kSmoothingKernel.size()> t{};
    for (std::size_t k = 0; k < t.size(); ++k) {
        // Weights are centred on index 14 and scaled by 15. At k = 0, u is 14/15, so the weight is
        // small but still above zero.
        const double distance = std::abs(static_cast<double>(k) - 14.0);
        t[k] = tricube(distance / 15.0);
    }
    // Dividing each weight by the total makes the recomputed kernel sum to one, matching the
    // table's own sum checked below.
    const double total = std::accumulate(t.begin(), t.end(), 0.0);
    for (std::size_t k = 0; k < t.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "K[" << k << "]");
        EXPECT_NEAR(kSmoothingKernel[k], t[k] / total, kTolerance);
    }
    EXPECT_NEAR(std::accumulate(kSmoothingKernel.begin(), kSmoothingKernel.end(), 0.0), 1.0,
                kTolerance);
}

}  // namespace
}  // namespace palvex::signal
