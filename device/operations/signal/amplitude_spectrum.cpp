/*
 * Computes the one-sided amplitude spectrum of at most kSpectrumPoints samples with a real-input
 * FFTW transform, zero-padding shorter input. For each bin it returns the frequency, the scaled
 * magnitude and the magnitude in decibels. Too many samples or an allocation or planning failure
 * gives an empty Spectrum.
 */
#include "amplitude_spectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

namespace palvex::signal {

namespace {

// Two over the 1280 samples of a tap graph, so that a sine filling the graph shows its amplitude.
constexpr double kMagnitudeScale = 0.0015625;
constexpr double kSmallestMagnitude = 1e-15;
constexpr double kSmallestLogMagnitude = -300.0;  // 20 log10(kSmallestMagnitude)

struct FftwFree {
    void operator()(void* p) const { fftw_free(p); }
};
struct FftwPlanDestroy {
    void operator()(fftw_plan p) const { fftw_destroy_plan(p); }
};

}  // namespace

Spectrum computeSpectrum(std::span<const double> samples, double samplingFrequency) {
    if (samples.size() > kSpectrumPoints) {
        return {};
    }
    // FFTW's allocators give aligned arrays; the unique_ptrs free them, and the plan, on every
    // return path.
    const std::unique_ptr<double, FftwFree> in(fftw_alloc_real(kSpectrumPoints));
    const std::unique_ptr<fftw_complex, FftwFree> out(fftw_alloc_complex(kSpectrumBins));
    if (!in || !out) {
        return {};
    }
    // Planning with FFTW_ESTIMATE leaves the arrays alone, so they are filled afterwards.
    const std::unique_ptr<std::remove_pointer_t<fftw_plan>, FftwPlanDestroy> plan(
        fftw_plan_dft_r2c_1d(static_cast<int>(kSpectrumPoints), in.get(), out.get(),
                             FFTW_ESTIMATE));
    if (!plan) {
        return {};
    }
    std::copy(samples.begin(), samples.end(), in.get());
    // The rest of the input after the samples is zeroed, padding short graphs to the transform
    // length.
    std::fill(in.get() + samples.size(), in.get() + kSpectrumPoints, 0.0);
    fftw_execute(plan.get());

    Spectrum spectrum;
    spectrum.frequency.resize(kSpectrumBins);
    spectrum.magnitude.resize(kSpectrumBins);
    spectrum.logMagnitude.resize(kSpectrumBins);
    // Bin k lies at k times samplingFrequency / kSpectrumPoints, so bin 0 is at 0 Hz.
    const double binWidth = samplingFrequency / static_cast<double>(kSpectrumPoints);
    for (std::size_t k = 0; k < kSpectrumBins; ++k) {
        const double re = out.get()[k][0];
        const double im = out.get()[k][1];
        const double m = std::sqrt(re * re + im * im) * kMagnitudeScale;
        spectrum.frequency[k] = binWidth * static_cast<double>(k);
        spectrum.magnitude[k] = m;
        // Magnitudes at or below 1e-15 are clamped to -300 dB instead of taking log10 of zero.
        spectrum.logMagnitude[k] =
            m > kSmallestMagnitude ? 20.0 * std::log10(m) : kSmallestLogMagnitude;
    }
    return spectrum;
}

}  // namespace palvex::signal
