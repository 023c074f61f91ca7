#pragma once

#include <optional>
#include <vector>

#include "download/Database.h"
#include "download/test_tables.h"
#include "operations/signal/amplitude_spectrum.h"
#include "operations/signal/filter_chain.h"
#include "palvex.pb.h"

namespace palvex {

// One test tap with its graphs unpacked and shifted to their zero lines, the graph filtered
// and its spectrum computed.
struct ProcessedTap {
    Result result;
    std::vector<double> graph;
    std::vector<double> decoder;  // empty when the tap carries no decoder graph
    signal::FilteredGraph filtered;
    signal::Spectrum spectrum;
    std::optional<int> zeroPoint;  // the zero line estimated again on the shifted graph
};

// Unpacks, filters and analyses a tap (no I/O). Writes the diagnostics of a skipped smoothing
// or a failed spectrum to standard output.
ProcessedTap processTestTap(const Result& result);

// What else a stored tap row needs besides the tap itself.
struct TestTapContext {
    SystemInfo systemInfo;
    Calibration calibration;
    int32_t delay = 0;
    int32_t highestFrequency = 0;  // Hz: spectrum bins above it are not stored
};

// Replaces the contents of the test tables with this tap, in one transaction (see
// replaceTestTap for what each kind of test writes).
void storeTestTap(Database& db, const ProcessedTap& tap, const TestTapContext& context,
                  TestTapKind kind = TestTapKind::Live);

}  // namespace palvex
