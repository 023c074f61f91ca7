#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "download/Database.h"
#include "palvex.pb.h"

namespace palvex {

// Which test wrote the tables: a test tap of the test measuring, or the self-test on the
// device's first stored result.
enum class TestTapKind { Live, SelfTest };

// One tap as the test tables hold it, computed by the caller.
struct TestTapRecord {
    TestTapKind kind = TestTapKind::Live;
    const Result& result;
    const SystemInfo& systemInfo;
    const Calibration& calibration;
    int32_t delay = 0;                 // ms
    std::optional<int> zeroPoint;      // the zero line of the already shifted graph
    std::span<const double> graph;     // zero-shifted samples: raw_graph.value
    std::span<const double> decoder;   // zero-shifted decoder samples; empty when there are none
    std::span<const double> filtered;  // the filter chain's output for the first samples
    // The amplitude spectrum, bin by bin; rows are written up to highestFrequency (Hz).
    std::span<const double> frequency, magnitude, logMagnitude;
    int32_t highestFrequency = 0;
};

// The one writer of the test tables: replaces their contents with this tap, in one
// transaction.
// - Live: every test_measurement column; per sample a raw_graph row with the decoder signal
//   (kNoDecoderSignal without a decoder graph) and the floored filtered value; the spectrum
//   into test_spekter; graph is emptied.
// - SelfTest: the test_measurement columns the self-test knows (the device's values, system
//   information, delay, calibration forces, zero point); per sample a raw_graph row with the
//   value alone and a graph row with the filtered value; test_spekter is left as it is.
void replaceTestTap(Database& db, const TestTapRecord& tap);

// Stored in raw_graph.decoder_signal for a tap without a decoder graph.
inline constexpr int64_t kNoDecoderSignal = -100000;

}  // namespace palvex
