#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Linear filters of the test-tap chain.
namespace palvex::signal {

// The third-order IIR high-pass run forward once, in transposed direct form, its state started at
// the steady state for a constant input equal to the first sample. Empty input gives empty output.
std::vector<double> highPass(std::span<const double> x);

// Number of samples the zero-phase high-pass works on.
inline constexpr std::size_t kZeroPhaseSamples = 1280;

// The high-pass run forward and backward, so that it shifts no phase. To keep the ends free of
// transients, the graph is extended by 1024 sign-inverted samples on each side: -g[1024..1] before
// and -g[1278..255] after. Reads exactly kZeroPhaseSamples samples; returns as many.
std::vector<double> zeroPhaseHighPass(std::span<const double, kZeroPhaseSamples> g);

// The 19-tap low-pass, centred (output i is tap 9 over input i), zeros assumed outside the input.
// Output has the input's length.
std::vector<double> fir19(std::span<const double> x);

}  // namespace palvex::signal
