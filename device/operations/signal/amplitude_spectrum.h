#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Amplitude spectrum of a test-tap graph.
namespace palvex::signal {

inline constexpr std::size_t kSpectrumPoints = 16384;
inline constexpr std::size_t kSpectrumBins = kSpectrumPoints / 2 + 1;

// Bin k of each vector belongs to frequency[k]. All three are empty when the transform failed.
struct Spectrum {
    std::vector<double> frequency;     // Hz, fs * 0.5 * k / 8192
    std::vector<double> magnitude;     // |X[k]| * 2 / 1280: the amplitude of a tap graph's sine
    std::vector<double> logMagnitude;  // 20 log10(magnitude), -300 at magnitude <= 1e-15

    bool empty() const { return magnitude.empty(); }
};

// The kSpectrumPoints-point real DFT of the samples zero-padded to that length (no window), with
// kSpectrumBins bins from 0 to fs/2. Empty when a working buffer or the transform plan cannot be
// made, and for more than kSpectrumPoints samples, which would not fit without being cut.
// Plans and runs the transform per call: safe from any thread as long as nothing else in the
// process plans FFTW transforms at the same time.
Spectrum computeSpectrum(std::span<const double> samples, double samplingFrequency);

}  // namespace palvex::signal
