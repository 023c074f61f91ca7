#include "coefficients.h"

namespace palvex::signal {

namespace {

constexpr double tricube(double u) {
    const double v = 1.0 - u * u * u;
    return v * v * v;
}

// Weights of a weighted linear least-squares fit evaluated at position r: with t_k the tricube
// weight of sample k and S_p = sum t_k (k - r)^p, the fitted value there is
// sum_k t_k (S2 - S1 (k - r)) / (S0 S2 - S1^2) * y_k.
constexpr EdgeWeights computeEdgeWeights() {
    EdgeWeights rows{};
    for (std::size_t r = 0; r < kEdgeRows; ++r) {
        const double bandwidth = static_cast<double>(kEdgeWindow - r);
        std::array<double, kEdgeWindow> t{};
        double s0 = 0.0;
        double s1 = 0.0;
        double s2 = 0.0;
        for (std::size_t k = 0; k < kEdgeWindow; ++k) {
            const double d = static_cast<double>(k) - static_cast<double>(r);
            t[k] = tricube((d < 0 ? -d : d) / bandwidth);
            s0 += t[k];
            s1 += t[k] * d;
            s2 += t[k] * d * d;
        }
        const double determinant = s0 * s2 - s1 * s1;
        for (std::size_t k = 0; k < kEdgeWindow; ++k) {
            const double d = static_cast<double>(k) - static_cast<double>(r);
            rows[r][k] = t[k] * (s2 - s1 * d) / determinant;
        }
    }
    return rows;
}

}  // namespace

constinit const EdgeWeights kEdgeWeights = computeEdgeWeights();

}  // namespace palvex::signal
