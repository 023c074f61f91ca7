#pragma once

#include <array>
#include <cstddef>

// Coefficient tables of the test-tap filter chain.
namespace palvex::signal {

// Low-pass FIR of 19 taps, symmetric around tap 9.
inline constexpr std::array<double, 19> kFir19 = {
    -0.017616680946625, -0.01455317546271, -0.011515636699149, 0.001206273447061,
    0.024882002675463,  0.057777464733422, 0.095027576034822,  0.129547965228361,
    0.154026903328088,  0.162858765168035, 0.154026903328088,  0.129547965228361,
    0.095027576034822,  0.057777464733422, 0.024882002675463,  0.001206273447061,
    -0.011515636699149, -0.01455317546271, -0.017616680946625,
};

// Third-order IIR high-pass: numerator b and denominator a (a[0] = 1).
inline constexpr std::array<double, 4> kHighPassB = {0.9898064524914730, -2.969400756545445,
                                                     2.969400756545445, -0.9898064524914730};
inline constexpr std::array<double, 4> kHighPassA = {1.0, -2.979491589111294, 2.959207910864085,
                                                     -0.9797149180984640};
// State of the transposed direct form for a constant input of 1: scaled by the first sample it
// starts the filter as if that sample had always been there, so no step transient appears.
inline constexpr std::array<double, 3> kHighPassSteadyState = {
    -0.989806452496719, 1.979594304064356, -0.989806452496612};

// Smoothing: a locally weighted linear fit with tricube weights. Inside the segment the fit at
// the centre of a 29-sample window (bandwidth 15) reduces to this symmetric kernel.
inline constexpr std::size_t kSmoothingHalfWidth = 14;
inline constexpr std::array<double, 2 * kSmoothingHalfWidth + 1> kSmoothingKernel = {
    0.000376517850826, 0.002449815424296, 0.006695427177737, 0.012797942886691, 0.020076515351021,
    0.027763039621241, 0.035169122901751, 0.041771982193915, 0.047243968474971, 0.051445521768412,
    0.054397010847923, 0.05624110453001,  0.0572040585503,   0.057561582884959, 0.057612779071896,
    0.057561582884959, 0.0572040585503,   0.05624110453001,  0.054397010847923, 0.051445521768412,
    0.047243968474971, 0.041771982193915, 0.035169122901751, 0.027763039621241, 0.020076515351021,
    0.012797942886691, 0.006695427177737, 0.002449815424296, 0.000376517850826,
};

// Near each end the window cannot be centred: output r (0..14) is the fit evaluated at position r
// over the first 30 samples with bandwidth 30 - r. Row r holds its 30 weights.
inline constexpr std::size_t kEdgeRows = kSmoothingHalfWidth + 1;
inline constexpr std::size_t kEdgeWindow = 30;
using EdgeWeights = std::array<std::array<double, kEdgeWindow>, kEdgeRows>;
extern const EdgeWeights kEdgeWeights;

}  // namespace palvex::signal
