/*
 * Computes count, extremes, mean, population standard deviation and median of one parameter from a
 * sorted copy of its values, and shows the mean and deviation as text.
 */
#include "TRealStatsResult.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace palvex {

void TRealStatsResult::Compute(const TFloatValues& values) {
    count_ = 0;
    mean_ = stdDev_ = median_ = min_ = max_ = 0;
    // Empty input leaves every result at zero, with a count of 0.
    if (values.empty()) {
        return;
    }
    TFloatValues sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    count_ = static_cast<int>(n);
    min_ = sorted.front();
    max_ = sorted.back();
    double sum = 0;
    for (const double value : values) {
        sum += value;
    }
    mean_ = sum / static_cast<double>(n);
    double squares = 0;
    for (const double value : values) {
        squares += (mean_ - value) * (mean_ - value);
    }
    // Divides by n, not n − 1: {1, 3} gives mean 2 and deviation 1.
    stdDev_ = std::sqrt(squares / static_cast<double>(n));
    // For the sorted values {1, 2, 4, 7}, n = 4 and the median is (2 + 4) / 2 = 3. For n = 3 it is
    // the middle value, sorted[1].
    median_ = n % 2 == 1 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

QString TRealStatsResult::Caption() const {
    return QString::number(mean_, 'g', QLocale::FloatingPointShortest) + QStringLiteral("+/-") +
           QString::number(stdDev_, 'g', QLocale::FloatingPointShortest);
}

}  // namespace palvex
