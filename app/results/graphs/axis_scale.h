#pragma once

#include <QDateTime>
#include <QString>

// Axis ranges and tick spacing shared by the graphs.
namespace palvex {

struct AxisRange {
    double min = 0;
    double max = 0;
};

// The automatic value range: 7 % below the smallest and above the largest
// value; a maximum below the step becomes the step.
AxisRange AutomaticValueRange(double smallest, double largest, double step);
// A manual range read from the two setting texts ("0,8" and "0.8" alike); a
// text that is no number falls back to the key's default. A maximum below the
// step becomes the step.
AxisRange ManualValueRange(const QString& minKey, const QString& maxKey, double step);

// The distance between labelled ticks: the step times 1, 2, 5, 10, 20, ... so
// that at most about ten ticks fit the range.
double TickInterval(const AxisRange& range, double step);

// The texts of the time axis: date only when the two moments are at least a
// day apart, else date and time with seconds (Qt date-time format strings).
QString TimeAxisFormat(const QDateTime& first, const QDateTime& last);

// The time axis of a parameter graph: 2 % of the span added on both sides.
struct TimeAxisRange {
    QDateTime min;
    QDateTime max;
};
TimeAxisRange TimeAxisSpan(const QDateTime& first, const QDateTime& last);
// The index axis of n points: 5 % of n added on both sides of 0 .. n - 1.
AxisRange IndexAxisSpan(int count);

// The time axis after a rectangle zoom: a daily tick and date labels when the
// zoomed range spans at least a day, else date and time with automatic ticks.
struct ZoomedTimeAxis {
    QString format;
    bool dailyTicks = false;
};
ZoomedTimeAxis TimeAxisForZoom(const QDateTime& min, const QDateTime& max);

}  // namespace palvex
