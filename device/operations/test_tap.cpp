#include "test_tap.h"

#include <cmath>
#include "link/diagnostics.h"
#include "link/graph_unpack.h"

namespace palvex {
namespace {

// Stored in raw_graph.decoder_signal for a tap without a decoder graph.
constexpr int64_t kNoDecoderSignal = -100000;
constexpr double kHundredths = 0.01;
constexpr double kTenths = 0.1;

std::vector<double> unpackShifted(const std::string& packed, SampleSign sign) {
    auto samples = unpackGraph(
        std::span(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()), sign);
    subtractZeroLine(samples);
    return samples;
}

}  // namespace

ProcessedTap processTestTap(const Result& result) {
    ProcessedTap tap;
    tap.result = result;
    tap.graph = unpackShifted(result.graph(), SampleSign::Signed);
    if (result.has_dgraph()) {
        tap.decoder = unpackShifted(result.dgraph(), SampleSign::Unsigned);
    }
    tap.zeroPoint = zeroLine(tap.graph);
    tap.filtered = signal::filterTestGraph(tap.graph);
    if (tap.filtered.smoothing == signal::SmoothingStatus::NoStartPoint) {
        writeDiagnostic("Test tap", signal::kNoStartPointMessage);
    }
    const std::size_t analysed = std::min(tap.graph.size(), signal::kTapSamples);
    tap.spectrum =
        signal::computeSpectrum(std::span(tap.graph).first(analysed), result.samplfreq());
    if (tap.spectrum.empty()) {
        writeDiagnostic("Test tap", "Spectrum computation failed");
    }
    return tap;
}

void storeTestTap(Database& db, const ProcessedTap& tap, const TestTapContext& context) {
    const Result& r = tap.result;
    const SystemInfo& info = context.systemInfo;
    const Calibration& cal = context.calibration;

    Transaction transaction(db);
    for (const char* table : {"raw_graph", "graph", "test_measurement", "test_spekter"}) {
        db.execute(std::string("delete from ") + table);
    }
    db.execute(
        "insert into test_measurement (f, d, c, r, s, s_1, s_2, x, y, z, taptime, probemass, "
        "s2_lut_weight, temperature, sernum, swvers, ucvers, hwvers, battery, batteryvolt, "
        "battery_soc, uid, delay, preloadforce, preloadgcomp, tapforce, zeropoint, dl, dl_1, dl_2, "
        "samplfreq, g0, g1, gx0, gx1, gz0, gz1, excessivenoise, plasticdef, probejump, fwvers, "
        "d_1, d_2, coil_temperature) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        r.f(), r.d(), r.c(), r.r(), r.s(), r.s_1(), r.s_2(), r.x(), r.y(), r.z(), r.taptime(),
        r.probemass(), r.s2_lut_weight(), r.temperature(), info.sernum(), info.swvers(),
        info.ucvers(), info.hwvers(), info.battery(), info.batteryvolt(), r.soc(),
        std::to_string(static_cast<int64_t>(r.uid())), context.delay, cal.preloadforce(),
        cal.preloadgcomp(), cal.tapforce(), tap.zeroPoint, r.dl(), r.dl_1(), r.dl_2(),
        r.samplfreq(), r.g0(), r.g1(), r.gx0(), r.gx1(), r.gz0(), r.gz1(), r.excessivenoise(),
        r.taptimetoolong(), r.probejump(), r.swvers(), r.d_1() * kHundredths, r.d_2() * kHundredths,
        r.coil_temperature() * kTenths);

    Statement sample = db.prepare(
        "insert into raw_graph (value, decoder_signal, smooth_value, position) values (?, ?, ?, "
        "?)");
    for (std::size_t i = 0; i < tap.graph.size(); ++i) {
        const bool decoded = i < tap.decoder.size();
        const bool filtered = i < signal::kTapSamples;
        sample
            .bind(tap.graph[i],
                  decoded ? std::optional<double>(tap.decoder[i])
                          : std::optional<double>(static_cast<double>(kNoDecoderSignal)),
                  filtered ? std::optional<double>(std::floor(tap.filtered.samples[i]))
                           : std::nullopt,
                  static_cast<int64_t>(i))
            .run();
    }

    Statement bin = db.prepare(
        "insert into test_spekter (position, freqency, fft_mag_lin, fft_mag_log) values (?, ?, ?, "
        "?)");
    const auto& s = tap.spectrum;
    for (std::size_t i = 0; i < s.frequency.size() && s.frequency[i] <= context.highestFrequency;
         ++i) {
        bin.bind(static_cast<int64_t>(i), s.frequency[i], s.magnitude[i], s.logMagnitude[i]).run();
    }
    transaction.commit();
}

}  // namespace palvex
