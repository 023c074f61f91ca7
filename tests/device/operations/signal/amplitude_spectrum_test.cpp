/*
 * Checks computeSpectrum against reference outputs and against signals built here. The
 * parameterised suite loads each file in kReferenceFiles and runs computeSpectrum on its input at
 * its sampling frequency. It then compares the frequency, magnitude and log magnitude of each
 * listed bin. The plain tests fix the amplitude scale, the log floor of silence, the frequency
 * axis and the limit on input length.
 */
#include "operations/signal/amplitude_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "reference_data.h"

namespace palvex::signal {
namespace {

using reference::Reference;

// The parameter is a reference file name, which loadReference resolves under the data directory.
class SpectrumReference : public ::testing::TestWithParam<const char*> {};

TEST_P(SpectrumReference, MatchesTheIndependentComputation) {
    const Reference ref = reference::loadReference(GetParam());
    const Spectrum spectrum = computeSpectrum(ref.input, ref.samplingFrequency);
    // The sizes are asserted before the loop indexes by bin.k, so a result of the wrong length
    // stops the test instead of being read.
    ASSERT_EQ(spectrum.frequency.size(), kSpectrumBins);
    ASSERT_EQ(spectrum.magnitude.size(), kSpectrumBins);
    ASSERT_EQ(spectrum.logMagnitude.size(), kSpectrumBins);
    // A file with no bin lines would let the loop pass without checking anything.
    ASSERT_FALSE(ref.bins.empty());

    for (const reference::ReferenceBin& bin : ref.bins) {
        SCOPED_TRACE(::testing::Message() << "bin " << bin.k);
        // Frequency and magnitude tolerances are relative to the reference value. At bin 0 the
        // frequency is 0, so the tolerance is 0 and it must match exactly. The log magnitude uses
        // an absolute tolerance because its values can be zero or negative.
        EXPECT_NEAR(spectrum.frequency[bin.k], bin.frequency, 1e-12 * bin.frequency);
        EXPECT_NEAR(spectrum.magnitude[bin.k], bin.magnitude, 1e-9 * bin.magnitude);
        EXPECT_NEAR(spectrum.logMagnitude[bin.k], bin.logMagnitude, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Taps, SpectrumReference, ::testing::ValuesIn(reference::kReferenceFiles));

// The scale makes a sine that fills the 1280 samples show its amplitude at its frequency:
// 25 Hz at 3200 Hz is 10 whole periods and falls on bin 128.
TEST(Spectrum, ASineShowsItsAmplitudeAtItsFrequency) {
    std::vector<double> sine(1280);
    for (std::size_t i = 0; i < sine.size(); ++i) {
        sine[i] = 300.0 * std::sin(2 * std::numbers::pi * 25.0 * static_cast<double>(i) / 3200.0);
    }
    const Spectrum spectrum = computeSpectrum(sine, 3200.0);
    const auto peak = std::max_element(spectrum.magnitude.begin(), spectrum.magnitude.end());
    // Bins are fs / 16384 apart, so 25 Hz at 3200 Hz lands on 25 * 16384 / 3200 = 128.
    EXPECT_EQ(peak - spectrum.magnitude.begin(), 128);
    EXPECT_DOUBLE_EQ(spectrum.frequency[128], 25.0);
    EXPECT_NEAR(*peak, 300.0, 1e-9);
}

TEST(Spectrum, SilenceHasTheFloorLogMagnitude) {
    // All zeros give magnitude 0, and the log of that is replaced by the finite floor -300.
    const Spectrum spectrum = computeSpectrum(std::vector<double>(1280, 0.0), 3200.0);
    ASSERT_EQ(spectrum.logMagnitude.size(), kSpectrumBins);
    EXPECT_TRUE(std::all_of(spectrum.magnitude.begin(), spectrum.magnitude.end(),
                            [](double m) { return m == 0.0; }));
    EXPECT_TRUE(std::all_of(spectrum.logMagnitude.begin(), spectrum.logMagnitude.end(),
                            [](double l) { return l == -300.0; }));
}

TEST(Spectrum, BinsSpanZeroToHalfTheSamplingFrequency) {
    const Spectrum spectrum = computeSpectrum(std::vector<double>(1280, 1.0), 4000.0);
    ASSERT_EQ(spectrum.frequency.size(), kSpectrumBins);
    EXPECT_EQ(spectrum.frequency[0], 0.0);
    // At 4000 Hz, bin 4096 is 4096 * 4000 / 16384 = 1000 Hz and bin 8192 is 2000 Hz, half the
    // sampling frequency. Both are exact in binary, so EXPECT_EQ holds.
    EXPECT_EQ(spectrum.frequency[4096], 1000.0);
    EXPECT_EQ(spectrum.frequency[8192], 2000.0);
}

TEST(Spectrum, MoreSamplesThanTheTransformHoldsGiveNoSpectrum) {
    // This is the boundary: exactly kSpectrumPoints samples still give a spectrum, and one more
    // gives an empty one.
    EXPECT_TRUE(computeSpectrum(std::vector<double>(kSpectrumPoints + 1, 1.0), 3200.0).empty());
    EXPECT_FALSE(computeSpectrum(std::vector<double>(kSpectrumPoints, 1.0), 3200.0).empty());
}

}  // namespace
}  // namespace palvex::signal
