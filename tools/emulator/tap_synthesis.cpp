/*
 * Generates synthetic tap results for the emulator. synthesizeTap draws a frequency, derives from
 * it stiffness-linked parameters, and fills in calibration, orientation and device-state fields.
 * When asked, it builds the tap graph with tapOscillation and the decoder graph with
 * decoderSignal, then packs both with packGraph. Every draw comes from the caller's Random in a
 * fixed order, so a given seed always yields the same result.
 */
#include "tap_synthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graph_pack.h"

namespace palvex::emulator {
namespace {

constexpr int kTapStartSample = 40;
constexpr int kTapTime = 150;  // tenths of ms
// 150 tenths of ms at 3200 Hz gives 150 × 3200 / 10000 = 48 samples for the impulse.
constexpr int kTapSamples = kTapTime * kSamplingFrequency / 10000;
constexpr int kProbeMass = 1400;
constexpr int kOneG = 250;  // the calibration's 1 g magnitude on each axis
constexpr int kDecoderMidpoint = 2048;

// At t = 1/f the exponent is −d, so each period shrinks the amplitude by e^(−d); with d = 1.2 that
// is about 0.30.
double oscillationEnvelope(double t, double frequencyHz, double decrement) {
    return std::exp(-decrement * frequencyHz * t);
}

// The probe's position as the decoder sees it: the same motion a quarter period behind,
// around the middle of the unsigned range.
std::vector<double> decoderSignal(double frequencyHz, double decrement, double amplitude) {
    // Samples before kTapStartSample stay at the midpoint of 2048.
    std::vector<double> samples(kGraphSamples, kDecoderMidpoint);
    for (int i = kTapStartSample; i < kGraphSamples; ++i) {
        double t = static_cast<double>(i - kTapStartSample) / kSamplingFrequency;
        // Cosine instead of sine gives the quarter-period lag, at half the amplitude below 2048;
        // for amplitude 1600 at t = 0 the sample is 2048 − 800 = 1248.
        samples[i] -= 0.5 * amplitude * oscillationEnvelope(t, frequencyHz, decrement) *
                      std::cos(2 * std::numbers::pi * frequencyHz * t);
    }
    return samples;
}

}  // namespace

std::vector<double> tapOscillation(Random& random, double frequencyHz, double decrement) {
    const double rest = random.between(2, 6);
    const double impulse = random.between(400.0, 700.0);
    const double amplitude = random.between(1100.0, 1700.0);
    std::vector<double> samples(kGraphSamples);
    for (int i = 0; i < kGraphSamples; ++i) {
        double value = rest + random.between(-1, 1);
        // The impulse is a negative half-sine across samples 40 to 87, deepest at sample 64 with
        // −impulse.
        if (i >= kTapStartSample && i < kTapStartSample + kTapSamples) {
            value -= impulse * std::sin(std::numbers::pi * (i - kTapStartSample) / kTapSamples);
        } else if (i >= kTapStartSample + kTapSamples) {
            // Time restarts at zero after the impulse, so the oscillation begins at zero phase
            // right where the impulse ends.
            double t = static_cast<double>(i - kTapStartSample - kTapSamples) / kSamplingFrequency;
            value += amplitude * oscillationEnvelope(t, frequencyHz, decrement) *
                     std::sin(2 * std::numbers::pi * frequencyHz * t);
        }
        samples[i] = value;
    }
    return samples;
}

Result synthesizeTap(Random& random, const TapSpec& spec) {
    Result result;
    // The tap time fills the high 32 bits and a random word the low 32, so results sort by time.
    result.set_uid(uint64_t{spec.tapTime} << 32 | random.next32());
    result.set_profile(spec.profileUid);

    const int f = random.between(1100, 2000);
    // For example, f = 1550 gives stiffness 0.5, so s is about 200 + 125 = 325 and r about 300 −
    // 75 = 225 before noise and clamping.
    const double stiffness = (f - 1100) / 900.0;  // 0 for the softest tissue, 1 for the stiffest
    const int d = random.between(80, 160);
    const int s =
        std::clamp(200 + static_cast<int>(250 * stiffness) + random.between(-20, 20), 200, 450);
    const int r =
        std::clamp(300 - static_cast<int>(150 * stiffness) + random.between(-15, 15), 150, 300);
    result.set_f(f);
    result.set_d(d);
    result.set_c(random.between(90, 150));
    result.set_r(r);
    result.set_s(s);
    const int dl = random.between(1500, 3500);
    result.set_dl(dl);
    result.set_s_1(s + random.between(-10, 10));
    result.set_s_2(s + random.between(-10, 10));
    result.set_dl_1(dl + random.between(-100, 100));
    result.set_dl_2(dl + random.between(-100, 100));
    result.set_d_1(d + random.between(-5, 5));
    result.set_d_2(d + random.between(-5, 5));
    result.set_amax(random.between(1100, 1900));
    result.set_s2_lut_weight(100);

    result.set_samplfreq(kSamplingFrequency);
    result.set_g0(0);
    result.set_g1(kOneG);
    result.set_gx0(0);
    result.set_gx1(kOneG);
    result.set_gz0(0);
    result.set_gz1(kOneG);
    // The probe points down at the skin: nearly 1 g on Y, little on X and Z.
    result.set_x(random.between(-25, 25));
    result.set_y(random.between(kOneG - 15, kOneG + 5));
    result.set_z(random.between(-25, 25));

    result.set_taptime(kTapTime);
    result.set_probemass(kProbeMass);
    result.set_temperature(random.between(240, 260));
    result.set_coil_temperature(random.between(250, 300));
    result.set_soc(random.between(40, 100));
    result.set_swvers(spec.swvers);
    result.set_excessivenoise(random.between(0, 20000));
    result.set_taptimetoolong(random.between(0, 10000));
    result.set_probejump(0);

    result.set_graphformat(Result::PLVPRO12BIT);
    if (spec.withGraph || spec.withDecoderGraph) {
        // F and D are stored in hundredths, so 1550 becomes 15.5 Hz and 120 becomes a decrement of
        // 1.2.
        const double frequencyHz = f / 100.0;
        const double decrement = d / 100.0;
        auto graph = tapOscillation(random, frequencyHz, decrement);
        if (spec.withGraph) {
            result.set_graph(packGraph(graph, SampleSign::Signed));
        }
        if (spec.withDecoderGraph) {
            // The oscillation is computed once, so both graphs share the same draws. The decoder
            // signal is scaled to the graph's largest sample, which includes the rest level and
            // noise.
            auto amplitude = *std::max_element(graph.begin(), graph.end());
            result.set_dgraph(
                packGraph(decoderSignal(frequencyHz, decrement, amplitude), SampleSign::Unsigned));
        }
    }
    return result;
}

}  // namespace palvex::emulator
