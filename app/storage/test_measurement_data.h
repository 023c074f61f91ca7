#pragma once

#include <QString>
#include <QVariantMap>

#include <vector>

// What the library wrote for the last test tap: its signals, spectrum and record.
namespace palvex {

struct TestSample {
    int sample = 0;     // position in raw_graph
    double timeMs = 0;  // (sample - 7) * 400 / 1272
    int raw = 0;        // mG (stored value * 4)
    int smooth = 0;     // mG
    int decoder = 0;    // mG
};
std::vector<TestSample> ReadTestSignal();

struct SpectrumLine {
    double frequency = 0;
    double linear = 0;
    double logarithmic = 0;
};
std::vector<SpectrumLine> ReadTestSpectrum();

// The columns of test_measurement by name; empty when there is no row.
QVariantMap ReadTestRecord();

}  // namespace palvex
