/*
 * Derives value ranges, tick spacing and time-axis ranges and label formats for the graphs, either
 * from data extremes or from the settings. Every value range passes through atLeastStep, and
 * TickInterval picks a spacing from the same step the range used.
 */
#include "axis_scale.h"

#include <cmath>

#include "number_format.h"
#include "settings.h"

namespace palvex {
namespace {

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;
const QString kDateFormat = QStringLiteral("dd.MM.yy");
const QString kDateTimeFormat = QStringLiteral("dd.MM.yy hh:mm:ss");

AxisRange atLeastStep(AxisRange range, double step) {
    // Example: {0.1, 0.5} with a step of 1 becomes {0.1, 1}, so a nearly flat range is still at
    // least one step tall.
    if (range.max < step) {
        range.max = step;
    }
    return range;
}

// The setting as a number; the key's default when the stored text is no number.
double settingNumber(const QString& key) {
    if (const auto value = ParseDecimal(ReadSetting(key))) {
        return *value;
    }
    // The key is split at its first dot into group and name for the default lookup. When the
    // default is no number either, the result is 0.
    const int dot = static_cast<int>(key.indexOf(QLatin1Char('.')));
    return ParseDecimal(DefaultSetting(key.left(dot), key.mid(dot + 1))).value_or(0);
}

}  // namespace

AxisRange AutomaticValueRange(double smallest, double largest, double step) {
    // Example: values from 2 to 10 give the range {1.86, 10.7}.
    return atLeastStep({smallest * 0.93, largest * 1.07}, step);
}

AxisRange ManualValueRange(const QString& minKey, const QString& maxKey, double step) {
    return atLeastStep({settingNumber(minKey), settingNumber(maxKey)}, step);
}

double TickInterval(const AxisRange& range, double step) {
    constexpr double kMostTicks = 10;
    const double span = range.max - range.min;
    // A step of zero or less falls back to 1. An empty, reversed or NaN span returns the step
    // itself, because !(span > 0) is also true for NaN.
    if (step <= 0 || !(span > 0)) {
        return step > 0 ? step : 1;
    }
    static const double kFactors[] = {1, 2, 5};
    // Example: a span of 10.7 with step 0.2 tries 0.2, then 0.4, then 1, which gives 10.7 ticks
    // and is too many. It then tries 2, which gives 5.35 ticks and is returned.
    for (double decade = 1;; decade *= 10) {
        for (const double factor : kFactors) {
            const double interval = step * factor * decade;
            if (span / interval <= kMostTicks) {
                return interval;
            }
        }
    }
}

QString TimeAxisFormat(const QDateTime& first, const QDateTime& last) {
    return first.secsTo(last) >= kSecondsPerDay ? kDateFormat : kDateTimeFormat;
}

TimeAxisRange TimeAxisSpan(const QDateTime& first, const QDateTime& last) {
    // Example: two moments ten days apart get a margin of 4.8 hours on each side.
    const auto margin =
        static_cast<qint64>(std::llround(static_cast<double>(first.msecsTo(last)) * 0.02));
    return {first.addMSecs(-margin), last.addMSecs(margin)};
}

AxisRange IndexAxisSpan(int count) {
    // Example: 20 points give the range {-1, 20}.
    const double margin = count * 0.05;
    return {-margin, count - 1 + margin};
}

ZoomedTimeAxis TimeAxisForZoom(const QDateTime& min, const QDateTime& max) {
    if (min.secsTo(max) >= kSecondsPerDay) {
        return {kDateFormat, true};
    }
    return {kDateTimeFormat, false};
}

}  // namespace palvex
