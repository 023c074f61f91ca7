/*
 * Implements the chain's linear filters. The third-order IIR high-pass runs in transposed direct
 * form. A zero-phase wrapper runs it forward and backward over a sign-inverted extension of the
 * graph. The 19-tap FIR is centred and treats everything outside the input as zeros.
 */
#include "filters.h"

#include <algorithm>

#include "coefficients.h"

namespace palvex::signal {

namespace {

constexpr std::size_t kExtension = 1024;
// The tail extension mirrors back from the second-to-last sample, down to this index.
constexpr std::size_t kTailMirrorEnd = kZeroPhaseSamples - 1 - kExtension;

}  // namespace

std::vector<double> highPass(std::span<const double> x) {
    const auto& b = kHighPassB;
    const auto& a = kHighPassA;
    std::vector<double> y(x.size());
    if (x.empty()) {
        return y;
    }
    // Each state is the steady state for an input of 1, scaled by x[0], so a constant start passes
    // without a transient.
    double z0 = kHighPassSteadyState[0] * x[0];
    double z1 = kHighPassSteadyState[1] * x[0];
    double z2 = kHighPassSteadyState[2] * x[0];
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double out = b[0] * x[n] + z0;
        z0 = b[1] * x[n] - a[1] * out + z1;
        z1 = b[2] * x[n] - a[2] * out + z2;
        z2 = b[3] * x[n] - a[3] * out;
        y[n] = out;
    }
    return y;
}

std::vector<double> zeroPhaseHighPass(std::span<const double, kZeroPhaseSamples> g) {
    std::vector<double> extended;
    extended.reserve(kExtension + kZeroPhaseSamples + kExtension);
    // Pushes -g[1024] first and -g[1] last, so g[0] itself is not repeated next to the graph.
    for (std::size_t i = kExtension; i >= 1; --i) {
        extended.push_back(-g[i]);
    }
    extended.insert(extended.end(), g.begin(), g.end());
    // kTailMirrorEnd is 255, so this pushes -g[1278] down to -g[255]: 1278 - 255 + 1 = 1024
    // samples. Since 255 > 0, the unsigned index stops before it could wrap.
    for (std::size_t i = kZeroPhaseSamples - 2; i >= kTailMirrorEnd; --i) {
        extended.push_back(-g[i]);
    }

    std::vector<double> forward = highPass(extended);
    // The backward pass runs on the reversed forward output and is reversed again, which cancels
    // the phase shift of the forward pass.
    std::reverse(forward.begin(), forward.end());
    std::vector<double> backward = highPass(forward);
    std::reverse(backward.begin(), backward.end());
    // Skips the 1024 leading extension samples and keeps 1280, which drops the tail extension as
    // well.
    const auto first = backward.begin() + static_cast<std::ptrdiff_t>(kExtension);
    return {first, first + static_cast<std::ptrdiff_t>(kZeroPhaseSamples)};
}

std::vector<double> fir19(std::span<const double> x) {
    constexpr std::size_t kCentre = kFir19.size() / 2;
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Taps k with 0 <= i + k - kCentre < x.size().
        const std::size_t kFirst = i < kCentre ? kCentre - i : 0;
        const std::size_t kEnd = std::min(kFir19.size(), x.size() + kCentre - i);
        double sum = 0.0;
        for (std::size_t k = kFirst; k < kEnd; ++k) {
            sum += kFir19[k] * x[i + k - kCentre];
        }
        y[i] = sum;
    }
    return y;
}

}  // namespace palvex::signal
