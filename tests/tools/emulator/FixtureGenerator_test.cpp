/*
 * Checks the fixture generator: equal seeds give equal stores, records refer to each other
 * consistently, names survive the device code page, and each graph is the damped oscillation that
 * its result's f and d values describe. The graph checks unpack the packed samples, subtract the
 * resting level found by the signal code, find upward zero crossings with hysteresis, and measure
 * frequency and decrement from those crossings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "FixtureGenerator.h"
#include "TextCodec.h"
#include "graph_unpack.h"
#include "operations/signal/zero_line.h"
#include "records.h"

namespace palvex::emulator {
namespace {

constexpr std::size_t kSamplesPerGraph = 1280;
// Samples per second; f is in hundredths of a hertz, so f = 1500 means 15 Hz, about 213 samples
// per period and six periods in one graph.
constexpr double kSamplingFrequency = 3200;
// A crossing counts once the signal has swung beyond this many units on both sides, so the
// noise of the resting level cannot add crossings.
constexpr double kHysteresis = 8;

// Upward zero crossings of the oscillation, interpolated between samples.
std::vector<double> upwardCrossings(const std::vector<double>& samples) {
    std::vector<double> crossings;
    bool armed = false;
    std::size_t lastNegative = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] < 0) {
            lastNegative = i;
        }
        // A crossing needs a dip below -kHysteresis followed by a rise above +kHysteresis;
        // lastNegative is the last sample under zero, so it and the next sample bracket the
        // crossing. Example: -4 at index 10 and 6 at index 11 give 10 + 4/10 = 10.4.
        if (samples[i] < -kHysteresis) {
            armed = true;
        } else if (armed && samples[i] > kHysteresis) {
            double below = samples[lastNegative];
            // The current sample is above zero, so lastNegative + 1 is within the vector and holds
            // a value of at least zero, which keeps the fraction in (0, 1].
            double above = samples[lastNegative + 1];
            crossings.push_back(static_cast<double>(lastNegative) + -below / (above - below));
            armed = false;
        }
    }
    return crossings;
}

// Starts from the sample at from, truncated to an index, and scans up to but not including to;
// from 10.4 and to 223.7 cover indices 10 to 222.
double highestBetween(const std::vector<double>& samples, double from, double to) {
    double highest = samples[static_cast<std::size_t>(from)];
    for (auto i = static_cast<std::size_t>(from); i < static_cast<std::size_t>(to); ++i) {
        highest = std::max(highest, samples[i]);
    }
    return highest;
}

TEST(FixtureGenerator, SameSeedGivesSameFixtureAndAnotherSeedAnother) {
    // storeToJson makes the two stores comparable as JSON; changing only the seed must change the
    // result.
    GeneratorOptions options{.persons = 2, .patterns = 2, .measurements = 2, .seed = 7};
    auto first = storeToJson(generateFixture(options));
    EXPECT_EQ(storeToJson(generateFixture(options)), first);
    options.seed = 8;
    EXPECT_NE(storeToJson(generateFixture(options)), first);
}

TEST(FixtureGenerator, RecordsReferToEachOtherAndNamesFitTheDeviceCodePage) {
    Store store = generateFixture({.persons = 4, .patterns = 3, .measurements = 5, .seed = 3});
    ASSERT_EQ(store.persons.size(), 4u);
    ASSERT_EQ(store.patterns.size(), 3u);
    ASSERT_EQ(store.measurements.size(), 5u);
    ASSERT_TRUE(store.protocol);
    EXPECT_EQ(store.protocol->persons_size(), 4);
    EXPECT_EQ(store.protocol->patterns_size(), 3);

    TextCodec codec;
    for (const Person& person : store.persons) {
        // Converting to the device encoding and back must give the name unchanged, so generated
        // names use only characters that the code page holds.
        for (const std::string& name : {person.fname(), person.lname()}) {
            EXPECT_EQ(codec.fromDevice(codec.toDevice(name)), name);
        }
        EXPECT_GE(person.properties_size(), 1);
        EXPECT_GE(person.dob() >> 9, 1950u);
    }
    std::map<int, int> modes;
    for (const Pattern& pattern : store.patterns) {
        EXPECT_GE(pattern.profile_size(), 1);
        EXPECT_LE(pattern.profile_size(), 6);
        ++modes[pattern.profile(0).mode()];
    }
    EXPECT_EQ(modes[0], 1) << "one triple-scan pattern among three";

    for (const Measurement& measurement : store.measurements) {
        const Person* person = findRecord(store.persons, measurement.person());
        const Pattern* pattern = findRecord(store.patterns, measurement.pattern());
        ASSERT_TRUE(person && pattern);
        // A measurement points at the last entry of its person's properties list.
        EXPECT_EQ(measurement.personproperties(),
                  person->properties(person->properties_size() - 1).uid());
        EXPECT_EQ(measurement.protocol(), store.protocol->uid());

        // Taps per profile in pattern order: three for a triple scan, `mode` for a multi-scan.
        std::vector<uint64_t> expectedProfiles;
        for (const auto& profile : pattern->profile()) {
            // Example: a pattern with a triple-scan profile A followed by a profile B of mode 2
            // expects A, A, A, B, B.
            int taps = profile.mode() == 0 ? 3 : profile.mode();
            expectedProfiles.insert(expectedProfiles.end(), static_cast<std::size_t>(taps),
                                    profile.uid());
        }
        std::vector<uint64_t> profiles;
        uint64_t previousTapTime = 0;
        for (const Result& result : measurement.result()) {
            profiles.push_back(result.profile());
            EXPECT_GT(result.uid() >> 32, previousTapTime) << "tap times increase";
            previousTapTime = result.uid() >> 32;
        }
        EXPECT_EQ(profiles, expectedProfiles);
    }
}

// The graph must be the oscillation its result describes: what the PC's signal processing and
// the graphs of the results browser are tested against.
TEST(FixtureGenerator, ResultsArePlausibleAndGraphsOscillateAsTheirResultsSay) {
    Store store = generateFixture({.persons = 3, .patterns = 4, .measurements = 8, .seed = 11});
    int graphsChecked = 0;
    for (const Measurement& measurement : store.measurements) {
        const Pattern* pattern = findRecord(store.patterns, measurement.pattern());
        for (const Result& result : measurement.result()) {
            SCOPED_TRACE("result " + std::to_string(result.uid()));
            // f and d are in hundredths, as they are divided by 100 below before being compared
            // with hertz and with the decrement.
            EXPECT_GE(result.f(), 1100);
            EXPECT_LE(result.f(), 2000);
            EXPECT_GE(result.d(), 80);
            EXPECT_LE(result.d(), 160);
            EXPECT_GE(result.c(), 90);
            EXPECT_LE(result.c(), 150);
            EXPECT_GE(result.r(), 150);
            EXPECT_LE(result.r(), 300);
            EXPECT_GE(result.s(), 200);
            EXPECT_LE(result.s(), 450);
            EXPECT_EQ(result.samplfreq(), kSamplingFrequency);
            EXPECT_EQ(result.graphformat(), Result::PLVPRO12BIT);

            const auto& profile = *std::find_if(
                pattern->profile().begin(), pattern->profile().end(),
                [&](const Pattern::Profile& p) { return p.uid() == result.profile(); });
            // A graph is present exactly when its profile's with_graph extension is 1, and absent
            // otherwise.
            ASSERT_EQ(result.has_graph(), profile.GetExtension(with_graph) == 1);
            if (!result.has_graph()) {
                continue;
            }
            const auto& packed = result.graph();
            auto samples = unpackGraph(
                std::span(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()),
                SampleSign::Signed);
            ASSERT_EQ(samples.size(), kSamplesPerGraph);
            ASSERT_TRUE(signal::zeroLine(samples));
            // zeroLine must find a resting level, and a non-zero one, so subtractZeroLine has an
            // offset to remove.
            EXPECT_NE(*signal::zeroLine(samples), 0)
                << "the resting level sits a few units off zero";
            signal::subtractZeroLine(samples);

            // Crossings are found only after the zero line is removed, since the hysteresis band
            // is centred on zero.
            auto crossings = upwardCrossings(samples);
            ASSERT_GE(crossings.size(), 3u);
            // Mean period over the intervals from the first to the last crossing: crossings at
            // 10.4, 223.7 and 437.0 give 426.6 / 2 = 213.3 samples, and 3200 / 213.3 ≈ 15.0 Hz is
            // then matched to f = 1500 within 5 %.
            double period =
                (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
            EXPECT_NEAR(kSamplingFrequency / period, result.f() / 100.0, result.f() / 100.0 * 0.05);

            // Successive positive peaks shrink by e^(-D).
            double decrement = std::log(highestBetween(samples, crossings[0], crossings[1]) /
                                        highestBetween(samples, crossings[1], crossings[2]));
            // With d = 120 the first peak must be about e^1.2 ≈ 3.3 times the second; the log may
            // lie 0.1 either side of 1.2.
            EXPECT_NEAR(decrement, result.d() / 100.0, 0.1);

            if (result.has_dgraph()) {
                const auto& dpacked = result.dgraph();
                // The decoder graph is unpacked as unsigned samples, and only its length is
                // checked.
                auto decoder = unpackGraph(
                    std::span(reinterpret_cast<const uint8_t*>(dpacked.data()), dpacked.size()),
                    SampleSign::Unsigned);
                EXPECT_EQ(decoder.size(), kSamplesPerGraph);
            }
            ++graphsChecked;
        }
    }
    // More than ten graphs must have been checked, so the test cannot pass by skipping every
    // result.
    EXPECT_GT(graphsChecked, 10);
}

}  // namespace
}  // namespace palvex::emulator
