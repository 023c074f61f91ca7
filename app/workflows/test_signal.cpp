/*
 * Analyses a recorded tap for display. FindPeaks walks the samples once, switching between
 * tracking a minimum and a maximum. The footer builders read named columns from a database record,
 * scale them and join them into the text lines under the graphs. Both footers share the heading.
 * The calibration line is optional in the desktop footer and always present in the onboard one.
 * WarningsOf compares three stored figures with their limits.
 */
#include "test_signal.h"

#include <QDateTime>

#include <cmath>

#include "number_format.h"

namespace palvex {
namespace {

// A turn of the signal must leave the tracked extreme by more than this (mG).
constexpr int kPeakStep = 100;
// The first samples before the tap are not searched.
constexpr std::size_t kFirstPeakSample = 7;

SignalPeak peakAt(const TestSample& sample, int value) {
    // The time is rounded to whole milliseconds in the label: 412 mG at 3.6 ms reads "412mG/4ms".
    return {sample.sample, sample.timeMs, value,
            QStringLiteral("%1mG/%2ms").arg(value).arg(std::lround(sample.timeMs))};
}

QString number(const QVariantMap& record, const char* column, double divisor, int decimals) {
    // Columns hold scaled integers: "f" of 1450 divided by 100 with two decimals gives 14.50. A
    // missing column reads as 0.
    return FormatFixed(record.value(QString::fromLatin1(column)).toDouble() / divisor, decimals);
}

QString columnText(const QVariantMap& record, const char* column) {
    return record.value(QString::fromLatin1(column)).toString();
}

// The device and the time of the tap (coded in the upper 32 bits of its uid).
QStringList footerHeading(const QVariantMap& record) {
    // Shifting the value as unsigned keeps the top bit from spreading into the seconds. A missing
    // or non-numeric uid gives 0, the epoch, shown in local time.
    const qint64 uid = columnText(record, "uid").toLongLong();
    const QDateTime moment =
        QDateTime::fromSecsSinceEpoch(static_cast<qint64>(static_cast<quint64>(uid) >> 32));
    return {QStringLiteral("Device SN: %1; Firmware ver: %2")
                .arg(columnText(record, "sernum"), columnText(record, "swvers")),
            QStringLiteral("Date: ") + moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
}

QString calibrationLine(const QVariantMap& record) {
    return QStringLiteral(
               "Calibration: Preload force=%1; Gravity compensation=%2; Tap force=%3; Sampling "
               "frequency=%4")
        .arg(columnText(record, "preloadforce"), columnText(record, "preloadgcomp"),
             columnText(record, "tapforce"), columnText(record, "samplfreq"));
}

}  // namespace

int SmoothValue(const TestSample& sample) {
    return sample.smooth;
}

int DecoderValue(const TestSample& sample) {
    return sample.decoder;
}

std::vector<SignalPeak> FindPeaks(const std::vector<TestSample>& samples,
                                  int (*value)(const TestSample&)) {
    std::vector<SignalPeak> peaks;
    // Nine samples are the fewest that fill both seeds (indices 7 and 8); with fewer samples the
    // result is empty.
    if (samples.size() <= kFirstPeakSample + 1) {
        return peaks;
    }
    // Samples 7 and 8 seed the list. The second seed becomes the first tracked extreme, searched
    // as a minimum whatever its value relative to the first.
    peaks.push_back(peakAt(samples[kFirstPeakSample], value(samples[kFirstPeakSample])));
    peaks.push_back(peakAt(samples[kFirstPeakSample + 1], value(samples[kFirstPeakSample + 1])));
    bool searchingMinimum = true;
    for (std::size_t i = kFirstPeakSample + 2; i < samples.size(); ++i) {
        const int v = value(samples[i]);
        SignalPeak& extreme = peaks.back();
        // While a minimum is searched, a lower value replaces the extreme; a value more than 100
        // above it fixes that minimum and starts a maximum from this sample. E.g. with an extreme
        // of -300, -350 replaces it, -260 is ignored (90 away), and -150 (200 away) opens a new
        // peak.
        if (searchingMinimum ? v < extreme.value : v > extreme.value) {
            extreme = peakAt(samples[i], v);
        } else if (std::abs(v - extreme.value) > kPeakStep) {
            peaks.push_back(peakAt(samples[i], v));
            searchingMinimum = !searchingMinimum;
        }
    }
    return peaks;
}

QStringList TestFooter(const QVariantMap& record, bool expertMode, bool calibrationInfo) {
    const auto text = [&](const char* column) { return columnText(record, column); };
    QStringList lines = footerHeading(record);
    // An empty line separates the heading from the figures.
    lines << QString();
    QString parameters =
        QStringLiteral("F=%1Hz; S=%2N/m(dL=%3mm); ")
            .arg(number(record, "f", 100, 2), text("s"), number(record, "dl", 1000, 3));
    // Expert mode inserts the S1/S2 figures and the S2 LUTW weight between the main parameters and
    // D/R/C.
    if (expertMode) {
        parameters += QStringLiteral("S1=%1N/m(dL1=%2mm); S2=%3N/m(dL2=%4mm); S2 LUTW=%5; ")
                          .arg(text("s_1"), number(record, "dl_1", 1000, 3), text("s_2"),
                               number(record, "dl_2", 1000, 3), text("s2_lut_weight"));
    }
    parameters += QStringLiteral("D=%1; R=%2ms; C=%3")
                      .arg(number(record, "d", 100, 2), number(record, "r", 10, 1),
                           number(record, "c", 100, 2));
    lines << parameters;
    lines << QStringLiteral(
                 "Tap time=%1ms; Probe mass=%2g; Delay=%3ms; Temperature=%4C; "
                 "Battery=%5% %6V")
                 .arg(number(record, "taptime", 10, 1), number(record, "probemass", 10, 1),
                      text("delay"), number(record, "temperature", 10, 1), text("battery"),
                      number(record, "batteryvolt", 1000, 3));
    if (calibrationInfo) {
        lines << calibrationLine(record);
    }
    // The three warning figures, divided by 1000 and shown as whole numbers; these are the same
    // columns that WarningsOf tests.
    lines << QStringLiteral("Excessive noise=%1; Tap time too long=%2; Probe jumpoff=%3")
                 .arg(number(record, "excessivenoise", 1000, 0),
                      number(record, "plasticdef", 1000, 0), number(record, "probejump", 1000, 0));
    return lines;
}

QStringList OnboardTestFooter(const QVariantMap& record) {
    const auto text = [&](const char* column) { return columnText(record, column); };
    QStringList lines = footerHeading(record);
    // Here the separator line is a single space rather than an empty string, and the battery
    // voltage is the raw column shown in mV.
    lines << QStringLiteral(" ");
    lines << QStringLiteral("F/S(dL)/D/R/C:  F=%1Hz; S=%2N/m(dL=%3mm); D=%4; R=%5ms;C=%6")
                 .arg(number(record, "f", 100, 2), text("s"), number(record, "dl", 1000, 3),
                      number(record, "d", 100, 2), number(record, "r", 10, 1),
                      number(record, "c", 100, 2));
    lines << QStringLiteral(
                 "Tap time=%1ms; Probe mass=%2g; Delay=%3ms; Temperature=%4C; Battery=%5%; "
                 "Battery volt=%6mV")
                 .arg(number(record, "taptime", 10, 1), number(record, "probemass", 10, 1),
                      text("delay"), number(record, "temperature", 10, 1), text("battery"),
                      text("batteryvolt"));
    lines << calibrationLine(record);
    lines << QStringLiteral(
                 "Sensor X/Y/Z: Value=%1/%2/%3; Zero offset=%4/%5/%6; 1G magnitude=%7/%8/%9")
                 .arg(text("x"), text("y"), text("z"), text("gx0"), text("g0"), text("gz0"),
                      text("gx1"), text("g1"), text("gz1"));
    lines << QStringLiteral("Excessive noise=%1; Plastic deformation=%2; Probe jumpoff=%3")
                 .arg(number(record, "excessivenoise", 1000, 0),
                      number(record, "plasticdef", 1000, 0), number(record, "probejump", 1000, 0));
    return lines;
}

TestWarnings WarningsOf(const QVariantMap& record, int noiseLimit, int tapTimeLimit,
                        int probeJumpLimit) {
    const auto over = [&](const char* column, int limit) {
        // A figure counts only above its limit plus 10000, e.g. limit 500 needs more than 10500. A
        // missing column reads as 0.
        return record.value(QString::fromLatin1(column)).toLongLong() > limit + 10000LL;
    };
    return {over("excessivenoise", noiseLimit), over("plasticdef", tapTimeLimit),
            over("probejump", probeJumpLimit)};
}

}  // namespace palvex
