#pragma once

#include <QString>
#include <QVariantMap>

#include <vector>

#include "test_measurement_data.h"

// The analysis shown with a test tap: the peaks of its signals, the footer
// under its graphs and its three warnings.
namespace palvex {

struct SignalPeak {
    int sample = 0;
    double timeMs = 0;
    int value = 0;
    QString label;  // "value mG/ms"
};

// The turning points of a signal (a turn counts once it is more than 100 mG
// away from the extreme before it), starting at the 8th sample; `value` picks
// the signal of a sample.
std::vector<SignalPeak> FindPeaks(const std::vector<TestSample>& samples,
                                  int (*value)(const TestSample&));
int SmoothValue(const TestSample& sample);
int DecoderValue(const TestSample& sample);

// The footer lines under the test graphs.
QStringList TestFooter(const QVariantMap& record, bool expertMode, bool calibrationInfo);

// The onboard edition's footer: the parameters with their names, the battery
// voltage in mV, the calibration and the sensor's gravity values always.
QStringList OnboardTestFooter(const QVariantMap& record);

struct TestWarnings {
    bool excessiveNoise = false;
    bool tapTimeTooLong = false;
    bool probeJump = false;
};
// Each warning when the tap's figure exceeds its limit (as stored in the settings) by 10000.
TestWarnings WarningsOf(const QVariantMap& record, int noiseLimit, int tapTimeLimit,
                        int probeJumpLimit);

}  // namespace palvex
