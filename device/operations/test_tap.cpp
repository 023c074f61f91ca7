/*
 * Turns a device Result into a ProcessedTap and writes it to the test tables. The graph, and the
 * decoder graph when present, are unpacked and shifted to their resting level. The graph is then
 * filtered and transformed. A skipped smoothing or a failed spectrum writes a diagnostic but still
 * yields a tap.
 */
#include "test_tap.h"

#include <cmath>

#include "link/diagnostics.h"
#include "link/graph_unpack.h"
#include "operations/signal/zero_line.h"

namespace palvex {
namespace {

std::vector<double> unpackShifted(const std::string& packed, SampleSign sign) {
    auto samples = unpackGraph(
        std::span(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()), sign);
    signal::subtractZeroLine(samples);
    return samples;
}

}  // namespace

ProcessedTap processTestTap(const Result& result) {
    ProcessedTap tap;
    tap.result = result;
    // The main graph is unpacked as signed samples, the decoder graph as unsigned.
    tap.graph = unpackShifted(result.graph(), SampleSign::Signed);
    if (result.has_dgraph()) {
        tap.decoder = unpackShifted(result.dgraph(), SampleSign::Unsigned);
    }
    // Computed on the already shifted graph, so this is the level that remains after the shift. It
    // is none whenever the shift was skipped, since the graph is then unchanged.
    tap.zeroPoint = signal::zeroLine(tap.graph);
    tap.filtered = signal::filterTestGraph(tap.graph);
    if (tap.filtered.smoothing == signal::SmoothingStatus::NoStartPoint) {
        writeDiagnostic("Test tap", signal::kNoStartPointMessage);
    }
    // At most kTapSamples samples go into the spectrum, the same ones the filter chain reads.
    const std::size_t analysed = std::min(tap.graph.size(), signal::kTapSamples);
    tap.spectrum =
        signal::computeSpectrum(std::span(tap.graph).first(analysed), result.samplfreq());
    if (tap.spectrum.empty()) {
        writeDiagnostic("Test tap", "Spectrum computation failed");
    }
    return tap;
}

void storeTestTap(Database& db, const ProcessedTap& tap, const TestTapContext& context,
                  TestTapKind kind) {
    // The spectrum vectors are stored as they are, so a failed transform leaves all three empty.
    replaceTestTap(db, {.kind = kind,
                        .result = tap.result,
                        .systemInfo = context.systemInfo,
                        .calibration = context.calibration,
                        .delay = context.delay,
                        .zeroPoint = tap.zeroPoint,
                        .graph = tap.graph,
                        .decoder = tap.decoder,
                        .filtered = tap.filtered.samples,
                        .frequency = tap.spectrum.frequency,
                        .magnitude = tap.spectrum.magnitude,
                        .logMagnitude = tap.spectrum.logMagnitude,
                        .highestFrequency = context.highestFrequency});
}

}  // namespace palvex
